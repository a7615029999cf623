#include <cstdlib>
#include <string>

#include "app/scenario_bindings.hpp"
#include "audio/music_script.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "services/ads_standin.hpp"
#include "services/leaderboard_panel.hpp"
#include "state/game_manager.hpp"
#include "state/game_service_seam.hpp"
#include "state/scene_names.hpp"

// Probes of what the player hears and sees of the screens and services, where the runtime's own
// probes (active:, text:, ...) cannot tell: whether music and effects sound, the sign-in, the
// leaderboard rows, whether a video is ready, and the switched-off look of a few buttons.
namespace hg {
namespace {

GameObject* findAnywhere(const std::string& name) {
    return Runtime::exists() ? Runtime::current().findIncludingInactive(name) : nullptr;
}

// The background music the game service remembers is sounding.
ScenarioValue musicPlaying() {
    if (!GameManager::exists()) return false;
    const AudioSource* source = GameManager::getInstance().bgMusic.get();
    return source != nullptr && source->isPlaying();
}

// One-shot effect sources of the surviving "music" object that are sounding now.
ScenarioValue effectsPlaying() {
    GameObject* music = musicScript::instance.get();
    auto* script = music ? music->getComponent<musicScript>() : nullptr;
    long long sounding = 0;
    if (!script) return sounding;
    for (const Handle<AudioSource>& source : script->asgroups) {
        if (const AudioSource* s = source.get(); s && s->isPlaying()) ++sounding;
    }
    return sounding;
}

// One-shot effect sources the "music" object keeps (the recycle routine trims them above 30):
// it grows by one for every effect that starts.
ScenarioValue effectsKept() {
    GameObject* music = musicScript::instance.get();
    auto* script = music ? music->getComponent<musicScript>() : nullptr;
    return static_cast<long long>(script ? script->asgroups.size() : 0);
}

// Whether the shown switch of that name (title or top bar) is on, that is muted.
ScenarioValue switchOn(const char* name) {
    GameObject* object = Runtime::current().find(name);
    const Toggle* toggle = object ? object->getComponent<Toggle>() : nullptr;
    return toggle != nullptr && toggle->isOn;
}

// The rows the open leaderboard screen shows ("rank1", "rank2", ...), the empty-board line not
// counted; 0 when the screen is not open.
ScenarioValue leaderboardRows() {
    GameObject* panel = Runtime::current().find("PanelLeaderboard");
    long long rows = 0;
    for (int rank = 1; panel && rank <= 10; ++rank) {
        GameObject* row = panel->child("rank" + std::to_string(rank));
        const Text* text = row ? row->getComponent<Text>() : nullptr;
        if (text && !text->text.empty() && text->text != PanelLeaderboard::emptyText()) ++rows;
    }
    return rows;
}

// The score the open leaderboard shows on its first row ("1.   SCORE   DATE"); empty text when
// the screen is closed or the board is empty.
ScenarioValue leaderboardBest() {
    GameObject* panel = Runtime::current().find("PanelLeaderboard");
    GameObject* row = panel ? panel->child("rank1") : nullptr;
    const Text* text = row ? row->getComponent<Text>() : nullptr;
    if (!text || text->text.empty() || text->text == PanelLeaderboard::emptyText())
        return std::string();
    const std::string& line = text->text;
    const std::size_t at = line.find_first_not_of(' ', line.find('.') + 1);
    if (at == std::string::npos) return std::string();
    return static_cast<long long>(std::strtoll(line.c_str() + at, nullptr, 10));
}

// Whether the image of `button` under `panel` is switched on (the button can be seen).
ScenarioValue buttonShown(const char* panel, const char* button) {
    GameObject* owner = findAnywhere(panel);
    GameObject* object = owner ? owner->child(button) : nullptr;
    const Image* image = object ? object->getComponent<Image>() : nullptr;
    return image != nullptr && image->enabled();
}

// Lights switched on in row `row` of the upgrade screen (level L shows L + 1).
ScenarioValue upgradeLights(int row) {
    GameObject* sel = findAnywhere("sel" + std::to_string(row));
    GameObject* lights = sel ? sel->child("lights") : nullptr;
    long long lit = 0;
    for (std::size_t i = 0; lights && i < lights->childCount(); ++i) {
        const Image* image = lights->childAt(i)->getComponent<Image>();
        lit += image && image->enabled() && lights->childAt(i)->activeSelf();
    }
    return lit;
}

}  // namespace

void addServiceBindings(ScenarioBindings& bindings) {
    auto& p = bindings.probes;
    p["music.playing"] = musicPlaying;
    p["music.name"] = [] {
        return ScenarioValue(GameManager::exists() ? GameManager::getInstance().musicName : "");
    };
    p["sfx.playing"] = effectsPlaying;
    p["sfx.count"] = effectsKept;
    p["toggle.music"] = [] { return switchOn(objname::ToggleMusic); };
    p["toggle.sfx"] = [] { return switchOn(objname::ToggleSfx); };
    p["signedIn"] = [] { return ScenarioValue(gameService().isSignedIn()); };
    p["leaderboard.rows"] = leaderboardRows;
    p["leaderboard.best"] = leaderboardBest;
    p["ads.ready"] = [] { return ScenarioValue(adsService().isReady(AdsStandin::kPlacement)); };
    p["tutorial.prevInteractable"] = [] {
        GameObject* tutorial = findAnywhere(objname::PanelTutorial);
        GameObject* prev = tutorial ? tutorial->child("btnPrev") : nullptr;
        const Button* button = prev ? prev->getComponent<Button>() : nullptr;
        return ScenarioValue(button != nullptr && button->interactable);
    };
    p["support.yesShown"] = [] { return buttonShown(objname::PanelConfirmSupport, "btnYes"); };
    p["support.videoShown"] = [] { return buttonShown(objname::PanelConfirmSupport, "btnBuy"); };
    for (int row = 0; row < 3; ++row) {
        p["upgrade.lights" + std::to_string(row)] = [row] { return upgradeLights(row); };
    }
}

}  // namespace hg
