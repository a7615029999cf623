#include "platform/sdl/pcm_convert.hpp"

#include <algorithm>
#include <cmath>

namespace hg {
namespace {

// SDL's resampler keeps back the last few hundred frames of its input even when flushed: this
// much silence after the samples pushes them out, and the result is cut back to its length.
constexpr int kTailPadFrames = 4096;

int bytesPerFrame(SDL_AudioFormat format, int channels) {
    return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

}  // namespace

bool toMixerSamples(SDL_AudioFormat format, int channels, int rate, const void* data, int bytes,
                    int sampleRate, std::vector<float>& out) {
    out.clear();
    const int frameBytes = bytesPerFrame(format, channels);
    if (frameBytes <= 0 || rate <= 0 || sampleRate <= 0) {
        SDL_SetError("cannot convert %d channels at %d Hz", channels, rate);
        return false;
    }
    if (bytes == 0) return true;  // SDL takes no empty buffer
    SDL_AudioStream* stream =
        SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, 1, sampleRate);
    if (!stream) return false;
    std::vector<Uint8> silence(static_cast<std::size_t>(kTailPadFrames * frameBytes),
                               format == AUDIO_U8 ? 0x80 : 0);
    bool ok = SDL_AudioStreamPut(stream, data, bytes) == 0 &&
              SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        int available = SDL_AudioStreamAvailable(stream);
        out.resize(static_cast<std::size_t>(available) / sizeof(float));
        int got = SDL_AudioStreamGet(stream, out.data(), available);
        ok = got >= 0;
        const double frames = static_cast<double>(bytes / frameBytes);
        const auto length = static_cast<std::size_t>(std::lround(frames * sampleRate / rate));
        if (ok) out.resize(std::min(static_cast<std::size_t>(got) / sizeof(float), length));
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

}  // namespace hg
