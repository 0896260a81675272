/*
 * Exercises the preset bar against real preset files in a temporary folder: listing, selecting,
 * stepping, Save, Save As, damaged files and the red marker. Most tests store a selection, open
 * the bar, pump messages so that its opening work is done, and then change the state; afterwards
 * they compare processor, box and files. The stored position counts from 0 and box ids from 1. A
 * selection change installs a preset only once the box's browsingStarted flag is set. Dialogs are
 * replaced by callbacks, so warnings collect in the fixture and questions are answered at once.
 */
#include "editor/PresetManagerGui.h"
#include "processor/StateBlockGate.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"
#include "unit/processor/TemporaryDocumentsFolder.h"
#include "unit/support/FileSizeLimit.h"
#include "unit/support/HostileStateBlocks.h"

#include <gtest/gtest.h>

#include <vector>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
using namespace EditorTestSupport;
using ProcessorTestSupport::makeProcessor;
using ProcessorTestSupport::rawValue;
using ProcessorTestSupport::setParameter;

// Differs from the gains of all the fixture's presets, 0, 3, 6 and 9, so the value alone tells
// whether the user's state is still there or a preset has replaced it.
constexpr float tweakedGain = 12.0f;

struct Warning
{
    juce::String title;
    juce::String message;
};

// What a preset file holds that the tests look at.
struct PresetContent
{
    bool decodes { false };
    float gainIn { 0.0f };
    juce::String name;
    juce::String marker;
};

// A file that does not decode gives the defaults, with decodes false and a gain of 0. Since 0 is
// also Default's gain, check decodes when the difference matters.
PresetContent readPreset (const juce::File& file)
{
    PresetContent content;
    const auto xml = decodeStateBlock (readPresetFile (file));

    if (xml == nullptr)
        return content;

    content.decodes = true;

    // Looks at the direct children whatever their tag, because parameters and extra entries both
    // carry id and value. Should an id occur twice, the last one counts.
    for (const auto* child : xml->getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");

        if (id == gainInId)
            content.gainIn = static_cast<float> (child->getDoubleAttribute ("value"));
        else if (id == presetNameKey)
            content.name = child->getStringAttribute ("value");
        else if (id == redDotStateKey)
            content.marker = child->getStringAttribute ("value");
    }

    return content;
}

// Every test gets its own preset folder holding Default (Gain In 0) and the
// presets A, B and C (Gain In 3, 6 and 9), written by a processor of its own.
class PresetBarTest : public testing::Test
{
protected:
    // Members are built before this body runs, so documents already stands and the presets go into
    // the temporary folder. The author is gone again before the test begins.
    PresetBarTest()
    {
        auto author = makeProcessor();

        for (const auto& [name, gain] : { std::pair { "A", 3.0f }, { "B", 6.0f }, { "C", 9.0f } })
            writePreset (*author, name, gain);
    }

    // Sets the gain on the given author and writes its whole state. The author's stored preset
    // name is not changed here, so the file name and the gain are what tell the presets apart.
    static void writePreset (PluginProcessor& author, const juce::String& name, float gain)
    {
        setParameter (author, gainInId, gain);
        Platform::replaceFileContent (presetFile (name), ProcessorTestSupport::stateBlock (author));
    }

    static juce::File presetsFolder() { return Platform::getProductFolder ("Presets"); }
    static juce::File presetFile (const juce::String& name) { return presetsFolder().getChildFile (name + presetExtension); }

    // Sized to the design's 500 x 38. The warning callback captures the fixture, so a bar must not
    // outlive the test; with it in place warnings are collected instead of shown as dialogs.
    std::unique_ptr<PresetManagerGui> openBar (PluginProcessor& processor)
    {
        auto bar = std::make_unique<PresetManagerGui> (processor);
        bar->setSize (500, 38);
        bar->showWarning = [this] (const juce::String& title, const juce::String& message)
        { warnings.push_back ({ title, message }); };
        return bar;
    }

    // The state of a processor that last loaded the preset at that position of
    // Default, A, B and C, or none for a position past the end.
    static void storeSelection (PluginProcessor& processor, int position)
    {
        const juce::StringArray names { "Default", "A", "B", "C" };
        // Position and name are stored together, as the bar restores both. StringArray returns an
        // empty string for an index past its end, so position 99 stores no name.
        processor.setExtraProperty (position, presetIndexKey, extraChildType);
        processor.setExtraProperty (names[position], presetNameKey, extraChildType);
    }

    // The state as the user left it: a parameter changed and the marker on.
    static void tweak (PluginProcessor& processor)
    {
        setParameter (processor, gainInId, tweakedGain);
        processor.setExtraProperty (1, redDotStateKey, extraChildType);
    }

    // The bar over the preset at that position, opened, then tweaked by the user.
    std::unique_ptr<PresetManagerGui> openTweakedBar (PluginProcessor& processor, int position)
    {
        // The order matters: the selection must be stored before the bar is built, and the tweak
        // must follow the pumping, or the bar's deferred opening work could mix with it.
        storeSelection (processor, position);
        auto bar = openBar (processor);
        pumpMessages();
        tweak (processor);
        return bar;
    }

    static float gainIn (PluginProcessor& processor) { return rawValue (processor, gainInId); }
    static juce::String setting (PluginProcessor& processor, const juce::String& key) { return processor.getExtraProperty (key, extraChildType).toString(); }

    // Joins id and text, as in "2:A", so one comparison covers ids, names and order.
    static juce::StringArray itemTexts (juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (juce::String (box.getItemId (i)) + ":" + box.getItemText (i));

        return texts;
    }

