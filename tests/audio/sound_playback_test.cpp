/*
 * Checks the path from GameManager's sound calls through GameSoundPlayback to the sources that
 * musicScript makes. The manager tracks an effect by its first source and a count per name, and
 * keeps the looping background music apart with its own name and handle. Mute flags, missing clips
 * and a missing "music" object each have to end in silence and not in an error. Set-up order
 * matters: "music" must exist before the manager is first asked for, which the fixture sees to and
 * the tests that restart have to repeat.
 */
#include "audio/sound_playback.hpp"

#include <gtest/gtest.h>

#include <string>

#include "audio/sound_fixture.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/panel_top_bar.hpp"

namespace hg {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using SoundPlaybackTest = test::SoundTest;

// Three explosions and one "za" give four sources but only two tracked entries. Stopping must
// therefore reach further than the tracked list, or the second and third explosion would go on
// sounding.
TEST_F(SoundPlaybackTest, AnEffectIsTrackedOnceAndStopAllSFXStopsEveryCopy) {
    AudioSource* first = manager->playSfx("explosion");
    AudioSource* second = manager->playSfx("explosion");
    AudioSource* third = manager->playSfx("explosion");
    AudioSource* other = manager->playSfx("za");
    ASSERT_TRUE(first && second && third && other);
    EXPECT_NE(first, second);
    ASSERT_EQ(manager->currentSFX.size(), 2u);
    EXPECT_EQ(manager->currentSFX[0].get(), first);
    EXPECT_EQ(manager->currentSFX[1].get(), other);
    EXPECT_EQ(manager->sfxdic.at("explosion"), 1);

    // Started so that the stop has music to spare.
    manager->playMusic("bgmusic", true);
    manager->stopAllSFX();
    for (AudioSource* copy : {first, second, third, other}) EXPECT_FALSE(copy->isPlaying());
    EXPECT_TRUE(manager->bgMusic->isPlaying()) << "the music is no effect";
    EXPECT_TRUE(manager->currentSFX.empty());
    EXPECT_TRUE(manager->sfxdic.empty());
    // Tracked again, which shows that the record by name was cleared along with the list; a
    // leftover count would have kept this source out.
    AudioSource* next = manager->playSfx("explosion");
    ASSERT_EQ(manager->currentSFX.size(), 1u);
    EXPECT_EQ(manager->currentSFX[0].get(), next);
}

TEST_F(SoundPlaybackTest, StopAllSFXSkipsSourcesTheRecycleRoutineRemoved) {
    manager->playSfx("explosion");
    // 30 and the one explosion make 31, just above the limit at which a pass removes sources.
    for (int i = 0; i < 30; ++i) manager->playSfx("za");
    frames(7);  // one pass removes the 15 oldest, the tracked explosion among them
    // The entry is still in the list but its handle is empty, so stopping has to test each handle
    // before using it.
    EXPECT_FALSE(manager->currentSFX[0]);
    manager->stopAllSFX();
    EXPECT_TRUE(manager->currentSFX.empty());
}

TEST_F(SoundPlaybackTest, StopMusicStopsTheFirstSourceOfTheNameAndUntracksIt) {
    AudioSource* tank = manager->playSfx("tank");
    AudioSource* wind = manager->playSfx("wind");
    manager->stopMusic("tank");
    EXPECT_FALSE(tank->isPlaying());
    EXPECT_TRUE(wind->isPlaying());
    // The name stays in the map with the value 0 and is not erased; at() would throw if it were
    // gone.
    EXPECT_EQ(manager->sfxdic.at("tank"), 0);
    // With the count back at 0 this play counts as the first again and is added to the end of the
    // list.
    AudioSource* again = manager->playSfx("tank");
    EXPECT_EQ(manager->currentSFX.back().get(), again);  // tracked anew
    manager->stopMusic("nothing of that name");
    EXPECT_TRUE(again->isPlaying());
    // Stopping an unknown name must not create an entry for it, which a plain operator[] on a map
    // would do.
    EXPECT_EQ(manager->sfxdic.count("nothing of that name"), 0u);
}

TEST_F(SoundPlaybackTest, BackgroundMusicPlaysOnceUnlessForcedOrStopped) {
    CaptureStderr();
    manager->playMusic("bgmusic", false);
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("music clip bgmusic"), std::string::npos) << err;
    AudioSource* bg = manager->bgMusic.get();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(manager->musicName, "bgmusic");
    EXPECT_TRUE(bg->isPlaying());
    const double began = startedAt(bg);
    // Half a second passes, so a restart would show as a different start time.
    frames(30);
    manager->playMusic("bgmusic", false);
    EXPECT_EQ(startedAt(bg), began);  // already playing: not restarted
    manager->playMusic("bgmusic", true);
    EXPECT_EQ(startedAt(bg), runtime->unscaledTime());

