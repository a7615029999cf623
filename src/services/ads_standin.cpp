/*
 * Plays the part of an ads service inside the game: after a delay it reports its placements ready,
 * and it shows a black countdown panel in place of a video. Callers reach it through adsService(),
 * which prefers an installed service, and must call initialize() before a show can succeed. That
 * creates an overlay kept across scene changes, whose update() drives tick(); tick() delivers
 * stored errors, announces readiness and counts the video down. Results reach the registered
 * listeners through notify(). A show ends in finish(), either when the time is up or by the skip
 * button.
 */
#include "services/ads_standin.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {

constexpr int kOverlayOrder = 200;     // above every scene canvas and the fade
constexpr float kFinishSlack = 1e-4f;  // 300 frames of 1/60 s land a hair off 5 s
const Color kVideoBlack{0.04f, 0.04f, 0.06f, 1};

// An empty optional means that no override is set and the environment decides. Being a
// function-local static, it is created on first use, whatever the order in which source files are
// initialised.
std::optional<AdsSettings>& settingsOverride() {
    static std::optional<AdsSettings> settings;
    return settings;
}

std::shared_ptr<AdsService>& installedService() {
    static std::shared_ptr<AdsService> service;
    return service;
}

// An unset variable gives an empty string, because building a std::string from the null pointer
// getenv returns would be undefined.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The video panel: black full screen (it swallows taps meant for the game), a caption, the
// seconds left and the skip button, which reports to the overlay's behaviour.
void buildVideoPanel(Runtime& rt, GameObject* overlay) {
    GameObject* video =
        ui::image(rt, overlay, "PanelVideo", {{0, 0}, ReferenceCanvas::size()}, "", kVideoBlack)
            ->gameObject();
    const Vec2 lineSize{900, 60};
    ui::text(rt, video, "title", {{0, -120}, lineSize}, Localization::Get(textkey::videoAd), 40,
             ui::kWhite);
    ui::text(rt, video, "countdown", {{0, 0}, lineSize}, "", 96, ui::kWhite);
    ui::button(rt, video, "btnSkip", {{520, -300}, {180, 64}}, "button",
               Localization::Get(textkey::btnSkip), overlay);
    video->setActive(false);
}

void setLabel(GameObject* labelObject, const char* key) {
    Text* text = labelObject ? labelObject->getComponent<Text>() : nullptr;
    if (text) text->text = Localization::Get(key);
}

}  // namespace

// --- Settings and installation -------------------------------------------------------------

AdsSettings AdsSettings::fromEnvironment() {
    AdsSettings settings;
    settings.gameId = environment("HOUSEGUARD_ADS_GAME_ID");
    settings.fail = environment("HOUSEGUARD_ADS_FAIL") == "1";
    return settings;
}

// Without an override the environment is read again on each call into the same static object, so a
// reference kept from an earlier call sees the new values. A reference to an override ends with
// clearAdsSettings().
const AdsSettings& adsSettings() {
    static AdsSettings fromEnvironment;
    if (settingsOverride()) return *settingsOverride();
    fromEnvironment = AdsSettings::fromEnvironment();
    return fromEnvironment;
}

void setAdsSettings(const AdsSettings& settings) { settingsOverride() = settings; }
void clearAdsSettings() { settingsOverride().reset(); }

AdsService& adsService() {
    const std::shared_ptr<AdsService>& service = installedService();
    return service ? *service : AdsStandin::instance();
}

void setAdsService(std::shared_ptr<AdsService> service) { installedService() = std::move(service); }

// --- The stand-in ----------------------------------------------------------------------------

AdsStandin& AdsStandin::instance() {
    static AdsStandin standin;
    return standin;
}

void AdsStandin::resetForTests() {
    AdsStandin& standin = instance();
    if (GameObject* overlay = standin.overlay_.get(); overlay && Runtime::exists())
        Runtime::current().destroy(overlay);
    // Replaces the whole state, listeners included, so they have to register again.
    standin = AdsStandin();
}

void AdsStandin::initialize(const std::string& gameId, bool /*testMode*/) {
    // The overlay goes with the runtime; a new runtime is a new run of the service.
    if (initialized_ && overlay_) return;
    const AdsSettings& settings = adsSettings();
    initialized_ = true;
    failing_ = settings.fail;
    gameId_ = gameId;
    initializedAt_ = Time::unscaledTime();
    readyAnnounced_ = false;
    showing_ = false;
    ensureOverlay();
    log::info("ads stand-in initialised for game id \"" + gameId + "\"" +
              (failing_ ? " (set to fail)" : ""));
    // Kept for the next tick instead of being reported at once, so listeners added right after
    // initialize() hear it too.
    if (failing_)
        pendingErrors_.push_back("the ads stand-in is set to fail (HOUSEGUARD_ADS_FAIL=1)");
}

void AdsStandin::ensureOverlay() {
    if (overlay_ || !Runtime::exists()) return;
    Runtime& runtime = Runtime::current();
    GameObject* overlay = ui::canvas(runtime, "AdsOverlay", kOverlayOrder);
    overlay->addComponent<AdsVideoOverlay>();
    buildVideoPanel(runtime, overlay);
    runtime.dontDestroyOnLoad(overlay);
    overlay_ = overlay;
}

