#include "unit/processor/TemporaryDocumentsFolder.h"
#include "unit/support/GoldenReferences.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <optional>

#if JUCE_LINUX
#include <X11/Xlib.h>
#endif

namespace
{
// Every processor writes its preset folder under the documents folder, so the
// whole run works in a temporary one and never touches the user's.
class TemporaryDocumentsEnvironment : public testing::Environment
{
public:
    void SetUp() override { documents.emplace(); }
    void TearDown() override { documents.reset(); }

private:
    std::optional<TemporaryDocumentsFolder> documents;
};

#if JUCE_LINUX
// JUCE installs no X error handler outside a JUCE application, and Xlib's
// default ends the process on any error, such as a window-manager property
// that a virtual display without a window manager lacks.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
#endif
} // namespace

int main (int argc, char** argv)
{
#if JUCE_LINUX
    XSetErrorHandler (ignoreXError);
#endif

    // Processors, timers and value trees need JUCE's message manager.
    juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);

    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]) == "--update-golden")
            goldenReferencesUpdate() = true;

    testing::AddGlobalTestEnvironment (new TemporaryDocumentsEnvironment);
    return RUN_ALL_TESTS();
}
