#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SettingsValue.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace av {

class Log;

// The SQLite file behind the settings store: one table `settings(key, type, value)`.
//
// open() runs on the game thread before the writer starts; from then on only the writer
// thread calls commit(), checkpoint() and close().
class SettingsDatabase {
public:
    // Written to the file's header so a foreign SQLite file is never taken for ours.
    static constexpr int kApplicationId = 0x61767374;  // "avst"
    static constexpr int kSchemaVersion = 1;
    // Stored in the `type` column.
    static constexpr int kTypeFloat = 1;
    static constexpr int kTypeInt = 2;
    static constexpr int kTypeString = 3;
    // WAL frames after which the writer runs a checkpoint.
    static constexpr int kCheckpointFrames = 64;

    explicit SettingsDatabase(Log& log);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Opens or creates the file and reads every row into `loaded`. A file that is not a
    // readable settings database is moved aside (with its -wal/-shm) and a fresh one is
    // made. Writes exactly one log line when anything went wrong; false means no file is
    // in use and nothing will be saved.
    bool open(const std::filesystem::path& file, std::vector<SettingsItem>& loaded);
    bool isOpen() const { return db_ != nullptr; }

    // Upserts every item in one transaction. On failure the transaction is rolled back,
    // the file keeps what it had, and `error` says why.
    bool commit(const SettingsBatch& changes, std::string& error);
    bool checkpointDue() const { return walFrames_ >= kCheckpointFrames; }
    bool checkpoint(std::string& error);
    // After a failed commit: checkpoints and truncates the WAL when it can. True when it did,
    // and a retry of the commit may now fit.
    bool recover();
    void close();

    std::uint64_t checkpoints() const { return checkpoints_.load(std::memory_order_relaxed); }

private:
    // SQLite's file header, and the smallest page a database file can hold.
    static constexpr size_t kHeaderBytes = 100;
    static constexpr size_t kMinimumFileBytes = 512;

    // What a look at the file found. Only Broken moves it aside; Unreadable (a full disk, a
    // failing drive) leaves it as it is.
    enum class Verdict { Fresh, Sqlite, Ours, Broken, Busy, Unreadable };
    enum class Attempt { Opened, Busy, Failed };
    Verdict inspect(const std::filesystem::path& file, std::string& why);
    Verdict readOnly(const std::filesystem::path& file, std::vector<SettingsItem>& loaded, std::string& why);
    Verdict readOnlyAs(const std::string& name, int flags, std::vector<SettingsItem>& loaded, std::string& why);
    static Verdict classify(sqlite3* db, int rc, std::string& why);
    Attempt openWritable(const std::filesystem::path& file, bool fresh, std::string& why);
    bool replaceBroken(const std::filesystem::path& file, std::vector<SettingsItem>& loaded, const std::string& why);
    bool validate(sqlite3* db, std::string& why, bool& empty, int& failed);
    bool configure(bool fresh, std::string& why, int& failed);
    bool load(sqlite3* db, std::vector<SettingsItem>& loaded, std::string& why, int& failed);
    void finalizeAll();
    static int onWalCommit(void* self, sqlite3* db, const char* name, int frames);

    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int walFrames_ = 0;
    std::atomic<std::uint64_t> checkpoints_{0};
};

}  // namespace av
