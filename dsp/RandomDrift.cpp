#include "dsp/RandomDrift.h"

namespace
{
constexpr int driftResolution = 10000;
} // namespace

double getRandomDrift (double amount, DriftSource& source)
{
    const auto n = source.nextInt (driftResolution);
    return amount * (n / static_cast<double> (driftResolution)) / 100.0;
}
