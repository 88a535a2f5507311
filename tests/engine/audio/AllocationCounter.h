#pragma once
#include <atomic>

namespace Engine::Testing {

// Counts calls of the global operator new while counting is on (this test executable replaces it).
struct AllocationCounter {
    static std::atomic<bool> counting;
    static std::atomic<long> count;
    AllocationCounter() {
        count = 0;
        counting = true;
    }
    ~AllocationCounter() { counting = false; }
    long allocations() const { return count.load(); }
};

}  // namespace Engine::Testing
