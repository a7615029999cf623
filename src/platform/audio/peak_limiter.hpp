#pragma once

namespace hg {

// Keeps a mixed signal under a ceiling without clipping it: the gain drops at once to what the
// loudest sample needs and recovers smoothly over the release time. A signal that stays under
// the ceiling passes unchanged.
class PeakLimiter {
public:
    PeakLimiter(float ceiling, float releaseSeconds, int sampleRate);

    // Limits `count` samples in place.
    void process(float* samples, int count);
    float ceiling() const { return ceiling_; }
    // The gain applied to the last sample (1 while nothing is limited).
    float gain() const;

private:
    float ceiling_;
    float releasePerSample_;  // how much of the envelope is kept from one sample to the next
    float envelope_ = 0;      // the recent peak level, never below the current sample
};

}  // namespace hg
