#pragma once
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/handle.hpp"

namespace hg {

// Keeps the book of what plays without making a sound: a voice that does not loop ends once
// its clip's length has passed on the run's unscaled clock (sound goes on while the game is
// paused), and every voice knows the volume it would have.
class HeadlessAudioBackend : public AudioBackend {
public:
    struct Voice {
        const AudioSource* source = nullptr;
        Handle<AudioSource> alive;
        std::shared_ptr<const AudioClip> clip;
        bool oneShot = false;
        bool loop = false;
        float volumeScale = 1;
        double startedAt = 0;
        float volume = 0;  // at the last update
    };

    void play(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
              float volumeScale) override;
    void stop(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void update(const Vec3& listener) override;

    const std::vector<Voice>& voices() const { return voices_; }
    // The loudest volume among the source's voices at the last update (0 when silent).
    float volumeOf(const AudioSource& source) const;
    // Starts on `next` every voice of this book that still sounds (from its beginning), for an
    // output that opens after the game began to play.
    void handOver(AudioBackend& next) const;

private:
    static double now();
    std::vector<Voice> voices_;
};

}  // namespace hg
