// The wake-ups a time reaches: exactly those at or before it, however their times were queued
// (in rising runs of several wait lengths, or out of any order), and none twice.
#include "platform/wake_queue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace hg {
namespace {

using Queue = WakeQueue<int>;

struct Pending {
    double at;
    int ticket;
};

// Takes the due ones from both the queue and a plain list, and compares them as sets.
void expectSameDue(Queue& queue, std::vector<Pending>& pending, double time) {
    std::vector<int> got;
    queue.takeDue(time, got);
    std::vector<int> want;
    auto due = [&](const Pending& p) { return time >= p.at; };
    for (const Pending& p : pending)
        if (due(p)) want.push_back(p.ticket);
    pending.erase(std::remove_if(pending.begin(), pending.end(), due), pending.end());
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got, want) << "at time " << time;
    ASSERT_EQ(queue.size(), pending.size());
}

struct MixCase {
    const char* what;
    std::vector<double> waits;  // the lengths the routines wait, one picked per wake-up
    bool shuffled;              // queued at random times, not rising ones
};

TEST(WakeQueue, TakesExactlyTheWakeUpsATimeReaches) {
    const MixCase cases[] = {
        {"one length", {0.2}, false},
        {"a few lengths", {0.2, 0.1, 1.5}, false},
        {"more lengths than lanes", {0.2, 0.1, 1.5, 0.05, 3.0, 0.7, 10.0}, false},
        {"times in no order", {0.2, 0.1, 1.5}, true},
        {"a time that never comes", {0.2, INFINITY}, false},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(7);
        Queue queue;
        std::vector<Pending> pending;
        int next = 0;
        double now = 0;
        for (int step = 0; step < 400; ++step) {
            int arrivals = static_cast<int>(random() % 12);
            for (int i = 0; i < arrivals; ++i) {
                double wait = c.waits[random() % c.waits.size()];
                double from = c.shuffled ? now + 0.02 * static_cast<double>(random() % 50) : now;
                queue.push({from + wait, next});
                pending.push_back({from + wait, next});
                ++next;
            }
            now += 0.02;
            expectSameDue(queue, pending, now);
        }
        expectSameDue(queue, pending, 1e6);
    }
}

TEST(WakeQueue, KeepIfDropsOnlyTheRejectedAndKeepsTheRestDue) {
    Queue queue;
    std::vector<Pending> pending;
    for (int i = 0; i < 300; ++i) {
        double at = 0.1 * (i % 7) + 0.01 * i;  // rising runs and a heap's share
        queue.push({at, i});
        pending.push_back({at, i});
    }
    std::vector<int> early;
    queue.takeDue(0.5, early);  // some taken from the lanes' fronts first
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](const Pending& p) { return p.at <= 0.5; }),
                  pending.end());
    queue.keepIf([](int ticket) { return ticket % 3 != 0; });
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](const Pending& p) { return p.ticket % 3 == 0; }),
                  pending.end());
    ASSERT_EQ(queue.size(), pending.size());
    for (double time = 0.6; time < 4.0; time += 0.3) expectSameDue(queue, pending, time);
    expectSameDue(queue, pending, 1e6);
}

}  // namespace
}  // namespace hg
