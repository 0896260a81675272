#pragma once

#include <atomic>

// Lets threads take turns at writing shared data without locks: a thread that
// cannot take the turn leaves the data alone this time instead of waiting.
class SingleWriter
{
public:
    bool tryAcquire() noexcept
    {
        auto expected = false;
        return busy.compare_exchange_strong (expected, true, std::memory_order_acquire);
    }

    void release() noexcept { busy.store (false, std::memory_order_release); }

private:
    std::atomic<bool> busy { false };
};
