/*
 * Checks how time away and time in play add up to one total, and how each full hour of it becomes
 * a box. A test puts "totalTime" and "LastTime" into the store, builds the manager on a canvas and
 * steps frames, then compares the labels, GameData and the store. Time away comes from the stored
 * stamp against the clock, while time in play comes from the frames. The stamps are local times,
 * so the zone is fixed for the fixture, and the clock's offset is cleared after each test.
 */
#include "services/offline_time_manager.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock.hpp"
#include "platform/game_object.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "services/time_reward_view.hpp"
#include "state/game_data.hpp"
#include "state/state_fixture.hpp"
#include "state/stored_progress.hpp"

namespace hg {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Sets the C library's time zone for one test and puts the old one back.
class TimeZone {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer that
    // getenv returned. The C library picks up the new zone at tzset.
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A variable that was not set is removed again and not set to empty, because an empty TZ is a
    // setting of its own.
    ~TimeZone() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, at a moment nobody expects.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

// A run with the time reward's object on a canvas, in a zone without summer time.
class TimeRewardTest : public test::StateTest {
protected:
    void TearDown() override {
        Clock::setOffsetSeconds(0);
        test::StateTest::TearDown();
    }

    // "LastTime" as the game writes it, for a moment `seconds` before now.
    void storeLeftAgo(double seconds) {
        // Multiplying before the cast keeps fractions such as the half in -90.5. A negative count
        // moves the stamp into the future, as after a clock that was set back.
        const auto ticks = static_cast<std::int64_t>(seconds * Clock::kTicksPerSecond);
        prefs().setString("LastTime", timeStampText(Clock::toBinary(Clock::nowUtcTicks() - ticks)));
    }
    // Values the manager should start from are stored before this is called.
    OfflineTimeManager* build() {
        GameObject* canvas = runtime->createObject("Canvas");
        canvas->addComponent<Canvas>();
        return addOfflineTimeReward(*runtime, canvas, {0, 0})->getComponent<OfflineTimeManager>();
    }
    void frames(int n, float delta = 1.0f / 60.0f) {
        // A delta of one second lets a test play an hour in 3600 frames.
        for (int i = 0; i < n; ++i) runtime->frame(delta);
    }
    std::string shown(const std::string& label) const {
        return runtime->find(label)->getComponent<Text>()->text;
    }
    static GameData& data() { return GameData::getInstance(); }
    // The store as the next run reads it from the file.
    Prefs onDisk() const {
        // A separate store sees what has been saved to the file, while prefs() would also show
        // values still held in memory.
        Prefs stored;
        stored.open(folder.string());
        return stored;
    }

