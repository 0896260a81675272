/*
 * Builds the plug-in's outer window around the main page: it restores the stored size, stacks the
 * page, the menu button and the About overlay, and carries out what the menu returns. The overlay
 * works through a flag. showAboutOverlay and mouseDown write aboutOverlay.showRequested, and
 * timerCallback compares it with appliedShowState every 100 ms and swaps the page and menu button
 * for the overlay or back. paint reads the same flag, so the picture behind the overlay follows
 * the request too. Set Default Size stores the window's size twice, in the Default preset files
 * and in this instance's own state.
 */
#include "editor/PluginEditor.h"

#include "editor/PanelLayout.h"
#include "editor/WindowSize.h"
#include "processor/Identifiers.h"
#include "processor/Platform.h"
#include "processor/PresetFiles.h"
#include "processor/StateBlockGate.h"

#include <BinaryData.h>

namespace
{
// Ties a menu id to its guide, because the menu's order differs from the Language enum's: Chinese
// comes first in the menu but has the enum's highest index, 6.
struct UserGuideItem
{
    int itemId;
    const char* name;
    PluginEditor::Language language;
};

// The submenu lists the languages by their English names, in this order.
constexpr std::array<UserGuideItem, PluginEditor::numLanguages> userGuideItems { {
    { PluginEditor::chineseGuideItem, "Chinese", PluginEditor::chinese },
    { PluginEditor::englishGuideItem, "English", PluginEditor::english },
    { PluginEditor::frenchGuideItem, "French", PluginEditor::french },
    { PluginEditor::germanGuideItem, "German", PluginEditor::german },
    { PluginEditor::italianGuideItem, "Italian", PluginEditor::italian },
    { PluginEditor::japaneseGuideItem, "Japanese", PluginEditor::japanese },
    { PluginEditor::spanishGuideItem, "Spanish", PluginEditor::spanish },
} };

// Indexed by the Language value, so the order must follow that enum and not the menu: german is 2
// and picks "DE.pdf". An entry out of place would open a guide in another language.
constexpr std::array<const char*, PluginEditor::numLanguages> languageFiles { "EN.pdf", "FR.pdf", "DE.pdf", "IT.pdf",
                                                                              "ES.pdf", "JA.pdf", "ZH.pdf" };

// Compares the file name without its folder and ignores case, so several paths can count as the
// Default preset.
bool isDefaultPresetPath (const juce::String& path)
{
    return Platform::getFileName (path).equalsIgnoreCase ("Default" + presetExtension);
}

bool isExtraChild (const juce::XmlElement& child)
{
    return child.getTagName().equalsIgnoreCase (extraChildType);
}

// Sets the stored width and height in a decoded state block, adding the
// entries where the block holds none.
void writeSizeEntries (juce::XmlElement& state, float width, float height)
{
    const auto hasExtraChild = [&state]
    {
        for (const auto* child : state.getChildIterator())
            if (isExtraChild (*child))
                return true;

        return false;
    };

    // The child made here has no attributes, so the loop below passes over it and the two sizes
    // are appended as entries of their own. A block without such children therefore ends up with
    // three.
    if (! hasExtraChild())
        state.createNewChildElement (extraChildType);

    auto widthFound = false;
    auto heightFound = false;

    for (auto* child : state.getChildIterator())
    {
        if (! isExtraChild (*child) || child->getNumAttributes() == 0)
            continue;

        // The entry's key is taken from its first attribute, whatever that attribute is called.
        // The loop goes on after a match, so duplicate entries for a key get the new size as well.
        if (child->getAttributeValue (0) == widthKey)
        {
            child->setAttribute ("value", static_cast<double> (width));
            widthFound = true;
        }

        if (child->getAttributeValue (0) == heightKey)
        {
            child->setAttribute ("value", static_cast<double> (height));
            heightFound = true;
        }
    }

    const auto appendEntry = [&state] (const juce::String& key, double value)
    {
        auto* entry = state.createNewChildElement (extraChildType);
        // The id goes in before the value, since the search above reads the key from the first
        // attribute.
        entry->setAttribute ("id", key);
        entry->setAttribute ("value", value);
    };

    if (! widthFound)
        appendEntry (widthKey, static_cast<double> (width));

    if (! heightFound)
        appendEntry (heightKey, static_cast<double> (height));
}
} // namespace

PluginEditor::PluginEditor (PluginProcessor& processorToEdit) :
    juce::AudioProcessorEditor (processorToEdit),
    mainPage (processorToEdit),
    aboutOverlay (processorToEdit),
    pluginProcessor (processorToEdit)
{
    buildUserGuidePaths();
    // The setSize in here already runs resized, so the page, overlay and menu button have their
    // bounds before they are added. The page is added here and the menu button after it, which
    // puts the button on top.
    restoreSizeAndBackground();
    setupMenuButton();

    // Added last, so that the overlay lies above everything, and hidden.
    aboutOverlay.setVisible (true);
    addChildComponent (aboutOverlay);
    aboutOverlay.setVisible (false);

    startTimer (overlayTimer, overlayTimerMilliseconds);
    pluginProcessor.setExtraProperty (JucePlugin_VersionString, versionKey, extraChildType);
    // With nested events on, a click on the overlay or another child reaches mouseDown as well;
    // without it such a click would stay with the child and could not close the overlay.
    addMouseListener (this, true);
}

