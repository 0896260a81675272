#pragma once

#include <juce_core/juce_core.h>

// Step tables of the low band, shared by DriftFilter and the channel-strip
// module. The Q tables hold pairs: entry 2k is the Q at zero gain and entry
// 2k + 1 the Q at full gain; the gain tables hold 13 steps each.
extern const juce::Array<float> lowBandFrequencies;
extern const juce::Array<float> lowBandBoostQ;
extern const juce::Array<float> lowBandCutQ;
extern const juce::Array<float> lowBandBoostGainsDb;
extern const juce::Array<float> lowBandCutGainsDb;
