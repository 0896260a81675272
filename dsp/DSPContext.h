#pragma once

#include "dsp/DSPClient.h"

#include <vector>

namespace stk
{
// The sample rate a group of clients computes with. Owned by value by whoever
// owns the clients; it must outlive them and does not own them.
class DSPContext
{
public:
    // Ignores rates that are not positive (NaN included) or unchanged.
    void setSampleRate (double newRate);
    void resetRateDivisor() noexcept;

    double sampleRate = 44100.0;
    int rateDivisor = 1;
    std::vector<DSPClient*> clients;
};
} // namespace stk