    // Every file in the preset folder, so a test sees what a write left.
    static juce::StringArray fileNamesInFolder()
    {
        juce::StringArray names;

        for (const auto& file : presetsFolder().findChildFiles (juce::File::findFiles, false, "*"))
            names.add (file.getFileName());

        // The order in which a folder lists its files is not fixed, so the names are sorted before
        // two listings are compared.
        names.sort (true);
        return names;
    }

    TemporaryDocumentsFolder documents;
    std::vector<Warning> warnings;
};

TEST_F (PresetBarTest, ListsThePresetsInOrderWithIdsFromOne)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);

    // Default comes first and the others follow by name. Ids begin at 1 because a JUCE ComboBox
    // uses 0 for no selection; a preset's stored position is its id minus one.
    EXPECT_EQ (itemTexts (bar->getPresetBox()), juce::StringArray ({ "1:Default", "2:A", "3:B", "4:C" }));
}

TEST_F (PresetBarTest, LaysOutTheButtonsAndTheBoxOnTheDesignGrid)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);

    EXPECT_EQ (bar->getSaveButton().getBounds(), juce::Rectangle<int> (0, 0, 70, 38));
    EXPECT_EQ (bar->getPreviousButton().getBounds(), juce::Rectangle<int> (76, 0, 22, 38));
    EXPECT_EQ (bar->getPresetBox().getBounds(), juce::Rectangle<int> (100, 0, 300, 38));
    EXPECT_EQ (bar->getNextButton().getBounds(), juce::Rectangle<int> (403, 0, 22, 38));
    EXPECT_EQ (bar->getSaveAsButton().getBounds(), juce::Rectangle<int> (430, 0, 70, 38));

    // At half size odd numbers are rounded down: the next button moves from x = 403 to 201, and
    // its width goes from 22 to 11.
    bar->setSize (250, 19);
    EXPECT_EQ (bar->getNextButton().getBounds(), juce::Rectangle<int> (201, 0, 11, 19));
    EXPECT_EQ (bar->getPresetBox().getBounds(), juce::Rectangle<int> (50, 0, 150, 19));
}

TEST_F (PresetBarTest, OpeningRestoresTheStoredSelectionWithoutInstallingIt)
{
    auto processor = makeProcessor();
    storeSelection (*processor, 2);
    // Tweaked before the bar opens, unlike in most tests: the opening itself must leave the gain
    // at 12 and not load the 6 of the restored preset B.
    tweak (*processor);

    auto bar = openBar (*processor);
    pumpMessages();

    // Position 2 becomes id 3. The name is checked too, as an id alone does not prove that the
    // right file is shown.
    EXPECT_EQ (bar->getPresetBox().getSelectedId(), 3);
    EXPECT_EQ (bar->getPresetBox().getText(), "B");
    EXPECT_EQ (setting (*processor, presetIndexKey), "2");
    EXPECT_NEAR (gainIn (*processor), tweakedGain, 0.01f);
    EXPECT_EQ (setting (*processor, redDotStateKey), "1");
}

TEST_F (PresetBarTest, ASelectionChangeInstallsOnlyOnceTheUserHasOpenedTheList)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);
    pumpMessages();
    tweak (*processor);

    // Sends the same change notification as a user's choice would, but with browsingStarted still
    // 0, so it must not install anything.
    bar->getPresetBox().setSelectedId (3, juce::sendNotificationAsync);
    pumpMessages();
    EXPECT_NEAR (gainIn (*processor), tweakedGain, 0.01f) << "the bar's own selection installs nothing";
    EXPECT_EQ (setting (*processor, redDotStateKey), "1");

    // Drawing a row of the opened list raises the flag.
    bar->getPresetBoxLookAndFeel().browsingStarted = 1;
    // Id 4 is C, at stored position 3 with a gain of 9. Installing it also clears the marker and
    // the changed flag, because a freshly loaded preset counts as unmodified.
    bar->getPresetBox().setSelectedId (4, juce::sendNotificationAsync);
    pumpMessages();
    EXPECT_NEAR (gainIn (*processor), 9.0f, 0.01f);
    EXPECT_EQ (setting (*processor, presetIndexKey), "3");
    EXPECT_EQ (setting (*processor, redDotStateKey), "0");
    EXPECT_EQ (setting (*processor, presetNameKey), "C");
    EXPECT_FALSE (processor->parametersChangedFlag.load());
}

TEST_F (PresetBarTest, ChoosingTheSelectedPresetAgainReloadsIt)
{
    auto processor = makeProcessor();
    storeSelection (*processor, 1);
    auto bar = openBar (*processor);
    pumpMessages();
    // Raised by hand in place of opening the list; without it the reload would be ignored like any
    // selection of the bar's own.
    bar->getPresetBoxLookAndFeel().browsingStarted = 1;
    tweak (*processor);

    std::function<void()> action;

    // A ComboBox sends no change when the selected item is chosen again, so that one item carries
    // an action of its own. Here it is id 2, preset A; the other items go the usual way and must
    // have none, or they would install twice.
    for (juce::PopupMenu::MenuItemIterator items (*bar->getPresetBox().getRootMenu()); items.next();)
    {
        if (items.getItem().itemID == 2)
            action = items.getItem().action;
        else
            EXPECT_EQ (items.getItem().action, nullptr) << "item " << items.getItem().itemID;
    }

    ASSERT_NE (action, nullptr);
    action();
    pumpMessages();

    EXPECT_NEAR (gainIn (*processor), 3.0f, 0.01f);
    EXPECT_EQ (setting (*processor, redDotStateKey), "0");
}

