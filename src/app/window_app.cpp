#include "app/window_app.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/autoplay.hpp"
#include "app/frame_stats.hpp"
#include "app/game_app.hpp"
#include "app/scenario_bindings.hpp"
#include "platform/handle.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/render/draw_registry.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/cached_svg_rasterizer.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "platform/sdl/text_cache.hpp"

namespace hg {
namespace {

constexpr float kLongestFrame = 0.1f;  // a stall (window dragged, debugger) counts as this much
constexpr double kStatsPeriod = 10.0;  // seconds between two --frame-stats lines

// The battle controls of the window build: deploy buttons on 1–5, strikes on Q W E, the super
// box on S, the game menu on Space or P; the battle camera pans between the two bases.
InputRouter::Config gameInput() {
    InputRouter::Config c;
    c.shortcuts = {
        {WindowKey::Digit1, "h1"},     {WindowKey::Digit2, "h2"},
        {WindowKey::Digit3, "h3"},     {WindowKey::Digit4, "h4"},
        {WindowKey::Digit5, "h5"},     {WindowKey::Q, "s1"},
        {WindowKey::W, "s2"},          {WindowKey::E, "s3"},
        {WindowKey::S, "superBox"},    {WindowKey::Space, "btnGameMenu"},
        {WindowKey::P, "btnGameMenu"},
    };
    c.panScenes = {"Game"};
    c.limits.leftEnd = -7.5f;  // the house
    c.limits.rightEnd = 7.5f;  // the enemy base
    // The view may show this much scenery beyond either base: the battle opens at the house with
    // about that much to its left, and the background reaches 7.5 units past each base.
    c.limits.margin = 4.5f;
    return c;
}

std::unique_ptr<SdlFrontEnd> openFrontEnd(Runtime& runtime, bool offscreen) {
    SdlFrontEnd::Config config;
    config.offscreen = offscreen;
    config.sound = !offscreen;
    config.input = gameInput();
    // The window keeps its rasterised sprites for the next start; a screenshot leaves no trace.
    if (!offscreen) config.spriteCache = CachedSvgRasterizer::defaultFolder();
    std::string error;
    auto fe = SdlFrontEnd::open(runtime, config, error);
    if (!fe) std::fprintf(stderr, "houseguard: %s\n", error.c_str());
    return fe;
}

// The built-in player joins the run when --autoplay asks for it.
void playAlong(Autoplay& player, Runtime& runtime, const Options& options) {
    player.install(runtime);
    player.setEnabled(options.autoplay);
}

using Clock = std::chrono::steady_clock;

Clock::time_point& programStart() {
    static Clock::time_point start = Clock::now();
    return start;
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// With --frame-stats, the frame parts' times go to the log every kStatsPeriod seconds.
class FrameStatsLog {
public:
    explicit FrameStatsLog(bool on) : on_(on), since_(Clock::now()) {}
    void note(double updateSeconds, const SdlFrontEnd& fe) {
        if (!on_) return;
        stats_.add(updateSeconds, fe.lastDrawListSeconds(), fe.lastPaintSeconds());
        if (secondsSince(since_) < kStatsPeriod) return;
        // What the texture caches hold, so that a growing one shows in the log.
        log::info(stats_.reportAndReset() +
                  "; textures: " + std::to_string(fe.sprites().exactCount()) +
                  " sprites at exact size, " + std::to_string(fe.texts().labelCount()) +
                  " labels; " + std::to_string(ObjectRegistry::liveCount()) + " objects, " +
                  std::to_string(DrawRegistry::current()->sprites().size()) + " live sprites");
        since_ = Clock::now();
    }

private:
    bool on_;
    FrameStats stats_;
    Clock::time_point since_;
};

// Textures of captions and exact-size sprites come and go all battle long in blocks of many
// sizes; the C library keeps what they freed, so the resident size would creep up with the
// churn though nothing stays alive. Every kTrimPeriod seconds the free pages go back.
class HeapTrim {
public:
    void tick() {
#if defined(__GLIBC__)
        if (secondsSince(since_) < kTrimPeriod) return;
        malloc_trim(0);
        since_ = Clock::now();
#endif
    }

private:
    static constexpr double kTrimPeriod = 10.0;
    Clock::time_point since_ = Clock::now();
};

}  // namespace

void markProgramStart() { programStart() = Clock::now(); }

namespace {
// The processor time too, which a busy machine does not stretch as much as the wall clock.
void logFirstFrame() {
    long wallMs = std::lround(secondsSince(programStart()) * 1000);
    long cpuMs = std::lround(1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
    log::info("first frame after " + std::to_string(wallMs) + " ms (" + std::to_string(cpuMs) +
              " ms of processor time)");
}
}  // namespace

void enterStartScene(Runtime& runtime, const Options& options) {
    if (!options.level) {
        runtime.loadSceneNow("MainMenu");
        return;
    }
    ScenarioBindings bindings;
    addGameBindings(bindings);
    if (bindings.enterLevel)
        bindings.enterLevel(*options.level);
    else
        runtime.loadSceneNow("Game");
}

int runWindow(const Options& options) {
    Runtime runtime;
    prepareRuntime(runtime, options);
    auto fe = openFrontEnd(runtime, false);
    if (!fe) return 1;
    enterStartScene(runtime, options);
    // With --autoplay the built-in player taps along, so a battle can be watched.
    Autoplay player;
    playAlong(player, runtime, options);
    auto last = Clock::now();
    FrameStatsLog stats(options.frameStats);
    HeapTrim heap;
    bool shown = false;  // whether a frame was shown yet
    while (!runtime.quitRequested()) {
        if (!fe->handleEvents()) {
            runtime.quit(0);
            break;
        }
        // A phone may end a backgrounded game without warning: what was written so far is saved.
        if (fe->wentToBackground()) runtime.prefs().save();
        auto now = Clock::now();
        float seconds = std::min(kLongestFrame, std::chrono::duration<float>(now - last).count());
        last = now;
        fe->beginFrame(seconds);
        player.tick();
        runtime.frame(seconds);
        double update = secondsSince(now);
        fe->draw();
        if (!shown) logFirstFrame();
        shown = true;
        stats.note(update, *fe);
        heap.tick();
    }
    int code = runtime.exitCode();
    fe.reset();
    return code;
}

int runScreenshot(const Options& options) {
    Runtime runtime;
    prepareRuntime(runtime, options);
    auto fe = openFrontEnd(runtime, true);
    if (!fe) return 1;
    fe->sprites().setFrameBudget(-1);  // the one drawn frame gets every sprite at its exact size
    enterStartScene(runtime, options);
    Autoplay player;  // with --autoplay, the picture shows a battle the built-in player is fighting
    playAlong(player, runtime, options);
    const int frames = std::max(1, options.frames);
    for (int i = 0; i < frames && !runtime.quitRequested(); ++i) {
        fe->beginFrame(1.0f / 60.0f);
        player.tick();
        runtime.frame(1.0f / 60.0f);
    }
    fe->draw();
    std::string error;
    if (!fe->savePng(options.screenshot, error)) {
        std::fprintf(stderr, "houseguard: %s\n", error.c_str());
        return 1;
    }
    log::info("screenshot of \"" + runtime.activeSceneName() + "\" after " +
              std::to_string(frames) + " frames written to " + options.screenshot);
    return 0;
}

}  // namespace hg
