// From launching the game to its first frame in the window (SDL's offscreen driver on
// llvmpipe when there is no display), the median of several launches, against 0.3 s.
//
// Each launch is two runs of the game's own executable: `--help`, whose wall time is what the
// system spends before the game's code runs (loading the executable and its libraries), and
// `--frames 1` in a data folder kept between launches (a player's second start), whose log says
// when the first frame was shown after the game's code started ("First frame shown S s after
// start"). Their sum is the iteration's time; "outside_s" is the second run's wall time to exit,
// which adds the shut-down. AVENIDA_BINARY=FILE measures another build of the game.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs the game with these arguments, its output thrown away; the wall time, or -1 when it
// could not start or failed.
double run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    const char* chosen = std::getenv("AVENIDA_BINARY");
    std::string binary = chosen && *chosen ? chosen : AVENIDA_GAME_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = arguments;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The last "First frame shown S s after start" in the log, or -1.
double firstFrameFromLog(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    double seconds = -1;
    const std::string key = "First frame shown ";
    while (std::getline(in, line))
        if (const auto at = line.find(key); at != std::string::npos) seconds = std::atof(line.c_str() + at + key.size());
    return seconds;
}

void FirstWindowedFrame(benchmark::State& state) {
    char pattern[] = "/tmp/avenida-startup-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path data = pattern;
    const std::vector<std::string> firstFrame = {"--frames", "1", "--data-dir", data.string()};
    // The settings database and the log made once, as a player's first start makes them.
    if (run(firstFrame) < 0) {
        state.SkipWithError("the game did not run");
        return;
    }
    double loading = 0, inGame = 0, outside = 0;
    for (auto _ : state) {
        const double before = run({"--help"});
        const double wall = run(firstFrame);
        const double shown = firstFrameFromLog(data / "avenida.log");
        if (before < 0 || wall < 0 || shown < 0) {
            state.SkipWithError("the game did not show a frame");
            break;
        }
        state.SetIterationTime(before + shown);
        loading += before;
        inGame += shown;
        outside += wall;
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["loading_s"] = loading / n;
    state.counters["in_game_s"] = inGame / n;
    state.counters["outside_s"] = outside / n;
    std::error_code ec;
    fs::remove_all(data, ec);
}
// Each repetition is one launch; the median of them is the figure.
BENCHMARK(FirstWindowedFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Without a display, draw on SDL's offscreen driver (EGL on llvmpipe).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