// JUCE runs a chosen item's action after the pop-up has closed, by which time
// the editor may have closed too.
TEST_F (PresetBarTest, AnItemActionArrivingAfterTheBarHasGoneDoesNothing)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);
    pumpMessages();
    bar->getPresetBoxLookAndFeel().browsingStarted = 1;
    tweak (*processor);

    // A copy of the action that outlives the bar. Once the bar has been destroyed it must notice
    // that and return, not use a dangling pointer.
    std::function<void()> action;

    for (juce::PopupMenu::MenuItemIterator items (*bar->getPresetBox().getRootMenu()); items.next();)
        if (items.getItem().action != nullptr)
            action = items.getItem().action;

    ASSERT_NE (action, nullptr);
    bar.reset();
    action();
    EXPECT_NEAR (gainIn (*processor), tweakedGain, 0.01f);
}

TEST_F (PresetBarTest, NextInstallsTheFollowingPresetAtOnce)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);
    pumpMessages();
    tweak (*processor);

    // Called directly and not through triggerClick, so the checks below run before any message is
    // delivered and prove that the install does not wait for one.
    bar->buttonClicked (&bar->getNextButton());

    EXPECT_NEAR (gainIn (*processor), 3.0f, 0.01f);
    EXPECT_EQ (bar->getPresetBox().getSelectedId(), 2);
    EXPECT_EQ (setting (*processor, presetIndexKey), "1");
    EXPECT_EQ (setting (*processor, redDotStateKey), "0");

    // The box's own notification installs it a second time.
    setParameter (*processor, gainInId, tweakedGain);
    // Setting 12 in between is what makes the second install visible: without it the gain would be
    // 3 either way.
    pumpMessages();
    EXPECT_NEAR (gainIn (*processor), 3.0f, 0.01f);
}

// One step of the previous or next button. The browsing field is the expected value of
// browsingStarted afterwards, and a stored index of 99 means that nothing is selected.
struct StepCase
{
    int storedIndex;
    bool next;
    int selectedId;
    int browsing;
    float gainIn;
    const char* why;
};

class PresetBarSteps : public PresetBarTest,
                       public testing::WithParamInterface<StepCase>
{
};

TEST_P (PresetBarSteps, StepWithinTheList)
{
    const auto& c = GetParam();
    auto processor = makeProcessor();
    storeSelection (*processor, c.storedIndex);
    auto bar = openBar (*processor);
    pumpMessages();
    // Done after opening, so a gain still at 12 means that the step installed nothing.
    setParameter (*processor, gainInId, tweakedGain);

    (c.next ? bar->getNextButton() : bar->getPreviousButton()).triggerClick();
    pumpMessages();

    EXPECT_EQ (bar->getPresetBox().getSelectedId(), c.selectedId) << c.why;
    EXPECT_EQ (bar->getPresetBoxLookAndFeel().browsingStarted, c.browsing) << c.why;
    EXPECT_NEAR (gainIn (*processor), c.gainIn, 0.01f) << c.why;
}

// The first two rows stay where they are, keep the 12 and leave the flag at 0. The others move,
// raise the flag and install: from position 2, the third item, next goes to id 4, which is C with
// 9.
INSTANTIATE_TEST_SUITE_P (Ends, PresetBarSteps,
                          testing::Values (StepCase { 0, false, 1, 0, tweakedGain, "previous on the first item does nothing" },
                                           StepCase { 3, true, 4, 0, tweakedGain, "next on the last item does nothing" },
                                           StepCase { 99, true, 1, 1, 0.0f, "next with nothing selected selects the first item" },
                                           StepCase { 1, false, 1, 1, 0.0f, "previous from the second item" },
                                           StepCase { 2, true, 4, 1, 9.0f, "next from the third item" }));

TEST_F (PresetBarTest, SaveOverwritesTheSelectedDefaultWithTheCurrentState)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);
    pumpMessages();
    tweak (*processor);

    bar->getSaveButton().triggerClick();
    pumpMessages();

    const auto saved = readPreset (presetFile ("Default"));
    // Name and marker are read from the file, not only from the processor: both must be set before
    // the state is written, or the preset would come back marked as modified.
    EXPECT_NEAR (saved.gainIn, tweakedGain, 0.01f);
    EXPECT_EQ (saved.name, "Default");
    EXPECT_EQ (saved.marker, "0");
    EXPECT_EQ (setting (*processor, redDotStateKey), "0");
    EXPECT_TRUE (warnings.empty());
}

TEST_F (PresetBarTest, SaveWithNothingSelectedWritesNothingAndStillLooksModified)
{
    auto processor = makeProcessor();
    auto bar = openTweakedBar (*processor, 99);
    const auto before = ProcessorTestSupport::treeSnapshot (*processor);
    // Kept to prove that Save does not fall back on the first item when nothing is selected.
    const auto defaultBytes = fileBytes (presetFile ("Default"));

    bar->getSaveButton().triggerClick();
    pumpMessages();

    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), before);
    EXPECT_TRUE (processor->parametersChangedFlag.load());
    EXPECT_EQ (fileBytes (presetFile ("Default")), defaultBytes);
}

