/*
 * Covers how the processor's state is saved to bytes and loaded again, and how the extra settings
 * next to the parameters behave. Most tests alter one processor, turn its state into a block, edit
 * that block and load it into a second processor whose values differ. An accepted block replaces
 * parameters, settings and mirrors together and clears the undo history, while a rejected one
 * leaves all of it alone. Settings are found without regard to case, and they turn into text once
 * they have been through a block.
 */
#include "ProcessorTestSupport.h"
#include "unit/support/HostileStateBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace ProcessorTestSupport;

namespace
{
// The text returned for a setting that isn't there; tests compare with it to tell a missing
// setting from a stored one.
const juce::String invalidTree { "Invalid Tree!!" };

juce::var readSetting (PluginProcessor& processor, const juce::String& key)
{
    return processor.getExtraProperty (key, extraChildType);
}

void writeSetting (PluginProcessor& processor, const juce::String& key, const juce::var& value)
{
    // The value comes first here, while getExtraProperty starts with the key. These two wrappers
    // give the tests one order, key before value.
    processor.setExtraProperty (value, key, extraChildType);
}

int countChildren (PluginProcessor& processor, const juce::String& type)
{
    int count = 0;

    // Compares the type exactly, so children of type "extra" and "EXTRA" are counted apart.
    for (const auto& child : processor.getValueTreeState().state)
        count += child.getType().toString() == type ? 1 : 0;

    return count;
}

juce::uint32 lengthField (const juce::MemoryBlock& block)
{
    // The length is stored little-endian after the four magic bytes. Nothing is checked here, so
    // the block must hold at least 8 bytes.
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4);
}

juce::String textOf (const juce::MemoryBlock& block)
{
    // Trusts the length field, so it suits blocks that the processor wrote and not those with an
    // edited length.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (lengthField (block)));
}

// A processor whose state differs from a fresh one in parameters and settings,
// so that any accepted block would be visible.
std::unique_ptr<PluginProcessor> makeAlteredProcessor (float mainOut, const juce::String& presetName)
{
    auto processor = makeProcessor();
    setParameter (*processor, bypassId, 1.0f);
    setParameter (*processor, mainOutId, mainOut);
    setParameter (*processor, poomphId, 60.0f);
    writeSetting (*processor, presetNameKey, presetName);
    writeSetting (*processor, widthKey, 700);
    return processor;
}

std::vector<float> parameterValues (PluginProcessor& processor)
{
    // Follows the order of parameterIds, so the vectors of two processors can be compared entry by
    // entry.
    std::vector<float> values;

    for (const auto& id : processor.parameterIds)
        values.push_back (rawValue (processor, id));

    return values;
}

// Builds blocks from the state of a source processor.
struct BlockCase
{
    const char* description;
    // Receives the bytes of a valid block, so that a case can change one detail and leave the rest
    // intact.
    std::function<juce::MemoryBlock (const juce::MemoryBlock& valid)> make;
};

juce::MemoryBlock withRootTag (const juce::MemoryBlock& valid, const juce::String& tag)
{
    // The result is used without a null check, so the block passed in must be one that parses.
    auto xml = juce::AudioProcessor::getXmlFromBinary (valid.getData(), static_cast<int> (valid.getSize()));
    xml->setTagName (tag);
    return stateBlockOf (*xml);
}

juce::MemoryBlock prefix (const juce::MemoryBlock& valid, size_t size)
{
    // Copies the first bytes and leaves the length field as it was, so a shortened block announces
    // more text than it holds.
    return { valid.getData(), size };
}
} // namespace

