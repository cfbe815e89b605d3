// A small puzzle scene written as JSON: a camera at (0, 0, -10) looking along +z, the puzzle
// controller on "Puzzle" and unit boxes with colliders under it at chosen places, so a test
// can name exactly the pieces, slots and lists its case needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

namespace TestSupport {

struct SmallObject {
    std::string name;
    glm::vec3 position{0.0f};
    bool active = true;
    bool collider = true;
};

struct SmallPuzzle {
    std::vector<SmallObject> objects;
    // Names of objects under "Puzzle"; "" stands for a null entry.
    std::vector<std::string> ropeList;
    std::vector<std::string> otherList;
    std::vector<std::string> moveList;
    bool withCamera = true;

    // Two pieces in order, three slots below them, four ropes of which two are active.
    static SmallPuzzle Default() {
        SmallPuzzle p;
        p.objects = {{"Button1", {-2, 0, 0}},        {"Button2", {2, 0, 0}},
                     {"Cube1", {-2, -3, 0}},         {"Cube2", {0, -3, 0}},
                     {"Cube3", {2, -3, 0}},          {"R0", {0, 5, 0}, true, false},
                     {"R1", {0, 5, 0}, true, false}, {"R2", {0, 5, 0}, false, false},
                     {"R3", {0, 5, 0}, false, false}};
        p.ropeList = {"R0", "R1", "R2", "R3"};
        p.moveList = {"Button1", "Button2"};
        return p;
    }
    SmallPuzzle& With(SmallObject o) {
        objects.push_back(std::move(o));
        return *this;
    }

    std::string Json() const {
        auto list = [](const std::vector<std::string>& names) {
            std::string s = "[";
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (i) s += ", ";
                s += names[i].empty() ? "null" : fmt::format(R"({{"ref": "Puzzle/{}"}})", names[i]);
            }
            return s + "]";
        };
        std::string children;
        for (const SmallObject& o : objects) {
            if (!children.empty()) children += ",\n";
            children += fmt::format(
                R"({{"name": "{}", "active": {}, "position": [{}, {}, {}]{}}})", o.name,
                o.active ? "true" : "false", o.position.x, o.position.y, o.position.z,
                o.collider ? R"(, "components": [{"type": "Engine.BoxCollider"}])" : "");
        }
        const std::string camera =
            withCamera ? R"(, "playerCamera": {"ref": "Cam", "component": "Engine.Camera"})" : "";
        return fmt::format(R"({{"objects": [
  {{"name": "Cam", "position": [0, 0, -10], "components": [{{"type": "Engine.Camera"}}]}},
  {{"name": "Audio", "components": [{{"type": "Game.AudioManager", "SEList": ["excellent"]}}]}},
  {{"name": "Puzzle", "components": [{{"type": "Game.RopeGameController",
     "ropeList": {}, "otherList": {}, "moveList": {}{}}}],
   "children": [{}]}}]}})",
                           list(ropeList), list(otherList), list(moveList), camera, children);
    }
};

}  // namespace TestSupport
