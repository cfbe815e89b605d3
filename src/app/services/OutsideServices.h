// The three outside services that start-up brings up: install attribution, game analytics
// and the social service. The game sees only these interfaces; Kpi::Services holds the
// implementations in use (local ones by default, test doubles in tests).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Kpi {

// --- install attribution --------------------------------------------------------------------
enum class AttributionEnvironment { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = true;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void Start(const AttributionConfig& config) = 0;
};

// --- game analytics -------------------------------------------------------------------------
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void Initialize() = 0;
};

// --- social service -------------------------------------------------------------------------
class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual bool IsInitialized() const = 0;
    // Initialises the service; `onInitialized` runs when it is done.
    virtual void Init(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
};

// The services in use. Unset ones are the local implementations.
class Services {
public:
    static IAttributionService& Attribution();
    static IAnalyticsService& Analytics();
    static ISocialService& Social();

    static void SetAttribution(std::shared_ptr<IAttributionService> service);
    static void SetAnalytics(std::shared_ptr<IAnalyticsService> service);
    static void SetSocial(std::shared_ptr<ISocialService> service);
    static void ResetToLocal();

    // The attribution app token is a deployment setting: empty unless --attribution-token or
    // the TANGLE_RACE_ATTRIBUTION_TOKEN environment variable gives one.
    static const std::string& AttributionToken();
    static void SetAttributionToken(std::string token);
};

}  // namespace Kpi