TEST (StateBlock, ByteLayoutIsMagicLengthOneLineXmlAndZero)
{
    const auto processor = makeAlteredProcessor (-3.0f, "A \"quoted\" <name> & more");
    const auto block = stateBlock (*processor);
    const auto* bytes = static_cast<const char*> (block.getData());

    // The layout takes 8 header bytes and a closing 0, so a block of 9 bytes would have no text.
    // Stopping here also protects the reads that follow.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    EXPECT_EQ (lengthField (block), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = textOf (block);
    EXPECT_EQ (text.getNumBytesAsUTF8(), lengthField (block)); // no 0 byte inside the text
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <K72>")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.endsWith ("</K72>"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 0);
    // 29 parameters and the two settings that makeAlteredProcessor writes. They sit at indices 29
    // and 30, after the last PARAM at 28.
    EXPECT_EQ (xml->getNumChildElements(), 31);

    for (const auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getNumChildElements(), 0);
        ASSERT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeName (1), "value");
    }

    // Parameters first, then the settings in the order of their first write.
    EXPECT_EQ (xml->getChildElement (28)->getTagName(), "PARAM");
    EXPECT_EQ (xml->getChildElement (29)->getStringAttribute ("id"), presetNameKey);
    EXPECT_EQ (xml->getChildElement (29)->getStringAttribute ("value"), "A \"quoted\" <name> & more");
    EXPECT_EQ (xml->getChildElement (30)->getStringAttribute ("id"), widthKey);
}

// The texts that host projects and preset files keep, written out here rather
// than taken from the constants the code uses, so that a mistyped constant fails.
TEST (StateBlock, StoredTagsAndSettingKeysAreTheProductsOwnTexts)
{
    struct StoredKey
    {
        const juce::String& key;
        const char* text;
    };

    const StoredKey keys[] = {
        { versionKey, "zr_k72_version" },
        { presetIndexKey, "zr_k72_presetindex" },
        { redDotStateKey, "zr_k72_reddotstate" },
        { heightKey, "zr_k72_height" },
        { widthKey, "zr_k72_width" },
        { presetNameKey, "zr_k72_presetname" },
    };
    // The count for a plain build. Adding a parameter changes it, along with the 31 children and
    // the indices expected in the test above.
    constexpr int numParameters = 29;
    const int numKeys = static_cast<int> (std::size (keys));

    const auto writer = makeProcessor();
    EXPECT_EQ (writer->getName(), "K72 Dravon");

    // Each setting gets its own number, 1 to 6, so two swapped keys would show up as swapped
    // values.
    for (int index = 0; index < numKeys; ++index)
        writeSetting (*writer, keys[index].key, index + 1);

    const auto block = stateBlock (*writer);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "K72");
    ASSERT_EQ (xml->getNumChildElements(), numParameters + numKeys);

    for (int index = 0; index < numParameters; ++index)
        EXPECT_EQ (xml->getChildElement (index)->getTagName(), "PARAM") << index;

    // The preset-name setting came first, from the Default preset.
    std::map<juce::String, juce::String> stored;

    for (int index = numParameters; index < xml->getNumChildElements(); ++index)
    {
        const auto* child = xml->getChildElement (index);
        EXPECT_EQ (child->getTagName(), "EXTRA");
        // Collected by id, so the order of the settings doesn't matter. Six different ids from six
        // children also rule out a setting stored twice.
        stored[child->getStringAttribute ("id")] = child->getStringAttribute ("value");
    }

    // The same parameters with settings whose texts are written out by hand.
    juce::XmlElement handWritten ("K72");

    // Each parameter is copied because addChildElement takes ownership, and the original still
    // belongs to the parsed document.
    for (int index = 0; index < numParameters; ++index)
        handWritten.addChildElement (new juce::XmlElement (*xml->getChildElement (index)));

    for (int index = 0; index < numKeys; ++index)
    {
        const juce::String text (keys[index].text);
        EXPECT_EQ (stored[text], juce::String (index + 1)) << text;
        auto* setting = handWritten.createNewChildElement ("EXTRA");
        setting->setAttribute ("id", text);
        // 11 to 16, apart from the 1 to 6 written before, so the reader's values can be told from
        // the writer's.
        setting->setAttribute ("value", index + 11);
    }

    EXPECT_EQ (stored.size(), static_cast<size_t> (numKeys));

    // Read back through the constants.
    const auto reader = makeProcessor();
    loadState (*reader, stateBlockOf (handWritten));

    for (int index = 0; index < numKeys; ++index)
        EXPECT_EQ (static_cast<int> (readSetting (*reader, keys[index].key)), index + 11) << keys[index].text;
}

