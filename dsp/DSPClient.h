#pragma once

namespace stk
{
// Base of every object whose coefficients depend on a DSPContext's rate.
class DSPClient
{
public:
    DSPClient() = default;
    DSPClient (const DSPClient&) = default;
    DSPClient& operator= (const DSPClient&) = default;
    virtual ~DSPClient() = 0;

    virtual void sampleRateChanged (double newRate, double oldRate);
};
} // namespace stk
