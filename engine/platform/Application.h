// Facts about the running application (version, editor mode) and the request to end it.
// Process-wide; the shell sets the editor flag from the command line and watches for Quit.
#pragma once

#include <string_view>

namespace Engine {

class Application {
public:
    // The version of the build ("0.1.0").
    static std::string_view Version();

    // True only when started with --editor (the development editor mode).
    static bool IsEditor();
    static void SetEditor(bool editor);  // shell

    // Asks the shell to end the run after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();  // shells and tests, before a new run
};

}  // namespace Engine
