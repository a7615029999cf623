/*
 * Decodes a whole Ogg Vorbis file in two steps. The stream is first pulled into one interleaved
 * float buffer at its own rate and channel count, then toMixerSamples averages the channels and
 * resamples. The format found on opening is the one the rest of the stream is held to. A failure
 * in either step gives nullptr with the reason in `error`, never a partly decoded clip.
 */
#include "platform/sdl/ogg_decoder.hpp"

#include <vorbis/vorbisfile.h>

#include <vector>

#include "platform/sdl/pcm_convert.hpp"

namespace hg {
namespace {

// An upper limit for one read; fewer frames may come back, so the loop goes by the returned count.
constexpr int kFramesPerRead = 4096;

// An open file that is closed with it.
class VorbisFile {
public:
    // ov_fopen returns 0 on success, and only then is there a state for ov_clear to free.
    explicit VorbisFile(const std::string& path) { open_ = ov_fopen(path.c_str(), &file_) == 0; }
    ~VorbisFile() {
        if (open_) ov_clear(&file_);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    bool open() const { return open_; }
    OggVorbis_File* get() { return &file_; }

private:
    OggVorbis_File file_{};
    bool open_ = false;
};

// Every frame of the file, interleaved; false (and why) on a damaged stream or one whose
// later links change the channels or the rate.
bool readInterleaved(VorbisFile& file, int channels, long rate, std::vector<float>& out,
                     std::string& error) {
    for (;;) {
        // The decoder owns these buffers, one array per channel, and the next read reuses them, so
        // the frames are copied out within each pass.
        float** pcm = nullptr;
        int link = 0;
        long frames = ov_read_float(file.get(), &pcm, kFramesPerRead, &link);
        if (frames == 0) return true;
        if (frames == OV_HOLE) continue;  // a gap in the data: what follows still plays
        if (frames < 0) {
            error = "damaged Vorbis data";
            return false;
        }
        // Checked before the copy, because pcm holds as many arrays as this link has channels and
        // the loop below indexes it with the expected count.
        const vorbis_info* info = ov_info(file.get(), link);
        if (!info || info->channels != channels || info->rate != rate) {
            error = "the stream changes its channels or rate";
            return false;
        }
        // For stereo, the arrays L0 L1 and R0 R1 become L0 R0 L1 R1.
        for (long i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) out.push_back(pcm[c][i]);
        }
    }
}

}  // namespace

std::shared_ptr<const PcmSamples> decodeOgg(const std::string& path, int sampleRate,
                                            std::string& error) {
    VorbisFile file(path);
    if (!file.open()) {
        error = "cannot read " + path + " as Ogg Vorbis";
        return nullptr;
    }
    const vorbis_info* info = ov_info(file.get(), -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        error = path + " has no Vorbis stream";
        return nullptr;
    }
    std::vector<float> interleaved;
    if (!readInterleaved(file, info->channels, info->rate, interleaved, error)) return nullptr;
    auto pcm = std::make_shared<PcmSamples>();
    // The length is in bytes: 1000 stereo frames are 2000 floats, so 8000 bytes. A stream without
    // frames passes 0 and yields an empty clip, not an error.
    if (!toMixerSamples(AUDIO_F32SYS, info->channels, static_cast<int>(info->rate),
                        interleaved.data(), static_cast<int>(interleaved.size() * sizeof(float)),
                        sampleRate, pcm->samples)) {
        error = SDL_GetError();
        return nullptr;
    }
    return pcm;
}

}  // namespace hg
