/*
 * Builds saved-state blocks in JUCE's binary XML frame around payloads that are malformed,
 * oversized or unusual, for tests to feed to a reader. The generators produce text or raw bytes,
 * which pass through stateBlockAround to gain the header and the closing byte, while the hex
 * literals bypass it and carry their own frame. hostileStateBlocks starts from the reproducers and
 * appends to them, so a test over the longer list covers both. Nothing is cached: each call builds
 * its blocks afresh.
 */
#include "unit/support/HostileStateBlocks.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// Two hex digits make one byte and nothing is added, so the literal must spell out the whole
// frame. That lets a case carry a length field that disagrees with its text, which
// stateBlockAround cannot produce because it measures the text itself.
juce::MemoryBlock fromHex (const char* hex)
{
    juce::MemoryBlock block;
    block.loadFromHexString (hex);
    return block;
}

// A literal's bytes as they stand, 0 bytes and invalid UTF-8 included.
template <size_t size>
juce::MemoryBlock rawText (const char (&text)[size])
{
    // The array size counts the literal's terminating 0, hence the - 1. Taking the size from the
    // type rather than searching for a 0 keeps what follows an embedded one: the case with a 0
    // byte inside the root passes 5 + 1 + 6 = 12 bytes.
    return stateBlockAround (juce::MemoryBlock (text, size - 1));
}

// The text "<K72 a="…"/>" with raw bytes inside the attribute value.
juce::MemoryBlock withRawBytes (const char* bytes, size_t size)
{
    juce::MemoryOutputStream text;
    text << "<K72 a=\"";
    // Written by count and not as text, so that no string class gets to interpret or repair the
    // invalid bytes.
    text.write (bytes, size);
    text << "\"/>";
    return stateBlockAround (text.getMemoryBlock());
}

// The count includes the root: 4097 gives the root and 4096 empty children.
juce::String manyElements (int count)
{
    return "<K72>" + juce::String::repeatedString ("<EXTRA/>", count - 1) + "</K72>";
}

juce::String manyAttributes (int count)
{
    juce::String attributes;

    // Numbering keeps the names distinct (8193 gives a0 to a8192), so the text stays well formed
    // and is not a case of a repeated attribute.
    for (int i = 0; i < count; ++i)
        attributes << " a" << i << "=\"\"";

    return "<K72" + attributes + "/>";
}
} // namespace

