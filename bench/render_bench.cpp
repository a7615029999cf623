#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "app/game_app.hpp"
#include "app/options.hpp"
#include "app/window_app.hpp"
#include "platform/camera.hpp"
#include "platform/files.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/draw_registry.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/font_finder.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sdl_painter.hpp"
#include "platform/sdl/sdl_video.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "platform/sdl/svg_rasterizer.hpp"
#include "platform/sdl/text_cache.hpp"

namespace {

std::vector<std::string> spriteNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(hg::assetPath("sprites"))) {
        if (e.path().extension() == ".svg" && e.path().stem() != "background")
            names.push_back(e.path().stem().string());
    }
    return names;
}

// A busy battle's worth: 500 unit-sized sprites over the background, one size per kind as the
// camera shows them (a tenth turned like flying debris, half mirrored, one in seven
// see-through), and 50 labels of which a few change every frame. `spinning`: the turned ones
// turn on by a few degrees every frame, as flying debris does, so no turn repeats.
hg::DrawList busyFrame(int frame, bool spinning = false) {
    std::mt19937 rng(42);
    std::vector<std::string> names = spriteNames();
    std::uniform_real_distribution<float> x(0, 1280), y(200, 650);
    hg::DrawList list;
    list.viewport = hg::Viewport::fit(1280, 720);
    hg::SpriteDraw bg;
    bg.sprite = "background";
    bg.centre = {640, 360};
    bg.size = {1280, 720};
    list.sprites.push_back(bg);
    for (int i = 0; i < 500; ++i) {
        hg::SpriteDraw d;
        std::size_t kind = static_cast<std::size_t>(i) % names.size();
        d.sprite = names[kind];
        d.centre = {x(rng), y(rng)};
        float h = 40.0f + static_cast<float>((kind * 7) % 70);
        d.size = {h * 0.75f, h};
        d.flipX = i % 2 == 0;
        d.angle = i % 10 == 0 ? static_cast<float>(i % 360) : 0.0f;
        if (spinning && d.angle != 0) d.angle += 7.3f * static_cast<float>(frame);
        d.color.a = i % 7 == 0 ? 0.5f : 1.0f;
        list.sprites.push_back(d);
    }
    for (int i = 0; i < 50; ++i) {
        hg::UiDraw t;
        t.kind = hg::UiDraw::Kind::Text;
        t.centre = {80.0f + static_cast<float>(i % 10) * 125.0f,
                    30.0f + static_cast<float>(i / 10) * 40.0f};
        t.size = {120, 36};
        t.fontSize = 22;
        t.color = {0.1f, 0.1f, 0.1f, 1};
        t.text = i < 3 ? std::to_string(frame / 10 + i) : "标签 " + std::to_string(i);
        list.ui.push_back(t);
    }
    return list;
}

// The frames of a busy battle drawn with SDL's software renderer off-screen, `frames` of them
// in turn.
void drawBusyFrames(benchmark::State& state, bool spinning) {
    std::string error;
    hg::SdlVideo::Config config;
    config.offscreen = true;
    auto video = hg::SdlVideo::open(config, error);
    if (!video) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto rasterizer = hg::makeSvgRasterizer();
    hg::SpriteTextures sprites(video->renderer(), *rasterizer, hg::assetPath("sprites"));
    sprites.preloadAll(1.25f);
    hg::TextCache texts(video->renderer(), hg::findCaptionFont());
    hg::SdlPainter painter(video->renderer(), sprites, texts);
    std::vector<hg::DrawList> frames;
    for (int f = 0; f < 60; ++f) frames.push_back(busyFrame(f, spinning));
    // Steady state: every sprite already has its exact-size texture (made during start-up and
    // the first frames in the game).
    sprites.setFrameBudget(-1);
    painter.draw(frames[0]);
    sprites.setFrameBudget(4);
    std::size_t f = 0;
    for (auto _ : state) {
        painter.draw(frames[f++ % frames.size()]);
        video->present();
    }
    state.counters["composed"] = painter.composedOnCanvas() ? 1 : 0;
    state.counters["pictureMB"] = static_cast<double>(sprites.blendBytes()) / (1 << 20);
    state.counters["turnedMB"] = static_cast<double>(painter.turnedBytes()) / (1 << 20);
}

void BM_DrawSpritesAndLabels(benchmark::State& state) { drawBusyFrames(state, false); }
BENCHMARK(BM_DrawSpritesAndLabels)->Unit(benchmark::kMillisecond);

// The same with the turned sprites spinning: every turn is new for 60 frames running.
void BM_DrawSpinningDebris(benchmark::State& state) { drawBusyFrames(state, true); }
BENCHMARK(BM_DrawSpinningDebris)->Unit(benchmark::kMillisecond);