TEST_F (PresetBarTest, SaveAsIntoThePresetFolderInstallsAndSelectsTheNewPreset)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);
    pumpMessages();
    tweak (*processor);
    // Takes the place of the file dialog and goes straight on to the step that follows a choice.
    bar->askForSaveAsFile = [&bar]
    { bar->saveStateAs (presetFile ("Bright")); };

    bar->getSaveAsButton().triggerClick();
    pumpMessages();

    const auto saved = readPreset (presetFile ("Bright"));
    EXPECT_NEAR (saved.gainIn, tweakedGain, 0.01f);
    EXPECT_EQ (saved.name, "Bright");
    // "Bright" sorts between B and C, so it gets id 4 and C moves to 5. The stored position below
    // is 3 accordingly.
    EXPECT_EQ (itemTexts (bar->getPresetBox()), juce::StringArray ({ "1:Default", "2:A", "3:B", "4:Bright", "5:C" }));
    EXPECT_EQ (bar->getPresetBox().getSelectedId(), 4);
    EXPECT_EQ (setting (*processor, presetIndexKey), "3");
    EXPECT_EQ (setting (*processor, presetNameKey), "Bright");
    EXPECT_EQ (setting (*processor, redDotStateKey), "0");
    EXPECT_TRUE (processor->hostSaveRequestFlag.load());
    EXPECT_NEAR (gainIn (*processor), tweakedGain, 0.01f);
}

// JUCE's own save dialog, as on Linux, hands back the name as typed.
TEST_F (PresetBarTest, SaveAsAddsTheExtensionWhenTheNameLacksIt)
{
    // A dot in the name does not count as an extension, so "Warm.Bus" still gets one. The
    // extension is recognised in any case, so "Quiet.k72preset" stays as typed.
    const struct
    {
        const char* typed;
        const char* written;
    } cases[] = {
        { "Warm Bus", "Warm Bus.K72Preset" },
        { "Warm.Bus", "Warm.Bus.K72Preset" },
        { "Quiet.k72preset", "Quiet.k72preset" },
        { "~Warm", "~Warm.K72Preset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto processor = makeProcessor();
        auto bar = openBar (*processor);
        pumpMessages();

        // Not getChildFile, which reads a name beginning with "~" as a path
        // from the home folder.
        const auto inPresetsFolder = [] (const char* name)
        { return juce::File (presetsFolder().getFullPathName() + juce::File::getSeparatorString() + name); };

        bar->saveStateAs (inPresetsFolder (c.typed));
        pumpMessages();

        const auto written = inPresetsFolder (c.written);
        EXPECT_EQ (readPreset (written).name, getPresetBaseName (written.getFullPathName()));
        // Four presets from the fixture and the new one. Deleting it at the end of the round keeps
        // this number right for the next case.
        EXPECT_EQ (presetsFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 5) << "one file more";
        EXPECT_EQ (bar->getPresetBox().getText(), getPresetBaseName (written.getFullPathName()));
        EXPECT_GT (bar->getPresetBox().getSelectedId(), 0);
        EXPECT_EQ (setting (*processor, presetNameKey), getPresetBaseName (written.getFullPathName()));
        written.deleteFile();
    }
}

TEST_F (PresetBarTest, SaveAsElsewhereUnderAListedNameInstallsNothing)
{
    auto processor = makeProcessor();
    storeSelection (*processor, 2);
    auto bar = openBar (*processor);
    pumpMessages();
    // With the flag raised, any selection change would install a preset, so a mistake in restoring
    // the selection shows up as a changed gain.
    bar->getPresetBoxLookAndFeel().browsingStarted = 1;
    tweak (*processor);
    // Same name as the listed A but outside the preset folder, so a comparison by name alone would
    // take it for the listed one.
    const auto elsewhere = documents.getFolder().getChildFile ("Elsewhere/A" + presetExtension);
    elsewhere.getParentDirectory().createDirectory();

    bar->saveStateAs (elsewhere);
    pumpMessages();

    EXPECT_NEAR (readPreset (elsewhere).gainIn, tweakedGain, 0.01f);
    EXPECT_NEAR (gainIn (*processor), tweakedGain, 0.01f) << "the listed A must not replace the state";
    EXPECT_NEAR (readPreset (presetFile ("A")).gainIn, 3.0f, 0.01f);
    // The state now belongs to a file that is not in the list, so the box shows no selection at
    // all.
    EXPECT_EQ (bar->getPresetBox().getSelectedId(), 0) << "nor may the restored selection of B replace it";
    EXPECT_FALSE (processor->hostSaveRequestFlag.load());
}

// The path is resolved against the preset folder; the message is the whole text the user sees.
struct FailedSaveAsCase
{
    const char* relativePath;
    const char* message;
    const char* why;
};

class PresetBarFailedSaveAs : public PresetBarTest,
                              public testing::WithParamInterface<FailedSaveAsCase>
{
};

// Compares everything a failed save could disturb: the state tree with its marker, the changed
// flag, the target and the list.
TEST_P (PresetBarFailedSaveAs, ShowsOneMessageAndChangesNothing)
{
    const auto& c = GetParam();
    auto processor = makeProcessor();
    auto bar = openBar (*processor);
    pumpMessages();
    tweak (*processor);
    // A regular file where a folder would have to be.
    presetsFolder().getChildFile ("NotAFolder").replaceWithText ("x");
    // Appears in the list only if the bar refreshes it.
    PresetBarTest::writePreset (*makeProcessor(), "Z", 1.0f);
    const auto before = ProcessorTestSupport::treeSnapshot (*processor);
    const auto target = presetsFolder().getChildFile (c.relativePath);

    bar->saveStateAs (target);
    pumpMessages();

    ASSERT_EQ (warnings.size(), 1u) << c.why;
    EXPECT_EQ (warnings[0].title, "Error whilst saving");
    EXPECT_EQ (warnings[0].message, c.message) << c.why;
    EXPECT_FALSE (target.exists()) << c.why;
    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), before) << c.why;
    EXPECT_TRUE (processor->parametersChangedFlag.load()) << c.why;
    // Z was added to the folder after the bar had read it. A count of 4 and not 5 shows that the
    // failed save did not even refresh the list.
    EXPECT_EQ (bar->getPresetBox().getNumItems(), 4) << c.why;
}

