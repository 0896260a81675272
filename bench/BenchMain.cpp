/*
 * Runs the registered benchmarks through ModeSummaryReporter; Initialize takes out the flags it
 * knows, so an argument left over ends the program with 1.
 */
#include "bench/ModeSummaryReporter.h"

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    ModeSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
