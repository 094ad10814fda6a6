#include "platform/store/SettingsDatabase.hpp"

#include <sqlite3.h>

#include <bit>
#include <ctime>
#include <system_error>

#include "platform/app/Log.hpp"

namespace av {
namespace fs = std::filesystem;

namespace {

// SQLite's companions of a database file. A leftover -wal would be replayed into a fresh
// file of the same name, so a broken file only counts as moved when these moved too.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// SQLite's messages (an integrity report above all) may run over several lines; the log
// wants one line per event.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    constexpr size_t kMax = 200;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames `file` and its companions to `file.broken-YYYYMMDD-HHMMSS[-N]`. Nothing is deleted.
bool moveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    const std::string base = file.string() + ".broken-" + timeStamp();
    std::string target = base;
    for (int n = 2; pathExists(target) || pathExists(target + "-wal"); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    movedTo = target;
    for (const char* suffix : kCompanions) {
        const fs::path from = file.string() + suffix;
        if (!pathExists(from)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            error = "its " + std::string(suffix + 1) + " file " + from.string() + " could not be moved: " + ec.message();
            return false;
        }
    }
    return true;
}

bool exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Runs a statement that yields one row and returns its first column as text.
bool queryText(sqlite3* db, const char* sql, std::string& out, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    const int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_ROW;
    if (ok) {
        const auto* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        why = rc == SQLITE_DONE ? "no result" : sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool queryInt(sqlite3* db, const char* sql, long long& out, std::string& why) {
    std::string text;
    if (!queryText(db, sql, text, why)) return false;
    out = std::stoll(text.empty() ? "0" : text);
    return true;
}

}  // namespace

SettingsDatabase::SettingsDatabase(Log& log) : log_(log) {}

SettingsDatabase::~SettingsDatabase() { close(); }

bool SettingsDatabase::open(const fs::path& file, std::vector<SettingsItem>& loaded) {
    close();
    loaded.clear();
    const std::string name = file.string();
    const std::string memoryOnly = "; settings will only be kept in memory this run";

    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            log_.write("settings: cannot create the folder " + file.parent_path().string() + " for " + name +
                       " (" + oneLine(ec.message()) + ")" + memoryOnly);
            return false;
        }
    }

    std::string why;
    const Attempt first = tryOpen(file, loaded, why);
    why = oneLine(why);
    if (first == Attempt::Opened) return true;
    if (first == Attempt::ReadOnly) {
        // A sound file we may not write to: keep its values, save nothing.
        log_.write("settings: " + name + " cannot be written (" + why + "); loaded its " +
                   std::to_string(loaded.size()) + " keys" + memoryOnly);
        return false;
    }
    if (first == Attempt::Busy) {
        log_.write("settings: " + name + " is in use by another process (" + why + ")" + memoryOnly);
        return false;
    }
    if (first == Attempt::CannotCreate || !pathExists(file)) {
        log_.write("settings: cannot create " + name + " (" + why + ")" + memoryOnly);
        return false;
    }