// From nothing to the first drawn title frame: runtime, stored progress, SDL, every sprite
// rasterised, the font found, the title scene built, one frame run and drawn.
void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
    std::string data = (std::filesystem::temp_directory_path() / "houseguard-bench-data").string();
    for (auto _ : state) {
        hg::Runtime runtime;
        hg::Options options;
        options.dataDir = data;
        hg::prepareRuntime(runtime, options);
        hg::SdlFrontEnd::Config config;
        config.offscreen = true;
        config.sound = false;
        std::string error;
        auto fe = hg::SdlFrontEnd::open(runtime, config, error);
        if (!fe) {
            state.SkipWithError(error.c_str());
            return;
        }
        hg::enterStartScene(runtime, options);
        fe->beginFrame(1.0f / 60.0f);
        runtime.frame(1.0f / 60.0f);
        fe->draw();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Level 30 after `seconds` of the built-in player's play, then on to the first frame with at
// least `live` live sprites, in a data folder of its own that goes with it. After a minute it
// has about a hundred units, their weapons, bullets and debris (120 live sprites); after 15
// minutes it comes to 600 live sprites in the bursts of debris of its largest fights, and from
// 19 min 25 s to 19 min 40 s it holds 450 to 900.
class BusyBattle {
public:
    explicit BusyBattle(const char* folder, int seconds = 60, std::size_t live = 0)
        : data_((std::filesystem::temp_directory_path() / folder).string()) {
        hg::Options options;
        options.dataDir = data_;
        options.level = 30;
        options.seed = 1;
        options.autoplay = true;
        runtime_.emplace();
        hg::prepareRuntime(*runtime_, options);
        hg::enterStartScene(*runtime_, options);
        player_.emplace();
        player_->install(*runtime_);
        for (int frame = 0; frame < 60 * seconds; ++frame) step();
        const hg::DrawRegistry* registry = hg::DrawRegistry::current();
        for (int frame = 0; frame < 60 * 60 * 10 && registry->sprites().size() < live; ++frame)
            step();
    }
    // The runtime saves the progress as it goes, so the folder is removed after it.
    ~BusyBattle() {
        player_.reset();
        runtime_.reset();
        std::filesystem::remove_all(data_);
    }

    // One frame of play: the built-in player's look and the runtime's frame.
    void step() {
        player_->tick();
        runtime_->frame(1.0f / 60.0f);
    }

private:
    std::string data_;
    std::optional<hg::Runtime> runtime_;
    std::optional<hg::Autoplay> player_;
};

// The draw list of a busy battle, built again and again from the same scene, as the window
// builds it once a frame.
void BM_BuildDrawListAtBattleDensity(benchmark::State& state) {
    BusyBattle battle("houseguard-bench-draw");
    std::size_t sprites = 0;
    for (auto _ : state) {
        hg::DrawList list = hg::buildDrawList(hg::Camera::main(), {1280, 720});
        sprites = list.sprites.size() + list.ui.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["drawn"] = static_cast<double>(sprites);
}
BENCHMARK(BM_BuildDrawListAtBattleDensity)->Unit(benchmark::kMicrosecond);

// The same draw list as the window meets it: a frame's painting and game update have pushed the
// scene out of the caches first (here a sweep over more memory than the caches hold, untimed).
// `play`: a frame of play before each build, untimed, so that what moves has moved as in the
// window; otherwise the same scene is built again and again.
void buildAfterPainting(benchmark::State& state, BusyBattle& battle, bool play) {
    std::vector<std::uint64_t> sweep(48u << 17);  // 48 MB, more than the caches hold
    hg::DrawList list;
    double live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (play) battle.step();
        for (std::size_t i = 0; i < sweep.size(); i += 8) sweep[i] += i;
        benchmark::ClobberMemory();
        live += static_cast<double>(hg::DrawRegistry::current()->sprites().size());
        state.ResumeTiming();
        hg::buildDrawList(hg::Camera::main(), {1280, 720}, list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["drawn"] = static_cast<double>(list.sprites.size() + list.ui.size());
    state.counters["live"] = live / static_cast<double>(state.iterations());
}

void BM_BuildDrawListAfterPainting(benchmark::State& state) {
    BusyBattle battle("houseguard-bench-cold");
    buildAfterPainting(state, battle, false);
}
BENCHMARK(BM_BuildDrawListAfterPainting)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The same at the battle's peak density, 600 or more live sprites.
void BM_BuildDrawListAtPeakAfterPainting(benchmark::State& state) {
    BusyBattle battle("houseguard-bench-peak", 15 * 60, 600);
    buildAfterPainting(state, battle, false);
}
BENCHMARK(BM_BuildDrawListAtPeakAfterPainting)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// At the peak with the battle going on, a frame of play before each build (15 s of play from
// 19 min 25 s, 450 to 900 live sprites): units walk and fight, debris flies and settles.
void BM_BuildDrawListAtPeakWhilePlaying(benchmark::State& state) {
    BusyBattle battle("houseguard-bench-playing", 19 * 60 + 25);
    buildAfterPainting(state, battle, true);
}
BENCHMARK(BM_BuildDrawListAtPeakWhilePlaying)->Unit(benchmark::kMicrosecond)->Iterations(900);

}  // namespace
