/*
 * Simulates an ad service behind two interfaces: mediation, which works by unit name and shared
 * events, and a direct one, which hands out app-open ads and banner views as objects. Loads wait
 * for the load delay and take their result from LoadOutcome. Full-screen ads of both kinds go
 * through ShowCard, which has one card slot, while banners and MRECs are flags that a sync step
 * turns into a drawn object. Apart from Initialize, posted work holds its target weakly and ends
 * quietly if that is gone.
 */
#include "sdk/clients/TestAdNetwork.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/AppStateRelay.h"
#include "sdk/clients/CardLayout.h"
#include "sdk/clients/ServiceDispatcher.h"

namespace QuillmoorSDK {

namespace {

// Does nothing without a world, so a card closing late needs no check.
void SendFocus(bool focused) {
    if (Engine::World* world = Engine::World::CurrentOrNull()) world->SendApplicationFocus(focused);
}

// Rounds to the nearest micro instead of cutting off, since a product can land just below a whole
// number: 0.0125 dollars become 12500.
int64_t Micros(double dollars) { return static_cast<int64_t>(std::llround(dollars * 1000000.0)); }

// An app-open ad served by the test network: shown once, on a card.
class TestAppOpenAd final : public IAppOpenAd, public std::enable_shared_from_this<TestAppOpenAd> {
public:
    TestAppOpenAd(std::weak_ptr<TestAdNetwork> network, std::string unit, ResponseInfo response)
        : _network(std::move(network)), _unit(std::move(unit)), _response(std::move(response)) {}

    // The network is held weakly, so an ad that outlives it can no longer be shown.
    bool CanShowAd() const override { return !_used && !_destroyed && !_network.expired(); }
    ResponseInfo GetResponseInfo() const override { return _response; }
    void Destroy() override { _destroyed = true; }

    void Show() override {
        auto network = _network.lock();
        std::weak_ptr<TestAppOpenAd> self = weak_from_this();
        // Failure is posted, not raised inside Show, so listeners hear both outcomes after the
        // call has returned.
        if (!network || !CanShowAd() || network->switches().failShow) {
            const AdError error{TestAdNetwork::ERROR_NOT_READY, !CanShowAd()
                                                                    ? "The ad was already used or destroyed."
                                                                    : "The ad could not be displayed."};
            ServiceDispatcher::Post(0.0, [self, error] {
                if (auto ad = self.lock()) ad->OnAdFullScreenContentFailed.Invoke(error);
            });
            return;
        }
        // Set before the post, so a second Show in the same frame fails. The ad stays used even if
        // the card slot then turns out to be taken.
        _used = true;
        // The revenue is fixed at the call, while the card's duration is read when the posted step
        // runs.
        const double revenue = network->switches().revenue;
        ServiceDispatcher::Post(0.0, [self, weakNetwork = _network, revenue] {
            auto ad = self.lock();
            auto net = weakNetwork.lock();
            if (!ad || !net) return;
            // An app-open ad has no reward, so it passes no completion callback. The callbacks
            // hold the ad weakly: the card does not keep it alive, and an ad that its owner has
            // dropped raises no more events.
            const bool shown = net->ShowCard(
                AdCard::Kind::AppOpen, ad->_unit, net->switches().appOpenSeconds, nullptr,
                [self](bool) {
                    if (auto a = self.lock()) a->OnAdFullScreenContentClosed.Invoke();
                },
                [self] {
                    if (auto a = self.lock()) a->OnAdClicked.Invoke();
                });
            if (!shown) {
                ad->OnAdFullScreenContentFailed.Invoke(
                    {TestAdNetwork::ERROR_NOT_READY, "Another ad is showing."});
                return;
            }
            // Listeners get opened, impression and paid in this order, and only once the card is
            // up.
            ad->OnAdFullScreenContentOpened.Invoke();
            ad->OnAdImpressionRecorded.Invoke();
            ad->OnAdPaid.Invoke(AdValue{Micros(revenue), "USD"});
        });
    }

private:
    std::weak_ptr<TestAdNetwork> _network;
    std::string _unit;
    ResponseInfo _response;
    bool _used = false;
    bool _destroyed = false;
};

// A banner view (collapsible banner or MREC) of the test network.
class TestBannerView final : public IBannerView, public std::enable_shared_from_this<TestBannerView> {
public:
    TestBannerView(std::weak_ptr<TestAdNetwork> network, std::string unit, AdSize size, AdPosition position)
        : _network(std::move(network)), _unit(std::move(unit)), _size(size), _position(position) {}

