#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/voice_mixer.hpp"
#include "platform/handle.hpp"

namespace hg {

// Plays the audio sources on SDL's sound device through the game's own VoiceMixer, whose
// limiter keeps the output from clipping. Each voice's volume follows its source's distance to
// the listener every frame. The device's thread mixes; every change from the game is made
// under the device's lock.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the sound device; nullptr (and the reason) when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string& reason);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void play(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
              float volumeScale) override;
    void stop(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void update(const Vec3& listener) override;

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // The mixer gain (0..1) of the source's loudest voice, 0 when silent.
    float volumeOf(const AudioSource& source) const;

    // The mixer's set-up of the window build.
    static VoiceMixer::Config mixerConfig();

private:
    struct Voice {
        const AudioSource* source = nullptr;
        Handle<AudioSource> alive;
        VoiceMixer::VoiceId id;
        bool oneShot = false;
        float volumeScale = 1;
    };
    // Holds the device's lock while it lives, so the mixing thread sees whole changes.
    class Lock {
    public:
        explicit Lock(unsigned device);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        unsigned device_;
    };

    SdlAudioBackend();
    static void fill(void* self, unsigned char* stream, int bytes);
    std::shared_ptr<const PcmSamples> samplesFor(const AudioClip& clip);
    void stopMain(const AudioSource& source);
    float gainAt(const Voice& v, const Vec3& listener) const;

    unsigned device_ = 0;
    VoiceMixer mixer_;
    std::map<std::string, std::shared_ptr<const PcmSamples>> decoded_;  // none: undecodable
    std::vector<Voice> voices_;
};

}  // namespace hg
