#include "src/app/KpiManager.h"

#include "engine/core/Log.h"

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

}  // namespace Kpi
