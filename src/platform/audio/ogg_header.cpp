/*
 * Works out a clip's format and length from the Ogg page structure, without decoding sound. The
 * whole stream is read into memory, the first page must carry the Vorbis identification header,
 * and then the pages are walked from the start to find the last sample position. On failure the
 * clip may already hold some of the values read.
 */
#include "platform/audio/ogg_header.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace hg {
namespace {

constexpr std::size_t kPageHeader = 27;  // "OggS" ... the segment count

std::uint64_t le64(const unsigned char* b) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
    return v;
}

std::uint32_t le32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// One page: where its payload starts, how long it is and its sample position.
struct OggPage {
    std::size_t payload = 0;
    std::size_t size = 0;
    std::uint64_t granule = 0;
};

bool pageAt(const std::vector<unsigned char>& bytes, std::size_t at, OggPage& page) {
    if (at + kPageHeader > bytes.size()) return false;
    const unsigned char* h = bytes.data() + at;
    if (h[0] != 'O' || h[1] != 'g' || h[2] != 'g' || h[3] != 'S' || h[4] != 0) return false;
    const std::size_t segments = h[26];
    if (at + kPageHeader + segments > bytes.size()) return false;
    page.size = 0;
    // The segment table follows the fixed header, one length byte per segment. Three segments of
    // 255, 255 and 10 make a payload of 520 bytes, starting 30 bytes into the page.
    for (std::size_t i = 0; i < segments; ++i) page.size += h[kPageHeader + i];
    page.payload = at + kPageHeader + segments;
    page.granule = le64(h + 6);
    return page.payload + page.size <= bytes.size();
}

// The identification header: packet type 1, "vorbis", version 0, channels, sample rate.
bool readIdentification(const std::vector<unsigned char>& bytes, const OggPage& page,
                        AudioClip& clip) {
    // The fields read below reach up to byte 15 of the payload.
    if (page.size < 16) return false;
    const unsigned char* p = bytes.data() + page.payload;
    if (p[0] != 1 || std::string(reinterpret_cast<const char*>(p + 1), 6) != "vorbis") return false;
    if (le32(p + 7) != 0) return false;
    clip.channels = p[11];
    clip.sampleRate = static_cast<int>(le32(p + 12));
    clip.bitsPerSample = 16;  // what the decoder gives
    return clip.channels > 0 && clip.sampleRate > 0;
}

}  // namespace

bool readOggHeader(std::istream& in, AudioClip& clip) {
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    OggPage page;
    if (!pageAt(bytes, 0, page) || !readIdentification(bytes, page, clip)) return false;
    std::uint64_t lastGranule = 0;
    // Each step moves on by at least the page header, so the walk ends. It stops at the first
    // place without a complete page, so a cut-off last page adds nothing to the length.
    for (std::size_t at = 0; pageAt(bytes, at, page); at = page.payload + page.size) {
        if (page.granule != ~std::uint64_t{0}) lastGranule = page.granule;  // -1: no packet ends
    }
    // The rate was checked to be positive by readIdentification(). A last position of 88200 at
    // 44100 Hz gives 2 seconds.
    clip.length = static_cast<double>(lastGranule) / clip.sampleRate;
    return true;
}

bool readOggHeader(const std::string& path, AudioClip& clip) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !readOggHeader(in, clip)) return false;
    clip.path = path;
    return true;
}

}  // namespace hg
