#include "platform/sdl/wav_decoder.hpp"

#include <SDL.h>

namespace hg {
namespace {

// Runs the file's samples, laid out as `layout` says, through an SDL audio stream into mono
// floats at the wanted rate.
bool convert(const SDL_AudioSpec& layout, const Uint8* data, Uint32 length, int sampleRate,
             std::vector<float>& out) {
    SDL_AudioStream* stream = SDL_NewAudioStream(layout.format, layout.channels, layout.freq,
                                                 AUDIO_F32SYS, 1, sampleRate);
    if (!stream) return false;
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        int bytes = SDL_AudioStreamAvailable(stream);
        out.resize(static_cast<std::size_t>(bytes) / sizeof(float));
        int got = SDL_AudioStreamGet(stream, out.data(), bytes);
        ok = got >= 0;
        if (ok) out.resize(static_cast<std::size_t>(got) / sizeof(float));
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

}  // namespace

std::shared_ptr<const PcmSamples> decodeWav(const std::string& path, int sampleRate,
                                            std::string& error) {
    SDL_AudioSpec layout;  // the file's sample format, channels and rate
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &layout, &data, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    auto pcm = std::make_shared<PcmSamples>();
    bool ok = convert(layout, data, length, sampleRate, pcm->samples);
    SDL_FreeWAV(data);
    if (!ok) {
        error = SDL_GetError();
        return nullptr;
    }
    return pcm;
}

}  // namespace hg