TEST (StateBlock, RoundTripRestoresParametersSettingsAndMirrors)
{
    const auto source = makeProcessor();

    for (const auto& id : source->parameterIds)
    {
        // Seven tenths of the way up each range. The main output runs from -24 to 6 and aims for
        // -3, while the bypass switch ends up at 1, as checked below.
        const auto& range = parameter (*source, id).getNormalisableRange();
        setParameter (*source, id, range.start + 0.7f * (range.end - range.start));
    }

    writeSetting (*source, widthKey, 514);
    writeSetting (*source, presetNameKey, juce::String (juce::CharPointer_UTF8 ("Br\xc3\xbc"
                                                                                "cke <&>")));
    writeSetting (*source, redDotStateKey, 1);

    const auto target = makeProcessor();
    // The source has no height setting. Loading must remove this one, which shows that settings
    // are replaced and not merged. The write also gives the undo manager something for the load to
    // clear.
    writeSetting (*target, heightKey, 900);
    ASSERT_TRUE (target->getUndoManager().canUndo());

    loadState (*target, stateBlock (*source));

    // Compared exactly: a float written as text must come back as the same float.
    EXPECT_EQ (parameterValues (*target), parameterValues (*source));
    EXPECT_EQ (target->mirrors.bypass.load(), 1.0f);
    EXPECT_EQ (target->mirrors.mainOut.load(), rawValue (*source, mainOutId));
    EXPECT_EQ (readSetting (*target, presetNameKey).toString(), readSetting (*source, presetNameKey).toString());
    EXPECT_EQ (readSetting (*target, heightKey).toString(), invalidTree);
    EXPECT_FALSE (target->getUndoManager().canUndo());

    // Values come back as text and still convert to the number written.
    const auto width = readSetting (*target, widthKey);
    EXPECT_TRUE (readSetting (*source, widthKey).isInt());
    EXPECT_TRUE (width.isString());
    EXPECT_EQ (width.toString(), "514");
    EXPECT_EQ (static_cast<int> (width), 514);
    EXPECT_EQ (static_cast<double> (width), 514.0);
    EXPECT_TRUE (static_cast<bool> (readSetting (*target, redDotStateKey)));

    // Saving the loaded state gives the same bytes, even though the width is an int in the source
    // and text in the target.
    EXPECT_EQ (stateBlock (*target), stateBlock (*source));
}

// A block may leave parameters out; the next save still holds every value.
TEST (StateBlock, ASavedStateHoldsEveryParameterWhateverWasLoaded)
{
    // An empty root, a root with one parameter, and a parameter without a value.
    for (const auto* loaded : { "<K72/>", "<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.5\"/></K72>", "<K72><PARAM id=\"zr_k72_mix_sldr\"/></K72>" })
    {
        SCOPED_TRACE (loaded);
        const auto processor = makeProcessor();
        // Set before loading, so the processor isn't at its defaults when the incomplete block
        // arrives.
        setParameter (*processor, mainOutId, -3.0f);
        loadState (*processor, stateBlockOf (*juce::parseXML (loaded)));

        const auto block = stateBlock (*processor);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
        ASSERT_NE (xml, nullptr);

        for (const auto& id : processor->parameterIds)
        {
            const auto* child = xml->getChildByAttribute ("id", id);
            ASSERT_NE (child, nullptr) << id;
            ASSERT_TRUE (child->hasAttribute ("value")) << id;
            // The saved number is compared with the processor's own current value. The test
            // doesn't fix what an omitted parameter becomes, just that the save agrees with it.
            EXPECT_FLOAT_EQ (static_cast<float> (child->getDoubleAttribute ("value")), rawValue (*processor, id)) << id;
        }
    }
}