juce::MemoryBlock stateBlockAround (const juce::MemoryBlock& text)
{
    juce::MemoryOutputStream out;
    // writeInt stores the low byte first on any platform, so the magic lies in memory as 56 43 32
    // 21, the bytes the hex literals begin with.
    out.writeInt (0x21324356);
    // The closing 0 is not counted: a text of 6 bytes gets a length field of 6 in a block of 4 + 4
    // + 6 + 1 = 15 bytes.
    out.writeInt (static_cast<int> (text.getSize()));
    out.write (text.getData(), text.getSize());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock stateBlockAround (const juce::String& text)
{
    // getNumBytesAsUTF8 leaves out the string's terminator, so the only closing 0 is the one the
    // other overload adds.
    return stateBlockAround (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

// The block is taken by value, so the caller's own stays unchanged and one good block can serve
// for several lengths.
juce::MemoryBlock withLengthField (juce::MemoryBlock block, juce::uint32 length)
{
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (length);
    // Offset 4 skips the magic. copyFrom clips to the block and does not grow it, so the block
    // must already hold its 8-byte header.
    block.copyFrom (&littleEndian, 4, sizeof (littleEndian));
    return block;
}

juce::MemoryBlock stateBlockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    // JUCE's own writer makes the frame here, so the result does not depend on stateBlockAround
    // matching it.
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// The root counts as the first level: depth 3 gives the root around two a elements, one inside the
// other, and depth 1 the root alone.
juce::String nestedElements (int depth)
{
    return "<K72>" + juce::String::repeatedString ("<a>", depth - 1) + juce::String::repeatedString ("</a>", depth - 1) + "</K72>";
}

std::vector<HostileStateBlock> reproducerStateBlocks()
{
    // The descriptions are plain pointers that the struct does not own; string literals outlive
    // every copy of the vector. A description built at run time would dangle.
    return {
        { "processing instruction left open: the reader loops for ever", fromHex ("564332210b0000003c4b37323e3c3f613f3e3500") },
        { "text before a child: the single-line writer dereferences null", fromHex ("56433221170000003c4b37323e783c613e3c622f3e3c2f613e3c2f4b37323e00") },
        { "lone 0xF4 byte: the reader runs past its buffer", fromHex ("56433221060000003c4b37323ef400") },
        { "5000 nested elements: stack overflow", stateBlockAround (nestedElements (5000)) },
        { "8000 nested elements: stack overflow", stateBlockAround (nestedElements (8000)) },
    };
}

std::vector<HostileStateBlock> hostileStateBlocks()
{
    // Well formed, with 1,048,576 spaces between the root's tags, so the text is 1,048,587 bytes
    // and passes 1 MB by its size alone.
    const auto oversized = stateBlockAround ("<K72>" + juce::String::repeatedString (" ", 1 << 20) + "</K72>");
    auto blocks = reproducerStateBlocks();

    // The first four cases are well-formed XML that stands out only by depth, count or size.
    // Further down, rawText and withRawBytes serve where a juce::String could not carry the bytes
    // unchanged, and fromHex where the frame itself must be wrong. Keep each case to one defect
    // where possible, so that a block that gets through points to the check that let it pass.
    blocks.insert (blocks.end(), {
                                     { "33 levels deep", stateBlockAround (nestedElements (33)) },
                                     { "more elements than any state", stateBlockAround (manyElements (4097)) },
                                     { "more attributes than any state: saving it again is quadratic", stateBlockAround (manyAttributes (8193)) },
                                     { "larger than 1 MB", oversized },

                                     { "invalid UTF-8: lone continuation byte", withRawBytes ("\x80", 1) },
                                     { "invalid UTF-8: lead byte at the end of the text", rawText ("<K72/>\xe2\x82") },
                                     { "invalid UTF-8: overlong slash", withRawBytes ("\xc0\xaf", 2) },
                                     { "invalid UTF-8: surrogate", withRawBytes ("\xed\xa0\x80", 3) },
                                     { "invalid UTF-8: beyond U+10FFFF", withRawBytes ("\xf4\x90\x80\x80", 4) },
                                     { "invalid UTF-8: byte 0xFF", withRawBytes ("\xff", 1) },
                                     { "not a character: U+FFFE", withRawBytes ("\xef\xbf\xbe", 3) },
                                     { "control character", withRawBytes ("\x01", 1) },
                                     { "declared Latin-1 with a Latin-1 byte", rawText ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><K72 a=\"\xe9\"/>") },
                                     { "declared UTF-16", stateBlockAround ("<?xml version=\"1.0\" encoding=\"UTF-16\"?><K72/>") },

                                     { "document type", stateBlockAround ("<!DOCTYPE K72><K72/>") },
                                     { "entity expansion", stateBlockAround ("<!DOCTYPE K72 [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><K72 v=\"&b;\"/>") },
                                     { "external entity", stateBlockAround ("<!DOCTYPE K72 [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><K72 v=\"&x;\"/>") },
                                     { "undeclared entity", stateBlockAround ("<K72 v=\"&x;\"/>") },
                                     { "processing instruction inside the root", stateBlockAround ("<K72><?a?></K72>") },
                                     { "processing instruction before the root", stateBlockAround ("<?xml version=\"1.0\"?><?xml-stylesheet href=\"a\"?><K72/>") },
                                     { "processing instruction after the root", stateBlockAround ("<K72/><?a?>") },
                                     { "comment", stateBlockAround ("<K72><!-- a --></K72>") },
                                     { "CDATA section", stateBlockAround ("<K72><![CDATA[ ]]></K72>") },
                                     { "text content", stateBlockAround ("<K72><EXTRA/>x</K72>") },
                                     { "escaped text content", stateBlockAround ("<K72>&lt;EXTRA/&gt;</K72>") },
                                     { "character reference as text content", stateBlockAround ("<K72>&#65;</K72>") },

                                     { "root left open", stateBlockAround ("<K72><EXTRA/>") },
                                     { "mismatched closing tag", stateBlockAround ("<K72><EXTRA></PARAM></K72>") },
                                     { "attribute twice", stateBlockAround ("<K72><PARAM id=\"a\" id=\"b\"/></K72>") },
                                     { "unquoted attribute", stateBlockAround ("<K72><PARAM id=a/></K72>") },
                                     { "two roots", stateBlockAround ("<K72/><K72/>") },
                                     { "text after the root", stateBlockAround ("<K72/>x") },
                                     { "white space before the declaration", stateBlockAround (" <?xml version=\"1.0\"?><K72/>") },
                                     { "0 byte inside the root", rawText ("<K72>\0</K72>") },
                                     { "only white space", stateBlockAround (" \n ") },
                                     { "length field 0", fromHex ("56433221000000003c4b37322f3e00") },
                                     { "negative length field", fromHex ("56433221ffffffff3c4b37322f3e00") },
                                     { "header only", fromHex ("5643322106000000") },
                                     { "wrong magic", fromHex ("56433222060000003c4b37322f3e00") },
                                 });

    return blocks;
}
