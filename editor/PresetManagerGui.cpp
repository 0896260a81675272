#include "editor/PresetManagerGui.h"

#include "editor/FileNameFieldFocus.h"
#include "editor/SettingsSnapshot.h"
#include "processor/Platform.h"

namespace
{
const juce::Identifier settingIdProperty { "id" };
const juce::Identifier settingValueProperty { "value" };

// What the name getter answers for a state without settings, and for one
// without a name; neither is ever shown as a preset's name.
const juce::String noSettingsName { "Empty" };
const juce::String noName { "false" };

const juce::String nothingSelectedText { "\t  Default" };
const juce::Colour redDotColour { 0xFFFF0000 };
constexpr float redDotDivisor = 50.0f;

// The Save button, the arrows and Save As, in design units of a bar 500 wide.
constexpr int saveX = 0;
constexpr int saveWidth = 70;
constexpr int previousX = 76;
constexpr int arrowWidth = 22;
constexpr int nextFromRight = 97;
constexpr int saveAsWidth = 70;
constexpr float boxBaseWidth = 150.0f;

constexpr int buttonResetMilliseconds = 100;

void showWarningBox (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}

// In the words of JUCE's own save dialog.
void askWithQuestionBox (const juce::File& existing, std::function<void (bool)> answer)
{
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon,
                                        juce::translate ("File already exists"),
                                        juce::translate ("There's already a file called: FLNM").replace ("FLNM", existing.getFullPathName())
                                            + "\n\n" + juce::translate ("Are you sure you want to overwrite it?"),
                                        juce::translate ("Overwrite"),
                                        juce::translate ("Cancel"),
                                        nullptr,
                                        juce::ModalCallbackFunction::create ([answer = std::move (answer)] (int result)
                                                                             { answer (result != 0); }));
}
} // namespace

PresetManagerGui::PresetManagerGui (PluginProcessor& pluginProcessor) :
    juce::AudioProcessorEditor (pluginProcessor),
    askForSaveAsFile ([this]
                      { openSaveAsChooser(); }),
    showWarning (showWarningBox),
    askToOverwrite (askWithQuestionBox),
    processorRef (pluginProcessor),
    chooserStartFolder (Platform::getProductFolder ("Presets"))
{
    for (auto [button, laf] : { std::pair<juce::Button*, LAFs::ButtonLAF*> { &saveButton, &saveButtonLAF },
                                { &saveAsButton, &saveAsButtonLAF },
                                { &previousButton, &previousButtonLAF },
                                { &nextButton, &nextButtonLAF } })
    {
        laf->resetDelayMs = buttonResetMilliseconds;
        setupButton (*button, *laf);
    }

    presetBox.onChange = [this]
    { onComboChange(); };
    presetBox.setLookAndFeel (&comboLAF);
    presetBox.addListener (this);
    comboLAF.setColour (juce::ComboBox::arrowColourId, juce::Colours::black);
    presetBox.setTextWhenNothingSelected (nothingSelectedText);
    presetBox.setJustificationType (juce::Justification::left);
    addAndMakeVisible (presetBox);

    refreshPresetList();
    startTimer (markerTimer, markerTimerMilliseconds);
}

PresetManagerGui::~PresetManagerGui()
{
    presetBox.setLookAndFeel (nullptr);
    saveChooser.reset();
}

void PresetManagerGui::setupButton (juce::Button& button, LAFs::ButtonLAF& laf)
{
    button.setLookAndFeel (&laf);
    addAndMakeVisible (button);
    button.addListener (this);
}

void PresetManagerGui::placeScaled (int x, int width, juce::Button& button, LAFs::ButtonLAF& laf)
{
    const auto barWidth = static_cast<float> (getWidth());
    const auto barHeight = static_cast<float> (getHeight());

    button.setBounds (static_cast<int> (static_cast<float> (x) * 0.5f * barWidth / baseWidth),
                      0,
                      static_cast<int> (static_cast<float> (width) * 0.5f * barWidth / baseWidth),
                      static_cast<int> (barHeight * baseHeight / baseHeight));
    laf.setTextLayout (static_cast<float> (button.getWidth()), static_cast<float> (button.getHeight()), 0.0f, 0.0f, 0.0f, 0.0f);
}

