/*
 * Keeps the editor and quit flags for the whole process; Quit only raises its flag, which stays up
 * until ClearQuitRequest lowers it.
 */
#include "engine/platform/Application.h"

namespace Engine {
namespace {
bool g_editor = false;
bool g_quit = false;
}  // namespace

std::string_view Application::Version() {
    return TR_VERSION;
}

bool Application::IsEditor() {
    return g_editor;
}
void Application::SetEditor(bool editor) {
    g_editor = editor;
}

void Application::Quit() {
    g_quit = true;
}
bool Application::IsQuitRequested() {
    return g_quit;
}
void Application::ClearQuitRequest() {
    g_quit = false;
}

}  // namespace Engine
