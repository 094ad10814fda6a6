/*
 * Keeps typed key/value settings in an SQLite file and copes with one that is missing, foreign,
 * damaged, locked or not writable. Opening goes in stages: inspect looks at the bytes, readOnly
 * checks the database and loads its values, and openWritable then sets up db_ and its prepared
 * statements. A file judged broken is renamed and replaced. Afterwards commit writes batches into
 * the WAL, and checkpoint and recover move the WAL into the file. Connections are opened without
 * SQLite's own mutex, so calls on one object must not overlap.
 */
#include "platform/store/SettingsDatabase.hpp"

#include <sqlite3.h>

#include <bit>
#include <cstdio>
#include <ctime>
#include <fstream>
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
    // A cut text is 203 bytes long: the first 200 and three dots.
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

// Local time as eight digits, a dash and six digits: 15 characters, well within the buffer. Two
// calls in the same second give the same text, so moveAside adds a counter.
std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Looks at the name itself and does not follow a link, so a dangling link counts as present. An
// error counts as absent.
bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames `file` and its companions to `file.broken-YYYYMMDD-HHMMSS[-N]`. Nothing is deleted.
bool moveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    const std::string base = file.string() + ".broken-" + timeStamp();
    std::string target = base;
    // rename would replace an existing file on POSIX systems, so a taken name is avoided, as is
    // one whose -wal is still there. The second file of the same second gets "-2", the next "-3".
    for (int n = 2; pathExists(target) || pathExists(target + "-wal"); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    // The main file goes first: if that fails, nothing has moved yet and the set is still
    // together.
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
            // The main file has already moved by now. Returning false keeps the caller from
            // creating a new database beside the companion left behind.
            return false;
        }
    }
    return true;
}

