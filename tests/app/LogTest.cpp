// The log file on a disk that fills and frees again: no line is lost and the order holds.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/app/Log.hpp"

namespace av {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The process may not grow any file past `bytes` while it lives: writes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

TEST(LogFile, LinesThatFindNoSpaceAreWrittenInOrderOnceThereIsSpace) {
    std::string pattern = (fs::temp_directory_path() / "avenida-log-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path file = fs::path(pattern) / "avenida.log";
    {
        Log log;
        log.setEcho(false);
        log.write("before the file");
        log.openFile(file);
        log.write("one");
        {
            FileSizeLimit full(fs::file_size(file) + 2);
            log.write("two");  // only "tw" fits
            log.write("three");
        }
        log.write("four");
        log.write("five");
    }
    EXPECT_EQ(readAll(file), "before the file\none\ntwo\nthree\nfour\nfive\n");
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace av