    // Stopping also clears the remembered name. That is why the unforced call after it plays,
    // though the same clip was refused a restart while it was playing.
    manager->stopBGMusic();
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_EQ(manager->musicName, "");
    manager->playMusic("bgmusic", false);
    EXPECT_TRUE(bg->isPlaying());
    // Stopping and playing again used the source that was already there.
    EXPECT_EQ(sourcesNamed("bgmusic"), 1u);

    manager->playMusic("bgsound", false);  // a change of music stops the previous one
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_TRUE(manager->bgMusic->isPlaying());
    EXPECT_EQ(manager->musicName, "bgsound");
}

TEST_F(SoundPlaybackTest, LoopedClipsNotNamedBgAreNotRememberedAsTheMusic) {
    manager->playMusic("bgsound", false);
    AudioSource* bg = manager->bgMusic.get();
    // The name does not begin with "bg", so the clip loops without becoming the current music. The
    // manager's handle keeps pointing to "bgsound", which is now silent.
    manager->playMusic("wind", false);
    EXPECT_EQ(manager->bgMusic.get(), bg);
    EXPECT_EQ(manager->musicName, "bgsound");
    EXPECT_FALSE(bg->isPlaying());  // it was stopped for the looped clip all the same
    // The manager keeps no handle to this clip, so the test takes the newest source from the
    // script's list.
    AudioSource* wind = script->sources().back();
    EXPECT_TRUE(wind->loop);
    EXPECT_TRUE(wind->isPlaying());
}

TEST_F(SoundPlaybackTest, MutedFlagsGatePlaybackAndLeaveTheCurrentMusicAlone) {
    manager->playMusic("bgsound", false);
    AudioSource* current = manager->bgMusic.get();
    // Despite the names, 1 means muted in both flags.
    data().isSoundOn = 1;
    data().isSfxOn = 1;
    // Even a forced play must not get past the mute, and it must not stop the music that is
    // already playing.
    manager->playMusic("bgmusic", true);
    EXPECT_EQ(manager->bgMusic.get(), current);
    EXPECT_TRUE(current->isPlaying());
    EXPECT_EQ(sourcesNamed("bgmusic"), 0u);
    EXPECT_EQ(manager->playSfx("explosion"), nullptr);
    EXPECT_TRUE(manager->currentSFX.empty());
    EXPECT_TRUE(script->asgroups.empty());
}

// The battle top bar's two switches, as the battle scene lays them out.
class MuteSwitchTest : public test::SoundTest {
protected:
    // Builds on the sound fixture's set-up, which has to run first because it provides the runtime
    // and the manager.
    void SetUp() override {
        SoundTest::SetUp();
        GameObject* panel = runtime->createObject("PanelTopBar");
        // Inactive while it is put together and switched on only after PanelTopBar is attached, so
        // that the component starts with both switches in place.
        panel->setActive(false);
        GameObject* bar = runtime->createObject("mainbg", panel);
        for (const char* name : {"ToggleMusic", "ToggleSfx"}) {
            GameObject* o = runtime->createObject(name, bar);
            runtime->createObject("Background", o)->addComponent<Image>();
            auto* toggle = o->addComponent<Toggle>();
            toggle->target = panel;
            // Both switches send the same message to the same panel, so the message alone does not
            // tell which one was flipped.
            toggle->message = "OnToggleMusic";
        }
        panel->addComponent<PanelTopBar>();
        panel->setActive(true);
        switches = bar;
    }
    // A failed ASSERT leaves only this helper, not the calling test. The name must be that of an
    // existing child, since the result is dereferenced.
    void flip(const std::string& name) { ASSERT_TRUE(UiEvents::click(*switches->child(name))); }
    GameObject* switches = nullptr;
};

