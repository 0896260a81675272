#include "unit/support/AllocationCounter.h"

#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define K72_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define K72_SANITIZER_ALLOCATOR 1
#endif

#if defined(_WIN32)
#include <windows.h>

#include <atomic>

// MinGW's thread_local allocates each thread's copy through malloc on first
// use, which would call back into the counter; Win32's own thread slots hold
// a pointer-sized value each without allocating.
namespace
{
template <typename Value>
class ThreadValue
{
public:
    Value get() const noexcept
    {
        const auto index = slot.load (std::memory_order_acquire);
        return index == TLS_OUT_OF_INDEXES ? Value {} : static_cast<Value> (reinterpret_cast<intptr_t> (TlsGetValue (index)));
    }

    // Only a counter sets values, so the slot is taken by the first one; until
    // then no thread counts and get() says so.
    void set (Value value) noexcept
    {
        auto index = slot.load (std::memory_order_acquire);

        if (index == TLS_OUT_OF_INDEXES)
        {
            const auto taken = TlsAlloc();

            if (! slot.compare_exchange_strong (index, taken, std::memory_order_acq_rel))
                TlsFree (taken);
            else
                index = taken;
        }

        TlsSetValue (index, reinterpret_cast<void*> (static_cast<intptr_t> (value)));
    }

    ThreadValue& operator= (Value value) noexcept
    {
        set (value);
        return *this;
    }

    operator Value() const noexcept { return get(); }

private:
    std::atomic<DWORD> slot { TLS_OUT_OF_INDEXES };
};

ThreadValue<bool> counting;
ThreadValue<int> allocations;
} // namespace
#else
namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;
} // namespace
#endif

namespace
{
void noteAllocation() noexcept
{
    if (counting)
        allocations = allocations + 1;
}
} // namespace

#if K72_SANITIZER_ALLOCATOR
#include <sanitizer/allocator_interface.h>

// The sanitizer owns malloc and operator new; it tells its hooks about every
// allocation instead.
namespace
{
void onAllocation (const volatile void*, size_t) { noteAllocation(); }
void onRelease (const volatile void*) { }

[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
} // namespace
#elif defined(__MINGW32__)
// The linker sends every malloc, calloc and realloc of this program (the
// statically linked C++ runtime's operator new among them) here, and the
// C runtime's own under their __real_ names (see tests/CMakeLists.txt).
extern "C" void* __real_malloc (size_t);
extern "C" void* __real_calloc (size_t, size_t);
extern "C" void* __real_realloc (void*, size_t);

extern "C" void* __wrap_malloc (size_t size)
{
    noteAllocation();
    return __real_malloc (size);
}

extern "C" void* __wrap_calloc (size_t count, size_t size)
{
    noteAllocation();
    return __real_calloc (count, size);
}

extern "C" void* __wrap_realloc (void* block, size_t size)
{
    noteAllocation();
    return __real_realloc (block, size);
}
#else
// glibc's own entry points, which the interposed functions below forward to.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);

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
#endif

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