PluginEditor::~PluginEditor()
{
    menu.clear();
    // Dismissing a menu that is still open makes it report back later, when the SafePointer in
    // buttonClicked is already null.
    juce::PopupMenu::dismissAllActiveMenus();
    // JUCE expects that no component still uses a look-and-feel when that object is destroyed.
    menuButton.setLookAndFeel (nullptr);
}

void PluginEditor::buildUserGuidePaths()
{
    const auto folder = Platform::getProductFolder ("User Guides");

    // Without a product folder the paths stay empty, which openUserGuide treats as a missing file.
    // Otherwise french, for example, gives the product name followed by " User Guide-FR.pdf".
    for (size_t language = 0; language < userGuidePaths.size(); ++language)
        userGuidePaths[language] = folder == juce::File()
                                       ? juce::String()
                                       : folder.getChildFile (productName + " User Guide-" + languageFiles[language]).getFullPathName();
}

void PluginEditor::restoreSizeAndBackground()
{
    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::K72_background_png, BinaryData::K72_background_pngSize);

    // Worked out first because it goes both into restoring the size and into the limits for later
    // resizing.
    const auto maximum = WindowSize::maximumFor (juce::Desktop::getInstance().getDisplays().getTotalBounds (true));
    const auto size = WindowSize::restored (pluginProcessor.getExtraProperty (widthKey, extraChildType),
                                            pluginProcessor.getExtraProperty (heightKey, extraChildType), maximum);
    setSize (size.x, size.y);
    setResizable (true, true);
    setResizeLimits (WindowSize::baseWidth, WindowSize::baseHeight, maximum.x, maximum.y);
    getConstrainer()->setFixedAspectRatio (WindowSize::aspectRatio);
    addAndMakeVisible (mainPage);
}

void PluginEditor::setupMenuButton()
{
    menuButton.setClickingTogglesState (true);
    menuButton.setLookAndFeel (&menuButtonLAF);
    menuButton.addListener (this);
    addAndMakeVisible (menuButton);
}

void PluginEditor::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    mainPage.setBounds (0, 0, getWidth(), getHeight());
    // The overlay covers the middle of the window: at 514 x 552 it starts at 51, 138 and is 411 x
    // 276 pixels.
    aboutOverlay.setBounds (static_cast<int> (width * 0.1f), static_cast<int> (height * 0.25f),
                            static_cast<int> (width * 0.8f), static_cast<int> (height * 0.5f));
    // At 514 x 552 the design rectangle 963, 5, 62, 38 becomes 481, 2, 31, 19, as halves are cut
    // off.
    menuButton.setBounds (PanelLayout::inWindow (PanelLayout::menuButton, width, height));
    menuButtonLAF.setTextLayout (static_cast<float> (menuButton.getWidth()), static_cast<float> (menuButton.getHeight()),
                                 0.0f, 0.0f, 0.0f, 0.0f);
}

void PluginEditor::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    if (aboutOverlay.showRequested != 0)
    {
        g.drawImage (aboutBackdrop, area, juce::RectanglePlacement::stretchToFit);
        g.setColour (overlayColour);
        // Must follow setColour, which would bring back the colour's full opacity, and the
        // drawImage above, which would otherwise be drawn at 20 % too.
        g.setOpacity (0.2f);
        g.fillAll();
    }
    else
    {
        g.drawImage (backgroundImage, area, juce::RectanglePlacement::stretchToFit);
    }
}

void PluginEditor::mouseDown (const juce::MouseEvent&)
{
    // A click over the link button leaves the overlay open so that the link can be used. Elsewhere
    // the click just clears the flag, and the next timer tick does the hiding.
    if (aboutOverlay.showRequested != 0 && ! aboutOverlay.getLinkButton().isMouseOver (false))
        aboutOverlay.showRequested = 0;
}

// Finds the parameter by the component's name, so a control has to be named with its parameter id;
// other components give -1, JUCE's value for no parameter.
int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    if (const auto* parameter = pluginProcessor.valueTreeState.getParameter (component.getName()))
        return parameter->getParameterIndex();

    return -1;
}

juce::PopupMenu PluginEditor::createMenu()
{
    juce::PopupMenu userGuides;

    for (const auto& item : userGuideItems)
        userGuides.addItem (item.itemId, item.name);

    juce::PopupMenu created;
    created.addItem (aboutItem, "About");
    created.addSubMenu ("User Guide", userGuides);
    created.addItem (setDefaultSizeItem, "Set Default Size");
    return created;
}

