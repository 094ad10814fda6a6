#pragma once
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace av {

// The engine log: one line a call, to stderr and to a log file when one is open.
// Lines are also kept in memory so play scripts and tests can look for them.
// Safe to call from any thread (the store's writer thread logs too).
//
// A line the file cannot take (a full disk) is held back and written with the next line that
// fits, so the file picks up again, in order, once there is space.
class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void write(std::string_view line);
    // Opens the file for appending; the lines written before go into it first.
    void openFile(const std::filesystem::path& file);
    void setEcho(bool toStderr);

    bool contains(std::string_view line) const;
    std::vector<std::string> lines() const;
    size_t count(std::string_view line) const;

    // At most this much waits for the file; lines past it are counted, and the count is
    // written once the file takes lines again.
    static constexpr size_t kMaxHeldBytes = 1 << 20;

private:
    void flushToFile();

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    bool echo_ = true;
    int fd_ = -1;
    std::string held_;       // bytes the file has not taken yet
    size_t droppedLines_ = 0;  // lines given up while the file took nothing
};

}  // namespace av
