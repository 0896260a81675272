#include "processor/Platform.h"

#include "processor/Identifiers.h"

#include <string_view>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>

 #include <cerrno>
 #include <climits>
 #include <cstdlib>
#endif

namespace
{
const juce::String makerName { "Orvant Kesmir" };

juce::File& documentsFolderOverride()
{
    static juce::File folder;
    return folder;
}

// A file name is bytes, and not every byte string is UTF-8, but JUCE's text
// operations read any bytes as if they were: past a broken sequence they skip
// or count characters wrongly. Read strictly, each byte that does not belong
// to a well-formed sequence (overlong forms, surrogates and numbers beyond
// Unicode included) stands for one replacement character.
juce::String decodeUtf8 (std::string_view bytes)
{
    juce::String text;
    text.preallocateBytes (bytes.size());

    const auto byteAt = [&bytes] (size_t i) { return i < bytes.size() ? static_cast<unsigned char> (bytes[i]) : 0u; };
    const auto isContinuation = [] (unsigned c) { return (c & 0xc0) == 0x80; };

    for (size_t i = 0; i < bytes.size();)
    {
        const auto lead = byteAt (i);
        const auto length = lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
        // The second byte's range rules out overlong forms, surrogates and
        // numbers past U+10FFFF.
        const auto second = byteAt (i + 1);
        const auto secondFits = length < 3 || (lead == 0xe0 ? second >= 0xa0 : lead == 0xed ? second <= 0x9f : lead == 0xf0 ? second >= 0x90 : lead == 0xf4 ? second <= 0x8f : true);
        auto wellFormed = length > 0 && secondFits;

        for (int k = 1; wellFormed && k < length; ++k)
            wellFormed = isContinuation (byteAt (i + static_cast<size_t> (k)));

        if (! wellFormed)
        {
            text += juce::juce_wchar { 0xfffd };
            ++i;
            continue;
        }

        auto c = static_cast<juce::juce_wchar> (length == 1 ? lead : lead & (0xff >> (length + 1)));

        for (int k = 1; k < length; ++k)
            c = (c << 6) | static_cast<juce::juce_wchar> (byteAt (i + static_cast<size_t> (k)) & 0x3f);

        text += c;
        i += static_cast<size_t> (length);
    }

    return text;
}

std::function<void (const juce::File&)>& documentOpenerOverride()
{
    static std::function<void (const juce::File&)> opener;
    return opener;
}
} // namespace

namespace Platform
{
juce::File getCommonDocumentsFolder()
{
    if (documentsFolderOverride() != juce::File())
        return documentsFolderOverride();

#if JUCE_WINDOWS
    return juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
#else
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
#endif
}

void setCommonDocumentsFolderOverride (const juce::File& folder)
{
    documentsFolderOverride() = folder;
}

juce::File getProductFolder (const juce::String& folderName)
{
    const auto documents = getCommonDocumentsFolder();

    if (documents == juce::File())
        return {};

    return documents.getChildFile (makerName + "/" + productName + "/" + folderName);
}

juce::String getFileName (const juce::String& fullPath)
{
    const std::string_view path { fullPath.toRawUTF8(), fullPath.getNumBytesAsUTF8() };
    const auto separator = path.find_last_of (juce::File::getSeparatorChar());
    return decodeUtf8 (separator == std::string_view::npos ? path : path.substr (separator + 1));
}

#if JUCE_WINDOWS
// Windows lists no pipes or devices among a folder's files.
bool isRegularFile (const juce::File& file) { return file.existsAsFile(); }

bool readRegularFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& data)
{
    data.reset();

    if (! file.existsAsFile() || file.getSize() > static_cast<juce::int64> (maxBytes))
        return false;

    if (file.loadFileAsData (data))
        return true;

    data.reset();
    return false;
}

bool isReadOnly (const juce::File& file) { return ! file.hasWriteAccess(); }

juce::File resolveLinks (const juce::File& file) { return file; }
#else
bool isRegularFile (const juce::File& file)
{
    struct stat status {};
    return stat (file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISREG (status.st_mode);
}

bool readRegularFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& data)
{
    data.reset();

    // The type is checked on the opened file itself, so nothing can be put in
    // its place between the check and the reading.
    const auto handle = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (handle < 0)
        return false;

    struct stat status {};
    auto complete = fstat (handle, &status) == 0 && S_ISREG (status.st_mode) && static_cast<std::size_t> (status.st_size) <= maxBytes;

    if (complete)
    {
        data.setSize (static_cast<std::size_t> (status.st_size));
        std::size_t done = 0;

        while (complete && done < data.getSize())
        {
            const auto got = read (handle, static_cast<char*> (data.getData()) + done, data.getSize() - done);
            complete = got > 0 || (got < 0 && errno == EINTR);
            done += got > 0 ? static_cast<std::size_t> (got) : 0;
        }

        // A file that grew while it was read is read again by the next pass.
        char more;
        complete = complete && read (handle, &more, 1) == 0;
    }

    close (handle);

    if (! complete)
        data.reset();

    return complete;
}

bool isReadOnly (const juce::File& file)
{
    struct stat status {};
    return stat (file.getFullPathName().toRawUTF8(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

juce::File resolveLinks (const juce::File& file)
{
    char resolved[PATH_MAX];

    if (realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return file;

    return juce::File (juce::CharPointer_UTF8 (resolved));
}
#endif

bool openDocument (const juce::File& document)
{
    if (! document.existsAsFile())
        return false;

    if (documentOpenerOverride())
        documentOpenerOverride() (document);
    else
        document.startAsProcess();

    return true;
}

void setDocumentOpenerOverride (std::function<void (const juce::File&)> opener)
{
    documentOpenerOverride() = std::move (opener);
}
} // namespace Platform
