#pragma once
#include <sanitizer/common_interface_defs.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// What every harness shares: the input as text, and a failed property that stops the run with
// a message, so that libFuzzer keeps the input that broke it.
namespace hg::fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Said through the sanitizers' report, which reaches the log even when the runs close stderr
// (-close_fd_mask) to keep the readers' warnings out.
[[noreturn]] inline void fail(const char* property) {
    const std::string summary = std::string("property broken: ") + property;
    __sanitizer_report_error_summary(summary.c_str());
    std::abort();
}

inline void check(bool holds, const char* property) {
    if (!holds) fail(property);
}

}  // namespace hg::fuzz
