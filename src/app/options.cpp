/*
 * Turns the command line into an Options value, or into an exit code when the run should stop.
 * CLI11 checks each value by itself; the rules after it cover which options exclude each other.
 * They run in a fixed order, with the replay and record rules last, and the first one broken is
 * the one reported. The target is filled during parsing, so it can hold values even when a code is
 * returned.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/build_info.hpp"
#include "state/levels.hpp"

namespace hg {
namespace {
constexpr double kMaxSeconds = 1.0e9;  // about 32 years of game time

// --replay plays what the file holds: the level, the seed and the built-in player's presses
// come from it.
std::optional<int> checkReplayOptions(const Options& out) {
    // Tests whether a level was given, not its value, so level 0 and the test level -1 both count
    // as a battle.
    const bool battle = out.headless && out.level;
    if (!out.replay.empty() && (out.level || out.seed || !out.script.empty() || out.autoplay ||
                                !out.record.empty() || out.preview || !out.screenshot.empty())) {
        std::cerr << "--replay cannot be used with --level, --seed, --script, --autoplay, "
                     "--record, --preview or --screenshot (the replay holds its battle)\n";
        return 2;
    }
    if (!out.record.empty() && (out.preview || !out.screenshot.empty())) {
        std::cerr << "--record records battles: in the window, of --headless --level or of a "
                     "--script\n";
        return 2;
    }
    // A default of 1 looks the same as an explicit --speed 1, so that value passes everywhere,
    // while --speed 2 in a plain window run ends with code 2.
    if (out.speed != 1 && out.replay.empty() && !battle) {
        std::cerr << "--speed needs --replay or --headless --level\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> parseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Houseguard: defend the house against waves of zombies.", "houseguard"};
    app.set_version_flag("--version", std::string("houseguard ") + build::kVersion);
    app.add_flag("--headless", out.headless, "run without window or sound");
    app.add_option("--level", out.level, "go straight into battle N (-1 is the test level)")
        ->check(CLI::Range(kTestLevel, kLastLevel));
    app.add_option("--seed", out.seed, "seed of the random generator (default: from the clock)");
    // Capped so that the battle's frame limit (90 frames a game second) stays a whole number.
    app.add_option("--max-seconds", out.maxSeconds, "headless battle: stop after T game seconds")
        ->check(CLI::PositiveNumber & CLI::Range(0.0, kMaxSeconds));
    app.add_option("--data-dir", out.dataDir, "folder of the stored progress");
    app.add_option("--lang", out.lang,
                   "language: 0 English, 1 French, 2 German, 3 Spanish, "
                   "4 Japanese, 5 Korean, 6 Chinese")
        ->check(CLI::Range(0, 6));
    app.add_flag("--autoplay", out.autoplay,
                 "the built-in player plays (headless battle or window)");
    app.add_option("--script", out.script, "headless: run a scenario script")
        ->check(CLI::ExistingFile);
    app.add_option("--screenshot", out.screenshot, "draw a frame to this PNG file and exit");
    app.add_option("--frames", out.frames, "frames to run before the screenshot")
        ->check(CLI::Range(1, 100000));
    app.add_flag("--preview", out.preview,
                 "the effect preview: keys 1 to 6 play six effects with their sounds");
    app.add_flag("--frame-stats", out.frameStats,
                 "window: every 10 s, log median and p99 of game update, draw list and paint");
    app.add_option("--record", out.record,
                   "write the battle's replay to FILE (headless battle, script or window)");
    app.add_option("--replay", out.replay, "play a replay file (in the window, or --headless)");
    app.add_option(
           "--speed", out.speed,
           "1, 2 or 4: the game speed a headless battle starts at, or a replay's playback speed")
        ->check(CLI::IsMember({1, 2, 4}));
    // CLI11 reports help and version as exceptions derived from its ParseError, so they have to be
    // caught before it. For them app.exit prints the text and returns 0; for real errors it prints
    // the message and its own code is replaced by 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    // Written as a negated range because every comparison with NaN is false: the inner test fails
    // and the value is refused. Asking for "<= 0 or > kMaxSeconds" instead would let NaN through.
    if (!(out.maxSeconds > 0 &&
          out.maxSeconds <= kMaxSeconds)) {  // also NaN, which passes the checks above
        std::cerr << "--max-seconds: " << out.maxSeconds
                  << " is not a number of seconds above 0 and at most 1e9\n"
                  << "Run with --help for more information.\n";
        return 2;
    }
    if (!out.script.empty() && out.level) {
        std::cerr
            << "--script and --level cannot be used together (the script chooses its level)\n";
        return 2;
    }
    if (out.preview && (out.level || !out.script.empty() || out.headless)) {
        std::cerr << "--preview cannot be used with --level, --script or --headless "
                     "(it opens a scene of its own in the window)\n";
        return 2;
    }
    // Reached only when the rules above hold, so --replay with both --script and --level gets the
    // script message, not the replay one.
    return checkReplayOptions(out);
}

}  // namespace hg
