#pragma once

#include "dsp/DriftSource.h"

// A random drift in [0, amount / 100), drawn from the given source.
double getRandomDrift (double amount, DriftSource& source = DriftSource::system());

// A drift in [-amount / 100, amount / 100), symmetric about 0, drawn from the
// given source.
double getSymmetricDrift (double amount, DriftSource& source = DriftSource::system());
