#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// State blocks that the module must refuse whatever path they come by, each
// with a few words on what it does to an unguarded reader.
struct HostileStateBlock
{
    const char* description;
    juce::MemoryBlock bytes;
};

// The blocks that hung, crashed or overran JUCE's XML reader and writer.
std::vector<HostileStateBlock> reproducerStateBlocks();

// The reproducers and every other kind of block the gate refuses.
std::vector<HostileStateBlock> hostileStateBlocks();

// A state block around any bytes: the magic, a length field that tells their
// size, the bytes and the closing 0 byte.
juce::MemoryBlock stateBlockAround (const juce::MemoryBlock& text);
juce::MemoryBlock stateBlockAround (const juce::String& text);

// The block with its length field overwritten, the rest left as it was.
juce::MemoryBlock withLengthField (juce::MemoryBlock block, juce::uint32 length);

// The state block a processor would save for this XML.
juce::MemoryBlock stateBlockOf (const juce::XmlElement& xml);

// Everything the file holds; nothing when it cannot be read.
juce::MemoryBlock fileBytes (const juce::File& file);

// A root that holds `depth` levels of nested elements.
juce::String nestedElements (int depth);