// Runs one or more statements and ignores their rows. On failure the message is copied into why
// before SQLite's buffer is freed; freeing null does nothing.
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
    // Anything but a row is a failure, including a statement that ends without one.
    bool ok = rc == SQLITE_ROW;
    if (ok) {
        const auto* text = sqlite3_column_text(stmt, 0);
        // SQLite owns this text only until the statement is finalized, so it is copied here. A
        // NULL column gives an empty text.
        out = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        why = rc == SQLITE_DONE ? "no result" : sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace

SettingsDatabase::SettingsDatabase(Log& log) : log_(log) {}

SettingsDatabase::~SettingsDatabase() { close(); }

// True means the database is ready for commit. False means changes cannot be saved this run, yet
// loaded may still hold the values of a sound file that could not be opened for writing, so the
// caller should look at loaded either way.
bool SettingsDatabase::open(const fs::path& file, std::vector<SettingsItem>& loaded) {
    // Lets open be called again: the earlier connection and its statements go first, because
    // openWritable overwrites db_.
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

    // Nothing is written into a file before it is known to be ours: first a look at its bytes,
    // then a read-only connection checks it and reads its values.
    std::string why;
    // The read-only connection is tried only once the header looks like SQLite's. A missing or
    // empty file goes straight on as Fresh.
    Verdict verdict = inspect(file, why);
    if (verdict == Verdict::Sqlite) verdict = readOnly(file, loaded, why);
    why = oneLine(why);
    if (verdict == Verdict::Busy) {
        log_.write("settings: " + name + " is in use by another process (" + why + ")" + memoryOnly);
        return false;
    }
    if (verdict == Verdict::Unreadable) {
        // A full disk or a failing drive is no reason to move a save aside: it stays as it is.
        log_.write("settings: " + name + " cannot be read now (" + why + "); it is left as it is" + memoryOnly);
        return false;
    }
    // This is the only verdict that renames the file. Busy and Unreadable returned above, since
    // their cause may pass.
    if (verdict == Verdict::Broken) return replaceBroken(file, loaded, why);

    // Fresh comes from inspect for a missing or empty file, or from readOnly for an SQLite file
    // with nothing in it. In both cases the table has yet to be created.
    const bool fresh = verdict == Verdict::Fresh;
    const Attempt attempt = openWritable(file, fresh, why);
    why = oneLine(why);
    if (attempt == Attempt::Opened) return true;
    if (attempt == Attempt::Busy) {
        log_.write("settings: " + name + " is in use by another process (" + why + ")" + memoryOnly);
    } else if (fresh) {
        loaded.clear();
        log_.write("settings: cannot create " + name + " (" + why + ")" + memoryOnly);
    } else {
        // A sound save on a full disk or in a read-only folder: play from its values.
        log_.write("settings: " + name + " cannot be written (" + why + "); playing from its " +
                   std::to_string(loaded.size()) + " saved keys, but changes will not be kept this run");
    }
    return false;
}

// Moves the file away first and creates a new one only if the whole set moved. The log line names
// the new place, so the old data can still be found.
bool SettingsDatabase::replaceBroken(const fs::path& file, std::vector<SettingsItem>& loaded, const std::string& why) {
    const std::string name = file.string();
    const std::string memoryOnly = "; settings will only be kept in memory this run";
    // Drops whatever was read from the rejected file, so the caller starts with no values.
    loaded.clear();
    const std::string broken = "settings: " + name + " is not a readable settings database (" + why + ")";
    fs::path movedTo;
    std::string moveError;
    if (!moveAside(file, movedTo, moveError)) {
        log_.write(broken + " and could not be moved aside (" + oneLine(moveError) + "); nothing was deleted" + memoryOnly);
        return false;
    }
    std::string freshWhy;
    if (openWritable(file, true, freshWhy) != Attempt::Opened) {
        log_.write(broken + "; moved it to " + movedTo.string() + " but cannot create a fresh one (" + oneLine(freshWhy) +
                   ")" + memoryOnly);
        return false;
    }
    log_.write(broken + "; moved it to " + movedTo.string() + " and started fresh");
    return true;
}

// Judges the file by type, size and header without involving SQLite. The result is Fresh, Broken,
// Unreadable or, for a file worth opening, Sqlite.
SettingsDatabase::Verdict SettingsDatabase::inspect(const fs::path& file, std::string& why) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    // Tested before ec because a missing file can also be reported through ec, and here it simply
    // means a new database.
    if (status.type() == fs::file_type::not_found) return Verdict::Fresh;
    if (ec) {
        why = ec.message();
        return Verdict::Unreadable;
    }
    // This check follows links, so a link to a regular file is accepted, while a folder or a
    // dangling link is Broken and gets moved aside.
    if (!fs::is_regular_file(fs::status(file, ec))) {
        why = "it is not a file";
        return Verdict::Broken;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "it cannot be opened for reading";
        return Verdict::Unreadable;
    }
    // An empty file is a new database; anything else must carry SQLite's header on a whole page.
    char header[kHeaderBytes] = {};
    in.read(header, sizeof header);
    const auto got = in.gcount();
    // Zero bytes at end of file means empty. Zero bytes for another reason falls through to the
    // checks below.
    if (got == 0 && in.eof()) return Verdict::Fresh;
    if (in.bad()) {
        why = "it cannot be read";
        return Verdict::Unreadable;
    }
    const size_t size = fs::file_size(file, ec);
    // A short read, a failed size query, a file below the minimum size and a wrong signature are
    // treated alike. The length 16 is given explicitly because the signature includes its closing
    // zero byte.
    if (got < static_cast<std::streamsize>(sizeof header) || ec || size < kMinimumFileBytes ||
        std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) {
        why = "it is not an SQLite database (" + std::to_string(size) + " bytes)";
        return Verdict::Broken;
    }
    return Verdict::Sqlite;
}

// Turns an SQLite error into a verdict and fills why. With a connection, its latest error is used
// and rc is ignored, so call this before another SQLite call on db replaces the error. rc matters
// only when db is null.
SettingsDatabase::Verdict SettingsDatabase::classify(sqlite3* db, int rc, std::string& why) {
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The low byte is the primary code. SQLITE_BUSY_SNAPSHOT, 517, gives 5, which is SQLITE_BUSY,
    // so extended variants need no cases of their own.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Verdict::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_ERROR: return Verdict::Broken;  // a statement the file's schema cannot run
        case SQLITE_READONLY:
            // A hot rollback journal: never one of ours, which keep a WAL.
            return code == SQLITE_READONLY_ROLLBACK ? Verdict::Broken : Verdict::Unreadable;
        default: return Verdict::Unreadable;  // full disk, I/O error, no permission, out of memory
    }
}

