/*
 * Collects per-frame timings in three parallel lists and turns them into one log line. Each add
 * appends one microsecond sample to every list, so the length of one list serves as the frame
 * count.
 */
#include "app/frame_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hg {

void FrameStats::add(double updateSeconds, double drawListSeconds, double paintSeconds) {
    update_.push_back(static_cast<float>(updateSeconds * 1e6));
    drawList_.push_back(static_cast<float>(drawListSeconds * 1e6));
    paint_.push_back(static_cast<float>(paintSeconds * 1e6));
}

// Takes the samples by value because nth_element reorders them. With 5 samples and fraction 0.5,
// the rank is ceil(2.5) = 3, so index 2 is returned.
float FrameStats::percentile(std::vector<float> samples, float fraction) {
    if (samples.empty()) return 0;
    auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<float>(samples.size())));
    std::size_t index = std::clamp<std::size_t>(rank, 1, samples.size()) - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(index), samples.end());
    return samples[index];
}

FrameStats::Summary FrameStats::summarise(const std::vector<float>& samples) {
    return {percentile(samples, 0.5f), percentile(samples, 0.99f)};
}

std::string FrameStats::reportAndReset() {
    Summary u = summarise(update_), d = summarise(drawList_), p = summarise(paint_);
    char line[200];
    std::snprintf(line, sizeof line,
                  "frame stats over %zu frames (median / p99 us): game update %.0f / %.0f, "
                  "draw list %.0f / %.0f, paint %.0f / %.0f",
                  frames(), u.median, u.p99, d.median, d.p99, p.median, p.p99);
    // Cleared only after the line is formatted, since frames() counts the samples in update_.
    update_.clear();
    drawList_.clear();
    paint_.clear();
    return line;
}

}  // namespace hg
