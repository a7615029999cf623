#pragma once
#include <memory>
#include <string>

#include "app/options.hpp"
#include "app/temp_data_folder.hpp"

namespace hg {

class ReplayControls;
class ReplayPlayer;
class Runtime;
class SdlFrontEnd;

// --replay FILE: plays the replay headless (with --headless or without a display), printing the
// battle's summary line, or in a window with its own controls. It plays in a fresh temporary
// data folder that holds the progress the replay recorded, so the player's stored progress is
// never read for play nor written. A file that cannot be played is refused with its name and
// line and exit code 1.
int runReplay(const Options& options, bool window);

// A replay made ready in a fresh runtime: read, its progress in a temporary data folder, the
// runtime prepared on that folder and the battle scene built as the recorded one began.
class ReplaySession {
public:
    ReplaySession();
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // False, with "FILE:LINE: ..." or another reason in `error`, when it cannot be played.
    bool open(Runtime& runtime, const Options& options, std::string& error);
    ReplayPlayer& player() { return *player_; }
    const Options& runOptions() const { return run_; }

private:
    TempDataFolder folder_;
    Options run_;
    std::unique_ptr<ReplayPlayer> player_;
};

// A replay's window: the strip of controls, the viewer's keys, the battle's steps at the
// viewer's speed; the game's own controls take no taps while it lives.
class ReplayViewer {
public:
    ReplayViewer(Runtime& runtime, ReplayPlayer& player, float speed);
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // One frame of `seconds` after the front end's events: false when the viewer closed it.
    bool frame(SdlFrontEnd& frontEnd, float seconds);

private:
    Runtime& runtime_;
    ReplayPlayer& player_;
    ReplayControls& controls_;
};

}  // namespace hg
