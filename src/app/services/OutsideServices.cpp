/*
 * Keeps one process-wide set of service slots and hands out references to what they hold. A getter
 * fills an empty slot with the local implementation, a setter replaces the content, and a reset
 * only empties the slots, so the next getter call builds a fresh local service.
 */
#include <cstdlib>

#include "src/app/services/LocalServices.h"

namespace Kpi {
namespace {

struct Slots {
    std::shared_ptr<IAttributionService> attribution;
    std::shared_ptr<IAnalyticsService> analytics;
    std::shared_ptr<ISocialService> social;
    std::optional<std::string> token;
};

Slots& Current() {
    static Slots slots;
    return slots;
}

template <class Local, class Interface>
Interface& OrLocal(std::shared_ptr<Interface>& slot) {
    if (!slot) slot = std::make_shared<Local>();
    return *slot;
}

}  // namespace

// The callback runs while IsInitialized() still returns false, but with initCount already raised.
void LocalSocialService::Init(std::function<void()> onInitialized) {
    ++initCount;
    if (onInitialized) onInitialized();
    _initialized = true;
}

IAttributionService& Services::Attribution() {
    return OrLocal<LocalAttributionService>(Current().attribution);
}
IAnalyticsService& Services::Analytics() {
    return OrLocal<LocalAnalyticsService>(Current().analytics);
}
ISocialService& Services::Social() {
    return OrLocal<LocalSocialService>(Current().social);
}

void Services::SetAttribution(std::shared_ptr<IAttributionService> service) {
    Current().attribution = std::move(service);
}
void Services::SetAnalytics(std::shared_ptr<IAnalyticsService> service) {
    Current().analytics = std::move(service);
}
void Services::SetSocial(std::shared_ptr<ISocialService> service) {
    Current().social = std::move(service);
}

// The token is not a service slot and keeps its value.
void Services::ResetToLocal() {
    Current().attribution.reset();
    Current().analytics.reset();
    Current().social.reset();
}

const std::string& Services::AttributionToken() {
    auto& token = Current().token;
    // The environment is read at most once. A token set before the first call wins, and even an
    // empty one stops the lookup.
    if (!token) {
        const char* fromEnvironment = std::getenv("TANGLE_RACE_ATTRIBUTION_TOKEN");
        token = fromEnvironment ? fromEnvironment : "";
    }
    return *token;
}

void Services::SetAttributionToken(std::string token) {
    Current().token = std::move(token);
}

}  // namespace Kpi