TEST_F(MuteSwitchTest, MutingStopsMusicAndEffectsAndIsStored) {
    manager->playMusic("bgmusic", true);
    AudioSource* bg = manager->bgMusic.get();
    AudioSource* effect = manager->playSfx("tank");
    // Only the first "tank" is tracked, so this second one shows whether muting reaches the
    // untracked copies too.
    AudioSource* copy = manager->playSfx("tank");
    ASSERT_TRUE(bg && effect && copy);

    flip("ToggleMusic");
    flip("ToggleSfx");
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(copy->isPlaying());
    // The fallback is 0, the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(prefs().getInt("sound", 0), 1);
    EXPECT_EQ(prefs().getInt("sfx", 0), 1);
    EXPECT_EQ(manager->playSfx("explosion"), nullptr);

    // Written out before the restart, since the next run can only know of the mute from the store.
    ASSERT_TRUE(prefs().save());
    restart();  // the next run starts muted
    setSoundPlayback(std::make_shared<GameSoundPlayback>());
    // Same order as in the fixture's set-up: playback, then "music", then the manager. The new
    // objects are held in locals, because the fixture's pointers still refer to the run before.
    GameObject* nextMusic = addMusicObject(*runtime);
    GameManager& next = GameManager::getInstance();
    frames(1);
    next.playMusic("bgmusic", true);
    EXPECT_EQ(next.playSfx("explosion"), nullptr);
    EXPECT_FALSE(next.bgMusic);
    EXPECT_TRUE(nextMusic->getComponent<musicScript>()->sources().empty());
}

// No music was started beforehand, so the source found at the end can only come from the second
// flip.
TEST_F(MuteSwitchTest, UnmutingTheMusicPlaysTheBattleMusicAgain) {
    flip("ToggleMusic");
    flip("ToggleMusic");
    // Here the fallback is 1, so the stored 0 must really be there.
    EXPECT_EQ(prefs().getInt("sound", 1), 0);
    ASSERT_TRUE(manager->bgMusic);
    EXPECT_EQ(manager->musicName, "bgmusic");
    EXPECT_TRUE(manager->bgMusic->isPlaying());
}

// Four calls for two missing clips give two warnings: neither repeating the call nor forcing the
// music warns again.
TEST_F(SoundPlaybackTest, AMissingClipWarnsOnceByNameAndPlaysNothing) {
    log::resetCounts();
    CaptureStderr();
    EXPECT_EQ(manager->playSfx("nosuchclip"), nullptr);
    EXPECT_EQ(manager->playSfx("nosuchclip"), nullptr);
    manager->playMusic("bgnosuch", false);
    manager->playMusic("bgnosuch", true);
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), 2);  // one per clip
    EXPECT_NE(err.find("sound\\nosuchclip"), std::string::npos) << err;
    EXPECT_NE(err.find("sound\\bgnosuch"), std::string::npos) << err;
    EXPECT_TRUE(manager->currentSFX.empty());
    EXPECT_FALSE(manager->bgMusic);
    EXPECT_EQ(manager->musicName, "bgnosuch");  // the name is still recorded
    EXPECT_TRUE(script->sources().empty());
    AudioSource* fine = manager->playSfx("explosion");  // the game goes on with the clips it has
    ASSERT_NE(fine, nullptr);
    EXPECT_TRUE(fine->isPlaying());
    EXPECT_EQ(log::errorCount(), 0);
    log::resetCounts();
}

// An empty name is refused before any clip is looked up, so unlike a missing clip it gives no
// warning.
TEST_F(SoundPlaybackTest, AnEmptySoundNameAsksForNothing) {
    log::resetCounts();
    EXPECT_EQ(manager->playSfx(""), nullptr);
    EXPECT_EQ(log::warningCount(), 0);
    EXPECT_TRUE(script->asgroups.empty());
}

// The manager looks for "music" when it is created and does not look again, so an object added
// later is not used. Each of the calls below has to cope with having no source.
TEST_F(SoundPlaybackTest, WithoutAMusicObjectAtCreationTheGameStaysSilent) {
    restart();
    setSoundPlayback(std::make_shared<GameSoundPlayback>());
    GameManager& silent = GameManager::getInstance();  // created before any "music" exists
    GameObject* late = addMusicObject(*runtime);
    frames(1);
    EXPECT_EQ(silent.playSfx("explosion"), nullptr);
    silent.playMusic("bgmusic", true);
    silent.stopMusic("bgmusic");
    silent.stopBGMusic();
    silent.stopAllSFX();
    EXPECT_FALSE(silent.bgMusic);
    EXPECT_TRUE(late->getComponent<musicScript>()->sources().empty());
}

}  // namespace
}  // namespace hg
