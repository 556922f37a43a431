/*
 * Turns the enums of the client interfaces into fixed text. The functions are overloads of one
 * name, picked by the argument's type, and they return string literals, so callers have nothing to
 * free and may keep the pointer. A value outside an enum still yields printable text and not null.
 */
#include "sdk/clients/AdTypes.h"
#include "sdk/clients/IAdNetworkClient.h"
#include "sdk/clients/IAnalyticsClient.h"
#include "sdk/clients/IAttributionClient.h"
#include "sdk/clients/IRemoteConfigClient.h"

namespace QuillmoorSDK {

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// status. The return after it catches values cast from outside the enum.
const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

// Only two outcomes: whatever is not Mediation reads as "Network", so a third enumerator would
// need its own branch.
const char* ToString(AdRevenueNetworkType type) {
    return type == AdRevenueNetworkType::Mediation ? "Mediation" : "Network";
}

// Phrases with their article, unlike the bare enumerator names of the other overloads, so they fit
// inside a sentence.
const char* ToString(ConfigValue::Kind kind) {
    switch (kind) {
        case ConfigValue::Kind::None:
            return "nothing";
        case ConfigValue::Kind::Number:
            return "a number";
        case ConfigValue::Kind::Boolean:
            return "a boolean";
        case ConfigValue::Kind::String:
            return "a string";
    }
    return "?";
}

// Tests for Foreground alone; another value would read as "Background".
const char* ToString(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

// The text matches the enumerator's spelling, so renaming a position means changing both.
const char* ToString(AdPosition position) {
    switch (position) {
        case AdPosition::TopCenter:
            return "TopCenter";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::Centered:
            return "Centered";
        case AdPosition::CenterLeft:
            return "CenterLeft";
        case AdPosition::CenterRight:
            return "CenterRight";
        case AdPosition::BottomCenter:
            return "BottomCenter";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
    }
    return "?";
}

}  // namespace QuillmoorSDK