void PluginEditor::buttonClicked (juce::Button* button)
{
    if (button != &menuButton)
        return;

    menu = createMenu();
    // The editor may be gone by the time a dismissed menu reports back.
    menu.showMenuAsync (juce::PopupMenu::Options(), [editor = juce::Component::SafePointer<PluginEditor> (this)] (int itemId)
                        {
                            if (editor != nullptr)
                                editor->handleMenuResult (itemId); });
}

// A menu closed without a choice returns 0, which matches no id below, so nothing happens.
void PluginEditor::handleMenuResult (int itemId)
{
    if (itemId == aboutItem)
    {
        pluginProcessor.updateHostInfo();
        showAboutOverlay();
        return;
    }

    for (const auto& item : userGuideItems)
    {
        if (item.itemId == itemId)
        {
            openUserGuide (item.language);
            return;
        }
    }

    if (itemId == setDefaultSizeItem)
    {
        if (! storeSizeInDefaultPreset (static_cast<float> (getWidth()), static_cast<float> (getHeight())))
            showDefaultSizeNotStored();

        // Runs even when the preset could not be written, so this instance still keeps the size in
        // its own state.
        mainPage.storeEditorSize();
        pluginProcessor.hostSaveRequestFlag.exchange (true);
    }
}

void PluginEditor::openUserGuide (Language language)
{
    const auto& path = getUserGuidePath (language);

    // The path is checked first because juce::File expects an absolute one; an empty path stops
    // here and shows the warning.
    if (! juce::File::isAbsolutePath (path) || ! Platform::openDocument (juce::File (path)))
        showMissingFileWarning();
}

void PluginEditor::describeMissingFileWarning (juce::DialogWindow::LaunchOptions& options)
{
    auto label = std::make_unique<juce::Label> ("", "");
    label->setText ("File does not exist!", juce::dontSendNotification);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colour (0xFFF5F5F5));
    label->setSize (300, 200);

    options.dialogTitle = "WARNING";
    options.dialogBackgroundColour = juce::Colour (0xFF555555);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;
    options.componentToCentreAround = nullptr;
    // The dialog's options take over the label and delete it, hence the release.
    options.content.setOwned (label.release());
}

void PluginEditor::showMissingFileWarning()
{
    juce::DialogWindow::LaunchOptions options;
    describeMissingFileWarning (options);
    options.launchAsync();
}

void PluginEditor::showDefaultSizeNotStored()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Set Default Size",
                                            "The default size could not be stored: the preset folder holds no Default preset that can be read and written.");
}

bool PluginEditor::storeSizeInDefaultPreset (float width, float height)
{
    juce::StringArray defaultPresets;

    for (const auto& path : findPresetFiles (pluginProcessor.presetsFolder, {}))
        if (isDefaultPresetPath (path))
            defaultPresets.add (path);

    if (defaultPresets.isEmpty())
        return false;

    const auto state = decodeStateBlock (readPresetFile (juce::File (defaultPresets[0])));

    if (state == nullptr)
        return false;

    if (state->getTagName().equalsIgnoreCase (stateTreeType))
        writeSizeEntries (*state, width, height);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*state, block);
    auto allWritten = true;

    // One block, built from the first Default preset, goes to each path found. The write stands
    // before the && so that one failure does not keep the remaining files from being written.
    for (const auto& path : defaultPresets)
        allWritten = Platform::replaceFileContent (juce::File (path), block) && allWritten;

    return allWritten;
}

void PluginEditor::showAboutOverlay()
{
    const auto bounds = getLocalBounds();
    // Taken before showRequested is set: the snapshot runs paint, which would otherwise draw the
    // old backdrop instead of the normal window.
    const auto snapshot = createComponentSnapshot (bounds, true, 1.0f);
    aboutOverlay.showRequested = 1;
    // Copies of a juce::Image share their pixels, and the blur reads the snapshot while it writes
    // the backdrop, so the two need separate pixels. The 7 x 7 kernel mixes a pixel with
    // neighbours up to three pixels away.
    aboutBackdrop = snapshot.createCopy();
    juce::ImageConvolutionKernel blur (7);
    blur.createGaussianBlur (3.0f);
    blur.applyToImage (aboutBackdrop, snapshot, bounds);
}

void PluginEditor::timerCallback (int timerId)
{
    if (timerId != overlayTimer || aboutOverlay.showRequested == aboutOverlay.appliedShowState)
        return;

    const auto shown = aboutOverlay.showRequested != 0;
    aboutOverlay.setVisible (shown);
    menuButton.setVisible (! shown);
    // Children are drawn over their parent, so the page has to be hidden for the blurred backdrop
    // from paint to show.
    mainPage.setVisible (! shown);
    aboutOverlay.appliedShowState = aboutOverlay.showRequested;
    repaint();
}
