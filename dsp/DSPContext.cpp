/*
 * Stores the rate before telling the clients, so a client that reads sampleRate during the call
 * already sees the new one.
 */
#include "dsp/DSPContext.h"

namespace stk
{
void DSPContext::setSampleRate (double newRate)
{
    if (! (newRate > 0.0) || newRate == sampleRate)
        return;

    const auto oldRate = sampleRate;
    sampleRate = newRate;

    for (auto* client : clients)
        client->sampleRateChanged (newRate, oldRate);
}

void DSPContext::resetRateDivisor() noexcept
{
    rateDivisor = 1;
}
} // namespace stk
