#pragma once

namespace stk
{
// Base of every object whose coefficients depend on a DSPContext's rate.
class DSPClient
{
public:
    virtual ~DSPClient() = 0;

    virtual void sampleRateChanged (double newRate, double oldRate);
};
} // namespace stk
