#include "services/offline_time_manager.hpp"

#include <cmath>
#include <limits>

#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/stored_progress.hpp"

namespace hg {
namespace {

constexpr std::int64_t kTicksPerMinute = 60 * Clock::kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;

// Stores a total with the current moment and saves: what leaving a scene or the game writes.
void saveTotalAndMoment(float total) {
    storedprogress::writeTotalTime(total);
    storedprogress::writeLastTimeNow();
    storedprogress::save();
}

// The moment "LastTime" holds, as UTC ticks; false (with a warning) when it holds no local
// time stamp. A missing key reads as the current moment.
bool readLastMoment(std::int64_t& utcTicks) {
    const std::string text = storedprogress::readLastTime();
    std::int64_t binary = 0;
    if (readTimeStampText(text, binary) && Clock::fromBinary(binary, utcTicks)) return true;
    log::warn("time reward: \"LastTime\" holds \"" + log::printable(text) +
              "\", which is not a local time stamp; counting no time away");
    return false;
}

// The record of the newest manager's registration.
std::weak_ptr<float>& newestRecord() {
    static std::weak_ptr<float> record;
    return record;
}

int toInt32(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The total cut towards zero to whole seconds, kept within what the display can hold.
long long wholeSeconds(float total) {
    constexpr double kLimit = 9.0e15;
    if (std::isnan(total)) return 0;
    double t = static_cast<double>(total);
    if (t > kLimit) t = kLimit;
    if (t < -kLimit) t = -kLimit;
    return static_cast<long long>(t);
}

std::string twoDigits(long long value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

}  // namespace

std::int64_t OfflineTimeManager::localWallTicks(std::int64_t utcTicks) {
    const std::int64_t fraction = utcTicks % Clock::kTicksPerSecond;
    const LocalDateTime local = Clock::toLocal(utcTicks - fraction);
    return Clock::ticksFromCivil(local.year, local.month, local.day, local.hour, local.minute,
                                 local.second) +
           fraction;
}

int OfflineTimeManager::GetOfflineTimeToInt(int type) const {
    std::int64_t last = 0;
    if (!readLastMoment(last)) return 0;
    const std::int64_t span = localWallTicks(Clock::nowUtcTicks()) - localWallTicks(last);
    if (type == static_cast<int>(TimeType::Hour)) return toInt32(span / kTicksPerHour);
    if (type == static_cast<int>(TimeType::Second)) return toInt32(span / Clock::kTicksPerSecond);
    return toInt32(span / kTicksPerMinute);
}

std::string OfflineTimeManager::timeText(float total) {
    const long long n = wholeSeconds(total);
    const long long m = n / 60;  // both cut towards zero, so a negative total keeps both signs
    return twoDigits(m) + ":" + twoDigits(n - 60 * m);
}

void OfflineTimeManager::start() {
    GameManager::getInstance();  // the start reward adds to the stored boxes, so load them first
    registerSceneUnload();
    CountReward();
}

void OfflineTimeManager::registerSceneUnload() {
    savedTotal_ = std::make_shared<float>(totalTime);
    newestRecord() = savedTotal_;
    // Never withdrawn: later scene changes keep writing this manager's last total. The newest
    // registration runs last and overwrites what older ones would write, so they skip their
    // write and save instead of adding one more file write per scene ever shown.
    Runtime::current().addSceneUnloadedListener(
        [record = savedTotal_](const std::string& /*scene*/) {
            if (newestRecord().lock() == record) saveTotalAndMoment(*record);
        });
}

void OfflineTimeManager::CountReward() {
    totalTime = storedprogress::readTotalTime(totalTime);
    totalTime += 60.0f * static_cast<float>(GetOfflineTimeToInt(TimeType::Minute));
    const float hours = totalTime / kSecondsPerBox;
    if (hours >= 2)
        grant(2, "+2");
    else if (hours > 1)
        grant(1, "+1");
    else
        show(RewardText, " ");
    if (savedTotal_) *savedTotal_ = totalTime;
}

void OfflineTimeManager::grant(int boxes, const char* shown) {
    GameData& data = GameData::getInstance();
    data.nSuperBox = grown(data.nSuperBox, boxes);
    storedprogress::writeSuperBoxes();  // stored with the total at the next save
    totalTime -= kSecondsPerBox * static_cast<float>(boxes);  // each box spends its hour
    show(RewardText, shown);
}

void OfflineTimeManager::update() {
    totalTime += Time::deltaTime();  // game time: stands still while paused
    show(showtime, timeText(totalTime));
    if (totalTime / kSecondsPerBox >= 1) {
        grant(1, "+1");
        totalTime = 0;  // what ran past the hour is dropped
    }
    if (savedTotal_) *savedTotal_ = totalTime;
}

void OfflineTimeManager::onApplicationQuit() {
    storedprogress::writeLastTimeNow();
    storedprogress::writeTotalTime(totalTime);
    storedprogress::save();
}

void OfflineTimeManager::show(Handle<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

}  // namespace hg
