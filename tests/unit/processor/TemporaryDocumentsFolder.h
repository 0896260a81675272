#pragma once

#include "processor/Platform.h"

#include <filesystem>
#include <system_error>

// Points the documents folder at a new, empty temporary folder for its
// lifetime, then points it back and removes the folder with everything the
// processors wrote into it. The name is unique per process, because ctest runs
// many test executables at once.
class TemporaryDocumentsFolder
{
public:
    TemporaryDocumentsFolder()
    {
        folder.createDirectory();
        Platform::setCommonDocumentsFolderOverride (folder);
    }

    // Removed by the standard library, which takes names as bytes: a test may
    // leave names that are not UTF-8, which JUCE's listing cannot read.
    ~TemporaryDocumentsFolder()
    {
        Platform::setCommonDocumentsFolderOverride (previous);
        std::error_code ignored;
        std::filesystem::remove_all (folder.getFullPathName().toStdString(), ignored);
    }

    const juce::File& getFolder() const { return folder; }

private:
    const juce::File previous { Platform::getCommonDocumentsFolder() };
    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("k72-tests-" + juce::Uuid().toString()) };

    JUCE_DECLARE_NON_COPYABLE (TemporaryDocumentsFolder)
};
