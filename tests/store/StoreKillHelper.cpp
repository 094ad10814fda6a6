// Writes settings as a game would until it is killed. Every so often it forces a commit,
// waits for it and reports "committed N" on stdout: the file must hold at least frame N
// whatever moment the kill lands on.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/app/Log.hpp"
#include "platform/store/SettingsStore.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE FIRST_FRAME\n", argv[0]);
        return 2;
    }
    av::Log log;
    av::SettingsStore store(log);
    if (!store.open(argv[1])) return 1;

    for (long frame = std::stol(argv[2]);; ++frame) {
        // Every key of a frame derives from the frame, so a reader can tell a torn commit.
        store.setInt("frame", static_cast<int>(frame));
        for (int i = 0; i < 16; ++i)
            store.setFloat("k" + std::to_string(i), static_cast<float>(frame % 100000) + static_cast<float>(i) / 16);
        store.setString("texto", std::to_string(frame) + std::string(3000, 'z'));
        store.frameEnd(static_cast<double>(frame) / 60.0);
        if (frame % 50 == 0) {
            store.commitNow();
            store.waitIdle();
            const std::string line = "committed " + std::to_string(frame) + "\n";
            if (write(STDOUT_FILENO, line.data(), line.size()) < 0) return 3;
        }
    }
}
