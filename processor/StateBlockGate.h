#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Every state block that reaches the module from outside (a host's project,
// an A/B slot, a preset file) passes this gate before JUCE's XML reader sees
// it. JUCE's reader and writer are not made for hostile text: some malformed
// documents loop for ever, invalid UTF-8 makes the reader run past its
// buffer, text content crashes the single-line writer, and every nesting
// level costs a recursion. The gate lets through only what a state block
// ever holds, checked by expat, a parser built and fuzzed for hostile input:
// - at most maxStateBlockBytes, with the magic and a positive length field;
// - the text, as JUCE takes it from the block, valid UTF-8 and well-formed;
// - no document type, entity declaration, processing instruction (the XML
//   declaration aside, and only for UTF-8), comment or CDATA section;
// - no text content but white space;
// - elements nested at most maxStateBlockDepth deep, with at most
//   maxStateBlockElements elements and maxStateBlockAttributes attributes in all.

inline constexpr std::size_t maxStateBlockBytes = 1 << 20;
inline constexpr int maxStateBlockDepth = 32;
inline constexpr int maxStateBlockElements = 4096;
inline constexpr int maxStateBlockAttributes = 8192;

bool passesStateBlockGate (const void* data, std::size_t sizeInBytes);

// JUCE's decoding of a block that passes the gate; nullptr for any other.
std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, std::size_t sizeInBytes);
std::unique_ptr<juce::XmlElement> decodeStateBlock (const juce::MemoryBlock& block);
