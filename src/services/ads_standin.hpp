#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "state/ads_seam.hpp"

// The installed rewarded-video ads service (its interfaces are in state/ads_seam.hpp), its
// settings, and the local stand-in that serves it on machines without a real ads service. The stand-in plays a "video" as a full-screen panel
// "PanelVideo" on a persistent overlay: a five-second countdown in unscaled time (it runs while
// the game is paused) and a skip button "btnSkip".
//
// Settings (read from the environment unless a test sets them):
//   HOUSEGUARD_ADS_GAME_ID  the game identifier passed to initialise (default empty)
//   HOUSEGUARD_ADS_FAIL=1   the stand-in never becomes ready and reports errors instead
namespace hg {

class GameObject;

struct AdsSettings {
    std::string gameId;  // the ads game identifier; empty by default
    bool fail = false;   // the stand-in fails on purpose, so that the failed path can be played

    static AdsSettings fromEnvironment();
};

// The settings in force: the environment's, unless setAdsSettings replaced them.
const AdsSettings& adsSettings();
void setAdsSettings(const AdsSettings& settings);
void clearAdsSettings();  // back to the environment

// The service the game talks to: the installed one, else the stand-in.
AdsService& adsService();
// Installs another service; nullptr puts the stand-in back.
void setAdsService(std::shared_ptr<AdsService> service);

// The local stand-in.
class AdsStandin : public AdsService {
public:
    static constexpr const char* kPlacement = "rewardedVideo";        // the super support's video
    static constexpr const char* kCrystalPlacement = "crystalVideo";  // the free crystals' video
    static constexpr float kReadyDelay = 0.5f;   // unscaled seconds from initialising to ready
    static constexpr float kVideoLength = 5.0f;  // unscaled seconds of a video

    static AdsStandin& instance();

    void initialize(const std::string& gameId, bool testMode) override;
    void addListener(AdsListener* listener) override;
    void removeListener(AdsListener* listener) override;
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override;

    // Driven by the overlay once per frame with the unscaled frame time.
    void tick(float unscaledDelta);
    // The viewer pressed skip.
    void skip();

    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool showing() const { return showing_; }
    float remaining() const { return remaining_; }  // seconds left of the video being shown
    std::size_t listenerCount() const { return listeners_.size(); }

    // Test support: forgets initialisation, listeners and the overlay.
    static void resetForTests();

private:
    void ensureOverlay();
    void finish(ShowResult result);
    void showCountdown();
    void showCaptions(GameObject& video);
    bool isListening(AdsListener* listener) const;
    template <class Call>
    void notify(Call call);

    bool initialized_ = false;
    bool failing_ = false;
    std::string gameId_;
    double initializedAt_ = 0;  // unscaled time of the first initialise
    bool readyAnnounced_ = false;
    std::vector<std::string> pendingErrors_;
    std::vector<AdsListener*> listeners_;
    Handle<GameObject> overlay_;  // persistent canvas root; its child "PanelVideo" is the video
    bool showing_ = false;
    std::string placement_;  // the placement being shown
    float remaining_ = 0;
};

// The behaviour on the stand-in's overlay: drives its clock each frame and takes the skip tap.
class AdsVideoOverlay : public Cloneable<AdsVideoOverlay, Behaviour> {
public:
    void OnClick(const std::string& name);
    const MessageTable& messages() const override;
    void update() override;
};

}  // namespace hg