TEST (StateBlock, RejectedBlocksLeaveParametersAndSettingsUnchanged)
{
    const auto source = makeAlteredProcessor (-20.0f, "from the block");
    const auto valid = stateBlock (*source);

    // Lengths of 0xffffffff and 0x80000000 are negative when read as signed numbers. The
    // declaration is 38 characters long, so a length of 30 ends inside it. The cut at 60 bytes
    // leaves 8 of header, 38 of declaration, a space, the 5 of <K72> and the start of the first
    // parameter.
    const BlockCase cases[] = {
        { "empty", [] (const auto&)
          { return juce::MemoryBlock(); } },
        { "header only, 8 bytes", [] (const auto& v)
          { return prefix (v, 8); } },
        { "wrong magic", [] (const auto& v)
          { auto b = v; b[3] = '?'; return b; } },
        { "magic in lower case", [] (const auto& v)
          { auto b = v; b[0] = 'v'; b[1] = 'c'; return b; } },
        { "length 0", [] (const auto& v)
          { return withLengthField (v, 0); } },
        { "length -1", [] (const auto& v)
          { return withLengthField (v, 0xffffffffu); } },
        { "length most negative", [] (const auto& v)
          { return withLengthField (v, 0x80000000u); } },
        { "root K73", [] (const auto& v)
          { return withRootTag (v, "K73"); } },
        { "root K7", [] (const auto& v)
          { return withRootTag (v, "K7"); } },
        { "root K720", [] (const auto& v)
          { return withRootTag (v, "K720"); } },
        { "root PARAM", [] (const auto& v)
          { return withRootTag (v, "PARAM"); } },
        { "length ends inside the declaration", [] (const auto& v)
          { return withLengthField (v, 30); } },
        { "text cut inside the first element", [] (const auto& v)
          { return prefix (v, 60); } },
        { "text cut right after the root's name", [] (const auto& v)
          { return withLengthField (v, static_cast<juce::uint32> (textOf (v).indexOf ("<K72") + 4)); } },
        { "text cut before the last '>'", [] (const auto& v)
          { return withLengthField (v, lengthField (v) - 1); } },
        { "not XML", [] (const auto&)
          { return stateBlockAround ("K72 dravon state"); } },
        { "unclosed attribute", [] (const auto&)
          { return stateBlockAround ("<K72><PARAM id=\"zr_k72_bypass_btn\" value=\"0/></K72>"); } },
        { "mismatched closing tag", [] (const auto&)
          { return stateBlockAround ("<K72><PARAM id=\"zr_k72_bypass_btn\" value=\"0\"></K73>"); } },
        { "0 byte before the text", [] (const auto&)
          { return withLengthField (stateBlockAround (juce::String()), 40); } },
    };

    // Differs from the source in main output and preset name, so an accepted block would change
    // the snapshot. The same target goes through all the cases and has to match its first snapshot
    // after each one.
    const auto target = makeAlteredProcessor (-6.0f, "kept");
    const auto before = treeSnapshot (*target);
    const auto mirroredMainOut = target->mirrors.mainOut.load();

    for (const auto& blockCase : cases)
    {
        SCOPED_TRACE (blockCase.description);
        loadState (*target, blockCase.make (valid));

        EXPECT_EQ (treeSnapshot (*target), before);
        // The mirrors are not part of the tree snapshot, so one is checked separately.
        EXPECT_EQ (target->mirrors.mainOut.load(), mirroredMainOut);
        // An accepted block clears the undo history, so undo still being possible is another sign
        // that nothing was loaded.
        EXPECT_TRUE (target->getUndoManager().canUndo());
    }

    target->setStateInformation (nullptr, 0);
    EXPECT_EQ (treeSnapshot (*target), before);
}