// The 300 characters exceed the 255 that common file systems allow for a name. A constant at
// namespace scope, because the case below keeps only a pointer into its text.
const juce::String tooLongName = juce::String::repeatedString ("x", 300) + presetExtension;

// The first three targets are refused at the write. The last two begin with a dot and are turned
// away with a message of their own, even where nothing but the extension was typed.
INSTANTIATE_TEST_SUITE_P (Targets, PresetBarFailedSaveAs,
                          testing::Values (FailedSaveAsCase { "NotAFolder/Warm.K72Preset", "Couldn't write to the specified file!", "the folder cannot exist" },
                                           FailedSaveAsCase { "Missing/Warm.K72Preset", "Couldn't write to the specified file!", "the folder does not exist" },
                                           FailedSaveAsCase { tooLongName.toRawUTF8(), "Couldn't write to the specified file!", "a name the file system refuses" },
                                           FailedSaveAsCase { ".Warm.K72Preset", "A preset name cannot begin with \".\".", "the listing would delete it" },
                                           FailedSaveAsCase { ".K72Preset", "A preset name cannot begin with \".\".", "no name at all" }));

// Save As checks the name it really writes: the dialog asked about the name
// as typed, before the extension was added.
TEST_F (PresetBarTest, SaveAsAsksBeforeReplacingTheFileItWillReallyWrite)
{
    // Without an extension, "A" turns into the existing A.K72Preset, which the dialog did not ask
    // about, so the bar has to. "a.k72preset" is written under the name as typed and needs no
    // second question, and New does not exist yet.
    const struct
    {
        const char* typed;
        bool asked;
        bool replace;
        bool written;
    } cases[] = {
        { "A", true, false, false },
        { "A", true, true, true },
        { "a.k72preset", false, false, true },
        { "New", false, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + (c.replace ? ", replaced" : ", kept"));
        // Puts A back to 3 and removes New, because earlier rounds may have written either of
        // them.
        PresetBarTest::writePreset (*makeProcessor(), "A", 3.0f);
        presetFile ("New").deleteFile();
        auto processor = makeProcessor();
        auto bar = openBar (*processor);
        pumpMessages();
        tweak (*processor);
        const auto before = ProcessorTestSupport::treeSnapshot (*processor);
        juce::Array<juce::File> asked;
        // Notes the file asked about and answers at once, so the save finishes or stops within the
        // call to saveStateAs.
        bar->askToOverwrite = [&] (const juce::File& existing, std::function<void (bool)> answer)
        {
            asked.add (existing);
            answer (c.replace);
        };

        bar->saveStateAs (presetsFolder().getChildFile (c.typed));
        pumpMessages();

        // Works out the file the bar should write, by the same rule: the extension is added only
        // if it is missing in any case.
        const auto written = presetsFolder().getChildFile (juce::String (c.typed).endsWithIgnoreCase (presetExtension) ? c.typed : c.typed + presetExtension);
        EXPECT_EQ (asked, c.asked ? juce::Array<juce::File> { written } : juce::Array<juce::File>());
        // A refused replacement leaves the 3 written at the start of the round; the rows that
        // write must show 12.
        EXPECT_NEAR (readPreset (written).gainIn, c.written ? tweakedGain : 3.0f, 0.01f);
        EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor) == before, ! c.written) << "a kept file changes nothing";
        EXPECT_TRUE (warnings.empty());
    }
}

// Long names leave no room for "." + the name + "_temp" + a number.
TEST_F (PresetBarTest, SaveAndSaveAsWriteTheLongestFileNames)
{
    // The comment above gives the reason for the range: 255 is the usual longest file name, and a
    // temporary name built from it by adding characters would no longer fit, so such names need
    // another way to be written.
    for (const auto length : { 245, 250, 255 })
    {
        SCOPED_TRACE (length);
        // The extension is taken off the length, so the complete file name, and not just the
        // preset's, has exactly the tested number of bytes.
        const auto listed = juce::String::repeatedString ("x", length - presetExtensionLength);
        const auto added = juce::String::repeatedString ("y", length - presetExtensionLength);
        PresetBarTest::writePreset (*makeProcessor(), listed, 1.0f);
        ASSERT_EQ (presetFile (listed).getFileName().getNumBytesAsUTF8(), static_cast<size_t> (length));

        auto processor = makeProcessor();
        // Position 4 follows Default, A, B and C, since a name of x's sorts last.
        processor->setExtraProperty (4, presetIndexKey, extraChildType);
        processor->setExtraProperty (listed, presetNameKey, extraChildType);
        auto bar = openBar (*processor);
        pumpMessages();
        ASSERT_EQ (bar->getPresetBox().getText(), listed);
        tweak (*processor);

        bar->getSaveButton().triggerClick();
        pumpMessages();
        EXPECT_NEAR (readPreset (presetFile (listed)).gainIn, tweakedGain, 0.01f);
        EXPECT_EQ (readPreset (presetFile (listed)).name, listed);

        bar->saveStateAs (presetFile (added));
        pumpMessages();
        EXPECT_EQ (readPreset (presetFile (added)).name, added);
        EXPECT_EQ (bar->getPresetBox().getText(), added);

        EXPECT_TRUE (warnings.empty());
        // The fixture's four and the two long ones. Both are deleted below, so that position 4 is
        // right again in the next round.
        EXPECT_EQ (fileNamesInFolder().size(), 6) << "no temporary file is left";
        presetFile (listed).deleteFile();
        presetFile (added).deleteFile();
    }
}

