#pragma once

#include <functional>

namespace Globals
{
enum MeasuringPoints : int
{
    input = 0,
    output = 1
};

enum LevelType : int
{
    peak = 0,
    rms = 1
};
} // namespace Globals

// How the editor's meters ask for a level: (averaged, point, type, channel) -> dB.
using LevelGetter = std::function<float (bool, Globals::MeasuringPoints, Globals::LevelType, int)>;