    void LoadAd(const AdRequest& request) override {
        auto network = _network.lock();
        // A destroyed view or a lost network ends the load without an event.
        if (!network || _destroyed) return;
        _lastRequest = request;
        std::weak_ptr<TestBannerView> self = weak_from_this();
        ServiceDispatcher::Post(network->switches().loadDelay, [self] {
            auto view = self.lock();
            auto net = view ? view->_network.lock() : nullptr;
            // Tested again because the view may have been destroyed during the delay.
            if (!view || !net || view->_destroyed) return;
            // A failed refresh leaves _loaded alone, so an ad loaded earlier stays on screen.
            if (auto error = net->LoadOutcome()) {
                view->OnBannerAdLoadFailed.Invoke(*error);
                return;
            }
            view->_loaded = true;
            view->Sync();
            // Filled in before the loaded event, so a listener can already read GetResponseInfo.
            view->_response = {"test-" + view->_unit, TestAdNetwork::NETWORK_NAME,
                               "test-source-" + view->_unit};
            view->OnBannerAdLoaded.Invoke();
            // Each successful load of a visible view counts as a new impression, so a refresh pays
            // again. A hidden view is paid for when Show reveals it.
            if (view->_visible) view->Impression(net->switches().revenue);
        });
    }
    void Show() override {
        if (_destroyed) return;
        const bool wasVisible = _visible;
        _visible = true;
        Sync();
        // Only the change from hidden to visible pays: a view loaded while hidden pays on the
        // first Show, and a second Show adds nothing.
        if (!wasVisible && _loaded)
            if (auto net = _network.lock()) Impression(net->switches().revenue);
    }
    void Hide() override {
        _visible = false;
        Sync();
    }
    // Final: the flag stops later loads, Show calls and drawing, and the drawn object is destroyed
    // with it.
    void Destroy() override {
        _destroyed = true, _visible = false;
        if (Engine::GameObject* drawn = _drawn.Get()) Engine::Destroy(drawn);
    }
    ResponseInfo GetResponseInfo() const override { return _response; }

private:
    // A visible, loaded view is drawn at its edge (or centred for an MREC).
    void Sync() {
        // The one place that decides whether the view is on screen; callers change the flags first
        // and then call it.
        const bool show = _visible && _loaded && !_destroyed && Engine::World::CurrentOrNull();
        if (!show) {
            if (Engine::GameObject* drawn = _drawn.Get()) drawn->SetActive(false);
            return;
        }
        // Built on first need and afterwards switched on and off, so hiding and showing keeps the
        // same object.
        if (!_drawn) {
            // A height of 250 or more is treated as an MREC: it is centred whatever the position
            // and drawn at three times its size, so 300 by 250 becomes 900 by 750. Lower sizes
            // stay at scale one, at the bottom for BottomCenter and at the top for other
            // positions.
            const bool mrec = _size.height >= 250;
            const glm::vec2 anchor = mrec                                    ? glm::vec2(0.5f)
                                     : _position == AdPosition::BottomCenter ? glm::vec2(0.5f, 0.0f)
                                                                             : glm::vec2(0.5f, 1.0f);
            std::weak_ptr<TestBannerView> self = weak_from_this();
            _drawn =
                CardLayout::MakeAdView(mrec ? "Test MREC ad" : "Test banner ad", anchor,
                                       glm::vec2(static_cast<float>(_size.width) * (mrec ? 3.0f : 1.0f),
                                                 static_cast<float>(_size.height) * (mrec ? 3.0f : 1.0f)),
                                       [self] {
                                           if (auto v = self.lock()) v->OnAdClicked.Invoke();
                                       });
        }
        _drawn->SetActive(true);
    }
    // Reports one impression and its payment together, so callers must make sure the view is both
    // loaded and visible.
    void Impression(double revenue) {
        OnAdImpressionRecorded.Invoke();
        OnAdPaid.Invoke(AdValue{Micros(revenue), "USD"});
    }

