// Small race scenes for tests, written as scene-file JSON from the content's templates
// (runner, lane_board, hud): a main controller, the audio manager, a camera, a minimal
// tangle board, runners, lane boards, a goal and the HUD with its result screen.
//
//     RaceScene s;
//     s.Runner("Player", 0, 0, 2, true).LaneBoard("P10", 0, 10).Goal(30, 40);
//     LoadText(s.Text());
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace TestSupport {

class RaceScene {
public:
    using Json = nlohmann::json;

    static Json Ref(const std::string& path) { return {{"ref", path}}; }
    static Json Ref(const std::string& path, const std::string& component) {
        return {{"ref", path}, {"component", component}};
    }

    // A runner at (x, 0, z), starting there.
    RaceScene& Runner(const std::string& name, float x, float z, int playerNo, bool isPlayer) {
        _runners.push_back(name);
        _objects.push_back({{"template", "runner"},
                            {"name", name},
                            {"position", {x, 0, z}},
                            {"overrides",
                             {{".",
                               {{"components",
                                 {{"Game.CharacterMoveController",
                                   {{"playerName", name},
                                    {"playerNo", playerNo},
                                    {"isPlayer", isPlayer},
                                    {"initPosition", {x, 0, z}},
                                    {"ctlGameMain", Ref("App", "Game.GameMainController")},
                                    {"ctlUi", Ref("Canvas", "Game.UiController")}}}}}}}}}});
        return *this;
    }
    // A lane board (an obstacle named `name`, its volume "name/Volume") at (x, 0, z).
    RaceScene& LaneBoard(const std::string& name, float x, float z) {
        _objects.push_back({{"template", "lane_board"}, {"name", name}, {"position", {x, 0, z}}});
        return *this;
    }
    // "GoalLine" and "Goal" across the lanes, under "GoalGate".
    RaceScene& Goal(float lineZ, float goalZ) {
        auto volume = [](const char* name, float z, float depth) {
            return Json{{"name", name},
                        {"position", {0, 1.5, z}},
                        {"components",
                         {{{"type", "Engine.BoxCollider"},
                           {"isTrigger", true},
                           {"size", {20, 3, depth}}}}}};
        };
        _objects.push_back(
            {{"name", "GoalGate"},
             {"children", {volume("GoalLine", lineZ, 0.6f), volume("Goal", goalZ, 1.0f)}}});
        return *this;
    }
    // Any object of the caller's.
    RaceScene& Object(Json object) {
        _objects.push_back(std::move(object));
        return *this;
    }
    // The start-up components on "App" (AppMain and its managers), as the game has them.
    RaceScene& Boot() {
        _boot = true;
        return *this;
    }
    // The content's tangle board ("Board") instead of the minimal one, with a sensor volume
    // where the board stands when shown, so that the puzzle is enabled as in the game.
    RaceScene& TangleBoard() {
        _tangleBoard = true;
        return *this;
    }
    // Columns of the main controller, by object path of their BoardColumnController.
    RaceScene& Columns(std::vector<std::string> paths) {
        _columns = std::move(paths);
        return *this;
    }

    std::string Text() const {
        Json objects = Json::array();
        Json moves = Json::array();
        for (const std::string& r : _runners)
            moves.push_back(Ref(r, "Game.CharacterMoveController"));
        Json columns = Json::array();
        for (const std::string& c : _columns)
            columns.push_back(Ref(c, "Game.BoardColumnController"));
        objects.push_back({{"name", "App"},
                           {"components",
                            {{{"type", "Game.GameData"}},
                             {{"type", "Game.MoneyController"}},
                             {{"type", "Game.GameMainController"},
                              {"ctlFade", Ref("Canvas/Fade", "Game.FadeController")},
                              {"ctlUi", Ref("Canvas", "Game.UiController")},
                              {"ctlMoney", Ref("App", "Game.MoneyController")},
                              {"objBoardGame", Ref("Board")},
                              {"ctlCharacterMoves", moves},
                              {"ctlBoardColumns", columns}}}}});
        if (_boot)
            for (const char* type : {"Game.AppMain", "Fwk.Core.GameSettings",
                                     "Fwk.Core.ScreenManager", "Kpi.KpiManager"})
                objects.back()["components"].push_back({{"type", type}});
        objects.push_back(
            {{"name", "Audio"},
             {"components",
              {{{"type", "Game.AudioManager"},
                {"BGMList", {"Quorvane_BGM"}},
                {"SEList",
                 {"excellent", "cheer",
                  // the race's ceremonies
                  "count_beep", "count_go", "result_fanfare", "result_row", "button_click", "coin",
                  // the puzzle's touches
                  "lift", "drop", "put_back", "push_down", "not_yet", "slot_tick",
                  "board_in"}}}}}});
        objects.push_back({{"name", "Camera"},
                           {"position", {0, 12, -12}},
                           {"rotation", {45.64, 0, 0}},
                           {"components", {{{"type", "Engine.Camera"}}}}});
        if (_tangleBoard) {
            objects.push_back({{"template", "tangle_board"},
                               {"name", "Board"},
                               {"position", {0, 40, -60}},
                               {"overrides",
                                {{".",
                                  {{"components",
                                    {{"Game.BoardController", {{"objPlayerCamera", Ref("Camera")}}},
                                     {"Game.RopeGameController",
                                      {{"playerCamera", Ref("Camera", "Engine.Camera")}}}}}}}}}});
            objects.push_back(
                {{"name", "Sensor"},
                 {"position", {0, 3, -3.2}},  // the camera's + (0, -9, 8.8)
                 {"layer", 2},
                 {"components",
                  {{{"type", "Engine.SphereCollider"}, {"isTrigger", true}, {"radius", 0.4}},
                   {{"type", "Engine.PhysicsBody"}}}}});
        } else {
            // A tangle board whose puzzle has no pieces, only "Board/Debug", which solves it when
            // tapped: enough for the board's slides and a solution raised as the puzzle does.
            objects.push_back(
                {{"name", "Board"},
                 {"components",
                  {{{"type", "Game.BoardController"},
                    {"ctlRopeGame", Ref("Board/Puzzle", "Game.RopeGameController")},
                    {"objPlayerCamera", Ref("Camera")}}}},
                 {"children",
                  {{{"name", "Puzzle"},
                    {"components",
                     {{{"type", "Game.RopeGameController"},
                       {"playerCamera", Ref("Camera", "Engine.Camera")}}}}},
                   {{"name", "Debug"},
                    {"components", {{{"type", "Engine.BoxCollider"}, {"size", {2, 2, 0.2}}}}}}}}});
        }
        for (const Json& o : _objects) objects.push_back(o);
        Json ui = Json::object();
        for (std::size_t i = 0; i < _runners.size() && i < 5; ++i)
            ui["objPlayer0" + std::to_string(i + 1)] = Ref(_runners[i]);
        objects.push_back({{"template", "hud"},
                           {"name", "Canvas"},
                           {"overrides",
                            {{".", {{"components", {{"Game.UiController", ui}}}}},
                             {"Result",
                              {{"components",
                                {{"Game.ResultController",
                                  {{"ctlGameMain", Ref("App", "Game.GameMainController")}}}}}}}}}});
        return Json{{"objects", objects}}.dump();
    }

private:
    std::vector<Json> _objects;
    std::vector<std::string> _runners;
    std::vector<std::string> _columns;
    bool _boot = false;
    bool _tangleBoard = false;
};

}  // namespace TestSupport
