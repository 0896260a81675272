/*
 * Loads a whole audio file into a float buffer with the channel count the caller asks for, and
 * saves such a buffer as WAV. Both functions report trouble through ConsoleApplication::fail,
 * which throws, so the code after a check can rely on it and the smart pointers clean up on the
 * way out.
 */
#include "tools/common/AudioFiles.h"

namespace AudioFiles
{
Audio read (const juce::File& file, int numChannels)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        juce::ConsoleApplication::fail ("cannot read audio file " + file.getFullPathName());

    const auto fileChannels = static_cast<int> (reader->numChannels);

    // Only mono is adapted. A stereo file is refused for 4 channels just as it is for 1.
    if (fileChannels != 1 && fileChannels != numChannels)
        juce::ConsoleApplication::fail (file.getFileName() + " has " + juce::String (fileChannels)
                                        + " channels; the plug-in takes " + juce::String (numChannels));

    // Buffers are indexed by int while the reader counts in 64 bits, so this must come before the
    // cast below.
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
        juce::ConsoleApplication::fail (file.getFileName() + " is too long");

    const auto numSamples = static_cast<int> (reader->lengthInSamples);
    // The file's own rate is passed on; nothing is resampled.
    Audio audio { juce::AudioBuffer<float> (numChannels, numSamples), reader->sampleRate };
    if (! reader->read (&audio.samples, 0, numSamples, 0, true, true))
        juce::ConsoleApplication::fail ("reading " + file.getFullPathName() + " failed");

    // JUCE spreads a mono file over two channels only.
    for (int channel = fileChannels; channel < numChannels; ++channel)
        audio.samples.copyFrom (channel, 0, audio.samples, 0, 0, numSamples);

    return audio;
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, int bitsPerSample)
{
    // createOutputStream opens an existing file at its end, so without this the new WAV would be
    // appended to the old contents.
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        juce::ConsoleApplication::fail ("cannot write " + file.getFullPathName());

    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(),
                                                                                             sampleRate,
                                                                                             static_cast<unsigned int> (samples.getNumChannels()),
                                                                                             bitsPerSample,
                                                                                             {},
                                                                                             0));

    // On failure the stream still belongs to the unique_ptr, which is why it is released only
    // after this check.
    if (writer == nullptr)
        juce::ConsoleApplication::fail ("cannot write a " + juce::String (bitsPerSample) + "-bit WAV file");

    stream.release(); // now owned by the writer

    // Integer formats clip samples beyond full scale, while 32-bit float keeps them. The writer's
    // destructor then completes the header and closes the file.
    if (! writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
        juce::ConsoleApplication::fail ("writing " + file.getFullPathName() + " failed");
}
} // namespace AudioFiles
