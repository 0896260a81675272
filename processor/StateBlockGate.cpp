/*
 * Decides whether a binary state block may go on to JUCE's XML decoding. The text JUCE would read
 * is cut out of the block, then expat parses it while StrictProfile counts depth, elements and
 * attributes and refuses constructs outside a narrow subset of XML. Both public gates run through
 * passesGate with their own size limit and text rule, and decodeStateBlock lets JUCE decode only
 * what has passed. Parser and profile are made anew for each call, so nothing carries over between
 * blocks.
 */
#include "processor/StateBlockGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <expat.h>

#include <algorithm>
#include <string_view>

namespace
{
// Four bytes of magic number, then a four-byte little-endian length.
constexpr std::size_t headerBytes = 8;
constexpr juce::uint32 blockMagic = 0x21324356;

// The bytes that JUCE's decoding hands to its reader: the first
// min(length field, bytes after the header), up to the first 0 byte, where
// JUCE's string conversion stops. Empty when JUCE would not parse at all.
std::string_view textJuceWouldParse (const void* data, std::size_t sizeInBytes)
{
    // Eight bytes or fewer hold no text. Past this check both header reads stay in bounds and the
    // subtraction below cannot wrap.
    if (data == nullptr || sizeInBytes <= headerBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != blockMagic)
        return {};

    // Read as signed, so 0xffffffff becomes -1 and is refused instead of passing as a huge length.
    const auto lengthField = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (lengthField <= 0)
        return {};

    // A 100-byte block gives 92 bytes of text when its length field says 500, and 40 when it says
    // 40.
    const std::string_view text { bytes + headerBytes, std::min (sizeInBytes - headerBytes, static_cast<std::size_t> (lengthField)) };
    // Without a 0 byte, find returns npos and the whole text stays. The view points into the
    // caller's data.
    return text.substr (0, text.find ('\0'));
}

bool isXmlWhiteSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Expat's callbacks; the first breach stops the parser.
class StrictProfile
{
public:
    // The parser keeps this object's address and the visitor is held by reference, so both must
    // outlive the parse.
    StrictProfile (XML_Parser p, bool textAllowed, const StateBlockElementVisitor& elementVisitor) :
        parser (p),
        allowsText (textAllowed),
        visitor (elementVisitor)
    {
        XML_SetUserData (parser, this);
        XML_SetXmlDeclHandler (parser, onXmlDeclaration);
        XML_SetElementHandler (parser, onStartElement, onEndElement);
        XML_SetCharacterDataHandler (parser, onCharacterData);
        XML_SetStartDoctypeDeclHandler (parser, onDocumentType);
        XML_SetEntityDeclHandler (parser, onEntityDeclaration);
        XML_SetProcessingInstructionHandler (parser, onProcessingInstruction);
        XML_SetCommentHandler (parser, onComment);
        XML_SetStartCdataSectionHandler (parser, onCdataSection);
        XML_SetSkippedEntityHandler (parser, onSkippedEntity);
    }

    // XML_TRUE marks the text as complete, so a document cut short is an error. The cast fits
    // because the text is no longer than the 32-bit length field.
    bool passes (std::string_view text)
    {
        const auto parsed = XML_Parse (parser, text.data(), static_cast<int> (text.size()), XML_TRUE) == XML_STATUS_OK;
        return parsed && ! breached;
    }

private:
    static StrictProfile& of (void* userData) { return *static_cast<StrictProfile*> (userData); }

    // Expat may still deliver a few callbacks after a stop, so the flag is what keeps the visitor
    // from being called again.
    void refuse()
    {
        breached = true;
        XML_StopParser (parser, XML_FALSE);
    }

    static void onXmlDeclaration (void* userData, const XML_Char*, const XML_Char* encoding, int)
    {
        // The parser reads UTF-8 whatever the declaration says; a document
        // that claims another encoding is not one this module wrote.
        if (encoding != nullptr && juce::String (encoding).compareIgnoreCase ("UTF-8") != 0)
            of (userData).refuse();
    }

    static void onStartElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& profile = of (userData);

        for (auto** attribute = attributes; *attribute != nullptr; attribute += 2)
            ++profile.attributes;

        // Counting comes before comparing, so a document exactly at a limit passes and the root
        // has depth 1. Attributes are totalled over the document, not per element.
        if (++profile.depth > maxStateBlockDepth || ++profile.elements > maxStateBlockElements
            || profile.attributes > maxStateBlockAttributes)
            profile.refuse();
        else if (profile.visitor && ! profile.breached)
            profile.visitor (profile.depth, name, attributes);
    }

    static void onEndElement (void* userData, const XML_Char*) { --of (userData).depth; }

    // Expat may hand over one run of text in several pieces, without a terminating 0; checking
    // each character makes the split irrelevant.
    static void onCharacterData (void* userData, const XML_Char* text, int length)
    {
        auto& profile = of (userData);

        if (! profile.allowsText && ! std::all_of (text, text + length, isXmlWhiteSpace))
            profile.refuse();
    }

    // Stopping here means entities declared in a document type are not expanded.
    static void onDocumentType (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) { of (userData).refuse(); }

    static void onEntityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        of (userData).refuse();
    }

    static void onProcessingInstruction (void* userData, const XML_Char*, const XML_Char*) { of (userData).refuse(); }
    static void onComment (void* userData, const XML_Char*) { of (userData).refuse(); }
    static void onCdataSection (void* userData) { of (userData).refuse(); }
    static void onSkippedEntity (void* userData, const XML_Char*, int) { of (userData).refuse(); }

    XML_Parser parser;
    const bool allowsText;
    const StateBlockElementVisitor& visitor;
    bool breached = false;
    int depth = 0;
    int elements = 0;
    int attributes = 0;
};

struct ParserDeleter
{
    void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
};

bool passesGate (const void* data, std::size_t sizeInBytes, std::size_t maxBytes, bool allowsText, const StateBlockElementVisitor& visitor)
{
    if (sizeInBytes > maxBytes)
        return false;

    const auto text = textJuceWouldParse (data, sizeInBytes);

    if (text.empty())
        return false;

    // Naming the encoding makes expat read UTF-8 whatever the text declares.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser { XML_ParserCreate ("UTF-8") };

    if (parser == nullptr)
        return false;

    // Declared after the parser, so it is destroyed before the parser is freed.
    StrictProfile profile { parser.get(), allowsText, visitor };
    return profile.passes (text);
}
} // namespace

// The visitor runs during the parse, before the verdict is known, so what it gathers counts only
// when this returns true.
bool passesStateBlockGate (const void* data, std::size_t sizeInBytes, const StateBlockElementVisitor& visitor)
{
    return passesGate (data, sizeInBytes, maxStateBlockBytes, false, visitor);
}

bool passesWrappedStateGate (const void* data, std::size_t sizeInBytes)
{
    return passesGate (data, sizeInBytes, maxWrappedStateBlockBytes, true, nullptr);
}

std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, std::size_t sizeInBytes)
{
    if (! passesStateBlockGate (data, sizeInBytes))
        return nullptr;

    // Gets the whole block, since JUCE reads the header itself.
    return juce::AudioProcessor::getXmlFromBinary (data, static_cast<int> (sizeInBytes));
}

std::unique_ptr<juce::XmlElement> decodeStateBlock (const juce::MemoryBlock& block)
{
    return decodeStateBlock (block.getData(), block.getSize());
}
