#pragma once
// Helpers shared by the store's tests: a folder of their own, and a look at the file through
// a second SQLite connection, the way another process would see it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.hpp"

namespace av::test {

namespace fs = std::filesystem;

struct TempDir : TempFolder {
    TempDir() : TempFolder("avenida-store") {}
};

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One row of the settings table as stored.
struct Row {
    int type = 0;
    long long integer = 0;
    std::string text;
};

// A connection of its own to the store's file. Read-only, so it never checkpoints or
// deletes the WAL behind the store's back.
class FileView {
public:
    explicit FileView(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
    }
    ~FileView() { sqlite3_close_v2(db_); }
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    std::map<std::string, Row> rows() const {
        std::map<std::string, Row> out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot read settings: " << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            Row row;
            row.type = sqlite3_column_int(stmt, 1);
            row.integer = sqlite3_column_int64(stmt, 2);
            if (const auto* t = sqlite3_column_text(stmt, 2))
                row.text.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = row;
        }
        sqlite3_finalize(stmt);
        return out;
    }

    std::optional<Row> row(const std::string& key) const {
        auto all = rows();
        auto it = all.find(key);
        if (it == all.end()) return std::nullopt;
        return it->second;
    }

    std::string integrityCheck() const {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(db_);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (!result.empty()) result += "; ";
            result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// Runs SQL on a file with a plain read-write connection (to build foreign or damaged files).
// With keepWal, a WAL-mode file keeps its WAL on close, as after a crash.
inline void execSql(const fs::path& file, const std::string& sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Sets or clears the immutable flag: even root cannot rename, create or write then.
inline bool setImmutable(const fs::path& p, bool on) {
    const int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

inline std::vector<std::string> linesContaining(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace av::test
