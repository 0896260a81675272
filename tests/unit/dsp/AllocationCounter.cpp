#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>

// glibc's own allocator entry points; the wrappers below interpose the public
// names for the whole test executable. They are weak so that another copy of
// such a hook elsewhere in the tests does not clash at link time.
extern "C"
{
    void* __libc_malloc (std::size_t size) noexcept;
    void* __libc_calloc (std::size_t count, std::size_t size) noexcept;
    void* __libc_realloc (void* pointer, std::size_t size) noexcept;
}

namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;

void noteAllocation()
{
    if (counting)
        ++allocations;
}
} // namespace

extern "C"
{
    __attribute__ ((weak)) void* malloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    __attribute__ ((weak)) void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    __attribute__ ((weak)) void* realloc (void* pointer, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }
}

ScopedAllocationCounter::ScopedAllocationCounter()
{
    allocations = 0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counting = false;
}

int ScopedAllocationCounter::getCount() const
{
    return allocations;
}

#include <gtest/gtest.h>

#include <vector>

TEST (AllocationCounter, SeesHeapAllocationsOfThisThread)
{
    ScopedAllocationCounter counter;
    std::vector<int> values (100);
    EXPECT_GT (counter.getCount(), 0);
}
