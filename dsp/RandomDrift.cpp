#include "dsp/RandomDrift.h"

namespace
{
// The steps a drift is drawn in, across its range.
constexpr int driftResolution = 10000;
} // namespace

double getRandomDrift (double amount, DriftSource& source)
{
    const auto n = source.nextInt (driftResolution);
    return amount * (n / static_cast<double> (driftResolution)) / 100.0;
}

double getSymmetricDrift (double amount, DriftSource& source)
{
    const auto n = source.nextInt (driftResolution);
    return ((n - driftResolution / 2) * 2.0 / driftResolution / 100.0) * amount;
}
