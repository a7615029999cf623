#pragma once
#include <SDL.h>

#include <vector>

namespace hg {

// Runs interleaved samples of SDL's `format` with `channels` at `rate` through an SDL audio
// stream into the mixer's form: mono floats (the channels averaged) at `sampleRate`. False when
// SDL cannot convert them (SDL_GetError says why).
bool toMixerSamples(SDL_AudioFormat format, int channels, int rate, const void* data, int bytes,
                    int sampleRate, std::vector<float>& out);

}  // namespace hg
