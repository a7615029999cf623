#pragma once
#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace hg {

// How a source fades with the listener's distance.
enum class AudioRolloff { Linear };

// Full volume up to minDistance, silent from maxDistance, a straight line between.
float linearRolloff(float distance, float minDistance, float maxDistance);

// A sound player on an object. Playing goes through the run's audio back end; a source
// without a clip plays nothing. Disabling or destroying the source stops it.
class AudioSource : public Cloneable<AudioSource, Component> {
public:
    std::shared_ptr<const AudioClip> clip;  // none: plays nothing
    bool loop = false;
    float volume = 1.0f;       // 0..1
    float minDistance = 1.0f;  // world units
    float maxDistance = 50.0f;
    AudioRolloff rolloffMode = AudioRolloff::Linear;
    bool playOnAwake = false;  // start the clip whenever the source becomes enabled

    // Starts the clip from its beginning (restarting it if it plays).
    void play();
    // Stops the clip and every one-shot of this source.
    void stop();
    // Whether the clip or a one-shot of this source is sounding.
    bool isPlaying() const;
    // Plays a clip once on top of whatever the source plays; the source's clip is unchanged.
    void playOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);

    // The volume heard at a listener's position: volume × roll-off by distance.
    float volumeAt(const Vec3& listener) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace hg