    const std::string broken = "settings: " + name + " is not a readable settings database (" + why + ")";
    fs::path movedTo;
    std::string moveError;
    if (!moveAside(file, movedTo, moveError)) {
        log_.write(broken + " and could not be moved aside (" + oneLine(moveError) + "); nothing was deleted" + memoryOnly);
        return false;
    }
    std::string freshWhy;
    if (tryOpen(file, loaded, freshWhy) != Attempt::Opened) {
        loaded.clear();
        log_.write(broken + "; moved it to " + movedTo.string() + " but cannot create a fresh one (" + oneLine(freshWhy) +
                   ")" + memoryOnly);
        return false;
    }
    log_.write(broken + "; moved it to " + movedTo.string() + " and started fresh");
    return true;
}

SettingsDatabase::Attempt SettingsDatabase::tryOpen(const fs::path& file, std::vector<SettingsItem>& loaded,
                                                    std::string& why) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        return Attempt::Broken;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is known to be ours, closing must not checkpoint into it or delete its WAL.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, 1000);

    // Another process holding the file is no reason to move it aside.
    auto fail = [&] {
        const bool busy = (sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY || (sqlite3_errcode(db_) & 0xff) == SQLITE_LOCKED;
        close();
        return busy ? Attempt::Busy : Attempt::Broken;
    };
    bool fresh = false;
    if (!validate(why, fresh)) return fail();
    if (sqlite3_db_readonly(db_, "main") == 1) {
        std::string loadWhy;
        if (fresh || !load(loaded, loadWhy)) loaded.clear();
        why = "the file is read-only";
        close();
        return Attempt::ReadOnly;
    }
    if (!configure(fresh, why) || !load(loaded, why)) {
        loaded.clear();
        // A new file we could not set up (a full disk at first start) is not a broken one.
        if (fresh) {
            close();
            return Attempt::CannotCreate;
        }
        return fail();
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Attempt::Opened;
}

bool SettingsDatabase::validate(std::string& why, bool& fresh) {
    std::string check;
    if (!queryText(db_, "PRAGMA integrity_check(1)", check, why)) return false;
    if (check != "ok") {
        why = "integrity check: " + check;
        return false;
    }
    long long objects = 0;
    long long applicationId = 0;
    if (!queryInt(db_, "SELECT count(*) FROM sqlite_schema", objects, why)) return false;
    if (!queryInt(db_, "PRAGMA application_id", applicationId, why)) return false;
    if (objects == 0 && applicationId == 0) {
        fresh = true;  // a new or empty file
        return true;
    }
    if (applicationId != kApplicationId) {
        why = "it is some other SQLite database";
        return false;
    }
    std::string columns;
    if (!queryText(db_,
                   "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('settings') ORDER BY cid)",
                   columns, why))
        return false;
    if (columns != "key,type,value") {
        why = "its settings table has the wrong columns";
        return false;
    }
    return true;
}

bool SettingsDatabase::configure(bool fresh, std::string& why) {
    std::string mode;
    if (!queryText(db_, "PRAGMA journal_mode=WAL", mode, why)) return false;
    if (mode != "wal") {
        why = "cannot use WAL mode";
        return false;
    }
    // Commits need not wait for fsync; a power cut may lose the last commits but never the file.
    if (!exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=1048576", why)) return false;
    // Checkpoints cost 10-15 ms now and then: the writer runs them itself, never inside a commit.
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &SettingsDatabase::onWalCommit, this);

    if (fresh) {
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
            "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
            "COMMIT;";
        if (!exec(db_, create.c_str(), why)) {
            if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK", why);
            return false;
        }
    }

    auto prepare = [&](const char* sql, sqlite3_stmt*& stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK) return true;
        why = sqlite3_errmsg(db_);
        return false;
    };
    return prepare("BEGIN IMMEDIATE", begin_) &&
           prepare("INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                   upsert_) &&
           prepare("COMMIT", commit_) && prepare("ROLLBACK", rollback_);
}

bool SettingsDatabase::load(std::vector<SettingsItem>& loaded, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &stmt, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    int unknown = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const int keyBytes = sqlite3_column_bytes(stmt, 0);
        const int type = sqlite3_column_int(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        SettingsItem item{std::string(key ? key : "", static_cast<size_t>(keyBytes)), 0.0f};
        if (type == kTypeFloat && storage == SQLITE_INTEGER) {
            item.value = std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(stmt, 2)));
        } else if (type == kTypeInt && storage == SQLITE_INTEGER) {
            item.value = static_cast<int>(sqlite3_column_int64(stmt, 2));
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            item.value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        } else {
            ++unknown;  // written by a later version, perhaps: left in the file untouched
            continue;
        }
        loaded.push_back(std::move(item));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    if (unknown > 0)
        log_.write("settings: skipped " + std::to_string(unknown) + " keys of an unknown type in " +
                   std::string(sqlite3_db_filename(db_, "main")));
    return true;
}

bool SettingsDatabase::commit(const std::vector<SettingsItem>& items, std::string& error) {
    auto fail = [&] {
        error = sqlite3_errmsg(db_);
        sqlite3_reset(upsert_);
        sqlite3_reset(commit_);
        sqlite3_reset(begin_);
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        return false;
    };
    if (!db_) {
        error = "no database";
        return false;
    }
    if (sqlite3_step(begin_) != SQLITE_DONE) return fail();
    sqlite3_reset(begin_);
    for (const SettingsItem& item : items) {
        sqlite3_bind_text(upsert_, 1, item.key.data(), static_cast<int>(item.key.size()), SQLITE_STATIC);
        if (const float* f = std::get_if<float>(&item.value)) {
            // The float's bits, so every value (NaN, -0, denormals) reads back exactly.
            sqlite3_bind_int(upsert_, 2, kTypeFloat);
            sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f));
        } else if (const int* i = std::get_if<int>(&item.value)) {
            sqlite3_bind_int(upsert_, 2, kTypeInt);
            sqlite3_bind_int64(upsert_, 3, *i);
        } else {
            const std::string& s = std::get<std::string>(item.value);
            sqlite3_bind_int(upsert_, 2, kTypeString);
            sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(upsert_) != SQLITE_DONE) return fail();
        sqlite3_reset(upsert_);
    }
    sqlite3_clear_bindings(upsert_);
    if (sqlite3_step(commit_) != SQLITE_DONE) return fail();
    sqlite3_reset(commit_);
    return true;
}

bool SettingsDatabase::checkpoint(std::string& error) {
    if (!db_) return true;
    int logFrames = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    checkpoints_.fetch_add(1, std::memory_order_relaxed);
    walFrames_ = 0;
    return true;
}

int SettingsDatabase::onWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<SettingsDatabase*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

void SettingsDatabase::finalizeAll() {
    for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

void SettingsDatabase::close() {
    finalizeAll();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    walFrames_ = 0;
}

}  // namespace av
