#include "app/window_app.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/autoplay.hpp"
#include "app/frame_stats.hpp"
#include "app/game_app.hpp"
#include "app/memory_report.hpp"
#include "app/replay_controls.hpp"
#include "app/replay_recorder.hpp"
#include "app/save_notice.hpp"
#include "app/scenario_bindings.hpp"
#include "audio/tap_click.hpp"
#include "platform/handle.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/render/draw_registry.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/cached_svg_rasterizer.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "platform/sdl/text_cache.hpp"
#include "scenes/world_layout.hpp"
#include "state/scene_names.hpp"
#include "state/window_prefs.hpp"

namespace hg {
namespace {

constexpr float kLongestFrame = 0.1f;  // a stall (window dragged, debugger) counts as this much
// Physics steps a frame may run. At 4× a frame of 60 Hz needs 3.3 steps and one of 30 Hz 6.7, so
// 8 keeps full speed down to 25 frames a second; a slower frame slows the game down instead of
// making the next frame slower still. A stall at 1× (kLongestFrame, 5 steps) stays below it.
constexpr int kMaxStepsPerFrame = 8;

// Frames and physics steps of a window run, written to the log when it ends: the frame rate and
// how fast game time went.
class RunTally {
public:
    void frame(float seconds) {
        ++frames_;
        seconds_ += seconds;
        slowest_ = std::max(slowest_, static_cast<double>(seconds));
    }
    void report(const Runtime& runtime) const {
        if (frames_ == 0 || seconds_ <= 0) return;
        char line[200];
        std::snprintf(line, sizeof line,
                      "window: %lld frames in %.1f s (%.1f a second, slowest %.0f ms), %lld "
                      "physics steps (%.2f game seconds a second)",
                      frames_, seconds_, static_cast<double>(frames_) / seconds_, slowest_ * 1000.0,
                      static_cast<long long>(runtime.fixedStepCount()),
                      static_cast<double>(runtime.fixedStepCount()) * 0.02 / seconds_);
        log::info(line);
    }

private:
    long long frames_ = 0;
    double seconds_ = 0;
    double slowest_ = 0;
};

constexpr double kStatsPeriod = 10.0;  // seconds between two --frame-stats lines

// The battle controls of the window build: deploy buttons on 1–5, strikes on Q W E, the super
// box on S, the game menu on Space or P (F, the speed key, reaches the top bar as a key); the
// battle camera pans between the two bases.
InputRouter::Config gameInput() {
    InputRouter::Config c;
    c.shortcuts = {
        {WindowKey::Digit1, objname::h1},     {WindowKey::Digit2, objname::h2},
        {WindowKey::Digit3, objname::h3},     {WindowKey::Digit4, objname::h4},
        {WindowKey::Digit5, objname::h5},     {WindowKey::Q, objname::s1},
        {WindowKey::W, objname::s2},          {WindowKey::E, objname::s3},
        {WindowKey::S, objname::superBox},    {WindowKey::Space, objname::btnGameMenu},
        {WindowKey::P, objname::btnGameMenu},
    };
    c.panScenes = {scenename::Game};
    c.limits = layout::battlePanLimits();
    return c;
}

// A replay's window: Space and P pause it (F and the digits, its speed keys, it reads itself);
// the camera pans as in a battle.
InputRouter::Config replayInput() {
    InputRouter::Config c = gameInput();
    c.shortcuts = {{WindowKey::Space, ReplayControls::kPause},
                   {WindowKey::P, ReplayControls::kPause}};
    return c;
}

// The built-in player joins the run when --autoplay asks for it.
void playAlong(Autoplay& player, Runtime& runtime, const Options& options) {
    player.install(runtime);
    player.setEnabled(options.autoplay);
}

}  // namespace

std::unique_ptr<SdlFrontEnd> openFrontEnd(Runtime& runtime, bool offscreen, bool replay) {
    SdlFrontEnd::Config config;
    config.offscreen = offscreen;
    if (!offscreen) config.window = windowprefs::read(runtime.prefs());
    config.sound = !offscreen;
    config.input = replay ? replayInput() : gameInput();
    // The window keeps its rasterised sprites for the next start; a screenshot leaves no trace.
    if (!offscreen) config.spriteCache = CachedSvgRasterizer::defaultFolder();
    std::string error;
    auto fe = SdlFrontEnd::open(runtime, config, error);
    if (!fe) std::fprintf(stderr, "houseguard: %s\n", error.c_str());
    return fe;
}

namespace {

// The next start opens the window as the player leaves it now.
void rememberWindowAndSave(Runtime& runtime, const SdlFrontEnd& fe) {
    windowprefs::write(runtime.prefs(), fe.windowPlacement());
    runtime.prefs().save();
}

using Clock = std::chrono::steady_clock;

Clock::time_point& programStart() {
    static Clock::time_point start = Clock::now();
    return start;
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Textures of captions and exact-size sprites come and go all battle long in blocks of many
// sizes; the C library keeps what they freed, so the resident size would creep up with the
// churn though nothing stays alive. Every kTrimPeriod seconds the free pages go back (a trim
// takes about a third of a millisecond in a battle).
class HeapTrim {
public:
    void tick() {
#if defined(__GLIBC__)
        if (secondsSince(since_) < kTrimPeriod) return;
        auto began = Clock::now();
        malloc_trim(0);
        since_ = Clock::now();
        longest_ = std::max(longest_, std::chrono::duration<double>(since_ - began).count());
#endif
    }
    // The longest trim since the last call, in seconds.
    double takeLongest() { return std::exchange(longest_, 0.0); }

private:
    static constexpr double kTrimPeriod = 1.0;
    Clock::time_point since_ = Clock::now();
    double longest_ = 0;
};

// What the texture caches hold, so that a growing one shows in the log.
std::string cachesReport(const SdlFrontEnd& fe, int composedFrames) {
    return "textures: " + std::to_string(fe.sprites().exactCount()) + " sprites at exact size, " +
           std::to_string(fe.texts().labelCount()) + " labels; " +
           std::to_string(ObjectRegistry::liveCount()) + " objects, " +
           std::to_string(DrawRegistry::current()->sprites().size()) + " live sprites; " +
           std::to_string(composedFrames) + " frames composed from prepared pictures (" +
           std::to_string(fe.sprites().blendBytes() >> 10) + " KB, turned copies " +
           std::to_string(fe.turnedBytes() >> 10) + " KB; exact sizes " +
           std::to_string(fe.sprites().exactBytes() >> 10) + " KB, labels " +
           std::to_string(fe.texts().pixelBytes() >> 10) + " KB)";
}

// With --frame-stats, the frame parts' times go to the log every kStatsPeriod seconds.
class FrameStatsLog {
public:
    explicit FrameStatsLog(bool on) : on_(on), since_(Clock::now()) {}
    void note(double updateSeconds, const SdlFrontEnd& fe, HeapTrim& trim) {
        if (!on_) return;
        stats_.add(updateSeconds, fe.lastDrawListSeconds(), fe.lastPaintSeconds());
        composed_ += fe.lastFrameComposed() ? 1 : 0;
        if (secondsSince(since_) < kStatsPeriod) return;
        log::info(stats_.reportAndReset() + "; " + cachesReport(fe, composed_) + "; " +
                  memoryReport() + "; heap trim up to " +
                  std::to_string(std::lround(trim.takeLongest() * 1e6)) + " us");
        composed_ = 0;
        since_ = Clock::now();
    }

private:
    bool on_;
    FrameStats stats_;
    int composed_ = 0;  // frames since the last report whose battlefield was composed
    Clock::time_point since_;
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
    if (options.preview) {
        runtime.loadSceneNow(scenename::Preview);
        return;
    }
    if (!options.level) {
        runtime.loadSceneNow(scenename::MainMenu);
        return;
    }
    ScenarioBindings bindings;
    addGameBindings(bindings);
    if (bindings.enterLevel)
        bindings.enterLevel(*options.level);
    else
        runtime.loadSceneNow(scenename::Game);
}

int runWindow(const Options& options) {
    Runtime runtime;
    prepareRuntime(runtime, options);
    auto fe = openFrontEnd(runtime, false);
    if (!fe) return 1;
    tapclick::install();
    // Every battle is recorded and kept in the data folder's replays/ (and in --record FILE).
    ReplayRecorder recorder(runtime, {options.record, true, 0});
    enterStartScene(runtime, options);
    // With --autoplay the built-in player taps along, so a battle can be watched.
    Autoplay player;
    playAlong(player, runtime, options);
    runtime.setMaxStepsPerFrame(kMaxStepsPerFrame);
    RunTally tally;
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
        if (fe->wentToBackground()) rememberWindowAndSave(runtime, *fe);
        auto now = Clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        float seconds = std::min(kLongestFrame, real);
        last = now;
        tally.frame(real);
        fe->beginFrame(seconds);
        player.beforeFrame();
        runtime.frame(seconds);
        showSaveNotice(runtime);
        double update = secondsSince(now);
        fe->draw();
        if (!shown) logFirstFrame();
        shown = true;
        stats.note(update, *fe, heap);
        heap.tick();
    }
    rememberWindowAndSave(runtime, *fe);
    tally.report(runtime);
    int code = runtime.exitCode();
    tapclick::uninstall();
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
        player.beforeFrame();
        runtime.frame(1.0f / 60.0f);
        showSaveNotice(runtime);  // the picture shows what the window would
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
