/*
 * Collects real-time factors while the benchmarks run and prints them as a table at the end.
 * ReportRuns files each factor under the benchmark's name and arguments; Finalize rebuilds the
 * same keys to look them up. Both call the base class first, so the normal console output comes
 * before the table.
 */
#include "bench/ModeSummaryReporter.h"

#include <cstdio>

namespace
{
// Indexed by the mode argument, 0 to 3, as the loop in Finalize counts it.
const char* const modeNames[] = { "OS off", "VINT.", "INT.", "HD" };

// Must match the key ReportRuns stores, argument names and order included: mode 2, clip 1, silent
// 0 gives "BM_Chain/mode:2/clip:1/silent:0". After a rename on one side only, the lookup finds
// nothing.
std::string chainKey (int mode, int clip, int silent)
{
    return "BM_Chain/mode:" + std::to_string (mode) + "/clip:" + std::to_string (clip) + "/silent:" + std::to_string (silent);
}

std::string bareKey (int mode, int clip)
{
    return "BM_BareOversamplers/mode:" + std::to_string (mode) + "/clip:" + std::to_string (clip);
}
} // namespace

void ModeSummaryReporter::ReportRuns (const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns (runs);

    for (const auto& run : runs)
    {
        const auto counter = run.counters.find ("realtime_factor");

        // A single run has no aggregates and counts as its own median.
        if (counter != run.counters.end() && (run.aggregate_name == "median" || run.repetitions <= 1))
            medians[run.run_name.function_name + "/" + run.run_name.args] = counter->second.value;
    }
}

void ModeSummaryReporter::Finalize()
{
    ConsoleReporter::Finalize();

    // A missing key reads as 0.0, which the table below takes as not measured.
    const auto find = [this] (const std::string& key)
    {
        const auto found = medians.find (key);
        return found != medians.end() ? found->second : 0.0;
    };

    std::printf ("\nReal-time factors (medians; 44.1 kHz, 512-sample stereo blocks, double precision)\n");
    std::printf ("%-8s %-8s %10s %10s %10s %14s %16s\n", "mode", "clipper", "music", "silence", "bare OS", "chain / bare", "silence / music");

    for (int mode = 0; mode < 4; ++mode)
    {
        for (int clip = 0; clip < 2; ++clip)
        {
            const auto music = find (chainKey (mode, clip, 0));
            const auto silence = find (chainKey (mode, clip, 1));
            const auto bare = find (bareKey (mode, clip));

            // Drops modes that a filter left out, and keeps the division by music below from
            // meeting zero.
            if (music == 0.0)
                continue;

            // Time ratios: how many times longer the chain (or silence) takes.
            std::printf ("%-8s %-8s %9.1fx %9.1fx ", modeNames[mode], clip != 0 ? "on" : "off", music, silence);

            // The factors are speeds, so the time ratio is turned round: bare 200x and music 50x
            // give 200 / 50 = 4.00, a chain four times as slow.
            if (bare > 0.0)
                std::printf ("%9.1fx %14.2f", bare, bare / music);
            else
                std::printf ("%10s %14s", "-", "-");

            // Music 50x and silence 100x give 0.50: silence takes half the time.
            std::printf (" %16.2f\n", silence > 0.0 ? music / silence : 0.0);
        }
    }
}
