// A WAV file's header as the sound clips read it. Properties: an accepted header describes
// samples that can play: channels, a rate, and a length that is finite and not negative.
#include <cmath>
#include <sstream>

#include "fuzz_support.hpp"
#include "platform/audio/audio_clip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hg;
    std::istringstream in(fuzz::text(data, size));
    AudioClip clip;
    if (!readWavHeader(in, clip)) return 0;
    fuzz::check(clip.channels > 0 && clip.sampleRate > 0, "a clip has channels and a rate");
    fuzz::check(std::isfinite(clip.length) && clip.length >= 0, "a clip lasts a finite time");
    return 0;
}
