/*
 * Pins down the shared GameData record: its values at creation, what init resets, and which
 * upgrade array belongs to which hero number. It also checks how locale variables turn into a
 * language id and how the leaderboard id is read from the environment. The tests change state that
 * belongs to the process, so the fixture resets the record around each of its tests and ScopedEnv
 * confines each change of a variable to a block.
 */
#include "state/game_data.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "state/const.hpp"
#include "state/scoped_env.hpp"
#include "state/system_language.hpp"

namespace hg {
namespace {

using test::ScopedEnv;

// Resets on both sides: before, so the record does not carry values from tests of other suites,
// and after, so it hands none on.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { GameData::resetForTests(); }
    void TearDown() override { GameData::resetForTests(); }
};

TEST_F(GameDataTest, FirstGetInstanceCreatesTheRecordWithTheCreationValues) {
    const GameData& d = GameData::getInstance();
    EXPECT_EQ(d.isSoundOn, 0);
    EXPECT_EQ(d.isSfxOn, 0);
    // The numbers 0 to 4 are the valid ones; outside them heroState returns null and must not be
    // dereferenced.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(*d.heroState(n), (HeroState{0, 0, 0})) << n;
    EXPECT_FLOAT_EQ(d.timeScale, 1.0f);
    EXPECT_FALSE(d.isLock);
    EXPECT_EQ(d.cLevel, 0);
    EXPECT_EQ(d.totalLevel, 60);
    EXPECT_EQ(d.levelPassed, 0);
    EXPECT_EQ(d.coin, 0);  // 200 only once init runs
    EXPECT_EQ(d.nPeople, 0);
    EXPECT_EQ(d.people, 5);
    EXPECT_EQ(d.rage, 0);
    EXPECT_EQ(d.timeelaspe, 0);
    EXPECT_EQ(d.nCrystal, 0);
    EXPECT_EQ(d.nSuperBox, 0);
    EXPECT_EQ(d.heroBuild, 0);
    EXPECT_EQ(d.heroDied, 0);
    EXPECT_EQ(d.enemyKilled, 0);
    EXPECT_EQ(d.beKilled, 0);
    EXPECT_EQ(d.unitScore, 0);
    EXPECT_EQ(d.otherScore, 0);
    EXPECT_EQ(d.bestScore, 0);
    EXPECT_FALSE(d.isPause);
    EXPECT_FALSE(d.isWin);
    EXPECT_FALSE(d.isFail);
    // These two belong to the class and not to the record, so they are read without an instance.
    EXPECT_EQ(GameData::lastWindow, "");
    EXPECT_TRUE(GameData::isAds);
}

TEST_F(GameDataTest, GetInstanceAlwaysReturnsTheSameRecord) {
    GameData& first = GameData::getInstance();
    first.coin = 77;
    // Comparing addresses rules out an equal copy; the record is shared by reference, so a change
    // is seen by each caller.
    EXPECT_EQ(&GameData::getInstance(), &first);
    EXPECT_EQ(GameData::getInstance().coin, 77);
}

// Every field set away from its init value; init resets exactly the per-battle ones.
TEST_F(GameDataTest, InitResetsThePerBattleFieldsOnly) {
    GameData& d = GameData::getInstance();
    d.isSoundOn = 1;
    d.isSfxOn = 1;
    d.hero0State = {1, 2, 3};
    d.hero4State = {6, 6, 6};
    d.timeScale = 0.0f;
    d.isLock = true;
    d.cLevel = 12;
    d.totalLevel = 61;
    d.levelPassed = 9;
    d.coin = 5;
    d.nPeople = 4;
    d.people = 25;
    d.rage = 300;
    d.timeelaspe = 75;
    d.nCrystal = 14;
    d.nSuperBox = 3;
    d.heroBuild = 8;
    d.heroDied = 2;
    d.enemyKilled = 30;
    d.beKilled = 1;
    d.unitScore = 400;
    d.otherScore = 150;
    d.bestScore = 999;
    d.isPause = true;
    d.isWin = true;
    d.isFail = true;

    // The fields reset here return to their creation values, except coin: creation leaves it at 0
    // and init sets 200.
    d.init();

    EXPECT_FLOAT_EQ(d.timeScale, 1.0f);
    EXPECT_FALSE(d.isLock);
    EXPECT_EQ(d.coin, 200);
    EXPECT_EQ(d.nPeople, 0);
    EXPECT_EQ(d.people, 5);
    EXPECT_EQ(d.rage, 0);
    EXPECT_EQ(d.timeelaspe, 0);
    EXPECT_EQ(d.heroBuild, 0);
    EXPECT_EQ(d.heroDied, 0);
    EXPECT_EQ(d.enemyKilled, 0);
    EXPECT_EQ(d.beKilled, 0);
    EXPECT_EQ(d.unitScore, 0);
    EXPECT_EQ(d.otherScore, 0);
    EXPECT_FALSE(d.isPause);
    EXPECT_FALSE(d.isWin);
    EXPECT_FALSE(d.isFail);
    // Left alone.
    EXPECT_EQ(d.isSoundOn, 1);
    EXPECT_EQ(d.isSfxOn, 1);
    EXPECT_EQ(d.hero0State, (HeroState{1, 2, 3}));
    EXPECT_EQ(d.hero4State, (HeroState{6, 6, 6}));
    EXPECT_EQ(d.cLevel, 12);
    EXPECT_EQ(d.totalLevel, 61);
    EXPECT_EQ(d.levelPassed, 9);
    EXPECT_EQ(d.nCrystal, 14);
    EXPECT_EQ(d.nSuperBox, 3);
    EXPECT_EQ(d.bestScore, 999);
}

// The pointers lead into the record itself, so writing through one changes the hero's stored
// upgrades. Numbers outside 0 to 4 give null, which callers have to expect.
TEST_F(GameDataTest, HeroNumberSelectsItsUpgradeArray) {
    GameData& d = GameData::getInstance();
    EXPECT_EQ(d.heroState(0), &d.hero0State);
    EXPECT_EQ(d.heroState(1), &d.hero1State);
    EXPECT_EQ(d.heroState(2), &d.hero2State);
    EXPECT_EQ(d.heroState(3), &d.hero3State);
    EXPECT_EQ(d.heroState(4), &d.hero4State);
    EXPECT_EQ(d.heroState(-1), nullptr);
    EXPECT_EQ(d.heroState(5), nullptr);
}

struct LocaleCase {
    const char* locale;
    int id;
};

// The system's language when it is one of the seven, else Chinese (6).
TEST_F(GameDataTest, SystemLanguageIsTheLocalesWhenTheGameHasIt) {
    // "C" and "pt_BR" have no language id of their own and end up as 6 here, while
    // languageIdForLocale answers -1 for them.
    const LocaleCase cases[] = {{"en_US.UTF-8", 0}, {"fr_FR.UTF-8", 1}, {"de_AT", 2},
                                {"ko_KR.UTF-8", 5}, {"zh_CN.UTF-8", 6}, {"C", 6},
                                {"pt_BR.UTF-8", 6}, {"C.UTF-8", 6}};
    // Both other variables are removed, so the settings of the machine running the tests cannot
    // decide the result.
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", nullptr);
    for (const LocaleCase& c : cases) {
        // Lives for one pass of the loop, so each case starts without the previous locale.
        ScopedEnv all("LC_ALL", c.locale);
        EXPECT_EQ(GameData::getInstance().GetSystemLaguage(), c.id) << c.locale;
    }
    ScopedEnv none("LC_ALL", nullptr);
    EXPECT_EQ(GameData::getInstance().GetSystemLaguage(), 6);  // no locale set at all
}

// The language part decides, whatever its case: country, encoding and a modifier such as "@euro"
// make no difference. A locale without a matching language, the empty one included, gives -1 and
// leaves the fallback to the caller.
const LocaleCase localeCases[] = {
    {"en_US.UTF-8", 0}, {"en", 0},     {"fr_CA", 1},       {"de_DE@euro", 2}, {"es_ES.UTF-8", 3},
    {"ja_JP.eucJP", 4}, {"ko_KR", 5},  {"zh_CN.UTF-8", 6}, {"zh_TW", 6},      {"ZH_cn", 6},
    {"C", -1},          {"POSIX", -1}, {"", -1},           {"pt_BR", -1},     {"C.UTF-8", -1},
};

TEST(SystemLanguage, LocaleNamesMapToLanguageIds) {
    for (const LocaleCase& c : localeCases)
        EXPECT_EQ(languageIdForLocale(c.locale), c.id) << c.locale;
}

TEST(SystemLanguage, TheFirstSetLocaleVariableDecides) {
    // LC_ALL comes before LC_MESSAGES, and that before LANG. With LC_ALL removed, German (2) wins;
    // once LC_MESSAGES goes too, Japanese (4) is left.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", "de_DE.UTF-8");
    ScopedEnv lang("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(querySystemLanguage(), 2);
    // Nested inside the earlier guard for the same variable. Guards are destroyed in reverse
    // order, so this one ends first and the outer one has the last word.
    ScopedEnv noMessages("LC_MESSAGES", nullptr);
    EXPECT_EQ(querySystemLanguage(), 4);
}

TEST(ConstTest, LeaderboardIdIsASettingWithItsDefault) {
    {
        ScopedEnv unset(Const::kLeaderBoardIdVariable, nullptr);
        EXPECT_EQ(Const::LEADER_BOARD_ID(), "org.houseguard.leaderboard");
    }
    {
        // An empty variable counts as not set and gives the default.
        ScopedEnv empty(Const::kLeaderBoardIdVariable, "");
        EXPECT_EQ(Const::LEADER_BOARD_ID(), "org.houseguard.leaderboard");
    }
    ScopedEnv set(Const::kLeaderBoardIdVariable, "com.example.board");
    EXPECT_EQ(Const::LEADER_BOARD_ID(), "com.example.board");
}

}  // namespace
}  // namespace hg
