/*
 * Replaces this executable's global operator new and delete with malloc and free, and adds to a
 * shared atomic count while counting is on.
 */
#include "tests/engine/audio/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace Engine::Testing {
std::atomic<bool> AllocationCounter::counting{false};
std::atomic<long> AllocationCounter::count{0};
}  // namespace Engine::Testing

using Engine::Testing::AllocationCounter;

void* operator new(std::size_t size) {
    if (AllocationCounter::counting) ++AllocationCounter::count;
    // malloc(0) may return null, which would be taken for exhausted memory, so a size of 0 asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Goes through the single form, so an array counts once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
