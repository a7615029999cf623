#pragma once
#include <memory>
#include <string>

#include "platform/audio/voice_mixer.hpp"

namespace hg {

// Reads an Ogg Vorbis file into the mixer's form (mono floats at `sampleRate`), as decodeWav
// does a WAV file: several channels are averaged, another rate is resampled. nullptr and the
// reason when it cannot be decoded. The browser build ships its sounds so.
std::shared_ptr<const PcmSamples> decodeOgg(const std::string& path, int sampleRate,
                                            std::string& error);

}  // namespace hg
