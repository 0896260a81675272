/*
 * Inspects each built bundle's module file with readelf, nm and ldd rather than loading it through
 * a plug-in host. Each test runs once per ShippedModule value: moduleFile finds the binary, run
 * appends its path to the command and checks the exit code, and the test then reads the printed
 * lines. A new format needs only another value in the list at the end.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>

// The module files as a host meets them: the Release build strips them (the
// sanitizer builds keep their symbols for their reports), each one lets only
// its entry points out, and every symbol it imports resolves.
namespace
{
struct ShippedModule
{
    const char* format;
    juce::String bundle;
    juce::StringArray entryPoints;
};

// GoogleTest finds this overload by argument lookup and names the parameter by its format in
// messages, instead of dumping its bytes.
void PrintTo (const ShippedModule& module, std::ostream* out)
{
    *out << module.format;
}

class ShippedModules : public testing::TestWithParam<ShippedModule>
{
protected:
    // The one file in the bundle's Contents/<architecture>-linux folder.
    static juce::String moduleFile()
    {
        const auto folders = juce::File (GetParam().bundle).getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false, "*-linux");
        const auto files = folders.isEmpty() ? juce::Array<juce::File>() : folders.getFirst().findChildFiles (juce::File::findFiles, false);
        // No file and several files both give an empty string, which run reports as a missing
        // module.
        return files.size() == 1 ? files.getFirst().getFullPathName() : juce::String();
    }

    static ToolRun run (juce::StringArray command)
    {
        const auto file = moduleFile();
        EXPECT_NE (file, juce::String()) << "no module in " << GetParam().bundle;
        command.add (file);
        const auto run = ToolRun::of (command);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
        // return one. The calling test therefore goes on after a failure here.
        EXPECT_EQ (run.exitCode, 0) << command.joinIntoString (" ") << "\n"
                                    << run.lines.joinIntoString ("\n");
        return run;
    }
};

TEST_P (ShippedModules, HoldNeitherDebugSectionsNorASymbolTable)
{
#if ! K72_MODULES_SHIP_STRIPPED
    GTEST_SKIP() << "this build keeps the modules' symbols";
#endif
    // The loop refers to a member of the returned ToolRun, which keeps that temporary alive until
    // the loop ends.
    for (const auto& line : run ({ "readelf", "--wide", "--section-headers" }).lines)
    {
        EXPECT_FALSE (line.contains (" .debug_")) << line;
        // The dynamic symbol table, .dynsym, does not match and may stay: the loader needs it.
        EXPECT_FALSE (line.contains (" .symtab ")) << line;
    }
}

TEST_P (ShippedModules, ExportOnlyTheirEntryPoints)
{
    juce::StringArray exported;

    // The POSIX format puts the name first, so "ModuleExit T 1a40 2c" gives "ModuleExit".
    for (const auto& line : run ({ "nm", "--dynamic", "--defined-only", "--format=posix" }).lines)
        exported.add (line.upToFirstOccurrenceOf (" ", false, false));

    // Both lists get the same case-sensitive sort, so order is irrelevant, while a missing or an
    // extra export fails.
    exported.sort (false);
    auto expected = GetParam().entryPoints;
    expected.sort (false);
    EXPECT_EQ (exported, expected);
}

TEST_P (ShippedModules, ResolveEverySymbolTheyImport)
{
    // With -r, ldd also resolves functions, so a missing one shows up here and not at its first
    // call.
    for (const auto& line : run ({ "ldd", "-r" }).lines)
        EXPECT_FALSE (line.contains ("undefined symbol")) << line;
}

INSTANTIATE_TEST_SUITE_P (EachFormat, ShippedModules,
                          testing::Values (ShippedModule { "VST3", BuiltFiles::vst3Bundle(), { "GetPluginFactory", "ModuleEntry", "ModuleExit" } },
                                           ShippedModule { "AAX", BuiltFiles::aaxBundle(), { "ACFCanUnloadNow", "ACFGetClassFactory", "ACFGetSDKVersion", "ACFRegisterComponent", "ACFRegisterPlugin", "ACFShutdown", "ACFStartup" } }),
                          [] (const testing::TestParamInfo<ShippedModule>& test)
                          { return std::string (test.param.format); });
} // namespace
