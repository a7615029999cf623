#pragma once
// The routine scheduler's wake-ups by game time: which of them a time has reached. Waits of one
// length are queued in rising order of time (the game's time never goes back within a run), so
// most wake-ups go to one of a few lanes, each kept in rising order, whose due ones are taken
// from the front in a row; a wake-up that fits no lane goes to a heap. A crowd's step then
// finds hundreds of due routines without sifting a heap of thousands for each.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace hg {

template <class Ticket>
class WakeQueue {
public:
    struct Wake {
        double at;
        Ticket ticket;
    };

    void push(const Wake& w) {
        if (Lane* lane = laneFor(w.at)) {
            lane->wakes.push_back(w);
            return;
        }
        heap_.push_back(w);
        std::push_heap(heap_.begin(), heap_.end(), later);
    }

    // Appends the tickets of every wake-up at or before `time`, in no particular order.
    void takeDue(double time, std::vector<Ticket>& out) {
        for (Lane& lane : lanes_) {
            while (lane.head < lane.wakes.size() && time >= lane.wakes[lane.head].at)
                out.push_back(lane.wakes[lane.head++].ticket);
            lane.compact();
        }
        while (!heap_.empty() && time >= heap_.front().at) {
            std::pop_heap(heap_.begin(), heap_.end(), later);
            out.push_back(heap_.back().ticket);
            heap_.pop_back();
        }
    }

    std::size_t size() const {
        std::size_t n = heap_.size();
        for (const Lane& lane : lanes_) n += lane.wakes.size() - lane.head;
        return n;
    }

    // Keeps only the wake-ups whose tickets `keep` accepts.
    template <class Keep>
    void keepIf(Keep&& keep) {
        auto drop = [&](const Wake& w) { return !keep(w.ticket); };
        for (Lane& lane : lanes_) {
            lane.wakes.erase(lane.wakes.begin(),
                             lane.wakes.begin() + static_cast<std::ptrdiff_t>(lane.head));
            lane.head = 0;
            lane.wakes.erase(std::remove_if(lane.wakes.begin(), lane.wakes.end(), drop),
                             lane.wakes.end());
        }
        heap_.erase(std::remove_if(heap_.begin(), heap_.end(), drop), heap_.end());
        std::make_heap(heap_.begin(), heap_.end(), later);
    }

private:
    // Wake-ups in rising time from `head` on; those before it were taken. Its storage is kept.
    struct Lane {
        std::vector<Wake> wakes;
        std::size_t head = 0;
        bool empty() const { return head == wakes.size(); }
        void compact() {
            if (empty()) {
                wakes.clear();
                head = 0;
            } else if (head >= 256 && 2 * head >= wakes.size()) {
                wakes.erase(wakes.begin(), wakes.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
        }
    };
    static constexpr int laneCount = 4;

    // The lane whose last wake-up is the latest not after `at` (so that later ones keep
    // fitting the others), else an empty one; nullptr when none fits.
    Lane* laneFor(double at) {
        Lane* best = nullptr;
        Lane* idle = nullptr;
        for (Lane& lane : lanes_) {
            if (lane.empty()) {
                if (!idle) idle = &lane;
                continue;
            }
            double last = lane.wakes.back().at;
            if (last <= at && (!best || last > best->wakes.back().at)) best = &lane;
        }
        return best ? best : idle;
    }

    static bool later(const Wake& a, const Wake& b) { return a.at > b.at; }

    Lane lanes_[laneCount];
    std::vector<Wake> heap_;  // min-heap on `at`
};

}  // namespace hg
