#include "app/memory_report.hpp"

#include <cstdio>
#include <fstream>

#include "platform/block_pool.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hg {
namespace {

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The resident size from /proc/self/statm (pages), or 0 where there is none.
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0, resident = 0;
    if (!(statm >> total >> resident)) return 0;
    return resident * 4096;
}

}  // namespace

std::string memoryReport() {
    char line[240];
    BlockPool::Usage pool = BlockPool::usage();
    int n = std::snprintf(line, sizeof line, "memory: resident %.1f MB; block pool %.2f of %.2f MB",
                          megabytes(residentBytes()), megabytes(pool.usedBytes),
                          megabytes(pool.reservedBytes));
#if defined(__GLIBC__)
    struct mallinfo2 heap = mallinfo2();
    std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n),
                  "; heap %.2f MB in use, %.2f MB free kept, %.2f MB mapped apart",
                  megabytes(heap.uordblks), megabytes(heap.fordblks), megabytes(heap.hblkhd));
#endif
    return line;
}

}  // namespace hg
