#include "processor/Platform.h"

#include "processor/Identifiers.h"

#include <string_view>

#if ! JUCE_WINDOWS
 #include <dirent.h>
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

bool isWellFormedUtf8 (std::string_view bytes)
{
    const auto byteAt = [&bytes] (size_t i) { return i < bytes.size() ? static_cast<unsigned char> (bytes[i]) : 0u; };

    for (size_t i = 0; i < bytes.size();)
    {
        const auto lead = byteAt (i);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;

        if (length == 0)
            return false;

        // The second byte's range rules out the overlong forms, the
        // surrogates and the numbers past U+10FFFF.
        const auto second = byteAt (i + 1);
        const auto low = lead == 0xe0 ? 0xa0u : lead == 0xf0 ? 0x90u : 0x80u;
        const auto high = lead == 0xed ? 0x9fu : lead == 0xf4 ? 0x8fu : 0xbfu;

        if (length > 1 && (second < low || second > high))
            return false;

        for (size_t k = 2; k < length; ++k)
            if ((byteAt (i + k) & 0xc0) != 0x80)
                return false;

        i += length;
    }

    return true;
}

juce::String getFileName (const juce::String& fullPath)
{
    return fullPath.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
}

#if JUCE_WINDOWS
// Windows lists no pipes or devices among a folder's files, and its names
// are always text.
bool isRegularFile (const juce::File& file) { return file.existsAsFile(); }

juce::Array<juce::File> findRegularFiles (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, false, "*");
}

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

juce::Array<juce::File> findRegularFiles (const juce::File& folder)
{
    juce::Array<juce::File> files;
    auto* const directory = opendir (folder.getFullPathName().toRawUTF8());

    if (directory == nullptr)
        return files;

    while (const auto* entry = readdir (directory))
    {
        const std::string_view name { entry->d_name };

        if (name == "." || name == ".." || ! isWellFormedUtf8 (name))
            continue;

        // Not getChildFile, which reads a name beginning with "~" as a path
        // from the home folder.
        const auto file = juce::File::createFileWithoutCheckingPath (folder.getFullPathName() + juce::File::getSeparatorString()
                                                                    + juce::String::fromUTF8 (name.data(), static_cast<int> (name.size())));

        if (isRegularFile (file))
            files.add (file);
    }

    closedir (directory);
    return files;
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