    // Weak, so views held by the app do not keep the network alive.
    std::weak_ptr<TestAdNetwork> _network;
    std::string _unit;
    AdSize _size;
    AdPosition _position;
    AdRequest _lastRequest;
    ResponseInfo _response;
    bool _loaded = false;
    bool _visible = true;  // a view shows as soon as it is created, as the ad network's do
    bool _destroyed = false;
    Engine::Ref<Engine::GameObject> _drawn;
};

}  // namespace

// The values are copied once; changing the settings afterwards does not reach this network.
// failShow is not taken from the settings.
TestAdNetwork::TestAdNetwork(const SDKSettings& s) {
    _switches.loadDelay = s.adLoadDelaySeconds;
    _switches.fill = s.adFill;
    _switches.failLoads = s.adFailLoads;
    _switches.interstitialSeconds = s.interstitialSeconds;
    _switches.rewardedSeconds = s.rewardedSeconds;
    _switches.appOpenSeconds = s.appOpenSeconds;
    _switches.revenue = s.revenuePerImpression;
}

// Evaluated when a load completes, so a switch changed during the delay still counts. failLoads
// wins over a missing fill: with both set the error is ERROR_NETWORK.
std::optional<AdError> TestAdNetwork::LoadOutcome() const {
    if (_switches.failLoads) return AdError{ERROR_NETWORK, "The network request failed."};
    if (!_switches.fill) return AdError{ERROR_NO_FILL, "No fill."};
    return std::nullopt;
}

// Carries the revenue switch as it stands now, so the info of a load and of the later show can
// differ if the switch changes between them.
AdInfo TestAdNetwork::Info(const std::string& unit, const std::string& format,
                           const std::string& placement) const {
    AdInfo info;
    info.adUnitIdentifier = unit;
    info.adFormat = format;
    info.networkName = NETWORK_NAME;
    info.networkPlacement = "test-" + unit;
    info.placement = placement;
    info.revenue = _switches.revenue;
    return info;
}

bool TestAdNetwork::IsLoaded(const std::string& unit) const {
    // Looked up with find, because operator[] would add an entry for a unit that was merely asked
    // about.
    auto it = _fullscreen.find(unit);
    return it != _fullscreen.end() && it->second.loaded;
}

// Counts the calls, including those that arrived while a load was already running.
int TestAdNetwork::LoadRequests(const std::string& unit) const {
    auto it = _fullscreen.find(unit);
    return it == _fullscreen.end() ? 0 : it->second.loadRequests;
}

bool TestAdNetwork::IsBannerVisible(const std::string& unit) const {
    auto it = _banners.find(unit);
    return it != _banners.end() && it->second.visible;
}

bool TestAdNetwork::IsMRecVisible(const std::string& unit) const {
    auto it = _mrecs.find(unit);
    return it != _mrecs.end() && it->second.visible;
}

const std::map<std::string, std::string>& TestAdNetwork::BannerExtras(const std::string& unit) const {
    // A static empty map gives unknown units something that outlives the call, since the result is
    // a reference.
    static const std::map<std::string, std::string> kNone;
    auto it = _banners.find(unit);
    return it == _banners.end() ? kNone : it->second.extras;
}

// ---------------------------------------------------------------- mediation

void TestAdNetwork::InitializeSdk() {
    ServiceDispatcher::Post(0.1, [self = weak_from_this()] {
        auto network = self.lock();
        if (!network) return;
        network->_initialized = true;
        network->OnSdkInitialized.Invoke();
    });
}

void TestAdNetwork::LoadInterstitial(const std::string& unit) { LoadFullscreen(unit, Interstitial, "INTER"); }
void TestAdNetwork::LoadRewardedAd(const std::string& unit) { LoadFullscreen(unit, Rewarded, "REWARDED"); }

// Shared path of both full-screen formats. States are kept by unit name alone, so the two formats
// need different names.
void TestAdNetwork::LoadFullscreen(const std::string& unit, FullscreenAdEvents& events, const char* format) {
    FullscreenUnit& state = _fullscreen[unit];
    ++state.loadRequests;
    // The extra call is counted but posts nothing, so two quick calls lead to one loaded or failed
    // event.
    if (state.loading) return;  // one load at a time per unit
    state.loading = true;
    // A flag is captured instead of the events object, which is a member and is picked again once
    // the network is known to be alive.
    const bool rewarded = &events == &Rewarded;
    ServiceDispatcher::Post(_switches.loadDelay, [self = weak_from_this(), unit, rewarded, format] {
        auto network = self.lock();
        if (!network) return;
        FullscreenUnit& s = network->_fullscreen[unit];
        // Cleared before the events, so a listener may ask for the next load from inside
        // OnAdLoadFailed.
        s.loading = false;
        FullscreenAdEvents& ev = rewarded ? network->Rewarded : network->Interstitial;
        if (auto error = network->LoadOutcome()) {
            // A failed load also discards an ad that was ready from an earlier one.
            s.loaded = false;
            ev.OnAdLoadFailed.Invoke(unit, *error);
            return;
        }
        s.loaded = true;
        ev.OnAdLoaded.Invoke(unit, network->Info(unit, format));
    });
}

void TestAdNetwork::ShowInterstitial(const std::string& unit, const std::string& placement) {
    ShowFullscreen(unit, placement, false);
}
void TestAdNetwork::ShowRewardedAd(const std::string& unit, const std::string& placement) {
    ShowFullscreen(unit, placement, true);
}

void TestAdNetwork::ShowFullscreen(const std::string& unit, const std::string& placement, bool rewarded) {
    const char* format = rewarded ? "REWARDED" : "INTER";
    // Captured before the next line clears the loaded flag; the posted step has no other way to
    // know that an ad was there.
    const bool ready = IsLoaded(unit) && !_switches.failShow;
    // The ad is spent even when failShow or a busy card slot stops it from appearing, so the unit
    // has to be loaded again.
    if (IsLoaded(unit)) _fullscreen[unit].loaded = false;  // an ad is shown once
    ServiceDispatcher::Post(0.0, [self = weak_from_this(), unit, placement, rewarded, format, ready] {
        auto network = self.lock();
        if (!network) return;
        FullscreenAdEvents& ev = rewarded ? network->Rewarded : network->Interstitial;
        const AdInfo info = network->Info(unit, format, placement);
        std::weak_ptr<TestAdNetwork> weak = network;
        // Testing ready first means ShowCard, with its focus change, is not reached for a unit
        // that has no ad.
        const bool shown =
            ready &&
            network->ShowCard(
                rewarded ? AdCard::Kind::Rewarded : AdCard::Kind::Interstitial, unit,
                rewarded ? network->_switches.rewardedSeconds : network->_switches.interstitialSeconds,
                [weak, unit, info, rewarded] {
                    // Raised from the card's completion callback and only for rewarded ads; an
                    // interstitial passes the same callback, which then does nothing.
                    if (auto n = weak.lock(); n && rewarded)
                        n->Rewarded.OnAdReceivedReward.Invoke(unit, AdReward{"coins", 1}, info);
                },
                [weak, unit, info, rewarded](bool) {
                    // The completion result is ignored: OnAdHidden reports the closing, and the
                    // reward event alone tells that a reward was earned.
                    if (auto n = weak.lock())
                        (rewarded ? n->Rewarded : n->Interstitial).OnAdHidden.Invoke(unit, info);
                },
                [weak, unit, info, rewarded] {
                    if (auto n = weak.lock())
                        (rewarded ? n->Rewarded : n->Interstitial).OnAdClicked.Invoke(unit, info);
                });
        if (!shown) {
            ev.OnAdDisplayFailed.Invoke(
                unit, AdError{ERROR_NOT_READY, "The ad is not ready to be displayed."}, info);
            return;
        }
        // Displayed comes before revenue, and neither is raised when the card could not open.
        ev.OnAdDisplayed.Invoke(unit, info);
        ev.OnAdRevenuePaid.Invoke(unit, info);
    });
}

// Shared by mediated and app-open ads, so one kind blocks the other. On false none of the
// callbacks will run, and the caller has to report the failure itself.
bool TestAdNetwork::ShowCard(AdCard::Kind kind, const std::string& unit, double duration,
                             std::function<void()> onComplete, std::function<void(bool)> onClosed,
                             std::function<void()> onClicked) {
    if (_card || !Engine::World::CurrentOrNull()) return false;
    Engine::GameObject* go = Engine::GameObject::Create("TestAdCard", nullptr, true);
    // Keeps the card through a scene change, so its closing callback can still give the focus
    // back.
    Engine::DontDestroyOnLoad(go);
    AdCard* card = go->AddComponent<AdCard>();
    card->Setup(
        kind, unit, duration, std::move(onComplete),
        [onClosed = std::move(onClosed)](bool complete) {
            // The app regains focus before the ad's own closed handler runs, so listeners act in a
            // focused app.
            SendFocus(true);
            if (onClosed) onClosed(complete);
        },
        std::move(onClicked));
    _card = card;
    // Sent after _card is set, so a focus listener that tries to show another ad finds the slot
    // taken.
    SendFocus(false);
    return true;
}

// Marks the unit as created and starts a load without touching visible; calling it again for the
// same unit posts another load.
void TestAdNetwork::CreateBanner(const std::string& unit, AdPosition position) {
    ViewUnit& view = _banners[unit];
    view.created = true;
    view.position = position;
    LoadView(unit, false);
}

void TestAdNetwork::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                            const std::string& value) {
    // Works before CreateBanner too: the entry is made here and filled in later.
    _banners[unit].extras[key] = value;
}

