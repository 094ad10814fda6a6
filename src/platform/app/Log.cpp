#include "platform/app/Log.hpp"

#include <algorithm>
#include <iostream>

namespace av {

void Log::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
    if (echo_) std::cerr << line << '\n';
    if (file_.is_open()) file_ << line << std::endl;
}

void Log::openFile(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    file_.open(file, std::ios::app);
}

void Log::setEcho(bool toStderr) {
    std::lock_guard lock(mutex_);
    echo_ = toStderr;
}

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
