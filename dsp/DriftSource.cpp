#include "dsp/DriftSource.h"

#include <atomic>

namespace
{
class SystemDriftSource : public DriftSource
{
public:
    juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter(); }

    // SplitMix64 over one atomic counter: each draw takes a step of its own,
    // so threads draw at once without a lock. A generator per thread would be
    // a thread_local, which MinGW's runtime allocates on each thread's first
    // use, on the audio thread too.
    int nextInt (int maxValue) override
    {
        jassert (maxValue > 0);
        constexpr juce::uint64 step = 0x9e3779b97f4a7c15ull;
        auto z = counter.fetch_add (step, std::memory_order_relaxed) + step;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<int> (((z >> 32) * static_cast<juce::uint64> (maxValue)) >> 32);
    }

private:
    std::atomic<juce::uint64> counter { static_cast<juce::uint64> (juce::Random().nextInt64()) };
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