// Tries an ordinary read-only connection, then, if that says Unreadable, an immutable one. Loaded
// values and why come from the attempt whose verdict is returned.
SettingsDatabase::Verdict SettingsDatabase::readOnly(const fs::path& file, std::vector<SettingsItem>& loaded,
                                                     std::string& why) {
    const Verdict verdict = readOnlyAs(file.string(), SQLITE_OPEN_READONLY, loaded, why);
    if (verdict != Verdict::Unreadable) return verdict;
    // A WAL-mode file needs its -shm even to be read, and a full disk or a read-only folder has
    // none to give. With no WAL beside it the file alone holds every value: read it as it lies.
    std::error_code ec;
    const fs::path wal = file.string() + "-wal";
    // An immutable connection ignores the WAL, so commits still waiting there would be missed. The
    // second attempt is made only when the WAL is absent or is a regular file of zero bytes.
    if (pathExists(wal) && !(fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) == 0 && !ec)) return verdict;
    std::string uri = "file:";
    for (const char c : fs::absolute(file, ec).string()) {
        // These characters have a meaning in a URI: "a#1.db" must become "a%231.db", or SQLite
        // would cut the name at the '#'.
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    std::string immutableWhy;
    const Verdict again = readOnlyAs(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, loaded, immutableWhy);
    // The second attempt did no better, so the first verdict and its reason stand.
    if (again == Verdict::Unreadable) return verdict;
    why = immutableWhy;
    return again;
}

// Opens, checks and loads in one go, and closes the connection on every path. Returns Ours for a
// sound settings file, Fresh for an empty database, or the verdict on the failure.
SettingsDatabase::Verdict SettingsDatabase::readOnlyAs(const std::string& name, int flags,
                                                       std::vector<SettingsItem>& loaded, std::string& why) {
    loaded.clear();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const Verdict v = classify(db, rc, why);
        // SQLite usually hands out a connection even when opening fails, and it must be closed.
        // classify has to read its error first.
        sqlite3_close_v2(db);
        return v;
    }
    sqlite3_extended_result_codes(db, 1);
    // Closing the last connection would normally copy the WAL into the file. This look at the file
    // should leave it as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Waits up to a second for a lock held by another process before reporting it as busy.
    sqlite3_busy_timeout(db, 1000);
    bool empty = false;
    Verdict verdict = Verdict::Sqlite;
    int failed = SQLITE_OK;
    if (!validate(db, why, empty, failed)) {
        // failed still at SQLITE_OK means the queries ran and the content was rejected. Otherwise
        // a query failed, and its error code decides the verdict.
        verdict = failed == SQLITE_OK ? Verdict::Broken : classify(db, failed, why);
    } else if (!empty && !load(db, loaded, why, failed)) {
        // A read that stops halfway must not pass for a complete set of settings.
        loaded.clear();
        verdict = classify(db, failed, why);
    }
    sqlite3_close_v2(db);
    if (verdict == Verdict::Sqlite) return empty ? Verdict::Fresh : Verdict::Ours;
    return verdict;
}

// Opens db_ for writing and leaves it open on success. On failure everything is closed again, so
// db_ is null whenever the result is not Opened. db_ must be closed on entry.
SettingsDatabase::Attempt SettingsDatabase::openWritable(const fs::path& file, bool fresh, std::string& why) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    // classify runs before close because it reads the error from the connection.
    auto fail = [&](int code) {
        const Verdict v = classify(db_, code, why);
        close();
        return v == Verdict::Busy ? Attempt::Busy : Attempt::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    // Asked to open for writing, SQLite may settle for read-only access when the file is
    // write-protected. Without this check the trouble would show up only at a later write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        close();
        return Attempt::Failed;
    }
    int failed = SQLITE_OK;
    if (!configure(fresh, why, failed)) return fail(failed);
    return Attempt::Opened;
}