TEST (StateBlock, AcceptedVariantsLoadTheWholeState)
{
    const auto source = makeAlteredProcessor (-20.0f, "from the block");
    const auto valid = stateBlock (*source);
    // The size without the 8 header bytes and the closing 0. The last case captures it to set the
    // length to the real text, which leaves the appended junk outside.
    const auto textSize = valid.getSize() - 9;

    const BlockCase cases[] = {
        { "as written", [] (const auto& v)
          { return v; } },
        { "root k72", [] (const auto& v)
          { return withRootTag (v, "k72"); } },
        { "length past the data", [] (const auto& v)
          { return withLengthField (v, static_cast<juce::uint32> (v.getSize() * 4)); } },
        { "largest length", [] (const auto& v)
          { return withLengthField (v, 0x7fffffffu); } },
        { "without the 0 byte, length past the data", [] (const auto& v)
          { return prefix (v, v.getSize() - 1); } },
        { "bytes after the text ignored", [textSize] (const auto& v)
          { auto b = v; b.append ("<junk", 5); return withLengthField (b, static_cast<juce::uint32> (textSize)); } },
    };

    for (const auto& blockCase : cases)
    {
        SCOPED_TRACE (blockCase.description);
        // A new target for each case, since these blocks are accepted and would leave nothing for
        // the next case to change.
        const auto target = makeAlteredProcessor (-6.0f, "replaced");
        loadState (*target, blockCase.make (valid));

        EXPECT_EQ (parameterValues (*target), parameterValues (*source));
        EXPECT_EQ (target->mirrors.mainOut.load(), -20.0f);
        EXPECT_EQ (readSetting (*target, presetNameKey).toString(), "from the block");
    }
}

TEST (StateBlock, HostileBlocksChangeNothing)
{
    const auto target = makeAlteredProcessor (-6.0f, "kept");
    const auto before = treeSnapshot (*target);
    // The fixed seed gives the same blocks in every run, so a failure can be repeated.
    juce::Random random (72);

    std::vector<juce::MemoryBlock> blocks;

    for (int i = 0; i < 200; ++i)
    {
        // The end of the range is exclusive, so sizes run from 1 to 599 bytes.
        juce::MemoryBlock noise (static_cast<size_t> (random.nextInt ({ 1, 600 })));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        blocks.push_back (noise);

        // Behind a valid header, so that the text actually reaches the parser.
        juce::MemoryOutputStream withHeader;
        // writeInt stores the low byte first, so this gives the bytes 56 43 32 21, the "VC2!" that
        // the layout test expects.
        withHeader.writeInt (0x21324356);
        // The lowest bit is set so that the length is never 0, which would be refused before the
        // text was looked at. It can still be negative or far beyond the data.
        withHeader.writeInt (random.nextInt() | 1);
        withHeader.write (noise.getData(), noise.getSize());
        blocks.push_back (withHeader.getMemoryBlock());
    }

    // An unclosed root with the largest positive length: the parser has to stop where the data
    // ends, not where the length says.
    blocks.push_back (withLengthField (stateBlockAround ("<K72"), 0x7fffffffu));
    blocks.push_back (stateBlockAround ("<K72><PARAM id=\"zr_k72_mainout_sldr\" value=\"nan\"/></K72>"));
    // The valid width setting beside the bad number must not be stored either, so the block is
    // refused as a whole.
    blocks.push_back (stateBlockAround ("<K72><PARAM id=\"zr_k72_mainout_sldr\" value=\"-nan\"/><EXTRA id=\"zr_k72_width\" value=\"1\"/></K72>"));

    for (const auto& block : blocks)
    {
        loadState (*target, block);
        // The message carries the complete block as base64, enough to rebuild the one that failed.
        EXPECT_EQ (treeSnapshot (*target), before) << "block of " << block.getSize() << " bytes: " << block.toBase64Encoding();
    }

    for (const auto& id : target->parameterIds)
        EXPECT_TRUE (std::isfinite (rawValue (*target, id))) << id;

    EXPECT_TRUE (std::isfinite (target->mirrors.mainOut.load()));
}

