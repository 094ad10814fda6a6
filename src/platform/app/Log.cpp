/*
 * Keeps each log line in memory, echoes it to stderr if asked, and passes it to a file through the
 * buffer held_. write() and openFile() fill that buffer and flushToFile() empties it as far as the
 * file allows. One mutex guards the lines, the buffer and the descriptor, so public methods take
 * it and flushToFile() relies on its caller holding it.
 */
#include "platform/app/Log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

namespace av {

Log::~Log() {
    if (fd_ >= 0) ::close(fd_);
}

void Log::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
    if (echo_) std::cerr << line << '\n';
    // With no file open the line waits in lines_, from which openFile() copies it later.
    if (fd_ < 0) return;
    if (held_.size() + line.size() + 1 > kMaxHeldBytes) {
        ++droppedLines_;
        return;
    }
    held_.append(line).push_back('\n');
    flushToFile();
}

void Log::flushToFile() {
    if (droppedLines_ > 0 && held_.size() < kMaxHeldBytes) {
        held_ += "log: " + std::to_string(droppedLines_) + " lines could not be written to this file\n";
        droppedLines_ = 0;
    }
    // Partial writes keep their place: what the file took is gone from held_, the rest waits.
    size_t done = 0;
    // An interrupted write is retried from the same offset; a result of zero ends the loop like an
    // error.
    while (done < held_.size()) {
        const ssize_t n = ::write(fd_, held_.data() + done, held_.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // full disk or I/O error: tried again at the next line
        }
    }
    held_.erase(0, done);
}

void Log::openFile(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    // Clearing loses nothing, since lines_ still has whatever was waiting here.
    held_.clear();
    for (const std::string& line : lines_) {
        if (held_.size() + line.size() + 1 > kMaxHeldBytes) break;
        held_.append(line).push_back('\n');
    }
    flushToFile();
}

void Log::setEcho(bool toStderr) {
    std::lock_guard lock(mutex_);
    echo_ = toStderr;
}

// Matches whole lines, not parts of them. It takes no lock itself because count() does, and the
// mutex is not recursive.
bool Log::contains(std::string_view line) const { return count(line) > 0; }

size_t Log::count(std::string_view line) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

}  // namespace av
