#pragma once
// The real `avenida` binary, as CTest names it in AVENIDA_BINARY: run with arguments, its exit
// code and output kept.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempFolder.hpp"

namespace av::test {

// A test of the binary skips without it: `if (!haveGameBinary()) GTEST_SKIP() << kNeedsGameBinary;`
inline bool haveGameBinary() {
    const char* bin = std::getenv("AVENIDA_BINARY");
    return bin && *bin;
}
inline constexpr const char* kNeedsGameBinary = "needs the built game: AVENIDA_BINARY is set by CTest";

struct RunResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline fs::path binaryPath() {
    const char* bin = std::getenv("AVENIDA_BINARY");
    if (!bin || !*bin) throw std::runtime_error("AVENIDA_BINARY is not set");
    return bin;
}

inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// Runs a shell command with stdout and stderr kept apart, and no input.
inline RunResult runShell(const std::string& command) {
    TempFolder scratch("avenida-run");
    const std::string full = "(" + command + ") >" + shellQuote((scratch.path() / "out").string()) + " 2>" +
                             shellQuote((scratch.path() / "err").string()) + " </dev/null";
    const int raw = std::system(full.c_str());
    RunResult r;
    r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(scratch.path() / "out");
    r.err = readFile(scratch.path() / "err");
    return r;
}

inline std::string gameCommand(const std::vector<std::string>& args) {
    std::string command = shellQuote(binaryPath().string());
    for (const auto& a : args) command += " " + shellQuote(a);
    return command;
}

// Runs `avenida ARGS` with stdout and stderr kept apart.
inline RunResult runBinary(const std::vector<std::string>& args, const std::string& environment = "") {
    return runShell((environment.empty() ? "" : environment + " ") + gameCommand(args));
}

// Runs `avenida ARGS` with stdout and stderr as one stream, as a terminal shows a play.
struct GameRun {
    int exitCode = -1;
    std::string output;
};
inline GameRun playGame(const std::vector<std::string>& args) {
    const RunResult r = runShell(gameCommand(args) + " 2>&1");
    return GameRun{r.status, r.out};
}

}  // namespace av::test
