// Draws the editor's pictures.
//   k72art <folder> [name ...]       writes every picture as <name>.png; given
//                                    names must be exactly the pictures drawn
//   k72art --contact-sheet <file>    writes one PNG to judge them by
#include "ContactSheet.h"
#include "Picture.h"
#include "PngWriter.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <omp.h>

namespace
{
bool writeFile (const juce::File& file, const juce::MemoryBlock& data)
{
    return file.getParentDirectory().createDirectory() && file.replaceWithData (data.getData(), data.getSize());
}

int writePictures (const juce::File& folder)
{
    for (const auto& picture : k72art::catalogue())
        if (! writeFile (folder.getChildFile (picture.name + ".png"), k72art::encodePng (picture.render(), picture.encoding)))
        {
            std::cerr << "k72art: cannot write " << picture.name << " into " << folder.getFullPathName() << "\n";
            return 1;
        }
    return 0;
}

// The build lists the files it embeds; a picture missing from either list
// would otherwise go unnoticed until the editor drew nothing.
bool namesMatchCatalogue (juce::StringArray expected)
{
    juce::StringArray drawn;
    for (const auto& picture : k72art::catalogue())
        drawn.add (picture.name);
    expected.sort (false);
    drawn.sort (false);
    if (expected == drawn)
        return true;
    std::cerr << "k72art: the build embeds " << expected.joinIntoString (" ") << "\nbut the generator draws " << drawn.joinIntoString (" ") << "\n";
    return false;
}

int writeContactSheet (const juce::File& file)
{
    if (writeFile (file, k72art::encodePng (k72art::renderContactSheet(), k72art::PngEncoding::rgba)))
        return 0;
    std::cerr << "k72art: cannot write " << file.getFullPathName() << "\n";
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // The palette quantiser sums in parallel; one thread keeps its result, and
    // so the bytes, the same on every machine.
    omp_set_num_threads (1);
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto currentFolder = juce::File::getCurrentWorkingDirectory();
    try
    {
        if (arguments.size() == 2 && arguments[0] == "--contact-sheet")
            return writeContactSheet (currentFolder.getChildFile (arguments[1]));
        if (arguments.size() >= 1 && ! arguments[0].startsWith ("-"))
        {
            if (arguments.size() > 1 && ! namesMatchCatalogue (juce::StringArray (arguments.begin() + 1, arguments.size() - 1)))
                return 1;
            return writePictures (currentFolder.getChildFile (arguments[0]));
        }
    }
    catch (const std::exception& failure)
    {
        std::cerr << "k72art: " << failure.what() << "\n";
        return 1;
    }
    std::cerr << "usage: k72art <folder> [name ...] | k72art --contact-sheet <file.png>\n";
    return 2;
}
