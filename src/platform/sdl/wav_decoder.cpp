/*
 * Loads a WAV through SDL and hands its raw bytes to toMixerSamples, which fills the returned
 * samples; a failure at either step puts SDL's error text in `error` and returns nullptr.
 */
#include "platform/sdl/wav_decoder.hpp"

#include <SDL.h>

#include "platform/sdl/pcm_convert.hpp"

namespace hg {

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
    bool ok = toMixerSamples(layout.format, layout.channels, layout.freq, data,
                             static_cast<int>(length), sampleRate, pcm->samples);
    // Released before `ok` is tested, so both returns below leave SDL's buffer freed.
    SDL_FreeWAV(data);
    if (!ok) {
        error = SDL_GetError();
        return nullptr;
    }
    return pcm;
}

}  // namespace hg
