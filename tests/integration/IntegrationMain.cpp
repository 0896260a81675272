#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // The tools load the real modules, and the processor keeps its presets in
    // the user's documents folder: every run gets a throw-away home instead.
    // ctest starts many runs at once, so the name is unique to this one: two
    // runs that both found one free name would share it, and the first to end
    // would delete the other's presets.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("k72-integration-home-" + juce::Uuid().toString());
    const auto documents = home.getChildFile ("Documents");
    documents.createDirectory();

    for (const auto& [name, folder] : { std::pair { "HOME", home }, { "XDG_DOCUMENTS_DIR", documents }, { "K72_DOCUMENTS_DIR", documents } })
        setenv (name, folder.getFullPathName().toRawUTF8(), 1);

    testing::InitGoogleTest (&argc, argv);
    const auto result = RUN_ALL_TESTS();
    home.deleteRecursively();
    return result;
}
