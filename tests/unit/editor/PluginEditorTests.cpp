/*
 * Drives a PluginEditor over a processor of its own and checks the window's size rules, the menu,
 * the About overlay and the rewriting of the Default preset. A test prepares the processor or the
 * preset folder, acts through calls such as handleMenuResult, timerCallback and mouseDown, and
 * reads the result from components, extra properties or the file on disk. Sizes are stored before
 * the editor opens, because opening takes them up. A special Default is written after opening,
 * because the preset bar rewrites preset files then. The overlay tests call the timer themselves
 * and so wait for no real time.
 */
#include "editor/PluginEditor.h"
#include "editor/WindowSize.h"
#include "processor/Platform.h"
#include "processor/StateBlockGate.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"
#include "unit/processor/TemporaryDocumentsFolder.h"
#include "unit/support/FileSizeLimit.h"
#include "unit/support/HostileStateBlocks.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
// The editor works on the fixture's processor, so the pointer from openEditor() stays local to the
// test body, which ends before the fixture and its processor are destroyed.
class EditorWindow : public testing::Test
{
protected:
    std::unique_ptr<PluginEditor> openEditor() { return std::make_unique<PluginEditor> (*processor); }

    // Takes juce::var so that a test can store numbers, numeric strings or nonsense alike. Call it
    // before openEditor(): a size stored later has no part in the opening size.
    void storeSize (const juce::var& width, const juce::var& height)
    {
        processor->setExtraProperty (width, widthKey, extraChildType);
        processor->setExtraProperty (height, heightKey, extraChildType);
    }

    juce::File defaultPresetFile() const { return processor->presetsFolder.getChildFile ("Default" + presetExtension); }

    // Null when the file does not decode, so a test that is not sure of the file checks the
    // pointer before using it.
    std::unique_ptr<juce::XmlElement> readDefaultPreset() const
    {
        return decodeStateBlock (readPresetFile (defaultPresetFile()));
    }

    // ASSERT_TRUE needs a function returning void, and when it fails it leaves only this helper:
    // the failure is recorded, but the calling test goes on.
    void writeDefaultPreset (const juce::XmlElement& state) const
    {
        const auto block = stateBlockOf (state);
        ASSERT_TRUE (defaultPresetFile().replaceWithData (block.getData(), block.getSize()));
    }

    // The values of the EXTRA entries with that id, in file order.
    static juce::StringArray entriesOf (const juce::XmlElement& state, const juce::String& key)
    {
        // A list rather than one value, so that duplicates show. Comparing the result with a
        // one-element array proves both the value and that the entry exists only once.
        juce::StringArray values;

        for (const auto* child : state.getChildWithTagNameIterator (extraChildType))
            if (child->getStringAttribute ("id") == key)
                values.add (child->getStringAttribute ("value"));

        return values;
    }

    // Set Default Size rewrites the Default preset, which every later processor
    // of this test process would otherwise start from.
    TemporaryDocumentsFolder documents;
    // Declared after documents, so the temporary folder is in place before the processor is made
    // and goes only after the processor has been destroyed.
    std::unique_ptr<PluginProcessor> processor = ProcessorTestSupport::makeProcessor();
};

TEST_F (EditorWindow, OpensAtTheStoredSizeOrAtTheBase)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the limits come from the displays";

    struct Case
    {
        juce::var width, height;
        int openWidth, openHeight;
    };

    // 700 x 752 has the base aspect, since 700 * 552 / 514 is 751.75. The row 700 x 552 has not,
    // and still opens as stored: a stored size is not forced into the aspect. In the row -5 x 752
    // one unusable value sends both sides back to the base, not just the bad one.
    for (const auto& [width, height, openWidth, openHeight] : {
             Case { 700, 752, 700, 752 },
             Case { "700", "752", 700, 752 },
             Case { 700, 552, 700, 552 },
             Case { 0, 0, 514, 552 },
             Case { -5, 752, 514, 552 },
             Case { "NaN", "abc", 514, 552 },
         })
    {
        // All rounds share one processor. Both properties are written in each round, so nothing of
        // the previous row remains, and the previous editor is gone by then because it is local to
        // the loop body.
        storeSize (width, height);
        const auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), openWidth) << width.toString();
        EXPECT_EQ (editor->getHeight(), openHeight) << height.toString();
    }
}

TEST_F (EditorWindow, StateWithoutSizeOpensAtTheBase)
{
    const auto editor = openEditor();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 514, 552));
}

