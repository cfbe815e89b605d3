// The content check's look at one scene: each inspection walks the scene's objects and
// tells what it finds to a FindingSink, naming the component and the field at fault.
// Staged inspections read the scene as its files made it; running ones read it after its
// first frames (labels laid out, canvases fitted to the screen).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class Component;
class Scene;
}  // namespace Engine

namespace Game {

enum class Severity { Error, Warning };

// What an inspection found: at `component` (none: the scene as a whole), in `field` (empty:
// the component as a whole).
using FindingSink = std::function<void(Severity, const Engine::Component* component,
                                       std::string_view field, std::string message)>;

// Links left unset that their component needs, components' own checks (a puzzle that can
// never be solved), sounds missing or broken, effect names no audio manager holds, pieces and
// slots outside their board.
void InspectStaged(Engine::Scene& scene, const FindingSink& sink);
// Texts larger than their label, UI that lies wholly off its canvas.
void InspectRunning(Engine::Scene& scene, const FindingSink& sink);

}  // namespace Game
