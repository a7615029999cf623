/*
 * Sums the playing voices into a mono buffer and passes the sum through the limiter. The slots
 * form one array: loop voices first, effect voices after them. start() fills a slot and returns
 * its index with a serial number; later calls go through find(), which turns away ids whose slot
 * has been freed or reused. A slot is free exactly when its clip is null.
 */
#include "platform/audio/voice_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace hg {

VoiceMixer::VoiceMixer(const Config& config)
    : config_(config),
      voices_(static_cast<std::size_t>(std::max(0, config.loopVoices) +
                                       std::max(1, config.effectVoices))),
      limiter_(config.ceiling, config.releaseSeconds, config.sampleRate) {
    // These limits must match the ones used for the size of voices_ above, since start() takes
    // loopVoices as the border between the two ranges.
    config_.loopVoices = std::max(0, config.loopVoices);
    config_.effectVoices = std::max(1, config.effectVoices);
}

int VoiceMixer::freeSlot(int first, int last) const {
    for (int s = first; s < last; ++s) {
        if (!voices_[static_cast<std::size_t>(s)].clip) return s;
    }
    return -1;
}

int VoiceMixer::oldestSlot(int first, int last) const {
    int oldest = -1;
    for (int s = first; s < last; ++s) {
        const Voice& v = voices_[static_cast<std::size_t>(s)];
        if (oldest < 0 || v.startedAt < voices_[static_cast<std::size_t>(oldest)].startedAt)
            oldest = s;
    }
    return oldest;
}

VoiceMixer::VoiceId VoiceMixer::start(std::shared_ptr<const PcmSamples> clip, bool loop,
                                      float gain) {
    if (!clip || clip->samples.empty()) return {};
    const int effectsFrom = config_.loopVoices;
    const int end = voiceCapacity();
    // A loop takes a loop voice when one is free, else it competes with the effects.
    int slot = loop ? freeSlot(0, effectsFrom) : -1;
    if (slot < 0) slot = freeSlot(effectsFrom, end);
    // There is at least one effect voice, so this always yields a slot. A loop that found no loop
    // voice sits in this range too and can give way like an effect.
    if (slot < 0) slot = oldestSlot(effectsFrom, end);
    Voice& v = voices_[static_cast<std::size_t>(slot)];
    v.clip = std::move(clip);
    v.position = 0;
    v.loop = loop;
    v.gain = std::clamp(gain, 0.0f, 1.0f);
    v.startedAt = ++starts_;
    // The serial outlives stop() and grows with each start, which makes ids from earlier uses of
    // this slot stale.
    ++v.serial;
    return {slot, v.serial};
}

VoiceMixer::Voice* VoiceMixer::find(VoiceId id) {
    if (id.slot < 0 || id.slot >= voiceCapacity()) return nullptr;
    Voice& v = voices_[static_cast<std::size_t>(id.slot)];
    return v.clip && v.serial == id.serial ? &v : nullptr;
}

const VoiceMixer::Voice* VoiceMixer::find(VoiceId id) const {
    return const_cast<VoiceMixer*>(this)->find(id);
}

void VoiceMixer::stop(VoiceId id) {
    if (Voice* v = find(id)) v->clip.reset();
}

void VoiceMixer::setGain(VoiceId id, float gain) {
    if (Voice* v = find(id)) v->gain = std::clamp(gain, 0.0f, 1.0f);
}

bool VoiceMixer::playing(VoiceId id) const { return find(id) != nullptr; }

float VoiceMixer::gainOf(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->gain : 0.0f;
}

int VoiceMixer::voicesPlaying() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

void VoiceMixer::mixVoice(Voice& v, float* out, int frames) {
    const std::vector<float>& s = v.clip->samples;
    const float g = v.gain * config_.mixGain;
    for (int i = 0; i < frames; ++i) {
        // The end is noticed only when another sample is wanted: a 512-sample one-shot mixed in a
        // block of 512 frames still counts as playing until the next mix.
        if (v.position >= s.size()) {
            if (!v.loop) {
                // This may free the samples that `s` refers to, so nothing may read them
                // afterwards.
                v.clip.reset();  // a one-shot frees its voice at its end
                return;
            }
            v.position = 0;
        }
        out[i] += s[v.position++] * g;
    }
}

void VoiceMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        if (v.clip) mixVoice(v, out, frames);
    }
    // Runs even when no voice plays, so that the limiter's envelope goes on falling through
    // silence.
    limiter_.process(out, frames);
}

void VoiceMixer::mixStereo16(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    scratch_.resize(static_cast<std::size_t>(frames));
    mix(scratch_.data(), frames);
    for (int i = 0; i < frames; ++i) {
        float x = std::clamp(scratch_[static_cast<std::size_t>(i)], -1.0f, 1.0f);
        // A sample of 0.5 becomes 16383.5, rounded to 16384. The clamp keeps the result within
        // -32767..32767.
        auto sample = static_cast<std::int16_t>(std::lround(x * 32767.0f));
        // `out` needs room for 2 * frames values: frame 3 fills places 6 and 7.
        out[2 * i] = out[2 * i + 1] = sample;
    }
}

}  // namespace hg