#if ! JUCE_WINDOWS
// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. The
// struct starts zeroed, so if stat fails the mode reads 0 and matches no expected value.
mode_t modeOf (const juce::File& file)
{
    struct stat status {};
    stat (file.getFullPathName().toRawUTF8(), &status);
    return status.st_mode & 07777;
}

// Root included: a preset set read-only is meant to stay as it is. Every
// other preset keeps its mode when it is written.
TEST_F (PresetBarTest, SaveAndSaveAsLeaveAReadOnlyPresetAloneAndSaySo)
{
    // A is made read-only for everybody. B gets a mode unlike the usual 0644, so that a write
    // which creates the file afresh with default rights would be noticed.
    ASSERT_EQ (chmod (presetFile ("A").getFullPathName().toRawUTF8(), 0444), 0);
    ASSERT_EQ (chmod (presetFile ("B").getFullPathName().toRawUTF8(), 0640), 0);
    const auto lockedBytes = fileBytes (presetFile ("A"));
    auto processor = makeProcessor();
    auto bar = openTweakedBar (*processor, 1);
    const auto before = ProcessorTestSupport::treeSnapshot (*processor);
    bar->askToOverwrite = [] (const juce::File&, std::function<void (bool)>)
    { FAIL() << "a file that is never replaced needs no question"; };

    // Three roads to the same locked file: Save on the selection, Save As with the full name, and
    // Save As with a name that still needs the extension. Each must give one warning, three in
    // all.
    bar->getSaveButton().triggerClick();
    bar->saveStateAs (presetFile ("A"));
    bar->saveStateAs (presetsFolder().getChildFile ("A"));
    pumpMessages();

    ASSERT_EQ (warnings.size(), 3u);

    for (const auto& warning : warnings)
    {
        EXPECT_EQ (warning.title, "Error whilst saving");
        EXPECT_EQ (warning.message, "The preset is read-only and stays as it is.");
    }

    EXPECT_EQ (fileBytes (presetFile ("A")), lockedBytes);
    EXPECT_EQ (modeOf (presetFile ("A")), 0444u);
    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), before);
    EXPECT_TRUE (processor->parametersChangedFlag.load());

    // Selects B without a notification, so nothing is installed and Save writes the tweaked state
    // into it.
    bar->getPresetBox().setSelectedId (3, juce::dontSendNotification);
    bar->getSaveButton().triggerClick();
    pumpMessages();
    EXPECT_NEAR (readPreset (presetFile ("B")).gainIn, tweakedGain, 0.01f);
    EXPECT_EQ (modeOf (presetFile ("B")), 0640u);
    // Still three: the successful save added no warning.
    EXPECT_EQ (warnings.size(), 3u);
}

// A preset that is a link stays a link: Save writes the file it names.
TEST_F (PresetBarTest, SaveWritesALinkedPresetThroughToItsTarget)
{
    const auto target = documents.getFolder().getChildFile ("Elsewhere/Shared.K72Preset");
    target.getParentDirectory().createDirectory();
    // The real file moves out of the preset folder and a link takes its old name, so the bar lists
    // A as before.
    ASSERT_TRUE (presetFile ("A").moveFileTo (target));
    ASSERT_TRUE (target.createSymbolicLink (presetFile ("A"), false));
    auto processor = makeProcessor();
    auto bar = openTweakedBar (*processor, 1);

    bar->getSaveButton().triggerClick();
    pumpMessages();

    // Renaming a new file over the link would replace the link itself with a regular file and
    // leave the target as it was; this check and the next one rule out both.
    EXPECT_TRUE (presetFile ("A").isSymbolicLink());
    EXPECT_NEAR (readPreset (target).gainIn, tweakedGain, 0.01f);
    EXPECT_TRUE (warnings.empty());
}

// A disk that fills part-way through the write: the preset keeps every byte
// it had, no half-written file is left, and the user is told.
TEST_F (PresetBarTest, SaveAndSaveAsOnAFullDiskLoseNothingAndSaySo)
{
    auto processor = makeProcessor();
    auto bar = openTweakedBar (*processor, 1);
    const auto before = ProcessorTestSupport::treeSnapshot (*processor);
    const auto presetBefore = fileBytes (presetFile ("A"));
    const auto namesBefore = fileNamesInFolder();

    {
        // Half of A's size, so both writes begin and then fail.
        const FileSizeLimit fullDisk (presetBefore.getSize() / 2);
        bar->getSaveButton().triggerClick();
        bar->saveStateAs (presetFile ("Bright"));
        // Pumped inside the block, because the click on Save is only posted: after the block the
        // limit is gone and the save would succeed.
        pumpMessages();
    }

    ASSERT_EQ (warnings.size(), 2u);

    for (const auto& warning : warnings)
        EXPECT_EQ (warning.message, "Couldn't write to the specified file!");

    EXPECT_EQ (fileBytes (presetFile ("A")), presetBefore);
    // Covers both saves at once: no temporary file was left and no partial "Bright" appeared.
    EXPECT_EQ (fileNamesInFolder(), namesBefore);
    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), before);
    EXPECT_TRUE (processor->parametersChangedFlag.load());
    EXPECT_EQ (bar->getPresetBox().getNumItems(), 4);
}
#endif

