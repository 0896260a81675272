// Automates every parameter from one thread and loads states and reads meters
// from the message thread, with the editor open and painting, while another
// thread processes audio; and reads the latency from a host's thread while it
// changes. Built with ThreadSanitizer in CI, where any unsynchronised access
// fails the run.

#include "processor/PluginProcessor.h"
#include "unit/support/AudioChecks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr int blockSize = 256;
constexpr int blocksToProcess = 300;
} // namespace

TEST (ThreadSafety, ParametersStatesAndMetersChangeWhileAudioRuns)
{
    PluginProcessor processor;
    processor.prepareToPlay (44100.0, blockSize);

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    // Its timers run whenever the loop below lets messages through.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setSize (1028, 1104);

    std::atomic<bool> audioDone { false };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
                       {
        juce::AudioBuffer<double> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        for (int block = 0; block < blocksToProcess; ++block)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextDouble() * 2.0 - 1.0);

            processor.processBlock (buffer, midi);

            if (! allFinite (buffer))
                finite = false;
        }

        audioDone = true; });

    std::thread automation ([&]
                            {
        juce::Random random (2);

        while (! audioDone)
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (random.nextFloat()); });

    // This thread plays the message thread: timers, editor reads and state loads.
    while (! audioDone)
    {
        processor.timerCallback (PluginProcessor::meterTimer);
        processor.timerCallback (PluginProcessor::modifiedMarkerTimer);
        processor.setStageEnabled (clipKneeId, false);
        processor.setStageEnabled (clipKneeId, true);
        juce::ignoreUnused (processor.getMeterLevel (false, Globals::output, Globals::peak, 0),
                            processor.getAveragedLevel (true, Globals::input),
                            processor.getLoudness(),
                            processor.clipper->getPublishedGainReduction(),
                            processor.getLatencySamples());
        processor.setStateInformation (savedState.getData(), static_cast<int> (savedState.getSize()));
        juce::ignoreUnused (editor->createComponentSnapshot (editor->getLocalBounds()));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    audio.join();
    automation.join();
    EXPECT_TRUE (finite.load());
}

// A VST3 host may ask for the latency on any thread of its own, while the
// processor reports a new one on the message thread.
TEST (ThreadSafety, TheHostReadsTheLatencyWhileItChanges)
{
    PluginProcessor processor;
    processor.prepareToPlay (44100.0, blockSize);
    auto* clipperSwitch = processor.getValueTreeState().getParameter (clipperSwitchId);
    const auto latencyWithoutTheClipper = processor.getLatencySamples();

    std::atomic<bool> done { false };
    std::atomic<int> seenByTheHost { 0 };
    std::thread host ([&]
                      {
        while (! done)
            seenByTheHost = processor.getLatencySamples(); });

    // Each switch of the clipper is reported on this thread before the next.
    const auto reported = [&] (bool clipperOn)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;

        while ((processor.getLatencySamples() != latencyWithoutTheClipper) != clipperOn)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        return true;
    };

    for (int change = 0; change < 50; ++change)
    {
        const auto clipperOn = change % 2 == 0;
        clipperSwitch->setValueNotifyingHost (clipperOn ? 1.0f : 0.0f);
        EXPECT_TRUE (reported (clipperOn)) << "change " << change;
    }

    done = true;
    host.join();
}

// A VST3 host prepares the processor on a thread of its own (its setActive),
// while the message thread reports the latency that a parameter change before
// it moved: the clipper's oversamplers are made anew in each prepare.
TEST (ThreadSafety, TheHostPreparesWhileTheLatencyIsReported)
{
    PluginProcessor processor;
    auto& parameters = processor.getValueTreeState();

    std::atomic<bool> done { false };
    std::thread host ([&]
                      {
        for (int prepare = 0; prepare < 40; ++prepare)
            processor.prepareToPlay (prepare % 2 == 0 ? 44100.0 : 96000.0, blockSize);

        done = true; });

    for (int change = 0; ! done; ++change)
    {
        parameters.getParameter (clipperSwitchId)->setValueNotifyingHost (change % 2 == 0 ? 1.0f : 0.0f);
        parameters.getParameter (osTypeId)->setValueNotifyingHost (change % 4 < 2 ? 1.0f : 0.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    host.join();
}
