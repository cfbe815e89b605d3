/*
 * Start launches a task that polls AppMain once per frame, then fills the optional balance label
 * before it requests the fade-in, so the number is set before the fade begins.
 */
#include "src/app/StartupScreen.h"

#include <string>

#include "src/app/AppMain.h"
#include "src/ui/AudioManager.h"

namespace Game {

void StartupScreen::Start() {
    StartTask(WaitForStartUp());
    AudioManager::Instance()->PlayBGM("Quorvane_BGM", 0.5f, true);
}

Engine::Task StartupScreen::WaitForStartUp() {
    co_await Engine::WaitFrame();
    while (!AppMain::IsInitialized()) co_await Engine::WaitFrame();
    const int balance = ctlMoney->UpdateMoney(0);
    if (Engine::TextLabel* label = txtMoney.TryGet()) label->SetText(std::to_string(balance));
    ctlFade->SetFadeInFlg();
    _shown = true;
}

}  // namespace Game
