/*
 * Creates the MREC unit through the mediation client, hides it until it is asked for, and passes
 * show, hide and refresh requests on. Initialization has to succeed first: without a unit id from
 * the manager on the same object, the other requests do nothing. A click on this unit sets the
 * shared flag that keeps the next return from the background free of an ad.
 */
#include "sdk/mediation/Mrec.h"

#include "sdk/QM_Utils.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/mediation/MediationManager.h"

namespace QuillmoorSDK {

void Mrec::InitializeMRecAds(AdPosition position) {
    MediationManager* manager = GetComponent<MediationManager>();
    _mrecAdUnitId = manager ? manager->MREC_ID() : std::string();
    if (_mrecAdUnitId.empty()) {
        QM_Utils::Log("MrecAd key empty, Aborting", LogType::Warning);
        _isInit = false;
        return;
    }
    IMediationClient& client = ServiceClients::Mediation();
    client.CreateMRec(_mrecAdUnitId, position);
    // A repeated initialization keeps the one subscription. The handler reads the unit id at click
    // time, so it follows a changed id.
    if (_handlers.empty()) {
        _handlers.push_back(client.MRec.OnAdClicked.Add([this](const std::string& unit, const AdInfo&) {
            if (unit == _mrecAdUnitId) MediationManager::IsSkipResumeAds = true;
        }));
    }
    _isInit = true;
    QM_Utils::Log("Initialize MRecAds", LogType::Log);
    client.HideMRec(_mrecAdUnitId);
}

void Mrec::OnDestroy() { Unsubscribe(); }

void Mrec::Unsubscribe() {
    for (auto id : _handlers) ServiceClients::Mediation().MRec.OnAdClicked.Remove(id);
    _handlers.clear();
}

void Mrec::ShowMrec(bool isEnable) {
    if (!_isInit) return;
    if (isEnable)
        ServiceClients::Mediation().ShowMRec(_mrecAdUnitId);
    else
        ServiceClients::Mediation().HideMRec(_mrecAdUnitId);
}

void Mrec::ManualRefresh() {
    if (!_isInit) return;
    // The mediation library refreshes an MREC through its banner calls.
    IMediationClient& client = ServiceClients::Mediation();
    client.StopBannerAutoRefresh(_mrecAdUnitId);
    client.LoadBanner(_mrecAdUnitId);
    client.StartBannerAutoRefresh(_mrecAdUnitId);
}

}  // namespace QuillmoorSDK
