#pragma once
#include <istream>
#include <map>
#include <memory>
#include <string>

#include "platform/runtime.hpp"

namespace hg {

// A sound as the game knows it: its name, its file and how long it plays.
struct AudioClip {
    std::string name;   // "explosion" for the resource path "sound\explosion"
    std::string path;   // the WAV file
    double length = 0;  // seconds
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
};

// Reads the header of a WAV file into `clip` (all but its name); false when the file cannot
// be read or is not a PCM-style RIFF WAVE file with a format and a data chunk.
bool readWavHeader(const std::string& path, AudioClip& clip);
// The same from a stream of the file's bytes; `clip.path` is left as it is.
bool readWavHeader(std::istream& in, AudioClip& clip);

// The clips of one run, by resource path. "sound\NAME" (or "sound/NAME") is the file
// assets/sound/NAME.wav. A missing or unreadable clip is reported once, as a warning naming it,
// and reads as none, so that whatever asked for it plays nothing.
class AudioClips : public RuntimeSystem {
public:
    std::shared_ptr<const AudioClip> load(const std::string& resourcePath);
    static std::string fileOf(const std::string& resourcePath);

private:
    std::map<std::string, std::shared_ptr<const AudioClip>> cache_;
};

// Shorthand: the clip at a resource path from the current run's registry.
std::shared_ptr<const AudioClip> loadAudioClip(const std::string& resourcePath);

}  // namespace hg
