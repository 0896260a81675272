/*
 * Constant step tables for the low band, built during static initialisation, so other files'
 * static initialisers cannot rely on them being filled.
 */
#include "dsp/LowBandTables.h"

const juce::Array<float> lowBandFrequencies { 11.2f, 13.2f, 15.0f, 17.8f, 22.0f, 26.0f, 31.2f, 37.0f, 44.2f, 50.4f, 60.1f, 72.9f,
                                              87.7f, 106.5f, 119.8f, 146.4f, 171.7f, 204.7f, 235.9f, 279.8f, 332.2f, 395.6f, 467.5f, 554.5f };

const juce::Array<float> lowBandBoostQ { 0.525f, 1.913f, 0.85f, 3.095f, 1.3753f, 5.001f };

const juce::Array<float> lowBandCutQ { 0.84945f, 2.002f, 1.3745f, 3.239f, 2.224f, 5.241f };

const juce::Array<float> lowBandBoostGainsDb { 0.0f, 0.545361f, 1.07232f, 1.58218f, 2.10066f, 2.62467f, 3.12977f,
                                               4.1473f, 5.13628f, 6.09412f, 7.03361f, 7.96297f, 8.88714f };

// Not a mirror of the boost steps: step 6 is about +3.13 dB there but -1.48 dB here, and these
// steps widen towards the end.
const juce::Array<float> lowBandCutGainsDb { 0.0f, -0.205666f, -0.422244f, -0.650445f, -0.903576f, -1.1837f, -1.47984f,
                                             -2.16925f, -2.98953f, -3.97536f, -5.19986f, -6.78459f, -8.95881f };
