#pragma once
#include <string>
#include <vector>

namespace hg {

// The times of a window's frame parts (game update, draw list, paint), gathered over a period
// and told as the median and the 99th percentile of each, in microseconds.
class FrameStats {
public:
    struct Summary {
        float median = 0;  // microseconds
        float p99 = 0;
    };

    void add(double updateSeconds, double drawListSeconds, double paintSeconds);
    std::size_t frames() const { return update_.size(); }
    // One line for the log, then the samples start over.
    std::string reportAndReset();

    // The nearest-rank percentile (0 < fraction <= 1) of the samples, in the samples' unit;
    // 0 without samples.
    static float percentile(std::vector<float> samples, float fraction);

private:
    static Summary summarise(const std::vector<float>& samples);
    std::vector<float> update_, drawList_, paint_;  // microseconds
};

}  // namespace hg
