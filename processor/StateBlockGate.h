#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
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

// What the gate shows of each element as it reads a block, so that a reader
// that needs only a few attributes need not decode it: the element's depth
// (1 for the root), its name and its attributes, name and value in turn up to
// a null, all UTF-8. Called only while the block still passes.
using StateBlockElementVisitor = std::function<void (int depth, const char* name, const char* const* attributes)>;

bool passesStateBlockGate (const void* data, std::size_t sizeInBytes, const StateBlockElementVisitor& visitor = nullptr);

// JUCE's VST3 hosting keeps a module's state block as base64 text inside a
// block of its own, which it decodes with JUCE's reader before the module sees
// anything. Such a wrapper passes the same checks, with text content allowed
// and room for the encoded block: base64 takes four bytes for three, and the
// wrapper may hold the module's controller state beside the component's.
inline constexpr std::size_t maxWrappedStateBlockBytes = 2 * maxStateBlockBytes;

bool passesWrappedStateGate (const void* data, std::size_t sizeInBytes);

// JUCE's decoding of a block that passes the gate; nullptr for any other.
std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, std::size_t sizeInBytes);
std::unique_ptr<juce::XmlElement> decodeStateBlock (const juce::MemoryBlock& block);