// A new processor carries the settings of the Default preset it loaded; these
// tests start from a tree that holds the parameters only.
static std::unique_ptr<PluginProcessor> makeProcessorWithoutSettings()
{
    auto processor = makeProcessor();
    auto state = processor->getValueTreeState().copyState();

    // Goes backwards because removing a child moves the later ones down by one, which would make a
    // forward loop skip some.
    for (auto i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).hasType (extraChildType))
            state.removeChild (i, nullptr);

    // The edits were made on a copy; the processor sees them when the state is replaced.
    processor->getValueTreeState().replaceState (state);
    return processor;
}

TEST (ExtraSettings, MissingSettingsReadAsInvalidTree)
{
    const auto processor = makeProcessorWithoutSettings();
    const juce::String keys[] = { versionKey, presetIndexKey, redDotStateKey, heightKey, widthKey, presetNameKey };

    for (const auto& key : keys)
    {
        SCOPED_TRACE (key);
        const auto value = readSetting (*processor, key);
        // The text holds no number and converts to 0 and false. A caller that reads a setting as a
        // number can't tell a missing one from a stored 0, so it has to compare the text first.
        EXPECT_EQ (value.toString(), invalidTree);
        EXPECT_EQ (static_cast<int> (value), 0);
        EXPECT_EQ (static_cast<double> (value), 0.0);
        EXPECT_FALSE (static_cast<bool> (value));
    }

    writeSetting (*processor, widthKey, 600);
    EXPECT_EQ (readSetting (*processor, heightKey).toString(), invalidTree);
    // A reader with another child type finds no child of exactly its type.
    EXPECT_EQ (processor->getExtraProperty (widthKey, "extra").toString(), invalidTree);
}

TEST (ExtraSettings, WritesUpdateEveryMatchIgnoringCase)
{
    const auto processor = makeProcessorWithoutSettings();

    // Four writes end in one child: the first creates it, and the others find it by a key, and in
    // the last case a child type, that differ in case. Reading is stricter about the type, as the
    // test above shows.
    writeSetting (*processor, widthKey, 500);
    writeSetting (*processor, widthKey, 600);
    writeSetting (*processor, widthKey.toUpperCase(), 650);
    processor->setExtraProperty (700, widthKey, "extra");

    EXPECT_EQ (countChildren (*processor, extraChildType), 1);
    EXPECT_EQ (countChildren (*processor, "extra"), 0);
    const auto value = readSetting (*processor, "Zr_K72_Width");
    // Without a save and load in between, the value keeps the type it was written with.
    EXPECT_TRUE (value.isInt());
    EXPECT_EQ (static_cast<int> (value), 700);

    // A different key adds a second child and leaves the width alone.
    writeSetting (*processor, versionKey, "1.1.2");
    EXPECT_EQ (countChildren (*processor, extraChildType), 2);
    EXPECT_EQ (readSetting (*processor, versionKey).toString(), "1.1.2");
    EXPECT_EQ (static_cast<int> (readSetting (*processor, widthKey)), 700);
}

TEST (ExtraSettings, WritesAreUndoable)
{
    const auto processor = makeProcessor();
    auto& undoManager = processor->getUndoManager();

    // Each write gets its own transaction; without the second call, one undo would take back both.
    undoManager.beginNewTransaction();
    writeSetting (*processor, presetIndexKey, 3);
    undoManager.beginNewTransaction();
    writeSetting (*processor, presetIndexKey, 4);

    ASSERT_TRUE (undoManager.undo());
    EXPECT_EQ (static_cast<int> (readSetting (*processor, presetIndexKey)), 3);
    ASSERT_TRUE (undoManager.undo());
    // Undoing the first write removes the setting itself, so it reads as missing and not as an
    // empty value.
    EXPECT_EQ (readSetting (*processor, presetIndexKey).toString(), invalidTree);
}

