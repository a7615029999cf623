#include "platform/audio/audio_clip.hpp"

#include <cstdint>
#include <fstream>

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace hg {
namespace {

std::uint32_t le32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint16_t le16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] | b[1] << 8); }

bool readFormat(std::ifstream& in, std::uint32_t size, AudioClip& clip, std::uint32_t& byteRate) {
    unsigned char f[16];
    if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return false;
    clip.channels = le16(f + 2);
    clip.sampleRate = static_cast<int>(le32(f + 4));
    byteRate = le32(f + 8);
    clip.bitsPerSample = le16(f + 14);
    in.seekg(size - 16 + (size & 1u), std::ios::cur);
    return clip.channels > 0 && clip.sampleRate > 0 && byteRate > 0;
}

}  // namespace

bool readWavHeader(const std::string& path, AudioClip& clip) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in || !in.read(reinterpret_cast<char*>(head), 12)) return false;
    if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" || std::string(reinterpret_cast<char*>(head + 8), 4) != "WAVE")
        return false;
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        std::string id(reinterpret_cast<char*>(chunk), 4);
        std::uint32_t size = le32(chunk + 4);
        if (id == "fmt ") {
            if (!readFormat(in, size, clip, byteRate)) return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return false;
            clip.path = path;
            clip.length = static_cast<double>(size) / byteRate;
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1u), std::ios::cur);  // chunks are word aligned
        }
    }
    return false;
}

std::string AudioClips::fileOf(const std::string& resourcePath) {
    std::string relative = resourcePath;
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return assetPath(relative + ".wav");
}

std::shared_ptr<const AudioClip> AudioClips::load(const std::string& resourcePath) {
    auto it = cache_.find(resourcePath);
    if (it != cache_.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    std::string file = fileOf(resourcePath);
    std::size_t slash = resourcePath.find_last_of("\\/");
    clip->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    std::shared_ptr<const AudioClip> result;
    if (readWavHeader(file, *clip)) result = clip;
    else log::warn("sound clip \"" + resourcePath + "\" (" + file + ") is missing or not a WAV file; it plays nothing");
    cache_[resourcePath] = result;
    return result;
}

std::shared_ptr<const AudioClip> loadAudioClip(const std::string& resourcePath) {
    return Runtime::current().system<AudioClips>().load(resourcePath);
}

}  // namespace hg