    // As a member it is in place before SetUp and lasts until after TearDown, so stamps are
    // written and read in one zone.
    TimeZone zone{"UTC0"};
};

struct StartCase {
    const char* what;
    float storedTotal;   // < 0: no "totalTime"
    double awaySeconds;  // < 0: no "LastTime"
    int boxes;           // boxes granted by the start and the first frames
    const char* reward;  // RewardText after two frames
    const char* total;   // the display after two frames
};

TEST_F(TimeRewardTest, TheStartRewardGrantsAnHourPerBoxAndStoresTheBoxes) {
    // Time away counts in whole minutes: 1800 s + 20 min give 50:00, and the 50 s are dropped.
    // 7500 s are two hours and 300 s, so two boxes and 05:00. In the last case three boxes arrive
    // but the label ends at "+1": the last one is granted by a frame, which sets the total to 0
    // and does not carry the 600 s over.
    const StartCase cases[] = {
        {"first run", -1, -1, 0, " ", "00:00"},
        {"1800 s stored, 20 min 50 s away", 1800, 20 * 60 + 50, 0, " ", "50:00"},
        {"exactly an hour away: the first frame grants", 0, 3600, 1, "+1", "00:00"},
        {"an hour and a half away", 0, 5400, 1, "+1", "30:00"},
        {"two hours five minutes away", 0, 7500, 2, "+2", "05:00"},
        {"three hours and 600 s", 600, 3 * 3600, 3, "+1", "00:00"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        if (c.storedTotal >= 0) prefs().setFloat("totalTime", c.storedTotal);
        if (c.awaySeconds >= 0) storeLeftAgo(c.awaySeconds);
        build();
        // Two frames are needed: the frame that grants a box still shows the full hour, and the
        // next one shows the restarted total.
        frames(2);
        EXPECT_EQ(data().nSuperBox, 2 + c.boxes);  // 2: the stored default
        // The default of -1 tells a missing key from a written one; without a new box the key must
        // stay missing.
        EXPECT_EQ(prefs().getInt("nSuperBox", -1),
                  c.boxes > 0 ? 2 + c.boxes : -1);  // written at once
        EXPECT_EQ(shown("TextOfflineReward"), c.reward);
        EXPECT_EQ(shown("TextOfflineTime"), c.total);
    }
}

// The bar under the total shows how much of the hour towards the next box has passed.
TEST_F(TimeRewardTest, TheBarFillsWithTheShareOfTheHourCounted) {
    struct BarCase {
        float storedTotal;
        float fill;
    };
    const BarCase cases[] = {{0, 0}, {900, 0.25f}, {1800, 0.5f}, {3599, 3599 / 3600.0f}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.storedTotal);
        restart();
        prefs().setFloat("totalTime", c.storedTotal);
        build();
        // A delta of 0 draws the bar without adding to the stored total.
        frames(1, 0.0f);
        EXPECT_NEAR(runtime->find("progressFill")->getComponent<Image>()->fillAmount, c.fill, 1e-4);
    }
    // Goes on from the last case: 3599 + 1 fills the hour and sets the total to 0, then the second
    // frame makes it 1, hence 1 / 3600.
    frames(2, 1.0f);  // the hour is full: a box, and the bar starts again
    EXPECT_NEAR(runtime->find("progressFill")->getComponent<Image>()->fillAmount, 1 / 3600.0f,
                1e-4);
}

// 7500 s away are worth two boxes, so 5 becomes 7. Were the grant made before the stored progress
// is loaded, the loaded 5 would overwrite it.
TEST_F(TimeRewardTest, TheStartRewardAddsToTheStoredBoxesAfterTheyAreLoaded) {
    prefs().setInt("nSuperBox", 5);
    storeLeftAgo(7500);
    build();  // the manager is the first to ask for the game service object
    frames(1);
    EXPECT_EQ(data().nSuperBox, 7);
    EXPECT_EQ(prefs().getInt("nSuperBox", -1), 7);
}

TEST_F(TimeRewardTest, AFullHourOfPlayGrantsABoxAtOnceAndStoresIt) {
    OfflineTimeManager* manager = build();
    // Whole seconds add up exactly in a float, so this stops precisely one second short of the
    // hour.
    frames(3599, 1.0f);
    EXPECT_EQ(shown("TextOfflineTime"), "59:59");
    EXPECT_EQ(data().nSuperBox, 2);
    frames(1, 1.0f);
    EXPECT_EQ(shown("TextOfflineTime"), "60:00");  // for that one frame
    EXPECT_EQ(shown("TextOfflineReward"), "+1");
    EXPECT_EQ(data().nSuperBox, 3);
    EXPECT_EQ(prefs().getInt("nSuperBox", -1), 3);
    // Already 0 while the label still reads 60:00, because the text is set before the total
    // restarts.
    EXPECT_FLOAT_EQ(manager->totalTime, 0.0f);
    runtime->quit();
    const Prefs stored = onDisk();
    EXPECT_EQ(stored.getInt("nSuperBox", -1), 3);  // saved together with the restarted total
    EXPECT_FLOAT_EQ(stored.getFloat("totalTime", -1), 0.0f);
}

TEST_F(TimeRewardTest, ASetBackClockShrinksTheTotalBelowZeroAndShowsBothSigns) {
    prefs().setFloat("totalTime", 1000);
    storeLeftAgo(-(30 * 60 + 30));  // left "in 30 min 30 s": the clock was set back
    OfflineTimeManager* manager = build();
    frames(1);
    // The 30 min 30 s are cut to 30 minutes: 1000 - 1800 = -800. The frame then adds 1/60 s.
    EXPECT_NEAR(manager->totalTime, -800.0f, 0.1f);
    // About -799.98 is cut to -799, which is -13 minutes and -19 seconds; each part carries its
    // own sign.
    EXPECT_EQ(shown("TextOfflineTime"), "-13:-19");
    EXPECT_EQ(shown("TextOfflineReward"), " ");
    EXPECT_EQ(data().nSuperBox, 2);
}

struct TextCase {
    float total;
    const char* text;
};

TEST(OfflineTimeText, MinutesAndSecondsOfTheTotal) {
    // The fraction is cut towards zero, so -0.5 shows no sign, and -5 has one on the seconds
    // alone. Minutes do not roll over into hours: 360000 s read 6000:00.
    const TextCase cases[] = {{0, "00:00"},      {75, "01:15"},      {3600, "60:00"},
                              {59.99f, "00:59"}, {-65, "-01:-05"},   {-0.5f, "00:00"},
                              {-5, "00:-05"},    {360000, "6000:00"}};
    for (const TextCase& c : cases)
        EXPECT_EQ(OfflineTimeManager::timeText(c.total), c.text) << c.total;
}

TEST_F(TimeRewardTest, ALastTimeThatIsNoLocalTimeStampCountsAsNoTimeAwayWithOneWarning) {
    // Covers text, an empty string, a leading blank, a number one below the 64-bit minimum, and
    // numbers that fit but are no local time stamp.
    const char* broken[] = {"yesterday",
                            "",
                            "12345",
                            "5000000000000000000",
                            "-1",
                            "-9223372036854775809",
                            " -8584000000000000000"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        restart();
        prefs().setFloat("totalTime", 1800);
        prefs().setString("LastTime", text);
        CaptureStderr();
        build();
        frames(1);
        const std::string err = GetCapturedStderr();
        const std::string warning = "\"LastTime\" holds \"" + std::string(text) + "\"";
        const std::size_t at = err.find(warning);
        EXPECT_NE(at, std::string::npos) << err;
        // The search goes on one character past the first hit, so it finds a repeated warning. If
        // the first search failed, at + 1 wraps to 0 and the whole text is searched.
        EXPECT_EQ(err.find("\"LastTime\" holds", at + 1), std::string::npos) << err;  // one warning
        EXPECT_EQ(shown("TextOfflineTime"), "30:00");
        EXPECT_EQ(shown("TextOfflineReward"), " ");
        EXPECT_EQ(data().nSuperBox, 2);
    }
}

struct UnitCase {
    int type;
    int value;
};

TEST_F(TimeRewardTest, TimeAwayInWholeUnitsCutTowardsZero) {
    const OfflineTimeManager* manager = build();
    // Stored after build(), so the span has to be worked out from the store at the time of the
    // call.
    storeLeftAgo(2 * 3600 + 5 * 60 + 30);
    // 7530 s are 2 hours, 125 minutes or 7530 seconds for the types 0, 1 and 2. The unknown type 7
    // falls back to minutes.
    const UnitCase away[] = {{0, 2}, {1, 125}, {2, 7530}, {7, 125}};
    for (const UnitCase& c : away)
        EXPECT_EQ(manager->GetOfflineTimeToInt(c.type), c.value) << c.type;
    // The half second leaves room for the time between storing and reading: the span creeps up
    // from -90.5 and is still cut to -90.
    storeLeftAgo(-90.5);
    const UnitCase setBack[] = {{0, 0}, {1, -1}, {2, -90}};
    for (const UnitCase& c : setBack)
        EXPECT_EQ(manager->GetOfflineTimeToInt(c.type), c.value) << c.type;
}

TEST(OfflineTimeWallClock, ASpanIsWhatTheWallClockMovedAcrossSummerTime) {
    // Central European time: UTC+1 in winter and UTC+2 in summer, changing on the last Sundays of
    // March and October.
    TimeZone central("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::int64_t hour = 3600 * Clock::kTicksPerSecond;
    const std::int64_t springNight = Clock::ticksFromCivil(2024, 3, 31, 0, 30, 0);  // 01:30 local
    const auto wall = [](std::int64_t utc) { return OfflineTimeManager::localWallTicks(utc); };
    // 00:30 UTC is 01:30 local and 01:30 UTC is 03:30 local, so one real hour moves the wall clock
    // by two.
    EXPECT_EQ(wall(springNight + hour) - wall(springNight), 2 * hour);  // 02:00 jumped to 03:00
    const std::int64_t winter = Clock::ticksFromCivil(2024, 1, 10, 12, 0, 0);
    EXPECT_EQ(wall(winter + 7) - wall(winter), 7);  // the ticks below a second are kept
    EXPECT_EQ(wall(winter), winter + hour);
}

TEST_F(TimeRewardTest, WhilePausedTheTotalStandsStill) {
    prefs().setFloat("totalTime", 75);
    build();
    frames(1);
    Time::setTimeScale(0.0f);
    // Two seconds of real frames; if they counted in spite of the pause, the label would read
    // 01:17.
    frames(120);
    EXPECT_EQ(shown("TextOfflineTime"), "01:15");
    Time::setTimeScale(1.0f);
}

TEST_F(TimeRewardTest, EverySceneUnloadWritesTheLastTotalOfEachRegistrationNewestLast) {
    runtime->registerScene("A", [this](Runtime&) { build(); });
    runtime->registerScene("B", [](Runtime&) {});
    runtime->loadSceneNow("A");
    frames(300);  // five seconds
    // Loading B unloads A, and that unload makes the manager's registration write the total and
    // the moment.
    runtime->loadSceneNow("B");
    Prefs stored = onDisk();
    EXPECT_NEAR(stored.getFloat("totalTime", -1), 5.0f, 0.02f);
    std::int64_t firstWrite = 0;
    ASSERT_TRUE(readTimeStampText(stored.getString("LastTime"), firstWrite));

    // Moves the clock instead of waiting, so the second "LastTime" can be told from the first.
    Clock::setOffsetSeconds(120);
    frames(60);
    runtime->loadSceneNow("B");  // the manager is gone; its registration writes on
    stored = onDisk();
    EXPECT_NEAR(stored.getFloat("totalTime", -1), 5.0f, 0.02f);
    std::int64_t secondWrite = 0;
    ASSERT_TRUE(readTimeStampText(stored.getString("LastTime"), secondWrite));
    // The 5 s of tolerance cover the real time the test itself takes.
    EXPECT_NEAR(static_cast<double>(secondWrite - firstWrite) / Clock::kTicksPerSecond, 120.0, 5.0);

    runtime->loadSceneNow("A");  // a second manager goes on from the stored total
    frames(120);
    runtime->loadSceneNow("B");
    // Two registrations write during this unload, the old one 5 and the new one 5 + 2 = 7. The
    // newest has to write last, or the 5 would remain in the file.
    EXPECT_NEAR(onDisk().getFloat("totalTime", -1), 7.0f, 0.05f);
}

TEST_F(TimeRewardTest, QuittingStoresTheTotalAndTheMoment) {
    build();
    frames(90);
    runtime->quit();
    const Prefs stored = onDisk();
    EXPECT_NEAR(stored.getFloat("totalTime", -1), 1.5f, 0.02f);
    std::int64_t binary = 0;
    std::int64_t utc = 0;
    // The text is read in two steps, first into the binary stamp and then into UTC ticks; either
    // may fail, so both are asserted before the moment is compared.
    ASSERT_TRUE(readTimeStampText(stored.getString("LastTime"), binary));
    ASSERT_TRUE(Clock::fromBinary(binary, utc));
    EXPECT_LT(std::abs(static_cast<double>(Clock::nowUtcTicks() - utc)) / Clock::kTicksPerSecond,
              5.0);
}

}  // namespace
}  // namespace hg
