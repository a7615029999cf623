#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "platform/audio/ogg_header.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace hg {
namespace {

std::uint32_t le32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint16_t le16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] | b[1] << 8); }

// The browser build ships its sounds as Ogg Vorbis, about a tenth of the size.
#ifdef __EMSCRIPTEN__
constexpr const char* kSoundExtension = ".ogg";
#else
constexpr const char* kSoundExtension = ".wav";
#endif

// The header of the build's sound format.
bool readClipHeader(const std::string& path, AudioClip& clip) {
#ifdef __EMSCRIPTEN__
    return readOggHeader(path, clip);
#else
    return readWavHeader(path, clip);
#endif
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The format chunk. For PCM samples the rate of bytes is worked out from the sample layout, as a
// player does, rather than taken from the header's own byte-rate field, which may lie.
bool readFormat(std::istream& in, std::uint32_t size, AudioClip& clip, double& bytesPerSecond) {
    unsigned char f[16];
    if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return false;
    const std::uint16_t formatTag = le16(f);
    clip.channels = le16(f + 2);
    clip.sampleRate = static_cast<int>(le32(f + 4));
    const std::uint32_t byteRate = le32(f + 8);
    clip.bitsPerSample = le16(f + 14);
    in.seekg(size - 16 + (size & 1u), std::ios::cur);
    if (clip.channels <= 0 || clip.sampleRate <= 0) return false;
    const bool pcm = formatTag == kFormatPcm || formatTag == kFormatExtensible;
    const int bytesPerSample = (clip.bitsPerSample + 7) / 8;
    bytesPerSecond =
        pcm ? static_cast<double>(clip.sampleRate) * clip.channels * bytesPerSample : byteRate;
    return bytesPerSecond > 0;
}

}  // namespace

bool readWavHeader(const std::string& path, AudioClip& clip) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !readWavHeader(in, clip)) return false;
    clip.path = path;
    return true;
}

bool readWavHeader(std::istream& in, AudioClip& clip) {
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return false;
    if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(head + 8), 4) != "WAVE")
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(12, std::ios::beg);
    double bytesPerSecond = 0;
    bool haveFormat = false;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        std::string id(reinterpret_cast<char*>(chunk), 4);
        std::uint32_t size = le32(chunk + 4);
        if (id == "fmt ") {
            if (!readFormat(in, size, clip, bytesPerSecond)) return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return false;
            // A header may claim more samples than the file holds (a writer that never came
            // back to fill in the size); only what is there plays.
            const std::streamoff left = std::max<std::streamoff>(0, fileSize - in.tellg());
            clip.length =
                static_cast<double>(std::min<std::streamoff>(size, left)) / bytesPerSecond;
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1u),
                     std::ios::cur);  // chunks are word aligned
        }
    }
    return false;
}

std::string AudioClips::fileOf(const std::string& resourcePath) {
    std::string relative = resourcePath;
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return assetPath(relative + kSoundExtension);
}

std::shared_ptr<const AudioClip> AudioClips::load(const std::string& resourcePath) {
    auto it = cache_.find(resourcePath);
    if (it != cache_.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    std::string file = fileOf(resourcePath);
    std::size_t slash = resourcePath.find_last_of("\\/");
    clip->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    std::shared_ptr<const AudioClip> result;
    if (readClipHeader(file, *clip))
        result = clip;
    else
        log::warn("sound clip \"" + resourcePath + "\" (" + file +
                  ") is missing or not a WAV file; it plays nothing");
    cache_[resourcePath] = result;
    return result;
}

std::shared_ptr<const AudioClip> loadAudioClip(const std::string& resourcePath) {
    return Runtime::current().system<AudioClips>().load(resourcePath);
}

}  // namespace hg
