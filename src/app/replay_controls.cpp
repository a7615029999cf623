/*
 * Builds the strip of replay controls and keeps its state. A tap arrives through the message table
 * as a button's name and ends in setSpeed or togglePause; the viewer's keys call the speed methods
 * directly. Nothing here advances the battle: the viewer reads the speed and the pause flag each
 * frame and passes back the step counts to show.
 */
#include "app/replay_controls.hpp"

#include <cstdio>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {

struct SpeedButton {
    const char* name;
    const char* caption;
    float speed;
};
// The names create the buttons, recognise a tap and find the button to dim, so they must differ
// from each other and from kPause.
const SpeedButton kSpeeds[] = {{"replay1x", "1x", 1}, {"replay2x", "2x", 2}, {"replay4x", "4x", 4}};

const Color kStrip{0.1f, 0.08f, 0.12f, 0.7f};
const Color kProgress{0.95f, 0.75f, 0.2f, 1};

// Rounds down to whole seconds: 3725 steps are 74 s, shown as "01:14". Minutes run on past 59, as
// there is no hour part.
std::string clock(std::int64_t steps) {
    const long long seconds = steps / 50;  // 50 physics steps a game second
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

const MessageTable& ReplayControls::messages() const {
    static const MessageTable table = {
        {"OnClick", &ReplayControls::OnClick},  // text: the tapped button's name
    };
    return table;
}

ReplayControls& ReplayControls::build(Runtime& rt, float startSpeed) {
    GameObject* canvas = ui::canvas(rt, kCanvas, 1000);
    GameObject* strip = ui::group(rt, canvas, "strip", {{0, 345}, {1280, 30}});
    ui::image(rt, strip, "stripBack", {{0, 0}, {1280, 30}}, "", kStrip)->raycastTarget = false;
    auto* controls = strip->addComponent<ReplayControls>();
    Button* pause = ui::button(rt, strip, kPause, {{-604, 0}, {56, 26}}, "button", "||", strip);
    controls->pauseText = pause->gameObject()->child("Text")->getComponent<Text>();
    // The three buttons land at x -540, -478 and -416; a width of 56 at a pitch of 62 leaves 6
    // between them.
    float x = -540;
    for (const SpeedButton& s : kSpeeds) {
        ui::button(rt, strip, s.name, {{x, 0}, {56, 26}}, "button", s.caption, strip);
        x += 62;
    }
    controls->progressFill = ui::bar(rt, strip, "replayProgress", {{60, 0}, {780, 14}}, kProgress);
    controls->timeText = ui::text(rt, strip, "replayTime", {{540, 0}, {180, 26}}, "", 18,
                                  ui::kWhite, Text::Align::Right);
    // Comes after the buttons are made, because marking the speed looks them up as children of the
    // strip.
    controls->setSpeed(startSpeed);
    return *controls;
}

// Climbs to the topmost parent and compares its name, so a control counts at whatever depth it
// sits below the strip's canvas.
bool ReplayControls::owns(GameObject& control) {
    const GameObject* root = &control;
    while (root->parent()) root = root->parent();
    return root->name() == kCanvas;
}

void ReplayControls::OnClick(const std::string& name) {
    if (name == kPause) {
        togglePause();
        return;
    }
    for (const SpeedButton& s : kSpeeds) {
        if (name == s.name) setSpeed(s.speed);
    }
}

void ReplayControls::setSpeed(float newSpeed) {
    speed = newSpeed;
    markSpeed();
}

void ReplayControls::cycleSpeed() { setSpeed(speed >= 4 ? 1 : speed * 2); }

void ReplayControls::togglePause() {
    paused = !paused;
    if (pauseText) pauseText->text = paused ? ">" : "||";
}

// The speed in force shows as a pressed-in (dimmed) button.
void ReplayControls::markSpeed() {
    GameObject* strip = gameObject();
    if (!strip) return;
    for (const SpeedButton& s : kSpeeds) {
        GameObject* button = strip->child(s.name);
        Image* image = button ? button->getComponent<Image>() : nullptr;
        // Exact comparison works because the speeds used are 1, 2 and 4, which a float holds
        // exactly.
        if (image) image->color.a = s.speed == speed ? 0.5f : 1.0f;
    }
}

void ReplayControls::show(std::int64_t step, std::int64_t steps) {
    // A replay of 0 steps shows a full bar instead of dividing by zero.
    if (progressFill)
        progressFill->fillAmount =
            steps > 0 ? static_cast<float>(static_cast<double>(step) / static_cast<double>(steps))
                      : 1.0f;
    if (timeText) timeText->text = clock(step) + " / " + clock(steps);
}

}  // namespace hg
