#pragma once
#include <istream>
#include <string>

#include "platform/audio/audio_clip.hpp"

namespace hg {

// Reads an Ogg Vorbis file's channels, sample rate and length (the last page's sample position
// over the rate) into `clip`; false when the bytes are not an Ogg stream opening with a Vorbis
// identification header. The browser build ships its sounds in this form.
bool readOggHeader(std::istream& in, AudioClip& clip);
bool readOggHeader(const std::string& path, AudioClip& clip);

}  // namespace hg
