#include "platform/audio/peak_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace hg {

PeakLimiter::PeakLimiter(float ceiling, float releaseSeconds, int sampleRate)
    : ceiling_(ceiling > 0 ? ceiling : 1.0f) {
    float samples = std::max(1.0f, releaseSeconds * static_cast<float>(std::max(1, sampleRate)));
    // The envelope falls by a factor of e over the release time.
    releasePerSample_ = std::exp(-1.0f / samples);
}

float PeakLimiter::gain() const { return envelope_ > ceiling_ ? ceiling_ / envelope_ : 1.0f; }

void PeakLimiter::process(float* samples, int count) {
    for (int i = 0; i < count; ++i) {
        // The envelope never lies below the sample itself, so the limited sample never passes
        // the ceiling (the clamp only absorbs rounding): no look-ahead is needed for that.
        envelope_ = std::max(std::fabs(samples[i]), envelope_ * releasePerSample_);
        if (envelope_ > ceiling_)
            samples[i] = std::clamp(samples[i] * (ceiling_ / envelope_), -ceiling_, ceiling_);
    }
}

}  // namespace hg
