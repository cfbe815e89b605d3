// Installs the spdlog sink behind the engine's Log facade (coloured standard error on the
// desktop; an Android sink later).
#pragma once

namespace Engine {
void InstallDefaultLogSink();
}
