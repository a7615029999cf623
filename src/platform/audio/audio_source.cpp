/*
 * Passes a source's calls on to the run's audio back end, which keeps the record of what sounds;
 * the source itself stores no playing state. Starting needs a clip, an active source and a
 * runtime. Stopping and asking go through existingBackend() instead, and without a back end they
 * do nothing or answer false.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/audio/audio_backend.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

// The back end, if this run has audio at all; stopping never needs to create it.
AudioBackend* existingBackend() {
    if (!Runtime::exists()) return nullptr;
    AudioSystem* audio = Runtime::current().findSystem<AudioSystem>();
    return audio ? &audio->backend() : nullptr;
}

}  // namespace

float linearRolloff(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1.0f;
    // Catching maxDistance <= minDistance here keeps a zero or negative span out of the division
    // below. With a range of 1 to 50, a distance of 25.5 gives 1 - 24.5 / 49 = 0.5.
    if (distance >= maxDistance || maxDistance <= minDistance) return 0.0f;
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled() || !Runtime::exists()) return;
    Runtime::current().system<AudioSystem>().backend().play(*this, clip, false, 1.0f);
}

void AudioSource::stop() {
    if (AudioBackend* b = existingBackend()) b->stop(*this);
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = existingBackend();
    return b && b->isPlaying(*this);
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled() || !Runtime::exists()) return;
    Runtime::current().system<AudioSystem>().backend().play(*this, oneShot, true, volumeScale);
}

float AudioSource::volumeAt(const Vec3& listener) const {
    Vec3 here = gameObject() ? transform().position() : Vec3{};
    return volume * linearRolloff(Vec3::distance(here, listener), minDistance, maxDistance);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace hg