void TestAdNetwork::SetBannerBackgroundColor(const std::string& unit, const glm::vec4& color) {
    _banners[unit].background = color;
}

void TestAdNetwork::ShowBanner(const std::string& unit) {
    ViewUnit& view = _banners[unit];
    const bool wasVisible = view.visible;
    // A unit that has an entry but was never created stays invisible.
    view.visible = view.created;
    SyncView(unit, false);
    // Pays when a loaded banner goes from hidden to visible. If the load is still under way,
    // LoadView pays when it completes.
    if (!wasVisible && view.visible && view.loaded) Banner.OnAdRevenuePaid.Invoke(unit, Info(unit, "BANNER"));
}

void TestAdNetwork::HideBanner(const std::string& unit) {
    // The loaded flag stays, so a later ShowBanner brings the same ad back without a new load.
    _banners[unit].visible = false;
    SyncView(unit, false);
}

// A visible, loaded view is drawn as a labelled strip (banner) or box (MREC).
void TestAdNetwork::SyncView(const std::string& unit, bool mrec) {
    // Mediation's counterpart of the banner view's Sync: visible and loaded decide, and the drawn
    // object follows.
    ViewUnit& view = (mrec ? _mrecs : _banners)[unit];
    const bool show = view.visible && view.loaded && Engine::World::CurrentOrNull();
    if (!show) {
        if (Engine::GameObject* drawn = view.drawn.Get()) drawn->SetActive(false);
        return;
    }
    // Position and size are read only when the object is built; later calls switch the same object
    // on and off.
    if (!view.drawn) {
        // Top positions share the top centre, Centered goes to the middle, and the rest fall to
        // the bottom centre; left and right make no difference.
        const glm::vec2 anchor =
            view.position == AdPosition::Centered ? glm::vec2(0.5f)
            : (view.position == AdPosition::TopCenter || view.position == AdPosition::TopLeft ||
               view.position == AdPosition::TopRight)
                ? glm::vec2(0.5f, 1.0f)
                : glm::vec2(0.5f, 0.0f);
        // A banner 1080 units wide is 169 tall, since 1080 * 0.15625 = 168.75 is rounded.
        const glm::vec2 size =
            mrec ? glm::vec2(900.0f, 750.0f) : glm::vec2(1080.0f, GetAdaptiveBannerHeight(1080.0f));
        std::weak_ptr<TestAdNetwork> weak = weak_from_this();
        view.drawn = CardLayout::MakeAdView(
            mrec ? "Test MREC ad" : "Test banner ad", anchor, size, [weak, unit, mrec] {
                if (auto n = weak.lock())
                    (mrec ? n->MRec : n->Banner)
                        .OnAdClicked.Invoke(unit, n->Info(unit, mrec ? "MREC" : "BANNER"));
            });
    }
    view.drawn->SetActive(true);
}

