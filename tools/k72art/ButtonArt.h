#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace k72art
{
// Draws a symbol or a word into an area in one colour.
using Glyph = std::function<void (juce::Graphics&, juce::Rectangle<float> area, juce::Colour colour)>;

// The keys are drawn at half their size at the window's base size; a word at
// two thirds of the plate's height prints capitals over 6 px tall there.
Glyph wordGlyph (const juce::String& word, float heightShare = 0.66f);
Glyph powerGlyph();
Glyph polarityGlyph();
Glyph dualMonoGlyph();
Glyph menuGlyph();
Glyph crossGlyph();
Glyph copyArrowGlyph (bool towardsA);
Glyph diskGlyph();
Glyph saveAsGlyph();
Glyph chevronGlyph (bool pointsLeft);

// A small panel key: a recessed plate with its glyph, grey when off and in
// `litColour` with a faint glow when on.
void drawKey (juce::Graphics& g, juce::Rectangle<float> frame, const Glyph& glyph, bool lit, juce::Colour litColour);

// A bare glyph without a plate (the preset bar's arrows and disks).
void drawBareGlyph (juce::Graphics& g, juce::Rectangle<float> frame, const Glyph& glyph, bool lit, juce::Colour litColour);

void drawLedButton (juce::Graphics& g, juce::Rectangle<float> frame, bool lit, juce::Colour ledColour);
void drawDeltaButton (juce::Graphics& g, juce::Rectangle<float> frame, bool lit);
void drawSquareLamp (juce::Graphics& g, juce::Rectangle<float> frame, bool lit, juce::Colour darkColour, juce::Colour litColour, const juce::String& word);
void drawRocker (juce::Graphics& g, juce::Rectangle<float> frame, bool upLit);
void drawMeterModeButton (juce::Graphics& g, juce::Rectangle<float> frame, bool peakLit);
void drawPrePostLettering (juce::Graphics& g, juce::Rectangle<float> frame, bool post);
void drawStateSwitch (juce::Graphics& g, juce::Rectangle<float> frame, bool bLit);
void drawOversamplingType (juce::Graphics& g, juce::Rectangle<float> frame, int type);
void drawSizeButton (juce::Graphics& g, juce::Rectangle<float> frame, bool filled);
} // namespace k72art
