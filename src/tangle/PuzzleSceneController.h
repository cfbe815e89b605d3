// The standalone puzzle scene's switch: shows the tangle board with a chosen layout, moves on
// to the next layout at the tap of a button, and reports a cleared board, consuming the two
// tangle-cleared flags as the race's HUD and main controller would.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/loop/Task.h"
#include "engine/ui/TextLabel.h"
#include "src/tangle/BoardController.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class PuzzleSceneController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- fields (scene-set) -----------------------------------------------------------------
    Engine::Link<BoardController> ctlBoard;
    int startLayout = 1;  // the layout shown first, 1..5
    Engine::Link<Engine::TextLabel> txtLayout;
    Engine::Link<Engine::TextLabel> txtStatus;

    // --- operations -------------------------------------------------------------------------
    // Shows the board with the next layout (after 5 comes 1).
    void NextLayout();
    // Shows the board again with the current layout, the pieces back in their places.
    void ShowAgain();
    // Shows the board with layout `layout`, clamped to 1..5.
    void ShowLayout(int layout);

    int Layout() const { return _layout; }
    bool IsCleared() const { return _isCleared; }

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnMove(const PuzzleEvent& event);
    Engine::Task ShowFirst();
    void SetStatus(std::string_view text);

    std::string _hint;  // the status label's text from the scene, shown with each layout
    int _layout = 1;
    bool _isCleared = false;
    Engine::Link<RopeGameController> _listened;
    int _listener = 0;
};

}  // namespace Game