// Checks that the database is intact and is ours. A false result has two meanings: failed set
// means a query could not run, failed untouched means the content was rejected. empty is set for a
// database with no objects and no application id.
bool SettingsDatabase::validate(sqlite3* db, std::string& why, bool& empty, int& failed) {
    auto query = [&](const char* sql, std::string& out) {
        if (queryText(db, sql, out, why)) return true;
        failed = sqlite3_extended_errcode(db);
        // A query without a row can leave no error code, but failed must not stay at SQLITE_OK,
        // which the caller takes as "read well, but not ours".
        if (failed == SQLITE_OK) failed = SQLITE_ERROR;
        return false;
    };
    std::string check;
    // The argument stops the check at the first problem, which is enough to reject the file.
    if (!query("PRAGMA integrity_check(1)", check)) return false;
    if (check != "ok") {
        why = "integrity check: " + check;
        return false;
    }
    std::string objects, applicationId;
    if (!query("SELECT count(*) FROM sqlite_schema", objects)) return false;
    if (!query("PRAGMA application_id", applicationId)) return false;
    if (objects == "0" && applicationId == "0") {
        empty = true;  // a new or empty file
        return true;
    }
    // Checked before the table, so another program's database is turned away even if it has a
    // settings table of its own.
    if (applicationId != std::to_string(kApplicationId)) {
        why = "it is some other SQLite database";
        return false;
    }
    // Its key the primary key of a real table: the upsert and its one row a key need that.
    std::string shape;
    if (!query("SELECT (SELECT type FROM sqlite_schema WHERE name = 'settings') || ':' || "
               "ifnull((SELECT group_concat(name || '=' || pk, ',') FROM "
               "(SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid)), '')",
               shape))
        return false;
    // Each column is followed by its place in the primary key, 0 meaning none, in the order of
    // declaration. A view would begin with "view:", and an extra column would lengthen the list,
    // so both are rejected.
    if (shape != "table:key=1,type=0,value=0") {
        why = "its settings table has the wrong shape";
        return false;
    }
    return true;
}

// Sets the journal mode, creates the table in a fresh file and prepares the statements. The
// statements come last because the upsert can be compiled only once the table exists.
bool SettingsDatabase::configure(bool fresh, std::string& why, int& failed) {
    auto error = [&] {
        failed = sqlite3_extended_errcode(db_);
        if (failed == SQLITE_OK) failed = SQLITE_CANTOPEN;
        return false;
    };
    std::string mode;
    if (!queryText(db_, "PRAGMA journal_mode=WAL", mode, why)) return error();
    if (mode != "wal") {
        // No WAL (its -shm could not be made, say): the disk, not the file, is at fault.
        why = "cannot use WAL mode";
        failed = SQLITE_CANTOPEN;
        return false;
    }
    // Commits need not wait for fsync; a power cut may lose the last commits but never the file.
    if (!exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=1048576", why)) return error();
    // Checkpoints cost 10-15 ms now and then: the writer runs them itself, never inside a commit.
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &SettingsDatabase::onWalCommit, this);

    if (fresh) {
        // One transaction, so a crash leaves either an empty database, which the next open treats
        // as Fresh, or a complete one. IMMEDIATE takes the write lock at the start and not halfway
        // through.
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
            "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
            "COMMIT;";
        if (!exec(db_, create.c_str(), why)) {
            error();
            std::string ignored;
            // SQLite may already have rolled back by itself, on a full disk for example.
            // Autocommit is off only while a transaction is still open.
            if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK", ignored);
            return false;
        }
    }

    auto prepare = [&](const char* sql, sqlite3_stmt*& stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK) return true;
        why = sqlite3_errmsg(db_);
        return error();
    };
    // Stops at the first statement that fails. Those already prepared are released by close, which
    // openWritable calls on failure.
    return prepare("BEGIN IMMEDIATE", begin_) &&
           prepare("INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                   upsert_) &&
           prepare("COMMIT", commit_) && prepare("ROLLBACK", rollback_);
}

