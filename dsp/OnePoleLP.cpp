/*
 * Derives the smoothing pole from a cutoff in Hz and the context's divided sample rate.
 */
#include "dsp/OnePoleLP.h"

#include <juce_core/juce_core.h>

#include <cmath>

OnePoleLP::OnePoleLP (stk::DSPContext& contextToUse) noexcept :
    context (&contextToUse)
{
}

void OnePoleLP::setCutoff (double cutoffHz) noexcept
{
    // Read only here, so a later rate change needs another setCutoff.
    const auto rate = context->sampleRate / context->rateDivisor;
    pole = std::exp (-juce::MathConstants<double>::twoPi * cutoffHz / rate);
}