TEST (ExtraSettings, DuplicateIdsFromAForeignBlockAreAllWrittenAndTheFirstRead)
{
    const auto processor = makeProcessor();
    // The processor's own writes can't create two ids that differ only in case, so the pair comes
    // from a block. A parameter stands between them.
    loadState (*processor, stateBlockAround ("<K72><EXTRA id=\"zr_k72_width\" value=\"100\"/><PARAM id=\"zr_k72_bypass_btn\" value=\"1\"/>"
                                             "<EXTRA id=\"ZR_K72_WIDTH\" value=\"200\"/></K72>"));

    // Both entries survive the load, and the preset name the processor started with is gone.
    ASSERT_EQ (countChildren (*processor, extraChildType), 2);
    EXPECT_EQ (rawValue (*processor, bypassId), 1.0f);
    EXPECT_EQ (readSetting (*processor, widthKey).toString(), "100");

    // A write reaches both entries, unlike a read, which stops at the first. Otherwise the second
    // would keep its old value and return with the next save.
    writeSetting (*processor, widthKey, 300);

    EXPECT_EQ (countChildren (*processor, extraChildType), 2);

    for (const auto& child : processor->getValueTreeState().state)
    {
        if (child.hasType (extraChildType))
        {
            EXPECT_EQ (static_cast<int> (child["value"]), 300);
        }
    }
}

TEST (ExtraSettings, ABlockWithoutSettingsRemovesThem)
{
    const auto processor = makeProcessorWithoutSettings();
    const juce::String keys[] = { versionKey, presetIndexKey, redDotStateKey, heightKey, widthKey, presetNameKey };

    for (const auto& key : keys)
        writeSetting (*processor, key, 1);

    const auto fresh = makeProcessorWithoutSettings();
    // The block holds parameters but no settings. The six written above must disappear and not
    // linger from the state before.
    loadState (*processor, stateBlock (*fresh));

    EXPECT_EQ (countChildren (*processor, extraChildType), 0);

    for (const auto& key : keys)
        EXPECT_EQ (readSetting (*processor, key).toString(), invalidTree) << key;
}

// Only NaN refuses a block: values beyond float's range and infinities are
// clamped into the parameter's range, as JUCE clamps any other value.
TEST (StateBlock, OutOfRangeValuesClampAndOnlyNaNRefuses)
{
    struct ValueCase
    {
        const char* text;
        float expected;
    };

    // The main output runs from -24 to 6. 1e40 is too large for a float and 1e400 for a double as
    // well, while -3.4e38 still fits in a float; each ends at the nearer end of the range.
    const ValueCase cases[] = {
        { "1e40", 6.0f },
        { "-1e40", -24.0f },
        { "1e400", 6.0f },
        { "inf", 6.0f },
        { "-inf", -24.0f },
        { "-3.4e38", -24.0f },
        { "100", 6.0f },
    };

    for (const auto& valueCase : cases)
    {
        SCOPED_TRACE (valueCase.text);
        const auto target = makeAlteredProcessor (-6.0f, "kept");
        // The second parameter shows that a clamped value doesn't stop the rest of the block from
        // loading.
        loadState (*target, stateBlockAround (juce::String ("<K72><PARAM id=\"zr_k72_mainout_sldr\" value=\"") + valueCase.text + "\"/><PARAM id=\"zr_k72_gainin_sldr\" value=\"3\"/></K72>"));
        EXPECT_EQ (rawValue (*target, mainOutId), valueCase.expected);
        EXPECT_EQ (target->mirrors.mainOut.load(), valueCase.expected);
        EXPECT_EQ (rawValue (*target, gainInId), 3.0f);
    }
}