TEST_F (PresetBarTest, SaveIntoAVanishedFolderShowsTheMessageAndKeepsTheMarker)
{
    auto processor = makeProcessor();
    auto bar = openTweakedBar (*processor, 1);
    const auto before = ProcessorTestSupport::treeSnapshot (*processor);
    // Removed after the bar has read it, so the list still shows four presets whose files are
    // gone.
    presetsFolder().deleteRecursively();

    bar->getSaveButton().triggerClick();
    pumpMessages();

    ASSERT_EQ (warnings.size(), 1u);
    EXPECT_EQ (warnings[0].message, "Couldn't write to the specified file!");
    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), before);
    EXPECT_TRUE (processor->parametersChangedFlag.load());

    // Stepping onto a file that has gone installs nothing.
    bar->getNextButton().triggerClick();
    pumpMessages();
    // The step goes from A to the listed B, whose file no longer exists. The state and its marker
    // must stay, as there was nothing to load.
    EXPECT_NEAR (gainIn (*processor), tweakedGain, 0.01f);
    EXPECT_EQ (setting (*processor, redDotStateKey), "1");
}

TEST_F (PresetBarTest, NameAccessorsOnAStateWithoutSettings)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);
    pumpMessages();

    // A copy, so that the processor's live tree changes only through the load below.
    auto bare = processor->getValueTreeState().copyState();

    // Runs backwards because removing a child moves the later ones down by one; going forwards
    // would skip some.
    for (int i = bare.getNumChildren(); --i >= 0;)
        if (bare.getChild (i).hasType (extraChildType))
            bare.removeChild (i, nullptr);

    ProcessorTestSupport::loadState (*processor, stateBlockOf (*bare.createXml()));

    EXPECT_EQ (bar->getPresetName(), "Empty");
    bar->setPresetName ("Warm");
    // Setting a name on a state without an EXTRA entry is ignored: the name still reads "Empty",
    // and the next check proves that no entry was created.
    EXPECT_EQ (bar->getPresetName(), "Empty");
    EXPECT_FALSE (processor->getValueTreeState().state.getChildWithName (extraChildType).isValid());
}

struct StoredNameCase
{
    const char* storedName;
    const char* shown;
};

class PresetBarStoredName : public PresetBarTest,
                            public testing::WithParamInterface<StoredNameCase>
{
};

// Position 1 is A in the list, while the stored name varies, so the text in the box shows which of
// the two was used.
TEST_P (PresetBarStoredName, TheNameFalseIsNeverShown)
{
    auto processor = makeProcessor();
    storeSelection (*processor, 1);
    processor->setExtraProperty (juce::String (GetParam().storedName), presetNameKey, extraChildType);

    auto bar = openBar (*processor);
    pumpMessages();

    EXPECT_EQ (bar->getPresetBox().getText(), GetParam().shown);
}

// An ordinary stored name is shown even though position 1 is called A. The word "false", in any
// case, does not count as a name and gives way to the one in the list.
INSTANTIATE_TEST_SUITE_P (Names, PresetBarStoredName,
                          testing::Values (StoredNameCase { "Other", "Other" },
                                           StoredNameCase { "false", "A" },
                                           StoredNameCase { "FALSE", "A" }));

// The content comes from a function, so the large blocks are built only when their test runs.
// keepsItsBytes is set where the file must come through byte for byte; for the other rows the
// bytes are not compared.
struct BadFileCase
{
    const char* why;
    std::function<juce::MemoryBlock()> content;
    bool keepsItsBytes;
};

class PresetBarBadFiles : public PresetBarTest,
                          public testing::WithParamInterface<BadFileCase>
{
};

TEST_P (PresetBarBadFiles, ChoosingOrSteppingOntoThemInstallsNothing)
{
    const auto& c = GetParam();
    const auto bad = presetFile ("Bad");
    const auto content = c.content();
    bad.replaceWithData (content.getData(), content.getSize());
    // JUCE's replaceWithData deletes the file when it is given no data, so the empty case has to
    // create it here or nothing would be listed.
    if (content.isEmpty())
        bad.create();

    auto processor = makeProcessor();
    storeSelection (*processor, 2);
    auto bar = openBar (*processor);
    pumpMessages();
    // getItemText counts from 0. "Bad" falls between B and C, so it is item 3 with id 4, which the
    // selection below relies on.
    ASSERT_EQ (bar->getPresetBox().getItemText (3), "Bad");
    bar->getPresetBoxLookAndFeel().browsingStarted = 1;
    tweak (*processor);
    const auto before = ProcessorTestSupport::treeSnapshot (*processor);

    bar->getPresetBox().setSelectedId (4, juce::sendNotificationAsync);
    pumpMessages();
    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), before) << c.why;

    // Goes back to B without a notification, so that the next button steps onto the bad file. This
    // covers the second way of reaching it.
    bar->getPresetBox().setSelectedId (3, juce::dontSendNotification);
    bar->getNextButton().triggerClick();
    pumpMessages();
    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), before) << c.why;
    // A file that cannot be installed is passed over silently; warnings are for failed saves.
    EXPECT_TRUE (warnings.empty());

    if (c.keepsItsBytes)
    {
        EXPECT_EQ (fileBytes (bad), content) << c.why;
    }

    // Opening and stepping must not have harmed the good presets beside the bad one.
    for (const auto* name : { "Default", "A", "B", "C" })
        EXPECT_TRUE (readPreset (presetFile (name)).decodes) << name;
}

