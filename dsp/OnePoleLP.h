#pragma once

#include "dsp/DSPClient.h"
#include "dsp/DSPContext.h"

// One-pole low-pass smoother y[n] = (1 - p) x[n] + p y[n-1]. The pole is taken
// from the bound context only when a cutoff is set; with the initial pole 1.0
// the filter holds its state.
class OnePoleLP : public stk::DSPClient
{
public:
    explicit OnePoleLP (stk::DSPContext& contextToUse) noexcept;

    void setCutoff (double cutoffHz) noexcept;
    void setState (double value) noexcept { state = value; }

    double tick (double x) noexcept
    {
        state = (1.0 - pole) * x + pole * state;
        return state;
    }

    double getPole() const noexcept { return pole; }
    double getState() const noexcept { return state; }

private:
    stk::DSPContext* context;
    double pole = 1.0;
    double state = 0.0;
};
