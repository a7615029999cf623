/*
 * Builds small Ogg files as byte strings and checks what readOggHeader reports for them. page()
 * wraps a packet from identification(), further pages are appended, and a table of cases sends
 * each string through a stream. The expected length is the granule of the last usable page divided
 * by the sample rate.
 */
#include "platform/audio/ogg_header.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace hg {
namespace {

// One Ogg page holding `payload` as a single packet (the checksum is not read, so left zero).
std::string page(const std::string& payload, std::uint64_t granule) {
    std::string p = "OggS";
    p += '\0';
    p += '\0';
    // Ogg stores the granule lowest byte first: 11025 is 0x2B11, so the bytes are 11 2B and six
    // zeros.
    for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xff);
    p += std::string(12, '\0');  // serial, sequence, checksum
    p += static_cast<char>(1);   // one segment
    // A one-entry segment table limits the payload to 254 bytes, since 255 would mean that the
    // packet goes on.
    p += static_cast<char>(payload.size());
    return p + payload;
}

std::string identification(int channels, std::uint32_t rate, char type = 1) {
    std::string p(1, type);
    p += "vorbis";
    p += std::string(4, '\0');  // version 0
    p += static_cast<char>(channels);
    for (int i = 0; i < 4; ++i) p += static_cast<char>((rate >> (8 * i)) & 0xff);
    return p + std::string(14, '\0');  // bit rates, block sizes, framing
}

struct OggCase {
    const char* what;
    std::string bytes;
    bool ok;
    int channels;
    int rate;
    double length;
};

TEST(OggHeader, ReadsRateChannelsAndLengthFromTheLastPage) {
    const std::string head = page(identification(1, 22050), 0);
    // With 22050 samples a second, granule 33075 gives 1.5 s. A granule of all ones marks a page
    // on which no packet ends, so the page before it counts. The cut page keeps its 28 header
    // bytes but 2 of its 5 payload bytes.
    const OggCase cases[] = {
        {"two data pages", head + page("abc", 11025) + page("def", 33075), true, 1, 22050, 1.5},
        {"stereo, one page", page(identification(2, 44100), 0) + page("x", 44100), true, 2, 44100,
         1.0},
        {"page without a packet end", head + page("a", 22050) + page("b", ~std::uint64_t{0}), true,
         1, 22050, 1.0},
        {"a cut last page is left out",
         head + page("a", 22050) + page("bcdef", 44100).substr(0, 30), true, 1, 22050, 1.0},
        {"headers only", head, true, 1, 22050, 0.0},
        {"a WAV file", "RIFF\x24\0\0\0WAVEfmt ", false, 0, 0, 0},
        {"not the identification packet", page(identification(1, 22050, 3), 0), false, 0, 0, 0},
        {"no channels", page(identification(0, 22050), 0), false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
    };
    for (const OggCase& c : cases) {
        std::istringstream in(c.bytes);
        AudioClip clip;
        ASSERT_EQ(readOggHeader(in, clip), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(clip.channels, c.channels) << c.what;
        EXPECT_EQ(clip.sampleRate, c.rate) << c.what;
        EXPECT_DOUBLE_EQ(clip.length, c.length) << c.what;
    }
}

}  // namespace
}  // namespace hg