void PresetManagerGui::resized()
{
    const auto barWidth = static_cast<float> (getWidth());
    const auto barHeight = static_cast<float> (getHeight());

    placeScaled (saveX, saveWidth, saveButton, saveButtonLAF);
    placeScaled (previousX, arrowWidth, previousButton, previousButtonLAF);

    const auto boxWidth = static_cast<int> (barWidth * boxBaseWidth / baseWidth);
    const auto boxHeight = static_cast<int> (barHeight * baseHeight / baseHeight);
    presetBox.setBounds (static_cast<int> (barWidth * 0.5f) - boxWidth / 2,
                         static_cast<int> (barHeight * 0.5f) - boxHeight / 2,
                         boxWidth,
                         boxHeight);

    placeScaled (static_cast<int> (designWidth) - nextFromRight, arrowWidth, nextButton, nextButtonLAF);
    placeScaled (static_cast<int> (designWidth) - saveAsWidth, saveAsWidth, saveAsButton, saveAsButtonLAF);
}

void PresetManagerGui::paintOverChildren (juce::Graphics& g)
{
    if (! static_cast<bool> (processorRef.getExtraProperty (redDotStateKey, extraChildType)))
        return;

    const auto diameter = static_cast<float> (getWidth()) / redDotDivisor;
    g.setColour (redDotColour);
    g.fillEllipse (0.0f, 0.0f, diameter, diameter);
}

void PresetManagerGui::timerCallback (int timerId)
{
    if (timerId != markerTimer)
        return;

    const auto marker = processorRef.getExtraProperty (redDotStateKey, extraChildType).toString().getIntValue();

    if (marker != lastRedDotState)
    {
        lastRedDotState = marker;
        repaint();
    }
}

int PresetManagerGui::getStoredIndex()
{
    return static_cast<int> (processorRef.getExtraProperty (presetIndexKey, extraChildType));
}

bool PresetManagerGui::isListedPosition (int position) const
{
    return juce::isPositiveAndBelow (position, listedPaths.size());
}

// Every refresh stores each listed file's position and name where they differ.
void PresetManagerGui::refreshPresetList()
{
    repaint();

    auto list = findPresetFiles (processorRef.presetsFolder, {});
    list = moveDefaultPresetFirst (list);
    list = sortPresetPaths (list);
    list = writePresetNamesAndIndices (list);

    presetBox.clear (juce::sendNotificationAsync);
    fillPresetCombo (list);
    listedPaths = list;

    // Restores the stored selection; its notification comes later and, with
    // browsing not started, installs nothing.
    const auto stored = getStoredIndex();
    presetBox.setText (isListedPosition (stored) ? getPresetBaseName (listedPaths[stored]) : juce::String(), juce::sendNotificationAsync);
    presetBox.setSelectedId (isListedPosition (stored) ? stored + 1 : 0, juce::sendNotificationAsync);
}

void PresetManagerGui::fillPresetCombo (juce::StringArray paths)
{
    for (int position = 0; position < paths.size(); ++position)
        if (const auto name = getPresetBaseName (paths[position]); name.isNotEmpty())
            presetBox.addItem (name, position + 1);
}

// Choosing the selected item again brings no change notification, so that
// item alone carries an action that reloads it.
void PresetManagerGui::onComboChange()
{
    const auto selectedId = presetBox.getSelectedId();
    const std::function<void()> reloadSelectedPreset = [bar = juce::Component::SafePointer<PresetManagerGui> (this)]
    {
        if (bar != nullptr)
            bar->comboBoxChanged (&bar->presetBox);
    };

    for (juce::PopupMenu::MenuItemIterator items (*presetBox.getRootMenu()); items.next();)
    {
        auto& item = items.getItem();
        item.action = item.itemID == selectedId ? reloadSelectedPreset : nullptr;
    }
}

