#pragma once
#include <string>

namespace hg {

// True when `text` is well-formed UTF-8 (RFC 3629): no stray or missing continuation bytes, no
// overlong forms, no surrogate halves and nothing beyond U+10FFFF. Text that is not can be
// neither written as JSON nor drawn.
bool isValidUtf8(const std::string& text);

}  // namespace hg
