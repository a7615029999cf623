#pragma once
#include <memory>
#include <string>

#include "platform/audio/voice_mixer.hpp"

namespace hg {

// Reads a WAV file into the mixer's form (mono floats at `sampleRate`): several channels are
// averaged, another rate is resampled. nullptr and the reason when it cannot be decoded. Needs
// no sound device.
std::shared_ptr<const PcmSamples> decodeWav(const std::string& path, int sampleRate,
                                            std::string& error);

}  // namespace hg
