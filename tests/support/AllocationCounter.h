#pragma once

namespace Engine {

// Counts the heap allocations of the whole program, every thread, through a replacement of the global operator
// new and delete (all their forms). Only programs that link the allocation_counter library get it, and they get
// it only if they call into AllocationCounter: the linker takes the replacement from the library together with
// count().
class AllocationCounter {
public:
    // Calls of operator new since the program started.
    static long long count();
    // True when the replacement is the program's operator new: a probe allocation is counted. A program whose
    // counter sees nothing would report "allocates nothing" for everything.
    static bool IsInstalled();
    // Ends the program with a message on stderr when the replacement is not installed.
    static void RequireInstalled(const char* program);
    // While on, every counted allocation writes its call stack (raw frames, "binary(+offset)") to the file
    // descriptor, followed by a line "--": for finding where a frame allocates.
    static void TraceTo(int fd);
    static void StopTrace();
};

// The allocations made since this scope began.
class AllocationScope {
public:
    AllocationScope() : start(AllocationCounter::count()) {}
    long long allocations() const { return AllocationCounter::count() - start; }

private:
    long long start;
};

}  // namespace Engine
