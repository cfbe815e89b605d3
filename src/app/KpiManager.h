// Brings up the outside services (attribution, analytics, social) and reports when the social
// service is ready; re-activates the app on resume.
#pragma once

#include "engine/loop/Task.h"
#include "src/app/SingletonBehaviour.h"
#include "src/app/services/OutsideServices.h"

namespace Engine {
class TypeRegistry;
}

namespace Kpi {

class KpiManager : public Fwk::Core::SingletonBehaviour<KpiManager> {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    bool isInitialized = false;

    static constexpr AttributionEnvironment AttributionEnv = AttributionEnvironment::Production;
    // The attribution app token: a deployment setting (empty in this build).
    static const std::string& AttributionKey() { return Services::AttributionToken(); }

    // Frame task: starts the services, then waits (without a time limit) until the social
    // service reports itself initialised, and finishes one frame after that.
    Engine::Task Boot();

protected:
    void OnApplicationPause(bool pauseStatus) override;
};

}  // namespace Kpi
