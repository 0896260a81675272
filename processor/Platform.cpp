#include "processor/Platform.h"

#include "processor/Identifiers.h"

#include <algorithm>
#include <random>
#include <string_view>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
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

std::function<void (juce::Array<juce::File>&)>& listingOrderOverride()
{
    static std::function<void (juce::Array<juce::File>&)> reorder;
    return reorder;
}

juce::Array<juce::File> inListingOrder (juce::Array<juce::File> files)
{
    if (listingOrderOverride())
        listingOrderOverride() (files);

    return files;
}

// ".k72-" + the process id + "-" + 16 random hexadecimal digits + ".tmp": at
// most 42 bytes, so it fits wherever the file's own name does.
const juce::String temporaryPrefix { ".k72-" };
const juce::String temporarySuffix { ".tmp" };
constexpr int temporaryRandomDigits = 16;

// The random part keeps writers apart that share a process id: instances on
// other machines over a shared folder, or a process id used again.
juce::String makeTemporaryPath (const juce::File& folder, juce::uint64 processId)
{
    std::random_device device;
    const auto random = (static_cast<juce::uint64> (device()) << 32) ^ device();

    // Not getChildFile, which reads some names as paths.
    return folder.getFullPathName() + juce::File::getSeparatorString() + temporaryPrefix + juce::String (processId) + "-"
           + juce::String::toHexString (static_cast<juce::int64> (random)).paddedLeft ('0', temporaryRandomDigits) + temporarySuffix;
}

// A name is made again only when another writer took it first.
constexpr int temporaryNameAttempts = 16;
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

bool isTemporaryFileName (const juce::String& fileName)
{
    if (! fileName.startsWith (temporaryPrefix) || ! fileName.endsWith (temporarySuffix))
        return false;

    const auto middle = fileName.substring (temporaryPrefix.length(), fileName.length() - temporarySuffix.length());
    const auto processId = middle.upToFirstOccurrenceOf ("-", false, false);
    const auto random = middle.fromFirstOccurrenceOf ("-", false, false);

    return processId.isNotEmpty() && processId.containsOnly ("0123456789") && random.length() == temporaryRandomDigits
           && random.containsOnly ("0123456789abcdef");
}

#if JUCE_WINDOWS
// Windows lists no pipes or devices among a folder's files, and its names
// are always text.
bool isRegularFile (const juce::File& file) { return file.existsAsFile(); }

juce::Array<juce::File> findRegularFiles (const juce::File& folder)
{
    return inListingOrder (folder.findChildFiles (juce::File::findFiles, false, "*"));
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

namespace
{
bool writeWhole (HANDLE handle, const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*> (data.getData());

    for (std::size_t done = 0; done < data.getSize();)
    {
        const auto chunk = static_cast<DWORD> (std::min<std::size_t> (data.getSize() - done, 1 << 20));
        DWORD written = 0;

        if (! WriteFile (handle, bytes + done, chunk, &written, nullptr) || written == 0)
            return false;

        done += written;
    }

    return true;
}

// Another program may hold the file open without sharing its deletion (a
// virus scanner, an indexer, JUCE's own reading in another instance) for a
// moment; the rename waits that out a little, then gives up.
bool moveIntoPlace (const juce::String& temporaryPath, const juce::String& targetPath)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        if (MoveFileExW (temporaryPath.toWideCharPointer(), targetPath.toWideCharPointer(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;

        const auto error = GetLastError();

        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION)
            return false;

        Sleep (20);
    }

    return false;
}
} // namespace

// MoveFileExW replaces the file in one step, as rename does: unlike
// ReplaceFileW, it never takes the old file away first, so no failure can
// leave the folder without the preset.
bool replaceFileContent (const juce::File& file, const juce::MemoryBlock& data)
{
    const auto targetPath = file.getFullPathName();
    const auto attributes = GetFileAttributesW (targetPath.toWideCharPointer());
    const auto exists = attributes != INVALID_FILE_ATTRIBUTES;

    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;

    // What the preset's mode is on Windows, read-only aside, which never gets here.
    const DWORD keptAttributes = exists ? (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) | FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_NORMAL;
    HANDLE handle = INVALID_HANDLE_VALUE;
    juce::String temporaryPath;

    for (int attempt = 0; attempt < temporaryNameAttempts && handle == INVALID_HANDLE_VALUE; ++attempt)
    {
        temporaryPath = makeTemporaryPath (file.getParentDirectory(), GetCurrentProcessId());
        handle = CreateFileW (temporaryPath.toWideCharPointer(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, keptAttributes, nullptr);

        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    auto replaced = writeWhole (handle, data) && FlushFileBuffers (handle);
    replaced = CloseHandle (handle) && replaced;
    replaced = replaced && moveIntoPlace (temporaryPath, targetPath);

    if (! replaced)
        DeleteFileW (temporaryPath.toWideCharPointer());

    return replaced;
}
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
    return inListingOrder (std::move (files));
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

namespace
{
bool writeWhole (int handle, const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*> (data.getData());

    for (std::size_t done = 0; done < data.getSize();)
    {
        const auto written = ::write (handle, bytes + done, data.getSize() - done);

        if (written < 0 && errno == EINTR)
            continue;

        // A full disk or a file-size limit ends here (with SIGXFSZ ignored).
        if (written <= 0)
            return false;

        done += static_cast<std::size_t> (written);
    }

    return true;
}

// New files get what JUCE's own writing gives them.
constexpr mode_t newFileMode = 0644;
} // namespace

bool replaceFileContent (const juce::File& file, const juce::MemoryBlock& data)
{
    const auto target = resolveLinks (file);
    const auto targetPath = target.getFullPathName();
    struct stat old {};
    const auto exists = stat (targetPath.toRawUTF8(), &old) == 0;

    if (exists ? ! S_ISREG (old.st_mode) || (old.st_mode & S_IWUSR) == 0 : errno != ENOENT)
        return false;

    auto handle = -1;
    juce::String temporaryPath;

    for (int attempt = 0; attempt < temporaryNameAttempts && handle < 0; ++attempt)
    {
        temporaryPath = makeTemporaryPath (target.getParentDirectory(), static_cast<juce::uint64> (getpid()));
        handle = open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newFileMode);

        if (handle < 0 && errno != EEXIST)
            return false;
    }

    if (handle < 0)
        return false;

    // The mode is given after the writing, so a read-only mode cannot stop it;
    // creation's mode is cut by the umask, fchmod's is not.
    auto replaced = writeWhole (handle, data) && (! exists || fchmod (handle, old.st_mode & 07777) == 0) && fsync (handle) == 0;
    replaced = close (handle) == 0 && replaced;
    replaced = replaced && rename (temporaryPath.toRawUTF8(), targetPath.toRawUTF8()) == 0;

    if (! replaced)
        unlink (temporaryPath.toRawUTF8());

    return replaced;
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

void setListingOrderOverride (std::function<void (juce::Array<juce::File>&)> reorder)
{
    listingOrderOverride() = std::move (reorder);
}
} // namespace Platform
