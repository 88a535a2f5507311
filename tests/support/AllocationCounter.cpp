/*
 * Replaces the program's global operator new and delete so that heap allocations can be counted
 * and, on request, traced. Every form of new ends in Allocate or AllocateAligned, which raise a
 * shared atomic counter, call Trace and then take memory from malloc or aligned_alloc; every form
 * of delete ends in free. The counter and the trace descriptor are shared by all threads, while
 * the guard against tracing the tracer is kept per thread.
 */
#include "tests/support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Both atomics are initialised at compile time, so they are valid even for allocations made by
// static constructors before main. Relaxed ordering is enough because no other data is published
// through them.
std::atomic<long long> g_allocations{0};
std::atomic<int> g_traceFd{-1};
// Kept per thread so that one thread writing its stack does not suppress the traces of the others.
thread_local bool t_tracing = false;

void Trace() {
    const int fd = g_traceFd.load(std::memory_order_relaxed);
    // An allocation made inside backtrace comes back through operator new into this function; the
    // flag stops that recursion. Such allocations are still counted.
    if (fd < 0 || t_tracing) return;
    // backtrace may allocate itself (its first call loads the unwinder).
    t_tracing = true;
    void* frames[48];
    const int n = backtrace(frames, 48);
    // Writes straight to the descriptor without calling malloc, unlike backtrace_symbols, which
    // returns an allocated array.
    backtrace_symbols_fd(frames, n, fd);
    (void)!write(fd, "--\n", 3);
    t_tracing = false;
}

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    // malloc(0) may return null, which operator new would take for a failure and turn into
    // bad_alloc, so an empty request asks for one byte.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    auto a = static_cast<std::size_t>(alignment);
    if (a < sizeof(void*)) a = sizeof(void*);
    // aligned_alloc wants a size that is a multiple of the alignment.
    std::size_t rounded = size ? (size + a - 1) / a * a : a;
    // Size 20 with alignment 16 gives 35 / 16 * 16 = 32 bytes, and size 0 gives one whole
    // alignment unit, 16.
    return std::aligned_alloc(a, rounded);
}

}  // namespace

namespace Engine {

long long AllocationCounter::count() { return g_allocations.load(std::memory_order_relaxed); }

bool AllocationCounter::IsInstalled() {
    long long before = count();
    // Through a volatile, so that the compiler cannot drop the pair of calls.
    void* volatile probe = ::operator new(1);
    ::operator delete(probe);
    return count() != before;
}

void AllocationCounter::RequireInstalled(const char* program) {
    if (IsInstalled()) return;
    std::fprintf(stderr, "%s: the allocation counter is not installed; its counts would all read 0\n", program);
    std::abort();
}

void AllocationCounter::TraceTo(int fd) {
    // Loads the unwinder now, so that the first traced allocation is not its own.
    void* frames[2];
    // The guard keeps this warm-up call out of the output even when a trace is already running.
    // The descriptor is stored last, so tracing to it starts only once the unwinder is loaded.
    t_tracing = true;
    backtrace(frames, 2);
    t_tracing = false;
    g_traceFd.store(fd, std::memory_order_relaxed);
}

void AllocationCounter::StopTrace() { g_traceFd.store(-1, std::memory_order_relaxed); }

}  // namespace Engine

// Each one frees what its own new gave (malloc or aligned_alloc); GCC cannot see that once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms hand a null result back to the caller instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

// Frees are not counted, so count() never goes down and a new followed by its delete still adds
// one.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
