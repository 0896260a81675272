#include "unit/support/AllocationCounter.h"

#include <cstdlib>

// glibc's own entry points, which the interposed functions below forward to.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);

namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;

void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}
} // namespace

extern "C" void* malloc (size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (size_t count, size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* block, size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (block, size);
}

ScopedAllocationCounter::ScopedAllocationCounter() :
    wasCounting (counting),
    startCount (allocations)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counting = wasCounting;
}

int ScopedAllocationCounter::getCount() const
{
    return allocations - startCount;
}