void AdsStandin::addListener(AdsListener* listener) {
    if (!listener || isListening(listener)) return;
    listeners_.push_back(listener);
}

void AdsStandin::removeListener(AdsListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool AdsStandin::isListening(AdsListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

// Calls every listener registered now that is still registered when its turn comes: a callback
// may remove listeners (a panel destroyed by it) or add them.
template <class Call>
void AdsStandin::notify(Call call) {
    // Iterates over a copy, since a callback that adds or removes listeners would invalidate
    // iterators into the member. Those added during the round wait for the next one.
    const std::vector<AdsListener*> listeners = listeners_;
    for (AdsListener* listener : listeners) {
        if (isListening(listener)) call(*listener);
    }
}

bool AdsStandin::isReady(const std::string& placementId) const {
    if (!initialized_ || failing_ || showing_ || !overlay_) return false;
    if (placementId != kPlacement && placementId != kCrystalPlacement) return false;
    return Time::unscaledTime() - initializedAt_ + kFinishSlack >= kReadyDelay;
}

void AdsStandin::show(const std::string& placementId) {
    // A refused show changes no state, so a video already running goes on. Listeners get the error
    // and then a Failed finish, so code waiting for a finish is answered in this case as well.
    if (!isReady(placementId)) {
        const std::string message = "placement \"" + placementId + "\" is not ready";
        notify([&](AdsListener& l) { l.onAdsError(message); });
        notify([&](AdsListener& l) { l.onAdsFinish(placementId, ShowResult::Failed); });
        return;
    }
    showing_ = true;
    placement_ = placementId;
    remaining_ = kVideoLength;
    if (GameObject* video = overlay_->child("PanelVideo")) {
        showCaptions(*video);
        video->setActive(true);
    }
    showCountdown();
    notify([&](AdsListener& l) { l.onAdsStart(placementId); });
}

void AdsStandin::tick(float unscaledDelta) {
    std::vector<std::string> errors;
    // Taken out of the member before any callback runs, so each error is delivered once and a
    // callback may queue new ones for the next tick.
    errors.swap(pendingErrors_);
    for (const std::string& message : errors)
        notify([&](AdsListener& l) { l.onAdsError(message); });
    if (!readyAnnounced_ && isReady(kPlacement)) {
        // Set before the callbacks, so the announcement is made once per initialisation.
        readyAnnounced_ = true;
        notify([](AdsListener& l) { l.onAdsReady(kPlacement); });
        notify([](AdsListener& l) { l.onAdsReady(kCrystalPlacement); });
    }
    // Checked after the ready callbacks: if one of them calls show(), the countdown begins in this
    // same tick.
    if (!showing_) return;
    remaining_ -= unscaledDelta;
    showCountdown();
    if (remaining_ <= kFinishSlack) finish(ShowResult::Finished);
}

void AdsStandin::skip() {
    if (showing_) finish(ShowResult::Skipped);
}

void AdsStandin::finish(ShowResult result) {
    // Cleared before the listeners are told, so that isReady() can hold again and a callback may
    // start the next video straight away.
    showing_ = false;
    remaining_ = 0;
    if (GameObject* video = overlay_ ? overlay_->child("PanelVideo") : nullptr)
        video->setActive(false);
    // A copy, because a callback that calls show() overwrites the member while later listeners are
    // still to be told about this video.
    const std::string placement = placement_;
    notify([&](AdsListener& l) { l.onAdsFinish(placement, result); });
}

// The overlay outlives the scenes: its captions follow the language chosen since it was built.
void AdsStandin::showCaptions(GameObject& video) {
    if (GameObject* title = video.child("title")) setLabel(title, textkey::videoAd);
    if (GameObject* skip = video.child("btnSkip")) setLabel(skip->child("Text"), textkey::btnSkip);
}

void AdsStandin::showCountdown() {
    GameObject* video = overlay_ ? overlay_->child("PanelVideo") : nullptr;
    GameObject* countdown = video ? video->child("countdown") : nullptr;
    Text* text = countdown ? countdown->getComponent<Text>() : nullptr;
    // Rounds up, so 4.5 s left reads 5, and 0 appears only when the video ends. Taking the slack
    // off first keeps a rounding error from showing a second too many: 4.00005 becomes 3.99995 and
    // reads 4.
    if (text)
        text->text =
            std::to_string(static_cast<int>(std::ceil(std::max(remaining_ - kFinishSlack, 0.0f))));
}

// --- The overlay's behaviour ---------------------------------------------------------------

const MessageTable& AdsVideoOverlay::messages() const {
    static const MessageTable table = {
        {msgname::OnClick, &AdsVideoOverlay::OnClick},  // text: the clicked button's name
    };
    return table;
}

void AdsVideoOverlay::OnClick(const std::string& name) {
    if (name == "btnSkip") AdsStandin::instance().skip();
}

void AdsVideoOverlay::update() { AdsStandin::instance().tick(Time::unscaledDeltaTime()); }

}  // namespace hg
