#pragma once

// Counts the heap allocations (malloc, calloc, realloc, and so operator new
// and JUCE's HeapBlock) made on the calling thread while it is alive.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    int getCount() const;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    bool wasCounting;
    int startCount;
};
