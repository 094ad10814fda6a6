/*
 * Checks that a settings file survives SIGKILL at arbitrary moments. The test starts a helper six
 * times on the same file; runAndKill reads the commits it reports through a pipe, kills it and
 * returns the last reported frame. The file must then pass an integrity check, be no older than
 * that frame, and hold keys from one single frame. The saved frame also decides where the next
 * round starts.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <thread>

#include "StoreTestSupport.hpp"

// POSIX leaves this declaration to the program; it hands the helper the test's own environment.
extern char** environ;

namespace av::test {
namespace {

// Runs the helper until it has reported `reports` commits and a little more, then kills it
// with SIGKILL. Returns the highest frame it reported as committed.
long runAndKill(const fs::path& file, long firstFrame, int reports, std::chrono::microseconds extra) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const std::string first = std::to_string(firstFrame);
    char* args[] = {const_cast<char*>(STORE_KILL_HELPER), const_cast<char*>(file.c_str()),
                    const_cast<char*>(first.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, STORE_KILL_HELPER, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read() would never report end of file after the kill
    // and the second loop would hang.
    close(out[1]);
    if (rc != 0) throw std::runtime_error("cannot start " STORE_KILL_HELPER);

    std::string text;
    long last = -1;
    auto readSome = [&] {
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) return false;
        text.append(buf, static_cast<size_t>(n));
        size_t end;
        // A read can end in the middle of a line, so the remainder waits in text for its newline.
        // One read can also bring several reports and take the count below zero.
        while ((end = text.find('\n')) != std::string::npos) {
            last = std::stol(text.substr(text.find(' ') + 1, end));
            text.erase(0, end + 1);
            --reports;
        }
        return true;
    };
    while (reports > 0 && readSome()) {
    }
    std::this_thread::sleep_for(extra);
    kill(pid, SIGKILL);
    while (readSome()) {  // reports written before the kill count too
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the helper ended by itself: " << status;
    return last;
}

TEST(StoreKill, AKilledProcessLeavesASoundFileWithEverythingItHadCommitted) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    long frame = 0;
    // Each round kills at another point; the next round reopens the file the kill left behind.
    const std::chrono::microseconds extras[] = {std::chrono::microseconds(0), std::chrono::microseconds(150),
                                                std::chrono::microseconds(700), std::chrono::microseconds(3000),
                                                std::chrono::microseconds(11000), std::chrono::microseconds(40)};
    int round = 0;
    for (auto extra : extras) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The helper is allowed 1, 4, 7, 10, 13 and then 16 reports before the kill.
        const long committed = runAndKill(file, frame, 1 + 3 * round++, extra);
        ASSERT_GE(committed, frame);

        FileView view(file);
        ASSERT_EQ(view.integrityCheck(), "ok");
        const auto rows = view.rows();
        ASSERT_TRUE(rows.count("frame"));
        const long saved = rows.at("frame").integer;
        // The file may be ahead of the reports, since the kill can fall between a commit and its
        // report.
        EXPECT_GE(saved, committed);
        // One transaction per commit: every key is from the same frame.
        for (int i = 0; i < 16; ++i) {
            // Sixteenths at this size are exact in a float, so bits can be compared: for frame
            // 2005, k3 is 2005.1875.
            const float expected = static_cast<float>(saved % 100000) + static_cast<float>(i) / 16;
            EXPECT_EQ(static_cast<std::uint32_t>(rows.at("k" + std::to_string(i)).integer),
                      std::bit_cast<std::uint32_t>(expected))
                << "k" << i;
        }
        EXPECT_EQ(rows.at("texto").text, std::to_string(saved) + std::string(3000, 'z'));
        frame = saved + 1000;
    }
}

}  // namespace
}  // namespace av::test
