#pragma once

#include <functional>

// The value a meter shows, in dB. Meters call it while they paint or tick on
// the message thread, so it must be cheap and must never block.
using MeterValueSource = std::function<float()>;
