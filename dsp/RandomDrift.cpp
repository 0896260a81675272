#include "dsp/RandomDrift.h"

#include <juce_core/juce_core.h>

namespace
{
constexpr int driftResolution = 10000;

juce::Random& threadRandom()
{
    thread_local juce::Random random = []
    {
        juce::Random seeded;
        seeded.setSeedRandomly();
        return seeded;
    }();

    return random;
}
} // namespace

double getRandomDrift (double amount)
{
    const auto n = threadRandom().nextInt (driftResolution);
    return amount * (n / static_cast<double> (driftResolution)) / 100.0;
}
