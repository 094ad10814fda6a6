#pragma once
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace av {

// The engine log: one line a call, to stderr and to a log file when one is open.
// Lines are also kept in memory so play scripts and tests can look for them.
// Safe to call from any thread (the store's writer thread logs too).
class Log {
public:
    void write(std::string_view line);
    void openFile(const std::filesystem::path& file);
    void setEcho(bool toStderr);

    bool contains(std::string_view line) const;
    std::vector<std::string> lines() const;
    size_t count(std::string_view line) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::ofstream file_;
    bool echo_ = true;
};

}  // namespace av