// Appends each row whose type tag and storage class agree. The caller clears loaded if this
// returns false, since rows read before the error are already in it.
bool SettingsDatabase::load(sqlite3* db, std::vector<SettingsItem>& loaded, std::string& why, int& failed) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        failed = sqlite3_extended_errcode(db);
        return false;
    }
    int unknown = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The byte count is asked for after the text, as SQLite advises, and is used in place of
        // the zero terminator, so a key with a zero byte inside stays whole.
        const int keyBytes = sqlite3_column_bytes(stmt, 0);
        const int type = sqlite3_column_int(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        SettingsItem item{std::string(key ? key : "", static_cast<size_t>(keyBytes)), 0.0f};
        if (type == kTypeFloat && storage == SQLITE_INTEGER) {
            // Reverses what commit stored: 1065353216 is 0x3F800000, the bits of 1.0f.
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
    // The loop ends on completion or on an error, and only SQLITE_DONE means all rows were seen.
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        failed = sqlite3_extended_errcode(db);
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    if (unknown > 0)
        log_.write("settings: skipped " + std::to_string(unknown) + " keys of an unknown type in " +
                   std::string(sqlite3_db_filename(db, "main")));
    return true;
}

// Writes the batch in one transaction, so either all changes are stored or none. An empty batch
// still runs an empty transaction. On false, error holds the reason and the statements are reset
// for another try.
bool SettingsDatabase::commit(const SettingsBatch& changes, std::string& error) {
    auto fail = [&] {
        // The message is taken first, as the calls below can replace it.
        error = sqlite3_errmsg(db_);
        sqlite3_reset(upsert_);
        sqlite3_reset(commit_);
        sqlite3_reset(begin_);
        // A failed BEGIN leaves nothing to undo, and some errors make SQLite roll back by itself.
        // ROLLBACK runs only if a transaction is still open.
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
    for (const SettingsChange& item : changes) {
        // SQLITE_STATIC makes SQLite use the text in place without copying it, so the keys and
        // values in changes must stay unchanged until the commit is done.
        sqlite3_bind_text(upsert_, 1, item.key->data(), static_cast<int>(item.key->size()), SQLITE_STATIC);
        if (const float* f = std::get_if<float>(&item.value)) {
            // The float's bits, so every value (NaN, -0, denormals) reads back exactly.
            sqlite3_bind_int(upsert_, 2, kTypeFloat);
            // Stored as an unsigned number in 64 bits: -0.0f has the bits 0x80000000, or
            // 2147483648, which would not fit a signed 32-bit value.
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
        // A statement must be reset before it can be bound and run for the next item.
        sqlite3_reset(upsert_);
    }
    // Lets go of the pointers into the batch, which the caller may free after this returns.
    sqlite3_clear_bindings(upsert_);
    if (sqlite3_step(commit_) != SQLITE_DONE) return fail();
    sqlite3_reset(commit_);
    return true;
}

// Copies what it can from the WAL into the file without waiting for readers or writers. With no
// database there is nothing to do, which counts as success.
bool SettingsDatabase::checkpoint(std::string& error) {
    if (!db_) return true;
    int logFrames = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    // Busy is no failure: frames not copied now stay in the WAL for a later checkpoint.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    checkpoints_.fetch_add(1, std::memory_order_relaxed);
    // Cleared even if some frames remain; the next commit's hook sets the real count again.
    walFrames_ = 0;
    return true;
}

// Unlike checkpoint, this waits for other users of the file, up to the busy timeout, and counts
// busy as failure. False also means that no database is open.
bool SettingsDatabase::recover() {
    if (!db_) return false;
    // Copies the WAL into the file and cuts it to nothing: a WAL that filled the disk gives
    // its space back, and the next commit starts it again from the beginning.
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) return false;
    checkpoints_.fetch_add(1, std::memory_order_relaxed);
    walFrames_ = 0;
    return true;
}

// SQLite calls this after a commit in WAL mode with the number of pages now in the WAL. Any result
// but SQLITE_OK would surface as an error of the commit.
int SettingsDatabase::onWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<SettingsDatabase*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

// Finalizing null does nothing, so this works after a partly failed configure. The pointers are
// cleared so a second call finds nothing to free.
void SettingsDatabase::finalizeAll() {
    for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

// Can be called repeatedly and without an open database. The statements go first, because
// sqlite3_close_v2 keeps a connection alive until its last statement is finalized.
void SettingsDatabase::close() {
    finalizeAll();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    walFrames_ = 0;
}

}  // namespace av
