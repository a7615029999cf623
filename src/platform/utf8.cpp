#include "platform/utf8.hpp"

namespace hg {
namespace {

// The range the second byte of a sequence may take after the lead byte `lead`; the table of
// RFC 3629, section 4, that rules out overlong forms, surrogates and values past U+10FFFF.
void secondByteRange(unsigned char lead, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
}

// Bytes after the lead byte, or -1 for a byte that cannot start a sequence.
int continuationCount(unsigned char lead) {
    if (lead < 0x80) return 0;
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

}  // namespace

bool isValidUtf8(const std::string& text) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int more = continuationCount(lead);
        if (more < 0 || size - i - 1 < static_cast<std::size_t>(more)) return false;
        unsigned char low, high;
        secondByteRange(lead, low, high);
        for (int k = 1; k <= more; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if (c < low || c > high) return false;
            low = 0x80;  // only the second byte has a narrower range
            high = 0xBF;
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

}  // namespace hg
