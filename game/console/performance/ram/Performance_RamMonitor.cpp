#include "game/console/performance/ram/Performance_RamMonitor.h"

#if defined(__linux__)
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#endif

#include <cstdlib>

namespace TarvoGames::Performance {

namespace {

constexpr float kBytesPerMiB = 1048576.0f;

#if defined(__linux__) && defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#define WHIP_HAS_MALLINFO2 1
#endif

}  // namespace

int64_t Performance_RamMonitor::AllocatedBytes() {
#ifdef WHIP_HAS_MALLINFO2
    struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

int64_t Performance_RamMonitor::HeapBytes() {
#ifdef WHIP_HAS_MALLINFO2
    struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.arena + info.hblkhd);
#else
    return 0;
#endif
}

int64_t Performance_RamMonitor::ReservedBytes() {
#if defined(__linux__)
    // statm: "size resident shared text lib data dt", in pages. Read with plain system calls into a stack
    // buffer, so that sampling every frame allocates nothing.
    int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buffer[128];
    ssize_t n = read(fd, buffer, sizeof(buffer) - 1);
    close(fd);
    if (n <= 0) return 0;
    buffer[n] = '\0';
    char* end = nullptr;
    std::strtoll(buffer, &end, 10);
    long long resident = std::strtoll(end, nullptr, 10);
    long page = sysconf(_SC_PAGESIZE);
    return resident > 0 && page > 0 ? static_cast<int64_t>(resident) * page : 0;
#else
    return 0;
#endif
}

void Performance_RamMonitor::Sample() {
#ifdef WHIP_HAS_MALLINFO2
    // One walk of the allocator's arenas for both of its counters.
    struct mallinfo2 info = mallinfo2();
    int64_t allocated = static_cast<int64_t>(info.uordblks + info.hblkhd);
    int64_t heap = static_cast<int64_t>(info.arena + info.hblkhd);
#else
    int64_t allocated = 0, heap = 0;
#endif
    m_allocatedRam = static_cast<float>(allocated) / kBytesPerMiB;
    m_reservedRam = static_cast<float>(ReservedBytes()) / kBytesPerMiB;
    m_heapRam = static_cast<float>(heap) / kBytesPerMiB;
}

}  // namespace TarvoGames::Performance
