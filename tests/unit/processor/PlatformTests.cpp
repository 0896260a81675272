/*
 * Checks how Platform takes file names from paths, builds product folders and opens documents.
 * Tests that replace the documents folder or the opener put it back before they end, so that later
 * tests see the normal behaviour.
 */
#include "processor/Platform.h"

#include <gtest/gtest.h>

namespace
{
TEST (Platform, FileNameIsTheTextAfterTheLastSeparator)
{
    const auto separator = juce::File::getSeparatorString();

    struct Case
    {
        juce::String path;
        juce::String fileName;
    };

    // A path without a separator comes back whole, while one that ends in a separator gives an
    // empty name.
    const Case cases[] = {
        { separator + "a" + separator + "b.c" + separator + "Mix.Live.K72Preset", "Mix.Live.K72Preset" },
        { "Default.K72Preset", "Default.K72Preset" },
        { separator + "folder" + separator, "" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Platform::getFileName (c.path), c.fileName) << c.path;
}

TEST (Platform, ProductFoldersFollowTheDocumentsFolder)
{
    // Read before the override is set, because the last line restores it.
    const auto previous = Platform::getCommonDocumentsFolder();
    const auto redirected = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("k72-redirected");

    Platform::setCommonDocumentsFolderOverride (redirected);
    EXPECT_EQ (Platform::getCommonDocumentsFolder(), redirected);
    EXPECT_EQ (Platform::getProductFolder ("User Guides"), redirected.getChildFile ("Orvant Kesmir/K72 Dravon/User Guides"));
    EXPECT_FALSE (redirected.exists()) << "naming a folder must not create it";

    Platform::setCommonDocumentsFolderOverride (previous);
}

TEST (Platform, OpenDocumentRefusesMissingFilesAndFolders)
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

    EXPECT_FALSE (Platform::openDocument (temp));
    // The name is chosen to be unused, so the refusal can only come from the missing file.
    EXPECT_FALSE (Platform::openDocument (temp.getNonexistentChildFile ("K72 Dravon User Guide-EN", ".pdf")));
}

TEST (Platform, OpenDocumentHandsExistingFilesToTheReplacedOpener)
{
    const juce::TemporaryFile guide (".pdf");
    // TemporaryFile only picks a name; the file has to exist to be opened.
    ASSERT_TRUE (guide.getFile().create());
    juce::Array<juce::File> opened;
    Platform::setDocumentOpenerOverride ([&opened] (const juce::File& file)
                                         { opened.add (file); });

    EXPECT_TRUE (Platform::openDocument (guide.getFile()));
    EXPECT_FALSE (Platform::openDocument (guide.getFile().getParentDirectory()));
    // The replaced opener holds a reference to a local array, so it must go before the test
    // returns.
    Platform::setDocumentOpenerOverride ({});

    EXPECT_EQ (opened, juce::Array<juce::File> { guide.getFile() });
}
} // namespace