void PresetManagerGui::comboBoxChanged (juce::ComboBox*)
{
    if (const auto position = presetBox.getSelectedItemIndex(); isListedPosition (position))
        loadPresetAt (position);

    repaint();
}

// The file the box shows at that position, not the one a fresh listing puts
// there: another instance may have added presets since this list was made.
void PresetManagerGui::loadPresetAt (int position)
{
    const auto data = readPresetFile (juce::File (listedPaths[position]));

    if (data.isEmpty())
        return;

    // Until the user has opened the list or stepped, a selection change only
    // records the position. Once installed, the file's settings replace the
    // state's, so the position is written afterwards.
    if (comboLAF.browsingStarted != 0)
    {
        if (! installState (data))
            return;

        clearRedDot();
    }

    processorRef.setExtraProperty (position, presetIndexKey, extraChildType);

    if (const auto name = getPresetName(); ! name.equalsIgnoreCase (noName))
        presetBox.setText (name, juce::sendNotificationAsync);
}

// The processor's state gate refuses hostile blocks. A block that the
// processor refuses leaves the state, the marker and the stored position as
// they were.
bool PresetManagerGui::installState (const juce::MemoryBlock& data)
{
    const auto previousTree = processorRef.valueTreeState.state;
    processorRef.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    return processorRef.valueTreeState.state != previousTree;
}

void PresetManagerGui::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
    {
        saveSelectedPreset();
    }
    else if (button == &saveAsButton)
    {
        repaint();
        askForSaveAsFile();
    }
    else if (button == &previousButton)
    {
        stepSelection (-1);
    }
    else if (button == &nextButton)
    {
        stepSelection (1);
    }
}

// The stepped-to preset is installed at once and again when the box's own
// notification arrives.
void PresetManagerGui::stepSelection (int step)
{
    const auto selectedId = presetBox.getSelectedId();

    if (step < 0 ? selectedId <= 1 : selectedId >= presetBox.getNumItems())
        return;

    comboLAF.browsingStarted = 1;
    presetBox.setSelectedId (selectedId + step, juce::sendNotificationAsync);
    comboBoxChanged (&presetBox);
}

// The file carries the name and the cleared marker; a save that writes nothing
// puts both back, so the state never looks saved when it is not.
void PresetManagerGui::saveSelectedPreset()
{
    const auto index = presetBox.getSelectedItemIndex();
    const SettingsSnapshot before (processorRef);

    setPresetName (index >= 0 ? presetBox.getItemText (index) : juce::String());
    clearRedDot();
    repaint();

    if (! isListedPosition (index))
    {
        before.restore();
        return;
    }

    if (! writeStateTo (juce::File (listedPaths[index])))
        before.restore();
}

void PresetManagerGui::openSaveAsChooser()
{
    saveChooser = std::make_unique<juce::FileChooser> (juce::translate ("Save Current Preset"), chooserStartFolder, "*" + presetExtension, true);

    const auto saveAsCallback = [this] (const juce::FileChooser& chooser)
    { saveStateToChosenFile (chooser); };

    saveChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              saveAsCallback);

    if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent()))
        focusFileNameField (*dialog);
}

void PresetManagerGui::saveStateToChosenFile (const juce::FileChooser& chooser)
{
    saveStateAs (chooser.getResult());
}

void PresetManagerGui::saveStateAs (const juce::File& chosen)
{
    // An empty file: the dialog was cancelled.
    if (chosen == juce::File())
        return;

    // JUCE's own dialog, where the system offers none, hands back the name as
    // typed; without the extension the preset would never be listed. Not
    // getSiblingFile, which reads a name beginning with "~" as a path from the
    // home folder.
    const auto file = chosen.getFileName().endsWithIgnoreCase (presetExtension) ? chosen : juce::File (chosen.getFullPathName() + presetExtension);

    // Names beginning with "." are hidden files, which the preset folder
    // never lists.
    if (Platform::getFileName (file.getFullPathName()).startsWithChar ('.'))
    {
        showWarning (juce::translate ("Error whilst saving"), juce::translate ("A preset name cannot begin with \".\"."));
        return;
    }

    // The dialog asked about the name as typed, not the one written. A
    // read-only file is never replaced, so nothing needs asking.
    if (file != chosen && file.exists() && ! Platform::isReadOnly (file))
    {
        askToOverwrite (file, [bar = juce::Component::SafePointer<PresetManagerGui> (this), file] (bool replace)
                        {
                            if (replace && bar != nullptr)
                                bar->writeStateAsPreset (file);
                        });
        return;
    }

    writeStateAsPreset (file);
}

