/*
 * Checks how progress travels between the preference store and the GameData record:
 * GameManager::loadPrefs() fills the record from the store, the storedprogress writers put the
 * record's fields back, and save() carries them to prefs.json. Fixture tests start on an empty
 * temporary folder, and restart() stands for quitting and starting again, so whatever was not
 * saved is lost. Damaged input is mostly judged twice, by the value loaded and by the number of
 * warnings logged. The fixture does not reset the log's counters, so a test that counts warnings
 * either resets them or compares with a count taken beforehand.
 */
#include "state/stored_progress.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/state_fixture.hpp"

namespace hg {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using StoredProgressTest = test::StateTest;

// With no key in the store, each value checked here comes from a default. All are zero except the
// super boxes, of which a new player has two.
TEST_F(StoredProgressTest, FirstStartFromAnEmptyStore) {
    GameManager::loadPrefs();
    const GameData& d = GameData::getInstance();
    for (int n = 0; n < 5; ++n) EXPECT_EQ(*d.heroState(n), (HeroState{0, 0, 0})) << n;
    EXPECT_EQ(d.nCrystal, 0);
    EXPECT_EQ(d.nSuperBox, 2);
    EXPECT_EQ(d.levelPassed, 0);
    EXPECT_EQ(d.isSoundOn, 0);  // 0: music plays
    EXPECT_EQ(d.isSfxOn, 0);    // 0: effects play
}

// Each stored value differs from its default, so a key that is not read fails its own line. The
// five hero texts also differ from one another, which catches a text installed for the wrong hero.
TEST_F(StoredProgressTest, LoadsEveryStoredValueIntoTheRecord) {
    prefs().setString("hero0state", "1_0_0");
    prefs().setString("hero1state", "0_2_0");
    prefs().setString("hero2state", "6_6_6");
    prefs().setString("hero3state", "4_1_0");
    prefs().setString("hero4state", "0_0_3");
    // The store really uses this spelling. Correcting it here would leave the count unread and
    // nCrystal at 0.
    prefs().setInt("cystalnum", 37);
    prefs().setInt("nSuperBox", 0);
    prefs().setInt("levelPassed", 11);
    prefs().setInt("sound", 1);
    prefs().setInt("sfx", 1);
    GameManager::loadPrefs();

    const GameData& d = GameData::getInstance();
    EXPECT_EQ(d.hero0State, (HeroState{1, 0, 0}));
    EXPECT_EQ(d.hero1State, (HeroState{0, 2, 0}));
    EXPECT_EQ(d.hero2State, (HeroState{6, 6, 6}));
    EXPECT_EQ(d.hero3State, (HeroState{4, 1, 0}));  // the gunman's levels
    EXPECT_EQ(d.hero4State, (HeroState{0, 0, 3}));
    EXPECT_EQ(d.nCrystal, 37);
    EXPECT_EQ(d.nSuperBox, 0);
    EXPECT_EQ(d.levelPassed, 11);
    EXPECT_EQ(d.isSoundOn, 1);
    EXPECT_EQ(d.isSfxOn, 1);
}

// Values no game writes, from a hand-edited or a damaged store. Before, 2147483647 crystals plus
// a win wrapped to a negative count and 2147483647 as the unlocked level locked every level.
struct ExtremeCase {
    // Also decides which field of the record the test compares; a key that is neither
    // "levelPassed" nor "cystalnum" is taken as nSuperBox.
    const char* key;
    int stored;
    int loaded;
    // A fragment to look for in the captured log, not the whole line, so it may stop after the key
    // and the value.
    const char* warning;  // empty: none
};

// The ranges include both ends: 60 and 10000000 load unchanged and without a warning. The smallest
// int is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
const ExtremeCase extremeCases[] = {
    {"levelPassed", 2147483647, 60,
     "\"levelPassed\" holds 2147483647, outside 0..60; loaded as 60"},
    {"levelPassed", -3, 0, "\"levelPassed\" holds -3, outside 0..60; loaded as 0"},
    {"levelPassed", 60, 60, ""},
    {"cystalnum", 2147483647, 10000000, "\"cystalnum\" holds 2147483647, outside 0..10000000"},
    {"cystalnum", -1, 0, "\"cystalnum\" holds -1"},
    {"cystalnum", 10000000, 10000000, ""},
    {"nSuperBox", 2147483647, 10000000, "\"nSuperBox\" holds 2147483647"},
    {"nSuperBox", -2147483647 - 1, 0, "\"nSuperBox\" holds -2147483648"},
};

// The store is opened anew for each case. As nothing is saved, restart() drops the key of the case
// before, so the store holds a single key and the warning count belongs to that key alone.
TEST_F(StoredProgressTest, StoredValuesOutsideTheirRangeLoadAsTheNearestEndWithOneWarning) {
    for (const ExtremeCase& c : extremeCases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        restart();
        prefs().setInt(c.key, c.stored);
        log::resetCounts();
        CaptureStderr();
        GameManager::loadPrefs();
        const std::string err = GetCapturedStderr();
        const GameData& d = GameData::getInstance();
        const int loaded = std::string(c.key) == "levelPassed" ? d.levelPassed
                           : std::string(c.key) == "cystalnum" ? d.nCrystal
                                                               : d.nSuperBox;
        EXPECT_EQ(loaded, c.loaded);
        // Either no warning or exactly one: a value reported twice fails as surely as one not
        // reported.
        EXPECT_EQ(log::warningCount(), *c.warning ? 1 : 0) << err;
        // Searching for an empty fragment succeeds at position 0, so for the cases without a
        // warning only the count above proves the silence.
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
    }
    // The warnings provoked here were expected; clearing them keeps them out of the counts of
    // tests that run later in the same process.
    log::resetCounts();
}

// Unlike the counts, this total may be negative: -800 loads as it is, and only values beyond 1e7
// in either direction are pulled back to that end. No restart is needed between cases, since each
// one overwrites the same key.
TEST_F(StoredProgressTest, TheTimeRewardTotalLoadsWithinTenMillionSecondsEitherWay) {
    const float cases[][2] = {{1e30f, 1e7f}, {-1e30f, -1e7f}, {-800.0f, -800.0f}, {9.9e6f, 9.9e6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        prefs().setFloat("totalTime", c[0]);
        log::resetCounts();
        CaptureStderr();
        EXPECT_FLOAT_EQ(storedprogress::readTotalTime(0.0f), c[1]);
        const std::string err = GetCapturedStderr();
        // Comparing floats exactly works here because an in-range case has the same literal in
        // both columns.
        EXPECT_EQ(log::warningCount(), c[0] == c[1] ? 0 : 1) << err;
        if (c[0] != c[1]) {
            EXPECT_NE(err.find("\"totalTime\""), std::string::npos) << err;
        }
    }
    log::resetCounts();
}

// One call of grown(): value plus more, held at limit, should give grown.
struct GrowCase {
    int value, more, limit, grown;
};

// The limit stops growth but does not pull a value down: kMaxCount - 1 plus 3 ends at kMaxCount,
// while 2147483647 plus 1 under the same limit stays 2147483647. There is no lower bound either,
// so -5 plus 2 gives -3. The function needs no store or record, hence a plain TEST without the
// fixture.
TEST(StoredCounts, GrowUpToTheirLimitAndNeverWrap) {
    const GrowCase cases[] = {
        {5, 3, prefkey::kMaxCount, 8},
        {prefkey::kMaxCount - 1, 3, prefkey::kMaxCount, prefkey::kMaxCount},
        {2147483647, 1, prefkey::kMaxCount, 2147483647},  // beyond the limit: stays, no wrap
        {2147483647, 2147483647, 2147483647, 2147483647},
        {59, 1, prefkey::kMaxLevelPassed, 60},
        {60, 1, prefkey::kMaxLevelPassed, 60},
        {-5, 2, prefkey::kMaxCount, -3},
    };
    for (const GrowCase& c : cases) {
        EXPECT_EQ(grown(c.value, c.more, c.limit), c.grown) << c.value << " + " << c.more;
    }
}

// The three fields set here are not part of the stored progress, so a load in the middle of play
// must leave them alone.
TEST_F(StoredProgressTest, LoadingTouchesNoOtherFieldAndWritesNothing) {
    GameData& d = GameData::getInstance();
    d.cLevel = 7;
    d.bestScore = 55;
    d.coin = 120;
    GameManager::loadPrefs();
    EXPECT_EQ(d.cLevel, 7);
    EXPECT_EQ(d.bestScore, 55);
    EXPECT_EQ(d.coin, 120);
    // The load has just used the default for this key. Reading a default must not store it, or the
    // key would no longer be absent.
    EXPECT_FALSE(prefs().hasKey("nSuperBox"));
    EXPECT_FALSE(prefs().hasKey("hero0state"));
}

// The text given for heroes 5 and -1 is well formed, so only the number can be the reason for
// refusing it. The loop leaves out hero 2, which holds the state installed first.
TEST_F(StoredProgressTest, ProcessStateInstallsOnlyHeroNumbersZeroToFour) {
    GameManager::processState(2, "3_1_4");
    EXPECT_EQ(GameData::getInstance().hero2State, (HeroState{3, 1, 4}));
    GameManager::processState(5, "6_6_6");
    GameManager::processState(-1, "6_6_6");
    const GameData& d = GameData::getInstance();
    for (int n : {0, 1, 3, 4}) EXPECT_EQ(*d.heroState(n), (HeroState{0, 0, 0})) << n;
}

// Hero state texts, those the writer makes and those it never makes.
struct StateCase {
    const char* text;
    HeroState levels;
    bool warns;
};
// The text is read part by part from the left. A part that is not a plain decimal integer ends the
// reading and leaves 0 for itself and the rest, so the trailing space in "1_2_3 " costs only the
// third level. A part out of range is clamped and the reading goes on: "9_2_1" gives 6, 2, 1.
// Numbers too long for an int are clamped by their sign, to 6 or to 0.
const StateCase stateCases[] = {
    {"0_0_0", {0, 0, 0}, false},
    {"2_0_1", {2, 0, 1}, false},
    {"6_6_6", {6, 6, 6}, false},
    {"1_2_3_9", {1, 2, 3}, true},  // parts after the third are ignored
    {"4_1", {4, 1, 0}, true},      // too few parts
    {"5", {5, 0, 0}, true},
    {"", {0, 0, 0}, true},
    {"_", {0, 0, 0}, true},
    {"3__2", {3, 0, 0}, true},   // an empty part stops the reading
    {"a_b_c", {0, 0, 0}, true},  // not numbers
    {"2_x_4", {2, 0, 0}, true},  // the valid leading parts stay, 0 for the rest
    {"1.5_2_3", {0, 0, 0}, true},
    {" 1_2_3", {0, 0, 0}, true},
    {"1_2_3 ", {1, 2, 0}, true},
    {"9_2_1", {6, 2, 1}, true},  // out of range: clamped to 0..6
    {"-1_7_3", {0, 6, 3}, true},
    {"+2_3_4", {2, 3, 4}, false},  // an explicit plus sign is still a decimal integer
    {"99999999999999999999_0_0", {6, 0, 0}, true},
    {"-99999999999999999999_1_1", {0, 1, 1}, true},
    {"1_2_3\r", {1, 2, 0}, true},
};

// A text earns one warning however many of its parts are wrong: "-1_7_3" has two levels out of
// range and is still reported once. The other heroes have no key at all, which is not worth a
// warning, so the difference in the count comes from hero 3.
TEST_F(StoredProgressTest, BrokenHeroStateTextsLoadSafelyWithOneWarningNamingTheKey) {
    for (const StateCase& c : stateCases) {
        prefs().setString("hero3state", c.text);
        // A state that no case expects, so a load that left the old levels in place would fail
        // even for "0_0_0".
        GameData::getInstance().hero3State = {5, 5, 5};
        const int warningsBefore = log::warningCount();
        CaptureStderr();
        GameManager::loadPrefs();
        const std::string report = GetCapturedStderr();

        EXPECT_EQ(GameData::getInstance().hero3State, c.levels) << '"' << c.text << '"';
        EXPECT_EQ(log::warningCount() - warningsBefore, c.warns ? 1 : 0) << '"' << c.text << "\"\n"
                                                                         << report;
        if (c.warns) {
            EXPECT_NE(report.find("\"hero3state\""), std::string::npos) << report;
        }
        // Damage to one hero's text must not spill over to the others.
        for (int n : {0, 1, 2, 4})
            EXPECT_EQ(*GameData::getInstance().heroState(n), (HeroState{0, 0, 0}));
    }
}

TEST(HeroStateText, WriterFormJoinsTheLevelsWithUnderscores) {
    EXPECT_EQ(heroStateText({0, 0, 0}), "0_0_0");
    EXPECT_EQ(heroStateText({2, 0, 1}), "2_0_1");
    EXPECT_EQ(heroStateText({6, 5, 4}), "6_5_4");
    // Each triple stays within 0..6, so nothing is clamped on the way back; h = 5, for example,
    // goes out as "5_1_2" and returns as 5, 1, 2.
    for (int h = 0; h <= 6; ++h) {
        const HeroState levels{h, 6 - h, h / 2};
        const HeroStateReading back = readHeroStateText(heroStateText(levels));
        EXPECT_TRUE(back.wellFormed);
        EXPECT_EQ(back.levels, levels);
    }
    // These names are what existing stores contain; under another name the saved levels would not
    // be found.
    EXPECT_EQ(prefkey::heroState(0), "hero0state");
    EXPECT_EQ(prefkey::heroState(4), "hero4state");
}

// Follows one moment all the way round: ticks to binary form to text, then back to the same ticks.
TEST(TimeStampText, IsTheDecimalBinaryFormOfALocalTime) {
    const std::int64_t ticks = Clock::ticksFromCivil(2024, 3, 1, 12, 30, 0);
    const std::string text = timeStampText(Clock::toBinary(ticks));
    ASSERT_FALSE(text.empty());
    // As a signed 64-bit number with its top bit set is negative, the text starts with a minus
    // sign.
    EXPECT_EQ(text[0], '-');  // bit 63 set
    std::int64_t binary = 0;
    ASSERT_TRUE(readTimeStampText(text, binary));
    std::int64_t back = 0;
    ASSERT_TRUE(Clock::fromBinary(binary, back));
    EXPECT_EQ(back, ticks);
    // The whole text must be one integer that fits 64 bits: no leading space, no trailing letter,
    // no lone sign, no fraction, and not twenty nines.
    for (const char* bad : {"", "12a", " -5", "-", "99999999999999999999", "1.0"}) {
        EXPECT_FALSE(readTimeStampText(bad, binary)) << bad;
    }
}

// The argument of readTotalTime() is what comes back when the key is absent, hence two different
// values. An absent last time reads as the present moment, already in the text form that
// readTimeStampText() accepts.
TEST_F(StoredProgressTest, KeyTableReadersGiveTheirDefaults) {
    EXPECT_FLOAT_EQ(storedprogress::readTotalTime(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(storedprogress::readTotalTime(42.5f), 42.5f);
    EXPECT_EQ(storedprogress::readUpgradeTipShown(), 0);
    std::int64_t binary = 0;
    ASSERT_TRUE(readTimeStampText(storedprogress::readLastTime(), binary));
    std::int64_t ticks = 0;
    ASSERT_TRUE(Clock::fromBinary(binary, ticks));
    // The clock moves on between the two readings, so the test allows a minute in either direction
    // instead of asking for equality.
    EXPECT_LE(std::llabs(ticks - Clock::nowUtcTicks()), 60 * Clock::kTicksPerSecond);  // "now"
}

// Every writer of the key table, one save, a new run on the same folder: everything is back.
TEST_F(StoredProgressTest, SaveThenReloadRoundTripsThroughTheFile) {
    GameData& d = GameData::getInstance();
    d.cLevel = 9;  // not stored
    d.hero0State = {1, 2, 3};
    d.hero3State = {4, 1, 0};
    d.nCrystal = 21;
    d.nSuperBox = 5;
    d.levelPassed = 8;
    // Different values for sound and effects, so that swapping the two keys would be noticed.
    d.isSoundOn = 1;
    d.isSfxOn = 0;
    // The writer gets only the hero's number and takes the levels from the record, so the record
    // has to be filled first.
    for (int n = 0; n < 5; ++n) storedprogress::writeHeroState(n);
    storedprogress::writeCrystals();
    storedprogress::writeSuperBoxes();
    storedprogress::writeLevelPassed();
    storedprogress::writeSound();
    storedprogress::writeSfx();
    storedprogress::writeTotalTime(1234.5f);
    storedprogress::writeLastTimeNow();
    storedprogress::writeUpgradeTipShown();
    // The stamp depends on the clock and cannot be written down as a constant, so the stored text
    // is kept for comparison after the restart.
    const std::string lastTime = prefs().getString("LastTime");
    ASSERT_TRUE(storedprogress::save());
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json"));

    restart();
    GameManager::getInstance();  // the first use of the game service loads the store
    const GameData& e = GameData::getInstance();
    EXPECT_EQ(e.cLevel, 0);  // really a new record
    EXPECT_EQ(e.hero0State, (HeroState{1, 2, 3}));
    EXPECT_EQ(e.hero1State, (HeroState{0, 0, 0}));
    EXPECT_EQ(e.hero3State, (HeroState{4, 1, 0}));
    EXPECT_EQ(e.nCrystal, 21);
    EXPECT_EQ(e.nSuperBox, 5);
    EXPECT_EQ(e.levelPassed, 8);
    EXPECT_EQ(e.isSoundOn, 1);
    EXPECT_EQ(e.isSfxOn, 0);
    EXPECT_EQ(prefs().getString("hero3state"), "4_1_0");
    EXPECT_FLOAT_EQ(storedprogress::readTotalTime(0.0f), 1234.5f);
    EXPECT_EQ(storedprogress::readLastTime(), lastTime);
    EXPECT_EQ(storedprogress::readUpgradeTipShown(), 1);
}

// The writers change only the open store; save() is what reaches the disk. Ending the runtime does
// not save either, so the new run finds no crystals.
TEST_F(StoredProgressTest, WritesWithoutSaveDoNotReachTheFile) {
    GameData::getInstance().nCrystal = 9;
    storedprogress::writeCrystals();
    restart();
    GameManager::loadPrefs();
    EXPECT_EQ(GameData::getInstance().nCrystal, 0);
}

TEST_F(StoredProgressTest, CorruptStoreIsSetAsideAndPlayStartsFromDefaults) {
    prefs().setInt("cystalnum", 12);
    ASSERT_TRUE(prefs().save());
    writePrefsFile("{\"cystalnum\": 12, \"hero0state\": \"1_1_1\"");  // cut off mid-write
    // The steps of restart() done by hand, because the log has to be captured before open() meets
    // the broken file.
    runtime.reset();
    test::StateTest::forgetSingletons();
    runtime = std::make_unique<Runtime>();

    const int warningsBefore = log::warningCount();
    CaptureStderr();
    runtime->prefs().open(folder.string());
    GameManager::loadPrefs();
    const std::string report = GetCapturedStderr();

    // One warning for the whole file: the defaults that follow from it are not reported one by
    // one.
    EXPECT_EQ(log::warningCount(), warningsBefore + 1) << report;
    EXPECT_NE(report.find("prefs.json.corrupt-1"), std::string::npos) << report;
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json.corrupt-1"));
    // The broken file is moved, not copied, so its old name is free for the next save.
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json"));
    const GameData& d = GameData::getInstance();
    // The 12 is still legible in the cut-off text, but nothing is salvaged from a store that does
    // not parse.
    EXPECT_EQ(d.nCrystal, 0);
    EXPECT_EQ(d.nSuperBox, 2);
    EXPECT_EQ(d.hero0State, (HeroState{0, 0, 0}));

    // The next save writes a fresh store; the set-aside file stays for the player to recover.
    GameData::getInstance().nCrystal = 3;
    storedprogress::writeCrystals();
    ASSERT_TRUE(storedprogress::save());
    restart();
    GameManager::loadPrefs();
    EXPECT_EQ(GameData::getInstance().nCrystal, 3);
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json.corrupt-1"));
}

// A value of the wrong type is neither converted nor rounded: "12" does not become 12 crystals and
// 1.5 does not become one super box. The damage stays with its key, as levelPassed in the same
// file still loads.
TEST_F(StoredProgressTest, StoredValuesOfTheWrongTypeReadTheirDefaults) {
    writePrefsFile(R"({"cystalnum": "12", "nSuperBox": 1.5, "hero1state": 7, "levelPassed": 4})");
    // The file is read when a store is opened, so text written behind the back of the running
    // store counts only after a restart.
    restart();
    GameManager::loadPrefs();
    const GameData& d = GameData::getInstance();
    EXPECT_EQ(d.nCrystal, 0);
    EXPECT_EQ(d.nSuperBox, 2);
    EXPECT_EQ(d.hero1State, (HeroState{0, 0, 0}));
    EXPECT_EQ(d.levelPassed, 4);
}

}  // namespace
}  // namespace hg
