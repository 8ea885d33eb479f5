#pragma once
// Every call the game makes into its host app, and the banner's state.
#include <optional>
#include <string>

class SDKManager {
public:
    static SDKManager* getInstance();

    virtual bool getBannerVisible() { return _bannerVisible; }
    virtual void setBannerVisible(bool v) { _bannerVisible = v; }
    virtual bool getBannerSuccess() { return _bannerSuccess; }
    virtual void setBannerSuccess(bool v) { _bannerSuccess = v; }
    virtual ~SDKManager() = default;

    void showBanner();
    void hideBanner();
    // Lifts the game view by the banner's height and fills the gap with the strip.
    void changeBanner();
    // The host's "banner loaded"; main thread only (see onBannerSuccessFromHost).
    void onBannerSuccess();
    void showCBInterstial();
    void showAmobInterstial();
    void showExit();
    void showCommon();
    void onCommon();
    void onMore();
    void onYinSiZhengCe();
    // False when the parents turned links off (the host says so at start):
    // then no button to a way out is shown.
    bool linksAllowed() const { return _linksAllowed; }
    void setLinksAllowed(bool on) { _linksAllowed = on; }

    // The one place a host method is called, by name and signature; a method
    // the host lacks is skipped (nullopt).
    static std::optional<std::string> callHost(const char* method, const char* signature);

    // Leading decimal digits of the host's text; none reads as 0.
    static int parseHeight(const std::string& text);
    // A new run's values (tests).
    void reset() {
        _bannerVisible = true;
        _bannerSuccess = false;
        _linksAllowed = true;
    }

private:
    SDKManager() = default;
    bool _bannerVisible = true;
    bool _bannerSuccess = false;
    bool _linksAllowed = true;
};

// The host's native callback; may arrive on any of the host's threads.
namespace ADBannerManager {
void onBannerSuccess();
}
