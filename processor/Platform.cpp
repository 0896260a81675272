#include "processor/Platform.h"

#include "processor/Identifiers.h"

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

juce::String getFileName (const juce::String& fullPath)
{
    return fullPath.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
}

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
