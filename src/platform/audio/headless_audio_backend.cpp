/*
 * Books each started clip as a voice with its start time, and judges from the clock alone whether
 * it still sounds. play() adds voices, stop() drops those of one source, and update() clears out
 * ended ones and refreshes the volumes. Between updates the list may still hold ended voices,
 * which is why isPlaying() and handOver() test finished() themselves.
 */
#include "platform/audio/headless_audio_backend.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

constexpr double kEndSlack = 1e-6;  // absorbs float rounding of summed frame times

bool finished(const HeadlessAudioBackend::Voice& v, double now) {
    // A 2 s clip started at 10 ends once the clock reads 12, or up to a microsecond earlier.
    return !v.loop && now - v.startedAt + kEndSlack >= v.clip->length;
}

}  // namespace

double HeadlessAudioBackend::now() {
    return Runtime::exists() ? Runtime::current().unscaledTime() : 0.0;
}

void HeadlessAudioBackend::play(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                                bool oneShot, float volumeScale) {
    if (!clip) return;
    if (!oneShot) {
        // The main clip restarts; one-shots already sounding go on.
        voices_.erase(
            std::remove_if(voices_.begin(), voices_.end(),
                           [&](const Voice& v) { return v.source == &source && !v.oneShot; }),
            voices_.end());
    }
    Voice v;
    v.source = &source;
    // The raw pointer above only identifies the source in comparisons; code that needs the object
    // itself goes through this handle, after testing it.
    v.alive = &source;
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.loop = !oneShot && source.loop;
    v.volumeScale = volumeScale;
    v.startedAt = now();
    // No listener position is known here, so distance is left out until the next update().
    v.volume = source.volume * volumeScale;
    voices_.push_back(std::move(v));
}

void HeadlessAudioBackend::handOver(AudioBackend& next) const {
    double t = now();
    for (const Voice& v : voices_) {
        AudioSource* source = v.alive.get();
        if (source && !finished(v, t)) next.play(*source, v.clip, v.oneShot, v.volumeScale);
    }
}

void HeadlessAudioBackend::stop(AudioSource& source) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.source == &source; }),
                  voices_.end());
}

bool HeadlessAudioBackend::isPlaying(const AudioSource& source) const {
    double t = now();
    for (const Voice& v : voices_) {
        if (v.source == &source && v.alive && !finished(v, t)) return true;
    }
    return false;
}

void HeadlessAudioBackend::update(const Vec3& listener) {
    double t = now();
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return !v.alive || finished(v, t); }),
                  voices_.end());
    // Relies on the erase above: a voice whose source is gone would be dereferenced here.
    for (Voice& v : voices_) v.volume = v.alive->volumeAt(listener) * v.volumeScale;
}

float HeadlessAudioBackend::volumeOf(const AudioSource& source) const {
    float loudest = 0;
    for (const Voice& v : voices_) {
        if (v.source == &source) loudest = std::max(loudest, v.volume);
    }
    return loudest;
}

}  // namespace hg
