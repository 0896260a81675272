/*
 * Tests the gate that reads a state block before the processor takes anything from it. Well-formed
 * variants must pass, hostile blocks must be refused, and a wrapper form admits the text that a
 * host's project holds around a block. The limits for size, depth and element count are tried at
 * their edges. The last test sends the refused blocks through a complete processor and checks that
 * its state, audio and saved bytes stay as they were.
 */
#include "processor/StateBlockGate.h"
#include "unit/processor/ProcessorRig.h"
#include "unit/support/HostileStateBlocks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ProcessorTestSupport;

namespace
{
bool passes (const juce::MemoryBlock& block) { return passesStateBlockGate (block.getData(), block.getSize()); }

// A block of exactly the given size: a root padded with white space.
juce::MemoryBlock blockOfSize (size_t size)
{
    // The tags take 5 + 6 = 11 bytes, so 20 bytes are fixed and the rest is padding. The size must
    // be at least 20, as the unsigned subtraction below would wrap.
    constexpr size_t markupBytes = 8 + 11 + 1; // header, "<K72></K72>", closing 0
    return stateBlockAround ("<K72>" + juce::String::repeatedString (" ", static_cast<int> (size - markupBytes)) + "</K72>");
}

// Everything the module itself writes, and the variants of it that the block
// layout allows, passes.
TEST (StateBlockGate, PassesEveryFormOfARealBlock)
{
    const auto processor = makeProcessor();
    // The literal is split because a hex escape takes in every hex digit that follows, and the c
    // of "cke" is one. The name puts two-byte and four-byte characters, markup and quotes into a
    // real block.
    const juce::String name { juce::CharPointer_UTF8 ("Br\xc3\xbc"
                                                      "cke \xf0\x9f\x8e\x9b <&> \"'") };
    processor->setExtraProperty (name, presetNameKey, extraChildType);
    const auto real = stateBlock (*processor);
    auto withTrailingBytes = real;
    withTrailingBytes.append ("<?a", 3);

    // In the case with trailing bytes, the length field is the real size minus 9, for 8 header
    // bytes and the closing 0, so the added "<?a" lies beyond the text. The depth and element
    // cases sit exactly on their limits; the root counts as an element, hence the minus 1.
    const struct
    {
        const char* description;
        juce::MemoryBlock block;
    } cases[] = {
        { "as the module writes it", real },
        { "length field past the data", withLengthField (real, 0x7fffffffu) },
        { "without the closing 0 byte", juce::MemoryBlock (real.getData(), real.getSize() - 1) },
        { "bytes after the text", withLengthField (withTrailingBytes, static_cast<juce::uint32> (real.getSize() - 9)) },
        { "no declaration", stateBlockAround ("<K72/>") },
        { "declared utf-8 in small letters", stateBlockAround ("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><K72/>") },
        { "white space between elements", stateBlockAround ("<K72>\r\n\t<EXTRA id=\"a\" value=\"1\"/>\n</K72>\n") },
        { "references in attributes", stateBlockAround ("<K72><EXTRA id=\"&#x41;&#66;&amp;&lt;&gt;&quot;&apos;\"/></K72>") },
        { "white space as a reference", stateBlockAround ("<K72>&#32;&#x9;<EXTRA/></K72>") },
        { "32 levels deep", stateBlockAround (nestedElements (maxStateBlockDepth)) },
        { "as many elements as allowed", stateBlockAround ("<K72>" + juce::String::repeatedString ("<EXTRA/>", maxStateBlockElements - 1) + "</K72>") },
        { "exactly 1 MB", blockOfSize (maxStateBlockBytes) },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (passes (c.block)) << c.description;

    // One byte over the limit is refused, and so is a null pointer even when the size claims 100
    // bytes.
    EXPECT_FALSE (passes (blockOfSize (maxStateBlockBytes + 1)));
    EXPECT_FALSE (passesStateBlockGate (nullptr, 100));
}

TEST (StateBlockGate, RefusesEveryHostileBlock)
{
    for (const auto& hostile : hostileStateBlocks())
    {
        EXPECT_FALSE (passes (hostile.bytes)) << hostile.description;
        // The decoder must give no tree either, so a caller that skips the gate function still
        // gets nothing from these blocks.
        EXPECT_EQ (decodeStateBlock (hostile.bytes), nullptr) << hostile.description;
    }
}

// A host's project around the module's block holds that block as text: the
// wrapper form lets text through and nothing else that the gate refuses.
TEST (StateBlockGate, TheWrapperFormAllowsTextAndNothingElseMore)
{
    const auto passesWrapped = [] (const juce::MemoryBlock& block) { return passesWrappedStateGate (block.getData(), block.getSize()); };

    juce::XmlElement project ("VST3PluginState");
    // Base64 text inside an element is what sets this project apart from a module's own block: the
    // wrapper form passes it and the plain form refuses it.
    project.createNewChildElement ("IComponent")->addTextElement (stateBlock (*makeProcessor()).toBase64Encoding());
    EXPECT_TRUE (passesWrapped (stateBlockOf (project)));
    EXPECT_FALSE (passes (stateBlockOf (project)));

    // Entries are matched by description, so they must repeat the texts of the hostile list
    // exactly. A listed block may pass the wrapper form but need not; an unlisted one must be
    // refused.
    const juce::StringArray allowedInTheWrapper { "text content", "escaped text content", "character reference as text content",
                                                  "text before a child: the single-line writer dereferences null", "larger than 1 MB" };

    for (const auto& hostile : hostileStateBlocks())
        EXPECT_TRUE (allowedInTheWrapper.contains (hostile.description) || ! passesWrapped (hostile.bytes)) << hostile.description;

    EXPECT_TRUE (passesWrapped (blockOfSize (maxWrappedStateBlockBytes)));
    EXPECT_FALSE (passesWrapped (blockOfSize (maxWrappedStateBlockBytes + 1)));
}

// The gate shows each element with its depth and attributes as it reads.
TEST (StateBlockGate, ShowsTheElementsItReads)
{
    juce::StringArray seen;
    const auto visit = [&seen] (int depth, const char* name, const char* const* attributes)
    {
        auto line = juce::String (depth) + " " + juce::String::fromUTF8 (name);

        // Names and values alternate up to a null pointer, hence steps of two. References are
        // already resolved here: &lt;1&#x3e; arrives as <1>.
        for (auto* const* attribute = attributes; *attribute != nullptr; attribute += 2)
            line << " " << juce::String::fromUTF8 (attribute[0]) << "=" << juce::String::fromUTF8 (attribute[1]);

        seen.add (line);
    };

    const auto block = stateBlockAround ("<K72><EXTRA id=\"a\" value=\"&lt;1&#x3e;\"/><PARAM><x/></PARAM></K72>");
    EXPECT_TRUE (passesStateBlockGate (block.getData(), block.getSize(), visit));
    EXPECT_EQ (seen, juce::StringArray ({ "1 K72", "2 EXTRA id=a value=<1>", "2 PARAM", "3 x" }));

    seen.clear();
    const auto tooDeep = stateBlockAround (nestedElements (maxStateBlockDepth + 1));
    EXPECT_FALSE (passesStateBlockGate (tooDeep.getData(), tooDeep.getSize(), visit));
    // The block is one level deeper than allowed. The visitor has seen the permitted levels by the
    // time the gate refuses, so a caller must not act on what it was shown until the result is
    // true.
    EXPECT_EQ (seen.size(), maxStateBlockDepth) << "nothing is shown past a breach";
}

// After each refused block the processor keeps its state, processes, and
// saves and restores that state as before.
TEST (StateBlockGate, RefusedBlocksLeaveAWorkingProcessor)
{
    ProcessorRig rig;
    // Set away from a new processor's state, so that a reset to defaults would show up as well as
    // a value taken from a refused block.
    rig.set ({ { mainOutId, -4.0f }, { saturationId, 40.0f }, { osId, 1.0f } });
    rig.processor.setExtraProperty ("kept", presetNameKey, extraChildType);
    rig.prepare();
    const auto before = treeSnapshot (rig.processor);
    const auto saved = stateBlock (rig.processor);

    for (const auto& hostile : hostileStateBlocks())
    {
        SCOPED_TRACE (hostile.description);
        loadState (rig.processor, hostile.bytes);
        EXPECT_EQ (treeSnapshot (rig.processor), before);

        // 1024 samples make two blocks of the prepared size. The output must be finite and must
        // not be silent.
        const auto output = rig.render (noise (1024, 7));
        EXPECT_TRUE (std::isfinite (output.getMagnitude (0, output.getNumSamples())));
        EXPECT_GT (output.getMagnitude (0, output.getNumSamples()), 0.0);

        const auto restored = makeProcessor();
        loadState (*restored, stateBlock (rig.processor));
        // The bytes are compared with the save made before the first hostile block, so small
        // changes can't build up unnoticed over the loop.
        EXPECT_EQ (stateBlock (*restored), saved);
    }
}
} // namespace