TEST_F (EditorWindow, HugeStoredSizeOpensWithinTheLimits)
{
    // Both numbers are far beyond the range of int, so they must be limited while still floating
    // point; converting them first would be undefined in C++. The final size depends on the
    // machine's displays, which is why only a range is checked.
    storeSize (1.0e30, 1.0e12);
    const auto editor = openEditor();
    const auto* constrainer = editor->getConstrainer();

    EXPECT_LE (editor->getWidth(), constrainer->getMaximumWidth());
    EXPECT_LE (editor->getHeight(), constrainer->getMaximumHeight());
    EXPECT_GE (editor->getWidth(), 514);
    EXPECT_GE (editor->getHeight(), 552);
}

TEST_F (EditorWindow, ResizeLimitsFollowTheDisplaysAndKeepTheBaseAspect)
{
    const auto editor = openEditor();
    auto* constrainer = editor->getConstrainer();
    // The expected maximum comes from the same function over the user areas of all displays. The
    // test therefore proves that the limits reach the constrainer, not that the formula is right.
    const auto maximum = WindowSize::maximumFor (juce::Desktop::getInstance().getDisplays().getTotalBounds (true));

    // Displays too small to grow on leave nothing to resize.
    EXPECT_EQ (editor->isResizable(), maximum != juce::Point<int> (514, 552));
    EXPECT_EQ (constrainer->getMinimumWidth(), 514);
    EXPECT_EQ (constrainer->getMinimumHeight(), 552);
    EXPECT_EQ (constrainer->getMaximumWidth(), maximum.x);
    EXPECT_EQ (constrainer->getMaximumHeight(), maximum.y);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), WindowSize::aspectRatio);
}

TEST_F (EditorWindow, StampsThePluginVersionIntoTheState)
{
    const auto editor = openEditor();
    // The expected version is a literal, so a new plugin version has to be entered here as well.
    EXPECT_EQ (processor->getExtraProperty (versionKey, extraChildType).toString(), "1.1.2");
}

TEST_F (EditorWindow, MenuOffersAboutTheGuidesAndSetDefaultSize)
{
    const auto menu = PluginEditor::createMenu();
    juce::StringArray shown;

    // The second argument makes the iterator descend into submenus, which flattens the menu into
    // one list. "User Guide" is the submenu's own row: it carries id 0 and comes just before its
    // seven languages.
    for (juce::PopupMenu::MenuItemIterator item (menu, true); item.next();)
    {
        const auto& current = item.getItem();
        EXPECT_TRUE (current.isEnabled);
        EXPECT_FALSE (current.isTicked);
        shown.add (juce::String (current.itemID) + " " + current.text);
    }

    // The ids are what handleMenuResult receives. The guide test passes 3 to 9 as plain numbers
    // and the dismissal test relies on 2 being unused, so renumbering the menu means changing
    // those tests too.
    EXPECT_EQ (shown, juce::StringArray ({ "1 About", "0 User Guide", "3 Chinese", "4 English", "5 French", "6 German",
                                           "7 Italian", "8 Japanese", "9 Spanish", "12 Set Default Size" }));
}

TEST_F (EditorWindow, EachLanguageOpensItsGuideFromTheDocumentsFolder)
{
    const auto guides = Platform::getProductFolder ("User Guides");
    ASSERT_TRUE (guides.createDirectory());
    juce::Array<juce::File> opened;
    // Records the files instead of handing them to the system's viewer. The lambda keeps a
    // reference to the local array.
    Platform::setDocumentOpenerOverride ([&opened] (const juce::File& file)
                                         { opened.add (file); });

    struct Case
    {
        int itemId;
        const char* file;
    };

    const auto editor = openEditor();

    for (const auto& [itemId, file] : { Case { 3, "ZH" }, Case { 4, "EN" }, Case { 5, "FR" }, Case { 6, "DE" },
                                        Case { 7, "IT" }, Case { 8, "JA" }, Case { 9, "ES" } })
    {
        const auto guide = guides.getChildFile (juce::String ("K72 Dravon User Guide-") + file + ".pdf");
        // An empty file will do as a guide, since the override only notes which file it was given.
        ASSERT_TRUE (guide.create());
        // Emptied in each round, so the comparison below also proves that one menu choice opens
        // exactly one file.
        opened.clear();
        editor->handleMenuResult (itemId);
        EXPECT_EQ (opened, juce::Array<juce::File> { guide }) << itemId;
    }

    // Taken back before the array it refers to goes out of scope; an override left in place would
    // write into a dead object.
    Platform::setDocumentOpenerOverride ({});
    guides.deleteRecursively();
}

