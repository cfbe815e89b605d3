// Local implementations of the outside services: they need no network and keep a record of
// what they were asked, so that a run (or a test) can show what start-up did.
#pragma once

#include <optional>
#include <vector>

#include "src/app/services/OutsideServices.h"

namespace Kpi {

class LocalAttributionService : public IAttributionService {
public:
    void Start(const AttributionConfig& config) override { started = config; }
    std::optional<AttributionConfig> started;  // the configuration it was started with
};

class LocalAnalyticsService : public IAnalyticsService {
public:
    void Initialize() override { ++initializeCount; }
    int initializeCount = 0;
};

// Initialises at once: the completion runs, then the service reports itself initialised.
class LocalSocialService : public ISocialService {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override { ++activations; }
    int activations = 0;
    int initCount = 0;

private:
    bool _initialized = false;
};

}  // namespace Kpi
