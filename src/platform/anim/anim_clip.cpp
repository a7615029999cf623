#include "platform/anim/anim_clip.hpp"

#include <algorithm>
#include <cmath>

namespace hg {
namespace {

PoseKey lerpKey(const PoseKey& a, const PoseKey& b, double t, double bTime) {
    double span = bTime - a.time;
    float f = span > 1e-9 ? static_cast<float>((t - a.time) / span) : 0.0f;
    PoseKey k;
    k.offset = {a.offset.x + (b.offset.x - a.offset.x) * f,
                a.offset.y + (b.offset.y - a.offset.y) * f};
    k.angle = a.angle + (b.angle - a.angle) * f;
    return k;
}

// The key values at a clip time; a looping clip blends its last key back into its first.
PoseKey sampleKeys(const std::vector<PoseKey>& keys, double t, float length, bool loop) {
    if (keys.empty()) return {};
    if (t <= keys.front().time && !loop) return keys.front();
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        if (t >= keys[i].time && t < keys[i + 1].time)
            return lerpKey(keys[i], keys[i + 1], t, keys[i + 1].time);
    }
    if (!loop) return keys.back();
    // Between the last key and the first key of the next loop.
    const PoseKey& last = keys.back();
    const PoseKey& first = keys.front();
    if (t >= last.time) return lerpKey(last, first, t, first.time + length);
    return lerpKey(last, first, t + length, first.time + length);
}

}  // namespace

Pose AnimState::poseAt(double clipTime) const {
    double t = clipTime;
    if (loop)
        t = std::fmod(t, static_cast<double>(length));
    else if (t > length)
        t = length;
    if (t < 0) t = 0;
    Pose pose;
    pose.frame = static_cast<int>(t / length * frames);
    if (pose.frame >= frames) pose.frame = frames - 1;
    PoseKey k = sampleKeys(keys, t, length, loop);
    pose.offset = k.offset;
    pose.angle = k.angle;
    return pose;
}

void AnimState::eventsBetween(double from, double to, std::vector<const AnimEvent*>& out) const {
    if (to <= from || events.empty()) return;
    if (!loop) {
        if (from >= length) return;  // the clip has already ended
        for (const AnimEvent& e : events) {
            if (e.time >= from && (e.time < to || (to >= length && e.time <= length)))
                out.push_back(&e);
        }
        return;
    }
    const double len = length;
    for (double k = std::floor(from / len); k * len < to; k += 1) {
        for (const AnimEvent& e : events) {
            double at = k * len + e.time;
            if (at >= from && at < to) out.push_back(&e);
        }
    }
}

// The times are those eventsBetween computes (k × length + event time), from the loop that
// holds `from` on; a later loop's events come no earlier than its start plus the earliest.
double AnimState::nextEventAt(double from) const {
    const double len = length;
    if (!loop || !(len > 0) || !std::isfinite(from)) return -INFINITY;
    if (events.empty()) return INFINITY;
    double earliest = INFINITY;
    for (const AnimEvent& e : events) earliest = std::min(earliest, static_cast<double>(e.time));
    double best = INFINITY;
    int loops = 0;
    for (double k = std::floor(from / len); k * len + earliest < best; k += 1) {
        if (++loops > 4) return -INFINITY;  // odd event times (negative, huge): no shortcut
        for (const AnimEvent& e : events) {
            double at = k * len + e.time;
            if (at >= from) best = std::min(best, at);
        }
    }
    return best;
}

int AnimController::stateIndex(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace hg
