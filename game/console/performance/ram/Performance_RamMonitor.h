#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace TarvoGames::Performance {

// The program's memory, sampled every frame, in MiB (bytes / 1048576):
// - AllocatedRam: bytes the C allocator has handed out and not taken back (mallinfo2's in-use bytes: uordblks
//   in its arenas plus hblkhd, the blocks it mapped on their own, which are in use as long as they exist);
// - ReservedRam: the process's resident memory (/proc/self/statm's resident pages times the page size);
// - HeapRam: bytes the allocator holds from the system (mallinfo2's arena plus hblkhd, its mapped blocks).
// A counter the platform does not have reads 0.
class Performance_RamMonitor : public Engine::Behaviour {
public:
    float AllocatedRam() const { return m_allocatedRam; }
    float ReservedRam() const { return m_reservedRam; }
    float HeapRam() const { return m_heapRam; }

    // Reads the three counters now.
    void Sample();
    void Update() override { Sample(); }

    // The counters in bytes, as Sample reads them.
    static int64_t AllocatedBytes();
    static int64_t ReservedBytes();
    static int64_t HeapBytes();

private:
    float m_allocatedRam = 0;
    float m_reservedRam = 0;
    float m_heapRam = 0;
};

}  // namespace TarvoGames::Performance
