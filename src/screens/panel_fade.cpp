/*
 * Darkens the screen in small steps and, once it is black, carries out the return code stored
 * beforehand. returnTitle stores the code and starts the darkening; fixedUpdate advances it, and
 * the last step resets the battle record and then acts on the code. The image's alpha is the only
 * record of progress, and the two flags tell the direction, with each start clearing the other
 * flag.
 */
#include "screens/panel_fade.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {
constexpr float kFadeStep = 0.02f;  // opacity per physics step: 50 steps each way
// Fifty float steps of 0.02 land a hair short of 1 (or above 0); half a step of slack keeps
// a fade at its fifty steps.
constexpr float kSlack = kFadeStep * 0.5f;
}  // namespace

const MessageTable& PanelFade::messages() const {
    static const MessageTable table = {
        {msgname::returnTitle, &PanelFade::returnTitle},  // int: the return code
    };
    return table;
}

void PanelFade::start() { init(); }

void PanelFade::init() {
    image = gameObject()->getComponent<Image>();
    isFadeIn = false;
    isFadeOut = false;
    if (image) image->setEnabled(false);
}

// A further call during a fade replaces the code and starts again from clear; only the latest code
// is acted on.
void PanelFade::returnTitle(int cType) {
    GameManager::getInstance().stopAllSFX();
    returnType = cType;
    fadeIn();
}

void PanelFade::fadeIn() {
    if (!image) image = gameObject()->getComponent<Image>();
    if (image) image->setEnabled(true);
    setOpacity(0.0f);
    isFadeIn = true;
    isFadeOut = false;
}

void PanelFade::fadeOut() {
    if (!image) image = gameObject()->getComponent<Image>();
    if (image) image->setEnabled(true);
    setOpacity(1.0f);
    isFadeOut = true;
    isFadeIn = false;
}

void PanelFade::exit() {
    if (panelExit) panelExit->setActive(true);
}

float PanelFade::opacity() const { return image ? image->color.a : 0.0f; }

void PanelFade::setOpacity(float value) {
    if (image) image->color = Color{0, 0, 0, value};
}

void PanelFade::fixedUpdate() {
    // Brightening is stepped first. When the level grid case starts it from within stepFadeIn, its
    // first step therefore waits for the next physics step.
    if (isFadeOut) stepFadeOut();
    if (isFadeIn) stepFadeIn();
}

void PanelFade::stepFadeOut() {
    setOpacity(opacity() - kFadeStep);
    // After 49 steps the opacity is about 0.02, still above the slack of 0.01; the fiftieth ends
    // the fade. The image is then switched off, not left drawn at zero opacity.
    if (opacity() > kSlack) return;
    setOpacity(0.0f);
    isFadeOut = false;
    if (image) image->setEnabled(false);
}

void PanelFade::stepFadeIn() {
    setOpacity(opacity() + kFadeStep);
    if (opacity() < 1.0f - kSlack) return;
    setOpacity(1.0f);
    // Cleared before the action, so the code is carried out once per fade. The record is reset
    // before the action too, so a scene loaded at once already finds it fresh.
    isFadeIn = false;
    GameData::getInstance().init();  // the next battle starts from a fresh record
    actOnReturnType();
}

void PanelFade::actOnReturnType() {
    Runtime& runtime = Runtime::current();
    switch (returnType) {
        case -1:
            runtime.loadSceneAsync(scenename::Game);
            break;
        case 1:
            runtime.loadSceneAsync(scenename::MainMenu);
            break;
        case 2:
            if (LevelPanel) LevelPanel->setActive(true);
            // No scene is loaded here, so the fade has to be undone by hand.
            fadeOut();
            break;
        case 3:
            runtime.loadScene(scenename::Game);
            break;
        default:
            break;  // stays black
    }
}

}  // namespace hg
