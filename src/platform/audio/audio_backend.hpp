#pragma once
#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/math.hpp"
#include "platform/runtime.hpp"

namespace hg {

class AudioSource;

// What a sound output does for the sources: start and stop their voices, tell what still
// sounds, and once a frame set every voice's volume for the listener's position.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` on the source: its main clip (replacing the one that plays) or a one-shot
    // beside it. One-shots never loop.
    virtual void play(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                      float volumeScale) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual bool isPlaying(const AudioSource& source) const = 0;
    // Once per frame: ends finished voices and sets volumes by distance.
    virtual void update(const Vec3& listener) = 0;
};

// The run's audio: the back end in use (headless until a window build installs its own) and
// the per-frame update with the main camera as the listener.
class AudioSystem : public RuntimeSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioBackend& backend() { return *backend_; }
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The main camera's position, or the origin without a camera.
    static Vec3 listenerPosition();

    void endFrame() override;

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace hg
