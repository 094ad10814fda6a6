// Writes settings as a game would until it is killed. Every so often it forces a commit,
// waits for it and reports "committed N" on stdout: the file must hold at least frame N
// whatever moment the kill lands on.
//
// With LAST_FRAME it stops there instead, closes the store (its quit moment) and reports
// "final N"; MICROS_PER_FRAME paces the frames like a real game's, for the full-disk soak.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/app/Log.hpp"
#include "platform/store/SettingsStore.hpp"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s FILE FIRST_FRAME [LAST_FRAME [MICROS_PER_FRAME]]\n", argv[0]);
        return 2;
    }
    av::Log log;
    av::SettingsStore store(log);
    if (!store.open(argv[1])) return 1;
    const long last = argc >= 4 ? std::stol(argv[3]) : -1;
    const long pace = argc >= 5 ? std::stol(argv[4]) : 0;
    auto report = [](const std::string& line) { return write(STDOUT_FILENO, line.data(), line.size()) >= 0; };

    for (long frame = std::stol(argv[2]); last < 0 || frame <= last; ++frame) {
        // Every key of a frame derives from the frame, so a reader can tell a torn commit.
        store.setInt("frame", static_cast<int>(frame));
        for (int i = 0; i < 16; ++i)
            store.setFloat("k" + std::to_string(i), static_cast<float>(frame % 100000) + static_cast<float>(i) / 16);
        store.setString("texto", std::to_string(frame) + std::string(3000, 'z'));
        store.frameEnd(static_cast<double>(frame) / 60.0);
        if (last < 0 && frame % 50 == 0) {
            store.commitNow();
            store.waitIdle();
            if (!report("committed " + std::to_string(frame) + "\n")) return 3;
        }
        if (pace > 0) std::this_thread::sleep_for(std::chrono::microseconds(pace));
    }
    store.close();
    const auto failed = store.stats().failedCommits;
    report("final " + std::to_string(last) + " failed " + std::to_string(failed) + "\n");
    for (const auto& line : log.lines()) report("log " + line + "\n");
    return 0;
}
