#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The console report, followed by a table of the processor's modes: the
// chain's median real-time factor on music and on silence, that of the bare
// oversamplers the mode needs, and how many times the chain costs them.
class ModeSummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    // Median real-time factors by benchmark name and arguments.
    std::map<std::string, double> medians;
};