TEST_F (EditorWindow, MissingGuideWarningSaysTheFileDoesNotExist)
{
    // The warning is described into launch options and never launched, so its look can be checked
    // without opening a window. The options own the label, and the pointer below only borrows it.
    juce::DialogWindow::LaunchOptions options;
    PluginEditor::describeMissingFileWarning (options);
    auto* label = dynamic_cast<juce::Label*> (options.content.get());

    EXPECT_EQ (options.dialogTitle, "WARNING");
    EXPECT_EQ (options.dialogBackgroundColour, juce::Colour (0xFF555555));
    EXPECT_TRUE (options.escapeKeyTriggersCloseButton);
    EXPECT_TRUE (options.useNativeTitleBar);
    EXPECT_TRUE (options.resizable);
    EXPECT_FALSE (options.useBottomRightCornerResizer);
    // The cast gives null when the content is not a label, so this has to stop the test before the
    // lines that use the pointer.
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "File does not exist!");
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xFFF5F5F5));
    EXPECT_EQ (label->getBounds().getWidth(), 300);
    EXPECT_EQ (label->getBounds().getHeight(), 200);
}

TEST_F (EditorWindow, SetDefaultSizeStoresTheGivenSizeTheFirstTimeAndEveryTimeAfter)
{
    // Read before anything is stored. The assertion that no width entry exists makes the first
    // store take the adding path and the second one the replacing path.
    auto preset = readDefaultPreset();
    ASSERT_NE (preset, nullptr);
    ASSERT_TRUE (entriesOf (*preset, widthKey).isEmpty());

    const auto editor = openEditor();
    ASSERT_TRUE (editor->storeSizeInDefaultPreset (700.0f, 752.0f));
    preset = readDefaultPreset();
    // The size goes in as a float and is written with a decimal place, hence "700.0" and not
    // "700".
    EXPECT_EQ (entriesOf (*preset, widthKey), juce::StringArray ("700.0"));
    EXPECT_EQ (entriesOf (*preset, heightKey), juce::StringArray ("752.0"));

    ASSERT_TRUE (editor->storeSizeInDefaultPreset (600.0f, 645.0f));
    preset = readDefaultPreset();
    // One element again: the second store replaced the first entry. Had it been appended, the list
    // would hold "700.0" and "600.0".
    EXPECT_EQ (entriesOf (*preset, widthKey), juce::StringArray ("600.0"));
    EXPECT_EQ (entriesOf (*preset, heightKey), juce::StringArray ("645.0"));
}

TEST_F (EditorWindow, SetDefaultSizeLeavesAnEmptyExtraWhereThePresetHadNone)
{
    // Opened first: the preset bar rewrites every preset file as it opens.
    const auto editor = openEditor();
    juce::XmlElement bare (stateTreeType);
    bare.createNewChildElement ("PARAM")->setAttribute ("id", gainInId);
    writeDefaultPreset (bare);
    ASSERT_TRUE (editor->storeSizeInDefaultPreset (600.0f, 640.0f));
    const auto preset = readDefaultPreset();

    // Index 0 is the PARAM written above and index 1 an EXTRA without attributes; the entries for
    // width and height make up the four.
    ASSERT_EQ (preset->getNumChildElements(), 4);
    EXPECT_TRUE (preset->getChildElement (1)->hasTagName (extraChildType));
    EXPECT_EQ (preset->getChildElement (1)->getNumAttributes(), 0);
    EXPECT_EQ (entriesOf (*preset, widthKey), juce::StringArray ("600.0"));
    EXPECT_EQ (entriesOf (*preset, heightKey), juce::StringArray ("640.0"));
}

TEST_F (EditorWindow, SetDefaultSizeRewritesAForeignRootUnchanged)
{
    const auto editor = openEditor();
    juce::XmlElement foreign ("OTHER");
    foreign.setAttribute ("kept", "yes");
    writeDefaultPreset (foreign);
    // Succeeds although there is nowhere to put a size: a root that is not the plugin's own is
    // written back with the same content.
    ASSERT_TRUE (editor->storeSizeInDefaultPreset (600.0f, 640.0f));
    EXPECT_TRUE (readDefaultPreset()->isEquivalentTo (&foreign, false));
}

