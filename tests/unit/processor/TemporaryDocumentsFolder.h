#pragma once

#include "processor/Platform.h"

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

    ~TemporaryDocumentsFolder()
    {
        Platform::setCommonDocumentsFolderOverride (previous);
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const { return folder; }

private:
    const juce::File previous { Platform::getCommonDocumentsFolder() };
    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("k72-tests-" + juce::Uuid().toString()) };

    JUCE_DECLARE_NON_COPYABLE (TemporaryDocumentsFolder)
};
