#include "dsp/DriftSource.h"

namespace
{
class SystemDriftSource : public DriftSource
{
public:
    juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter(); }

    int nextInt (int maxValue) override
    {
        thread_local juce::Random random = []
        {
            juce::Random seeded;
            seeded.setSeedRandomly();
            return seeded;
        }();

        return random.nextInt (maxValue);
    }
};
} // namespace

DriftSource& DriftSource::system()
{
    static SystemDriftSource source;
    return source;
}

SteppedDriftSource::SteppedDriftSource (juce::int64 seed, juce::uint32 startMilliseconds) :
    random (seed),
    elapsedMilliseconds (static_cast<double> (startMilliseconds))
{
}

void SteppedDriftSource::advance (int numSamples, double sampleRate) noexcept
{
    elapsedMilliseconds += 1000.0 * numSamples / sampleRate;
}

juce::uint32 SteppedDriftSource::getMillisecondCounter()
{
    return static_cast<juce::uint32> (elapsedMilliseconds);
}

int SteppedDriftSource::nextInt (int maxValue)
{
    return random.nextInt (maxValue);
}