#if ! JUCE_WINDOWS
// A Default that cannot be written keeps every byte, and no half-written
// file is left beside it.
TEST_F (EditorWindow, SetDefaultSizeLeavesADefaultItCannotWriteAsItIs)
{
    const auto editor = openEditor();
    const auto before = fileBytes (defaultPresetFile());
    // The pattern "*" counts files of any kind, so a temporary file left behind by a failed write
    // would change the number.
    const auto filesBefore = processor->presetsFolder.findChildFiles (juce::File::findFiles, false, "*").size();

    {
        // With room for only half the file's present size, the write starts and then fails
        // part-way. The block ends the limit again, so that the next attempt fails for its own
        // reason, the read-only file.
        const FileSizeLimit fullDisk (before.getSize() / 2);
        EXPECT_FALSE (editor->storeSizeInDefaultPreset (600.0f, 640.0f));
    }

    ASSERT_TRUE (defaultPresetFile().setReadOnly (true));
    EXPECT_FALSE (editor->storeSizeInDefaultPreset (600.0f, 640.0f));

    EXPECT_EQ (fileBytes (defaultPresetFile()), before);
    EXPECT_EQ (processor->presetsFolder.findChildFiles (juce::File::findFiles, false, "*").size(), filesBefore);
}
#endif

TEST_F (EditorWindow, SetDefaultSizeWithoutAReadableDefaultPresetWritesNothing)
{
    const auto editor = openEditor();
    const auto otherPreset = processor->presetsFolder.getChildFile ("Other" + presetExtension);
    // A second preset that must come through untouched: with Default unreadable or gone, the size
    // may not end up in another file instead.
    ASSERT_TRUE (otherPreset.replaceWithText ("not a state block"));

    ASSERT_TRUE (defaultPresetFile().replaceWithText ("garbage"));
    EXPECT_FALSE (editor->storeSizeInDefaultPreset (600.0f, 640.0f));
    EXPECT_EQ (defaultPresetFile().loadFileAsString(), "garbage");

    // The second way of having no readable Default. The call must fail without creating the file
    // anew.
    ASSERT_TRUE (defaultPresetFile().deleteFile());
    EXPECT_FALSE (editor->storeSizeInDefaultPreset (600.0f, 640.0f));
    EXPECT_FALSE (defaultPresetFile().exists());
    EXPECT_EQ (otherPreset.loadFileAsString(), "not a state block");
}

TEST_F (EditorWindow, SetDefaultSizeFromTheMenuStoresTheSizeEverywhereAndAsksTheHostToSave)
{
    const auto editor = openEditor();
    editor->handleMenuResult (PluginEditor::setDefaultSizeItem);

    // The file holds the float form "514.0", while the processor's property converts to 514. Both
    // come from the window's opening size, as nothing resized it.
    EXPECT_EQ (entriesOf (*readDefaultPreset(), widthKey), juce::StringArray ("514.0"));
    EXPECT_EQ (static_cast<int> (processor->getExtraProperty (widthKey, extraChildType)), 514);
    EXPECT_EQ (static_cast<int> (processor->getExtraProperty (heightKey, extraChildType)), 552);
    // No messages are pumped in this test, so the raised flag is still there to be read.
    EXPECT_TRUE (processor->hostSaveRequestFlag.load());
}

TEST_F (EditorWindow, AboutOverlayShowsAndHidesThroughTheTimer)
{
    const auto editor = openEditor();
    auto& overlay = editor->getAboutOverlay();
    editor->timerCallback (PluginEditor::overlayTimer);
    // The state applied last is kept apart from the state requested; a menu choice or a mouse
    // click changes only the request, and the overlay timer carries it over.
    ASSERT_EQ (overlay.appliedShowState, 0); // the first tick applies the hidden state
    ASSERT_FALSE (overlay.isVisible());

    editor->handleMenuResult (PluginEditor::aboutItem);
    EXPECT_EQ (overlay.showRequested, 1);
    EXPECT_FALSE (overlay.isVisible()) << "shown at the next tick, not at once";
    EXPECT_EQ (processor->wrapperTypeName, juce::AudioProcessor::getWrapperTypeDescription (processor->wrapperType));

    editor->timerCallback (PluginEditor::overlayTimer);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FALSE (editor->getMenuButton().isVisible());
    EXPECT_FALSE (editor->getMainPage().isVisible());
    // Above the page and the menu button; only JUCE's always-on-top corner resizer lies higher.
    EXPECT_GT (editor->getIndexOfChildComponent (&overlay), editor->getIndexOfChildComponent (&editor->getMenuButton()));
    EXPECT_GT (editor->getIndexOfChildComponent (&overlay), editor->getIndexOfChildComponent (&editor->getMainPage()));
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (51, 138, 411, 276));

    // A mouse press on the page reaches the editor and withdraws the request. As with showing, the
    // overlay disappears only at the next tick.
    editor->mouseDown (mouseEvent (editor->getMainPage()));
    EXPECT_EQ (overlay.showRequested, 0);
    editor->timerCallback (PluginEditor::overlayTimer);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (editor->getMenuButton().isVisible());
    EXPECT_TRUE (editor->getMainPage().isVisible());
}

