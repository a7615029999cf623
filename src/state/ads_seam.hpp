#pragma once
#include <string>

// The rewarded-video ads service as the game uses it: the super support panel (src/screens/)
// listens to it, the local stand-in of the platform services (src/services/) serves it, and
// services/ads_standin.hpp says which service is installed.
namespace hg {

// How a shown video ended.
enum class ShowResult { Failed, Skipped, Finished };

// Receives the service's callbacks, on the main thread, during a frame or a call.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void onAdsReady(const std::string& placementId) = 0;
    virtual void onAdsError(const std::string& message) = 0;
    virtual void onAdsStart(const std::string& placementId) = 0;
    virtual void onAdsFinish(const std::string& placementId, ShowResult result) = 0;
};

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual void addListener(AdsListener* listener) = 0;
    virtual void removeListener(AdsListener* listener) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    virtual void show(const std::string& placementId) = 0;
};

}  // namespace hg