// Five rows must keep their bytes. The two marked false are well-formed XML in a state block, one
// under a foreign root and one with "nan" as a value, and neither may be installed. The length 13
// leaves out the text's closing zero, and 2 << 20 makes a block of 2 MiB of zeros.
INSTANTIATE_TEST_SUITE_P (Files, PresetBarBadFiles,
                          testing::Values (BadFileCase { "empty", []
                                                         { return juce::MemoryBlock(); },
                                                         true },
                                           BadFileCase { "not a state block", []
                                                         { return juce::MemoryBlock ("garbage bytes", 13); },
                                                         true },
                                           BadFileCase { "nested far deeper than any state", []
                                                         { return stateBlockAround ("<K72>" + juce::String::repeatedString ("<a>", 100000) + "</K72>"); },
                                                         true },
                                           BadFileCase { "a document type declaration", []
                                                         { return stateBlockAround ("<!DOCTYPE K72 [<!ENTITY e \"x\">]><K72>&e;</K72>"); },
                                                         true },
                                           BadFileCase { "another root", []
                                                         { return stateBlockAround ("<Other><PARAM id=\"zr_k72_gainin_sldr\" value=\"20\"/></Other>"); },
                                                         false },
                                           BadFileCase { "a parameter that is not a number", []
                                                         { return stateBlockAround ("<K72><PARAM id=\"zr_k72_gainin_sldr\" value=\"nan\"/></K72>"); },
                                                         false },
                                           BadFileCase { "far larger than any preset", []
                                                         { return juce::MemoryBlock (2 << 20, true); },
                                                         true }));

// Two instances over one preset folder: one adds a preset in front of the
// other's selection, and each still acts on the file it shows.
TEST_F (PresetBarTest, TwoEditorsOverOneFolderLoseNoPreset)
{
    // Without A the list is Default, B, C, so B sits at position 1, the place that A takes once
    // the first bar has saved it.
    presetFile ("A").deleteFile();
    auto first = makeProcessor();
    auto second = makeProcessor();
    // The second shows B, at position 1 of Default, B and C.
    second->setExtraProperty (1, presetIndexKey, extraChildType);
    second->setExtraProperty ("B", presetNameKey, extraChildType);
    auto firstBar = openBar (*first);
    auto secondBar = openBar (*second);
    pumpMessages();
    ASSERT_EQ (secondBar->getPresetBox().getText(), "B");

    setParameter (*first, gainInId, 15.0f);
    firstBar->saveStateAs (presetFile ("A"));
    pumpMessages();

    setParameter (*second, gainInId, 7.0f);
    // The second bar has not refreshed: position 1 in the folder is now A, while its box still
    // shows B. Saving by position would put the 7 into A, so the file must be found by the name
    // shown.
    secondBar->getSaveButton().triggerClick();
    pumpMessages();

    EXPECT_NEAR (readPreset (presetFile ("A")).gainIn, 15.0f, 0.01f);
    EXPECT_EQ (readPreset (presetFile ("A")).name, "A");
    EXPECT_NEAR (readPreset (presetFile ("B")).gainIn, 7.0f, 0.01f);
    EXPECT_EQ (readPreset (presetFile ("B")).name, "B");
    EXPECT_NEAR (readPreset (presetFile ("C")).gainIn, 9.0f, 0.01f);
    EXPECT_NEAR (readPreset (presetFile ("Default")).gainIn, 0.0f, 0.01f);

    // Stepping in the second bar goes to the next file it shows.
    secondBar->getNextButton().triggerClick();
    pumpMessages();
    // C follows B in the second bar's own list, and its gain is 9.
    EXPECT_NEAR (gainIn (*second), 9.0f, 0.01f);

    // Its next refresh shows the first one's preset.
    secondBar = openBar (*second);
    // The second bar was built anew, which reads the folder again and picks up the A saved by the
    // first.
    EXPECT_EQ (itemTexts (secondBar->getPresetBox()), juce::StringArray ({ "1:Default", "2:A", "3:B", "4:C" }));
    EXPECT_TRUE (warnings.empty());
}

TEST_F (PresetBarTest, RedDotSitsAtTheTopLeftCornerOverTheButtons)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);
    pumpMessages();

    // Switches the marker in the processor only; the picture painted next must already show it.
    processor->setExtraProperty (1, redDotStateKey, extraChildType);
    const auto marked = paint (*bar);
    savePicture (marked, "preset-bar-marked");

    EXPECT_EQ (marked.getPixelAt (5, 5), juce::Colour (0xFFFF0000));
    // The pixel at 5 is the middle of a dot 10 wide that starts in the corner, and the one at 12
    // lies just beyond it.
    EXPECT_NE (marked.getPixelAt (12, 5), juce::Colour (0xFFFF0000)) << "the dot is 10 px wide on a bar 500 px wide";

    processor->setExtraProperty (0, redDotStateKey, extraChildType);
    const auto clean = paint (*bar);
    savePicture (clean, "preset-bar-clean");
    EXPECT_NE (clean.getPixelAt (5, 5), juce::Colour (0xFFFF0000));
}

TEST_F (PresetBarTest, RepaintsWhenTheMarkerChanges)
{
    auto processor = makeProcessor();
    auto bar = openBar (*processor);
    processor->setExtraProperty (0, redDotStateKey, extraChildType);
    auto& repaints = countRepaints (*bar);

    bar->timerCallback (PresetManagerGui::markerTimer);
    // The first tick may or may not repaint, depending on what the bar remembered from its
    // opening. Counting from here leaves that open and measures only what a changed marker causes.
    const auto afterFirstTick = repaints.requests;

    processor->setExtraProperty (1, redDotStateKey, extraChildType);
    bar->timerCallback (PresetManagerGui::markerTimer);
    EXPECT_EQ (repaints.requests, afterFirstTick + 1);

    // Neither a tick with an unchanged marker nor a call with another timer's id may ask for a
    // repaint.
    bar->timerCallback (PresetManagerGui::markerTimer);
    bar->timerCallback (5);
    EXPECT_EQ (repaints.requests, afterFirstTick + 1);
}
} // namespace