TEST_F (EditorWindow, AboutOverlayPaintsOverABlurredVeiledPicture)
{
    const auto editor = openEditor();
    // This tick settles the overlay as hidden, so the first picture shows the bare window to
    // compare with.
    editor->timerCallback (PluginEditor::overlayTimer);
    const auto plain = editor->createComponentSnapshot (editor->getLocalBounds());
    editor->handleMenuResult (PluginEditor::aboutItem);
    editor->timerCallback (PluginEditor::overlayTimer);
    const auto veiled = editor->createComponentSnapshot (editor->getLocalBounds());

    // Outside the overlay the blurred, veiled picture is smoother.
    const auto roughness = [] (const juce::Image& image)
    {
        auto sum = 0.0f;

        // Rows 2 to 129 lie above the overlay, which begins at y = 138, so only the background is
        // measured. Starting x at 2 keeps the left neighbour x - 1 inside the image.
        for (int y = 2; y < 130; ++y)
            for (int x = 2; x < 500; ++x)
                sum += std::abs (image.getPixelAt (x, y).getBrightness() - image.getPixelAt (x - 1, y).getBrightness());

        return sum;
    };

    // Adds up brightness steps between neighbouring pixels. Blurring flattens fine detail and the
    // veil lowers contrast; the sum must fall by more than a fifth, which leaves small rendering
    // differences without effect.
    EXPECT_LT (roughness (veiled), roughness (plain) * 0.8f);
}

TEST_F (EditorWindow, MenuButtonSitsInTheTopRightCorner)
{
    const auto editor = openEditor();
    // The right edge is 481 + 31 = 512, two pixels short of the window's 514, the same gap as at
    // the top.
    EXPECT_EQ (editor->getMenuButton().getBounds(), juce::Rectangle<int> (481, 2, 31, 19));
    EXPECT_EQ (editor->getMainPage().getBounds(), juce::Rectangle<int> (0, 0, 514, 552));
}

TEST_F (EditorWindow, DismissedMenuChangesNothing)
{
    const auto editor = openEditor();
    // Taken after opening, because opening writes into the state itself, the version for one.
    const auto before = ProcessorTestSupport::treeSnapshot (*processor);
    // JUCE reports 0 when a menu is closed without a choice. The 2 below is an id that no menu
    // item has, and it must be ignored in the same way.
    editor->handleMenuResult (0);
    editor->handleMenuResult (2);
    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), before);
    EXPECT_EQ (editor->getAboutOverlay().showRequested, 0);
    EXPECT_FALSE (processor->hostSaveRequestFlag.load());
}

TEST_F (EditorWindow, KnobsReportTheirParameterButtonsReportNone)
{
    const auto editor = openEditor();
    // The index links a control to the host's parameter list, and -1 means that it has none.
    // Bypass answers -1 as well: only the knobs tested here report an index.
    auto controls = editor->getMainPage().getControls();

    EXPECT_EQ (editor->getControlParameterIndex (controls.gainIn),
               ProcessorTestSupport::parameter (*processor, gainInId).getParameterIndex());
    EXPECT_EQ (editor->getControlParameterIndex (controls.clipKnee),
               ProcessorTestSupport::parameter (*processor, clipKneeId).getParameterIndex());
    EXPECT_EQ (editor->getControlParameterIndex (controls.bypass), -1);
    EXPECT_EQ (editor->getControlParameterIndex (editor->getMenuButton()), -1);
}

TEST_F (EditorWindow, CreateEditorOpensThisWindow)
{
    // createEditorIfNeeded hands over a raw pointer that the caller must delete, so it goes
    // straight into a unique_ptr and is gone before the processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    EXPECT_NE (dynamic_cast<PluginEditor*> (editor.get()), nullptr);
}
} // namespace
