// The game binary as a process for tests: run to its end with its output collected, or
// started in the background to be killed. Both go through TR_GAME_COMMAND, which puts the
// emulator in front of the binary in a cross build.
//
//     const GameRun r = RunGame("--headless --frames 30 --prefs " + file);  // 900 s at most
//     GameProcess game({"--headless", "--frames", "100000000", "--autoplay"});
//     game.Kill();  // SIGKILL, then reaped
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

struct GameRun {
    int status = -1;     // the exit status; -1 when the game did not exit by itself
    std::string output;  // standard output and error together
};

// Runs the game with these arguments (a shell command line) to its end; `environment` holds
// VARIABLE=value settings for it. A run still going after `timeoutSeconds` is stopped
// (status -1, and the output says so), so that a game that blocks fails its test instead of
// holding up the suite.
inline GameRun RunGame(const std::string& args, const std::string& environment = "",
                       int timeoutSeconds = 900) {
    const std::string command = "timeout -k 5 " + std::to_string(timeoutSeconds) + " " +
                                (environment.empty() ? "" : "env " + environment + " ") +
                                std::string(TR_GAME_COMMAND) + " " + args + " 2>&1";
    GameRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (r.status == 124) {  // timeout's own status
        r.status = -1;
        r.output += "\n(stopped after " + std::to_string(timeoutSeconds) + " s)\n";
    }
    return r;
}

// The game started in the background, its output discarded; killed when the object goes.
class GameProcess {
public:
    explicit GameProcess(const std::vector<std::string>& args) {
        std::vector<std::string> words;
        std::istringstream command(TR_GAME_COMMAND);
        for (std::string w; command >> w;) words.push_back(w);
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&_pid, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (failed) throw std::runtime_error("cannot start " + words[0]);
    }
    ~GameProcess() { Kill(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // SIGKILL, then waits for the process to be gone. Nothing once it is.
    void Kill() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }
    // The process has ended by itself (it is then reaped).
    bool Ended() {
        if (_pid <= 0) return true;
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) != _pid) return false;
        _pid = -1;
        return true;
    }

private:
    pid_t _pid = -1;
};

}  // namespace TestSupport
