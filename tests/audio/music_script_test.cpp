/*
 * Checks how musicScript hands out audio sources, clears old ones away, outlives scene changes and
 * answers the back key. The shared fixture supplies the runtime, the "music" object and the game
 * manager, and has already run one frame when a test begins. Looping sources are kept by clip
 * name, while one-shots go into asgroups in the order they are made, and a recurring pass trims
 * that list from the front. Time moves only through frames(), at 1/60 s a frame, so each wait is
 * an exact number of frames.
 */
#include "audio/music_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_fixture.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"

namespace hg {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using MusicScriptTest = test::SoundTest;

// The prefix with its backslash is part of the name under which the clip is loaded.
std::shared_ptr<const AudioClip> clip(const std::string& name) {
    return loadAudioClip("sound\\" + name);
}

TEST_F(MusicScriptTest, LoopingSourcesAreReusedByClipNameOneShotsAreNewEachTime) {
    AudioSource* first = script->PlayAudioClip(clip("bgmusic"), true);
    // Lets time pass between the two calls; otherwise a restart would have the same start time as
    // the first play and the check below could not tell them apart.
    frames(10);
    AudioSource* again = script->PlayAudioClip(clip("bgmusic"), true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(startedAt(again), runtime->unscaledTime());  // played again from the start
    EXPECT_EQ(first->gameObject(), music);                 // looping sources live on "music"
    EXPECT_TRUE(first->loop);

    AudioSource* shotA = script->PlayAudioClip(clip("explosion"), false);
    AudioSource* shotB = script->PlayAudioClip(clip("explosion"), false);
    ASSERT_NE(shotA, nullptr);
    EXPECT_NE(shotA, shotB);
    EXPECT_FALSE(shotA->loop);
    EXPECT_TRUE(shotA->isPlaying());
    // Two and not three: the looping source is not entered here, so the recycle pass cannot remove
    // the music.
    ASSERT_EQ(script->asgroups.size(), 2u);
    EXPECT_EQ(script->asgroups[0].get(), shotA);
    EXPECT_EQ(script->asgroups[1].get(), shotB);
    EXPECT_EQ(shotA->gameObject()->parent(), music);  // a child at the place of "music"
    EXPECT_EQ(runtime->find("explosion"), nullptr);   // named so that no look-up finds it
    // One source of each kind, because the distance settings must hold for looping and one-shot
    // sources alike.
    for (AudioSource* s : {first, shotA}) {
        EXPECT_FLOAT_EQ(s->minDistance, 1.0f);
        EXPECT_FLOAT_EQ(s->maxDistance, 50.0f);
        EXPECT_EQ(s->rolloffMode, AudioRolloff::Linear);
        EXPECT_EQ(s->transform().position().z, music->transform.position().z);
    }
    EXPECT_EQ(sourcesNamed("bgmusic"), 1u);
    // A clip that failed to load gives a null source in both modes, so callers have to check the
    // result.
    EXPECT_EQ(script->PlayAudioClip(nullptr, false), nullptr);
    EXPECT_EQ(script->PlayAudioClip(nullptr, true), nullptr);
}

struct RecycleCase {
    int made;       // one-shot sources made before the passes
    int passes;     // recycle passes (0.1 s of game time each)
    int remaining;  // sources left in asgroups
};

// A pass removes 15 sources only when more than 30 exist: 30 stay 30 however many passes run, 31
// become 16, and 46 become 31 after one pass and 16 after two.
TEST_F(MusicScriptTest, RecycleRemovesTheFifteenOldestOncePerPassAboveThirty) {
    const RecycleCase cases[] = {{30, 3, 30}, {31, 1, 16}, {46, 1, 31}, {46, 2, 16}};
    for (const RecycleCase& c : cases) {
        SCOPED_TRACE("made " + std::to_string(c.made) + ", passes " + std::to_string(c.passes));
        frames(6);  // a pass clears whatever the previous case left
        // A handle whose source is already gone gives null, and its object must not be asked for.
        for (const auto& h : script->asgroups) destroy(h.get() ? h->gameObject() : nullptr);
        script->asgroups.clear();
        // Destroyed objects go at the end of a frame, so one has to run before the new sources are
        // made.
        frames(1);
        // Handles and not raw pointers, because a handle turns false once its source is destroyed,
        // which is what the loop below tests.
        std::vector<Handle<AudioSource>> made;
        for (int i = 0; i < c.made; ++i)
            made.emplace_back(script->PlayAudioClip(clip("bgmusic"), false));
        frames(6 * c.passes);  // one pass every 0.1 s; removal at the end of the frame
        ASSERT_EQ(static_cast<int>(script->asgroups.size()), c.remaining);
        // With 46 made and 16 left this is 30, so sources 0 to 29 must be gone and source 30 must
        // be the new front.
        const int removed = c.made - c.remaining;
        for (int i = 0; i < c.made; ++i) {
            EXPECT_EQ(static_cast<bool>(made[static_cast<std::size_t>(i)]), i >= removed)
                << "source " << i;
        }
        if (c.remaining > 0) {
            EXPECT_EQ(script->asgroups.front().get(),
                      made[static_cast<std::size_t>(removed)].get());
            EXPECT_TRUE(script->asgroups.front()->isPlaying());  // the survivors still sound
        }
    }
}

TEST_F(MusicScriptTest, RecycleWaitsInGameTimeAndStandsStillWhilePaused) {
    // 31 is the smallest number that a pass will trim, so a single pass during the pause would
    // show.
    for (int i = 0; i < 31; ++i) script->PlayAudioClip(clip("bgmusic"), false);
    Time::setTimeScale(0.0f);
    // Two seconds of frames, enough for about twenty passes if the wait ran on unscaled time.
    frames(120);
    EXPECT_EQ(script->asgroups.size(), 31u);
    Time::setTimeScale(1.0f);
    // Slightly more than 0.1 s of game time, enough for one pass: 31 - 15 = 16.
    frames(7);
    EXPECT_EQ(script->asgroups.size(), 16u);
}

// Scenes that carry the "music" object, as both of the game's scenes do.
void registerScenesWithMusic(Runtime& rt, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        rt.registerScene(name, [](Runtime& r) { addMusicObject(r); });
}

TEST_F(MusicScriptTest, TheSurvivingMusicObjectKeepsPlayingAndALaterOneGivesWay) {
    registerScenesWithMusic(*runtime, {"Game"});
    manager->playMusic("bgmusic", true);
    // A raw pointer kept for comparison, so that a new source with the same clip would not pass
    // for the old one.
    AudioSource* playing = manager->bgMusic.get();
    ASSERT_NE(playing, nullptr);
    runtime->loadSceneNow("Game");
    // The loaded scene brings its own "music" object; this frame lets it be removed before the
    // objects are counted.
    frames(1);
    EXPECT_EQ(musicScript::instance.get(), music);
    EXPECT_EQ(runtime->find("music"), music);  // the scene's own one is gone
    int musicObjects = 0;
    // Goes through all loaded scenes, since the survivor need not belong to the one just loaded.
    for (const Scene* scene : runtime->loadedScenes()) {
        scene->visit(
            [&](GameObject& o) {
                if (o.name() == "music") ++musicObjects;
                return true;
            },
            false);
    }
    EXPECT_EQ(musicObjects, 1);
    EXPECT_EQ(manager->bgMusic.get(), playing);
    EXPECT_TRUE(playing->isPlaying());
    manager->playSfx("explosion");
    frames(1);
    EXPECT_EQ(script->asgroups.size(), 1u);  // the survivor still serves the game
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Equal names mean that the key must leave the scene as it is.
struct BackKeyCase {
    const char* from;
    const char* to;
};

// The speed is left to the dialogs: the scenes' own back key acts on the topmost one.
TEST_F(MusicScriptTest, BackKeyLeavesTheSpeedLogsTheSceneAndStepsBackThroughTheMenus) {
    const BackKeyCase cases[] = {{"level", "LevelMenu"},
                                 {"LevelMenu", "MainMenu"},
                                 {"MainMenu", "MainMenu"},
                                 {"Game", "Game"}};
    registerScenesWithMusic(*runtime, {"level", "LevelMenu", "MainMenu", "Game"});
    for (const BackKeyCase& c : cases) {
        SCOPED_TRACE(c.from);
        runtime->loadSceneNow(c.from);
        // Gives the new scene's own "music" object time to give way, so that only the survivor is
        // there to see the key.
        frames(1);
        // Pressed while paused, which shows both that the key works at time scale 0 and that it
        // does not set the game running again.
        Time::setTimeScale(0.0f);
        Input::pressKey(Key::Escape);
        CaptureStderr();
        frames(2);
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(runtime->activeSceneName(), c.to);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
        EXPECT_NE(err.find(std::string("back key in scene ") + c.from + "\n"), std::string::npos)
            << err;
        // A second "music" object still listening would log the same line again.
        EXPECT_EQ(occurrences(err, "back key in scene "), 1)
            << err;  // handled once, by the survivor
    }
}

// Only "level" is registered, so the step back to "LevelMenu" has no target. The key must then do
// nothing, without logging an error.
TEST_F(MusicScriptTest, BackKeyNeverLoadsAMenuSceneTheGameLacks) {
    registerScenesWithMusic(*runtime, {"level"});
    runtime->loadSceneNow("level");
    frames(1);
    // Reset after loading, so that only errors caused by the key press are counted.
    log::resetCounts();
    Input::pressKey(Key::Escape);
    frames(2);
    EXPECT_EQ(runtime->activeSceneName(), "level");
    EXPECT_EQ(log::errorCount(), 0);
}

}  // namespace
}  // namespace hg
