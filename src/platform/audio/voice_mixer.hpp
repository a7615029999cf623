#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/peak_limiter.hpp"

namespace hg {

// A decoded clip as the mixer plays it: mono samples in -1..1 at the mixer's rate.
struct PcmSamples {
    std::vector<float> samples;
};

// Mixes a fixed pool of voices into one output. Looping clips (the music, engines) have voices
// of their own that a burst of effects can never take; effects share the rest, and when all are
// busy the oldest effect gives way. The sum is scaled by the mix gain and then limited, so the
// output never reaches full scale, however many voices sound at once.
class VoiceMixer {
public:
    struct Config {
        int sampleRate = 44100;
        int loopVoices = 4;     // kept for looping clips
        int effectVoices = 28;  // shared by everything else
        float mixGain = 0.7f;   // headroom before the limiter, so that it seldom has to act
        float ceiling = 0.89f;  // the limiter's ceiling, about 1 dB under full scale
        float releaseSeconds = 0.15f;
    };

    // A voice as handed out by start(); it reads as stopped once its slot plays something else.
    struct VoiceId {
        int slot = -1;
        std::uint32_t serial = 0;
    };

    explicit VoiceMixer(const Config& config);

    // Starts a clip at `gain`; an invalid id when there is nothing to play.
    VoiceId start(std::shared_ptr<const PcmSamples> clip, bool loop, float gain);
    void stop(VoiceId voice);
    void setGain(VoiceId voice, float gain);
    bool playing(VoiceId voice) const;
    float gainOf(VoiceId voice) const;  // 0 when not playing
    int voicesPlaying() const;
    int voiceCapacity() const { return static_cast<int>(voices_.size()); }

    // Mixes the next `frames` samples into `out` (overwriting it) and advances every voice.
    void mix(float* out, int frames);
    // The same, written as signed 16-bit stereo frames (both channels alike).
    void mixStereo16(std::int16_t* out, int frames);

    const Config& config() const { return config_; }

private:
    struct Voice {
        std::shared_ptr<const PcmSamples> clip;  // none: the slot is free
        std::size_t position = 0;
        bool loop = false;
        float gain = 1;
        std::uint32_t serial = 0;
        std::uint64_t startedAt = 0;  // start order, to find the oldest effect
    };
    int freeSlot(int first, int last) const;
    int oldestSlot(int first, int last) const;
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    void mixVoice(Voice& v, float* out, int frames);

    Config config_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    PeakLimiter limiter_;
    std::uint64_t starts_ = 0;
};

}  // namespace hg