void PresetManagerGui::writeStateAsPreset (const juce::File& file)
{
    const SettingsSnapshot before (processorRef);
    setPresetName (getPresetBaseName (file.getFullPathName()));
    clearRedDot();

    if (! writeStateTo (file))
    {
        before.restore();
        return;
    }

    refreshPresetList();

    // Only the saved file itself: a file of the same name in another folder is
    // not the listed preset.
    const auto position = [this, &file]
    {
        for (int i = 0; i < listedPaths.size(); ++i)
            if (juce::File (listedPaths[i]) == file)
                return i;

        return -1;
    }();

    // Saved elsewhere, the state is no listed preset: the selection that the
    // refresh restores would install the stored one over it.
    if (position < 0)
    {
        presetBox.setSelectedId (0, juce::dontSendNotification);
        return;
    }

    installState (readPresetFile (file));
    processorRef.setExtraProperty (position, presetIndexKey, extraChildType);
    processorRef.hostSaveRequestFlag.store (true);
    presetBox.setSelectedId (position + 1, juce::sendNotificationAsync);
    clearRedDot();
}

// Tells the user why whenever it writes nothing. A read-only preset is meant
// to stay as it is. The processor's state never encodes to nothing, and an
// empty file would be no preset.
bool PresetManagerGui::writeStateTo (const juce::File& file)
{
    if (Platform::isReadOnly (file))
    {
        showWarning (juce::translate ("Error whilst saving"), juce::translate ("The preset is read-only and stays as it is."));
        return false;
    }

    juce::MemoryBlock block;
    processorRef.getStateInformation (block);

    if (block.isEmpty() || ! Platform::replaceFileContent (file, block))
    {
        showSaveError();
        return false;
    }

    return true;
}

void PresetManagerGui::showSaveError()
{
    showWarning (juce::translate ("Error whilst saving"), juce::translate ("Couldn't write to the specified file!"));
}

void PresetManagerGui::clearRedDot()
{
    processorRef.setExtraProperty (0, redDotStateKey, extraChildType);
    processorRef.parametersChangedFlag.exchange (false);
}

// The first setting child whose id is exactly the name key; the setting
// operations of the processor match ids ignoring case and change every match.
juce::ValueTree PresetManagerGui::findNameSetting()
{
    for (const auto& child : processorRef.valueTreeState.state)
        if (child.getType().toString().equalsIgnoreCase (extraChildType) && child[settingIdProperty].toString() == presetNameKey)
            return child;

    return {};
}

juce::String PresetManagerGui::getPresetName()
{
    if (! processorRef.valueTreeState.state.getChildWithName (extraChildType).isValid())
        return noSettingsName;

    const auto setting = findNameSetting();
    return setting.isValid() ? setting[settingValueProperty].toString() : noName;
}

void PresetManagerGui::setPresetName (const juce::String& name)
{
    auto& tree = processorRef.valueTreeState.state;

    if (! tree.getChildWithName (extraChildType).isValid())
        return;

    auto setting = findNameSetting();
    const auto isNew = ! setting.isValid();

    if (isNew)
        setting = juce::ValueTree { extraChildType };

    setting.setProperty (settingIdProperty, presetNameKey, &processorRef.undoManager);
    setting.setProperty (settingValueProperty, name, &processorRef.undoManager);

    if (isNew)
        tree.appendChild (setting, &processorRef.undoManager);
}