// The mediation library refreshes banners and MRECs through the same calls.
void TestAdNetwork::LoadBanner(const std::string& unit) {
    // MRECs are looked up first, so a name present in both maps reloads the MREC. An unknown unit
    // is ignored without an event.
    if (_mrecs.count(unit))
        LoadView(unit, true);
    else if (_banners.count(unit))
        LoadView(unit, false);
}
void TestAdNetwork::StopBannerAutoRefresh(const std::string& unit) {
    (_mrecs.count(unit) ? _mrecs : _banners)[unit].autoRefresh = false;
}
void TestAdNetwork::StartBannerAutoRefresh(const std::string& unit) {
    (_mrecs.count(unit) ? _mrecs : _banners)[unit].autoRefresh = true;
}

// The factor meets the minimum at a width of 320, which gives exactly 50; narrower banners stay at
// 50.
float TestAdNetwork::GetAdaptiveBannerHeight(float width) const {
    // Adaptive banners are about a sixth of the width tall, at least 50 units.
    return std::max(50.0f, std::round(width * 0.15625f));
}

// Follows the same course as CreateBanner, on the separate MREC map, so both formats can be up at
// once.
void TestAdNetwork::CreateMRec(const std::string& unit, AdPosition position) {
    ViewUnit& view = _mrecs[unit];
    view.created = true;
    view.position = position;
    LoadView(unit, true);
}

