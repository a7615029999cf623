#pragma once
#include <string>

namespace hg {

// What the process's memory holds, for the window's --frame-stats log: the resident size, the
// C library's heap (in use, and freed but kept) and the block pool (in blocks handed out, and
// in chunks taken from the heap). A size that grows shows here before it shows as a leak.
std::string memoryReport();

}  // namespace hg
