// The game binary run as a whole process, for tests of flags, exit codes and messages.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace TestSupport {

struct GameResult {
    int status;          // the exit status; -1 when the process did not exit normally
    std::string output;  // standard output and error together
};

inline GameResult RunGame(const std::string& args) {
    const std::string command = std::string(TR_GAME_COMMAND) + " " + args + " 2>&1";
    GameResult r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace TestSupport