void TestAdNetwork::ShowMRec(const std::string& unit) {
    ViewUnit& view = _mrecs[unit];
    const bool wasVisible = view.visible;
    view.visible = view.created;
    SyncView(unit, true);
    // As with banners, only a change from hidden to visible pays here.
    if (!wasVisible && view.visible && view.loaded) MRec.OnAdRevenuePaid.Invoke(unit, Info(unit, "MREC"));
}

void TestAdNetwork::HideMRec(const std::string& unit) {
    _mrecs[unit].visible = false;
    SyncView(unit, true);
}

// First loads and refreshes of banners and MRECs both come through here.
void TestAdNetwork::LoadView(const std::string& unit, bool mrec) {
    ServiceDispatcher::Post(_switches.loadDelay, [self = weak_from_this(), unit, mrec] {
        auto network = self.lock();
        if (!network) return;
        // Looked up by name after the delay, so the flags are those of now: a view hidden
        // meanwhile loads without being paid for.
        ViewUnit& view = (mrec ? network->_mrecs : network->_banners)[unit];
        AdViewEvents& events = mrec ? network->MRec : network->Banner;
        const char* format = mrec ? "MREC" : "BANNER";
        // Failure leaves loaded as it was, so a view that already shows an ad goes on showing it.
        if (auto error = network->LoadOutcome()) {
            events.OnAdLoadFailed.Invoke(unit, *error);
            return;
        }
        view.loaded = true;
        // Drawn before the events, so a listener of OnAdLoaded finds a visible view already on
        // screen.
        network->SyncView(unit, mrec);
        const AdInfo info = network->Info(unit, format);
        events.OnAdLoaded.Invoke(unit, info);
        if (view.visible) events.OnAdRevenuePaid.Invoke(unit, info);
    });
}

