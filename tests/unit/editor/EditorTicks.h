#pragma once

#include "editor/PluginEditor.h"

// One tick of every timer an open editor runs, the processor's level-record
// timer first, as the message loop delivers them when their periods meet. The
// repaints they ask for go wherever the components send them.
inline void tickEditor (PluginEditor& editor, PluginProcessor& processor)
{
    processor.timerCallback (PluginProcessor::meterTimer);
    editor.timerCallback (PluginEditor::overlayTimer);

    auto& page = editor.getMainPage();
    page.timerCallback (PluginGUI::pageTimer);

    auto controls = page.getControls();
    controls.presetBar.timerCallback (PresetManagerGui::markerTimer);
    controls.grMeter.timerCallback (Meters::BrickwallLimiterGRMeter::pollTimer);
    controls.levelMeters.timerCallback (GridMeterGUI::readOutTimer);
    controls.levelMeters.getInputMeter().timerCallback (Gui::GridMeter::fallTimer);
    controls.levelMeters.getOutputMeter().timerCallback (Gui::GridMeter::fallTimer);
}
