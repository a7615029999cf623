#include "app/memory_report.hpp"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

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

// The resident part of the C library's main heap (the [heap] mapping), which exceeds the bytes in
// use by what fragmentation keeps; 0 where it cannot be read.
std::size_t residentHeapBytes() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        if (line.find('-') < line.find(' ') && line.find(' ') != std::string::npos &&
            std::isxdigit(static_cast<unsigned char>(line[0])))
            inHeap = line.size() >= 6 && line.compare(line.size() - 6, 6, "[heap]") == 0;
        else if (inHeap && line.rfind("Rss:", 0) == 0)
            return std::stoull(line.substr(4)) * 1024;
    }
    return 0;
}

}  // namespace

std::string memoryReport() {
    char line[320];
    BlockPool::Usage pool = BlockPool::usage();
    int n = std::snprintf(line, sizeof line, "memory: resident %.1f MB; block pool %.2f of %.2f MB",
                          megabytes(residentBytes()), megabytes(pool.usedBytes),
                          megabytes(pool.reservedBytes));
#if defined(__GLIBC__)
    struct mallinfo2 heap = mallinfo2();
    std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n),
                  "; heap %.2f MB in use, %.2f MB free kept (%.2f MB resident in the main heap), "
                  "%.2f MB mapped apart",
                  megabytes(heap.uordblks), megabytes(heap.fordblks),
                  megabytes(residentHeapBytes()), megabytes(heap.hblkhd));
#endif
    return line;
}

}  // namespace hg