// ---------------------------------------------------------------- direct network

void TestAdNetwork::Initialize(std::function<void(const std::map<std::string, AdapterStatus>&)> done) {
    // Captures only the callback, so the answer arrives even if the network has been destroyed by
    // then.
    ServiceDispatcher::Post(0.1, [done = std::move(done)] {
        done({{"QuillmoorTestAdapter", AdapterStatus{true, "Ready"}}});
    });
}

void TestAdNetwork::LoadAppOpenAd(const std::string& unit, const AdRequest&, AppOpenLoaded done) {
    ServiceDispatcher::Post(_switches.loadDelay, [self = weak_from_this(), unit, done = std::move(done)] {
        auto network = self.lock();
        // Without the network, done is not called at all, so a caller must not wait on it to
        // release something.
        if (!network) return;
        if (auto error = network->LoadOutcome()) {
            done(nullptr, error);
            return;
        }
        // The counter gives every loaded ad its own response name: the first for unit "a" is
        // "test-a-1", the next app-open ad ends in 2.
        const ResponseInfo response{"test-" + unit + "-" + std::to_string(++network->_impressionCounter),
                                    NETWORK_NAME, "test-source-" + unit};
        done(std::make_shared<TestAppOpenAd>(network, unit, response), std::nullopt);
    });
}

std::shared_ptr<IBannerView> TestAdNetwork::CreateBannerView(const std::string& unit, AdSize size,
                                                             AdPosition position) {
    // weak_from_this yields a usable pointer only if the network is owned by a shared_ptr;
    // otherwise the view would find no network and never load.
    return std::make_shared<TestBannerView>(weak_from_this(), unit, size, position);
}

// A width of 1080 gives 1080 by 169, with the same height rule as mediated banners.
AdSize TestAdNetwork::GetAnchoredAdaptiveBannerSize(int width) const {
    return {width, static_cast<int>(GetAdaptiveBannerHeight(static_cast<float>(width))), true};
}

QM_Event<AppState>& TestAdNetwork::AppStateChanged() {
    // The device reports the app's state to a new listener at once: the app
    // has just come to the foreground. Later changes follow the engine's
    // pause notifications.
    if (!_relay && Engine::World::CurrentOrNull()) {
        // Set up on the first call that finds a world; a call without one just returns the event,
        // and a later call does the setup.
        Engine::GameObject* go = Engine::GameObject::Create("AdNetworkAppState");
        Engine::DontDestroyOnLoad(go);
        AppStateRelay* relay = go->AddComponent<AppStateRelay>();
        relay->onPause = [self = weak_from_this()](bool paused) {
            if (auto network = self.lock())
                network->RaiseAppState(paused ? AppState::Background : AppState::Foreground);
        };
        _relay = relay;
        // Posted, because the caller can subscribe only after this function has returned the
        // event.
        ServiceDispatcher::Post(0.0, [self = weak_from_this()] {
            if (auto network = self.lock()) network->RaiseAppState(AppState::Foreground);
        });
    }
    return _appState;
}

}  // namespace QuillmoorSDK
