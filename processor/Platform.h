#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <string_view>

// The few places where the plug-in meets the operating system's shell: the
// shared documents folder that holds the presets and the user guides, the rule
// that takes a file name out of a path, and opening a document.
namespace Platform
{
// The folder shared by every user: the common documents folder on Windows, the
// user's documents folder elsewhere. Never created here; an empty File when the
// system cannot name it.
juce::File getCommonDocumentsFolder();

// Makes getCommonDocumentsFolder return the given folder instead of the
// system's, so tests never touch a real documents folder; an empty File
// restores the system's. Call it before any processor is created, never while
// one is being built.
void setCommonDocumentsFolderOverride (const juce::File& folder);

// A folder of the product under the documents folder ("Presets", "User
// Guides"), never created here; an empty File when the documents folder is
// unknown, so nothing is ever written at the root of a drive.
juce::File getProductFolder (const juce::String& folderName);

// A file name is bytes, and not every byte string is UTF-8. JUCE's text takes
// any bytes for UTF-8: making a String of a broken sequence can write past the
// String's buffer, and its operations skip or count characters wrongly. Only
// well-formed sequences pass: no overlong forms, surrogates or numbers beyond
// U+10FFFF.
bool isWellFormedUtf8 (std::string_view bytes);

// The text after the path's last separator, or the whole path when it has none.
juce::String getFileName (const juce::String& fullPath);

// Whether the path names a file that holds data, after following links: not a
// folder, and not a pipe, socket or device, whose reading could block or never
// end.
bool isRegularFile (const juce::File& file);

// The regular files directly in the folder, hidden ones included. A name
// that is not UTF-8 is passed by, and its file left alone: JUCE's text cannot
// hold it faithfully, and making a String of it can write past JUCE's buffer.
juce::Array<juce::File> findRegularFiles (const juce::File& folder);

// Makes findRegularFiles hand its files to the given function before it
// returns them, so tests can list a folder in another system's order (NTFS
// lists by name, the others as the files happen to lie); an empty function
// restores the system's order.
void setListingOrderOverride (std::function<void (juce::Array<juce::File>&)> reorder);

// Reads a regular file whole when it holds at most maxBytes; otherwise reads
// nothing and returns false. Opening never waits: a pipe or device put in the
// file's place is refused, not read.
bool readRegularFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& data);

// Whether the file's owner may not write it, whoever runs the program (an
// administrator could, but a file set read-only is meant to stay as it is).
bool isReadOnly (const juce::File& file);

// The file that writing through this path changes: the final target of a
// link, the path itself otherwise.
juce::File resolveLinks (const juce::File& file);

// Replaces the content of a file, or creates it, so that the file holds its
// old bytes or all of the new ones at every moment, whatever fails and
// whoever else writes it at the same time. The data goes into a new file of
// its own beside the file (a temporary name, see isTemporaryFileName, made
// exclusively), is flushed to the disk and given the file's permissions, and
// only then takes the file's place by a rename: nothing ever deletes the file
// or writes into it. A link is written through to its target; a file with
// other hard links gets a new identity of its own. On any failure the
// temporary file goes, the file keeps its bytes, and the answer is false. A
// read-only file, and anything that is not a regular file, is never replaced.
bool replaceFileContent (const juce::File& file, const juce::MemoryBlock& data);

// Whether a file name is one that replaceFileContent gives its temporary
// files: hidden, short whatever the file's own name, and carrying the writing
// process and a random part, so that no two writers ever share one.
bool isTemporaryFileName (const juce::String& fileName);

// Hands an existing file to the system's handler for its type. Returns false,
// and opens nothing, when the file is missing or is a folder.
bool openDocument (const juce::File& document);

// Makes openDocument hand existing files to the given function instead of the
// system, so tests see what would open without starting a viewer; an empty
// function restores the system's handler.
void setDocumentOpenerOverride (std::function<void (const juce::File&)> opener);
} // namespace Platform
