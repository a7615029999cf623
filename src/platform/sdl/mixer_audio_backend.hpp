#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/handle.hpp"

struct Mix_Chunk;

namespace hg {

// Plays the audio sources through SDL2_mixer. Each voice is a mixer channel whose volume follows
// the source's distance to the listener every frame. Looping main clips (the music) get channels
// of their own that a burst of effects can never take; effects share the rest, and when all are
// busy the oldest effect gives way.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the sound device; nullptr (and the reason) when there is none.
    static std::unique_ptr<MixerAudioBackend> open(std::string& reason);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void play(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
              float volumeScale) override;
    void stop(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void update(const Vec3& listener) override;

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // The mixer volume (0..128) of the source's loudest voice, 0 when silent.
    int mixerVolumeOf(const AudioSource& source) const;

private:
    struct Voice {
        const AudioSource* source = nullptr;
        Handle<AudioSource> alive;
        int channel = -1;
        bool oneShot = false;
        float volumeScale = 1;
    };
    MixerAudioBackend() = default;
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int startOn(Mix_Chunk* chunk, bool loop);
    void forgetChannel(int channel);
    void stopMain(const AudioSource& source);
    void applyVolume(const Voice& v, const Vec3& listener);

    std::map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr: could not be decoded
    std::vector<Voice> voices_;
};

}  // namespace hg
