#include "src/app/KpiManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Kpi {

Engine::Task KpiManager::Boot() {
    if (isInitialized) co_return;

    AttributionConfig config;
    config.appToken = AttributionKey();
    config.environment = AttributionEnv;
    config.allowSuppressLogLevel = true;
    config.logLevel = AttributionLogLevel::Suppress;
    config.sendInBackground = false;
    config.eventBuffering = false;
    config.launchDeferredDeeplink = false;
    Services::Attribution().Start(config);
    Services::Analytics().Initialize();
    Services::Social().Init([] { Services::Social().ActivateApp(); });

    for (;;) {
        if (Services::Social().IsInitialized()) {
            // The colour tags stay in the text on purpose: the line is written for a log
            // console that renders rich text, and tools look for it as it stands.
            Engine::Log::Info("<color=cyan>KpiManager Initialized</color>");
            isInitialized = true;
            co_await Engine::WaitFrame();
            co_return;
        }
        co_await Engine::WaitFrame();
    }
}

void KpiManager::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) return;
    ISocialService& social = Services::Social();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        social.Init([] { Services::Social().ActivateApp(); });
}

// --- registration --------------------------------------------------------------------------------

void KpiManager::Register(Engine::TypeRegistry& r) {
    r.Register<Kpi::KpiManager>("Kpi.KpiManager");
}

}  // namespace Kpi
