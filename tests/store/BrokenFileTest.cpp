/*
 * Gives SettingsStore files it cannot use and checks what open() does with them. Damaged or
 * foreign content is moved aside with its bytes and a fresh file takes its place, while a file
 * that is locked, unwritable or impossible to move stays where it is and open() returns false. The
 * table kBrokenCases drives one parameterized test for the first group; the second has a test for
 * each situation. All share a temporary folder and a log, and most tests count the log's lines, so
 * an extra message fails them as much as a missing one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <random>
#include <regex>
#include <set>

#include "StoreTestSupport.hpp"
#include "platform/app/Log.hpp"
#include "platform/store/SettingsDatabase.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/PrintTo.hpp"

namespace av::test {
namespace {

// The same size and seed give the same bytes, so a test can generate the expected content again
// instead of keeping a copy.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng());
    return out;
}

// A real settings file with enough keys to span many pages, closed cleanly.
void writeGoodSettings(const fs::path& file, int keys) {
    // A log of its own keeps messages from this setup out of the fixture's log, whose lines the
    // tests count.
    Log quiet;
    quiet.setEcho(false);
    SettingsStore store(quiet);
    ASSERT_TRUE(store.open(file));
    // With 300 keys the values alone take 60000 bytes, more than 14 pages of 4096.
    for (int i = 0; i < keys; ++i) store.setString("chave" + std::to_string(i), std::string(200, 'v'));
    store.close();
}

class BrokenFileTest : public ::testing::Test {
protected:
    BrokenFileTest() { log.setEcho(false); }

    fs::path file() const { return dir.path() / "settings.db"; }

    // Names in the folder that are neither the live file nor its companions.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            // A moved database may bring its -wal and -shm along under the same stem. They are
            // skipped so that each move counts once.
            if (name.find(".broken-") != std::string::npos && name.ends_with("-wal") == false &&
                name.ends_with("-shm") == false)
                out.push_back(e.path());
        }
        // Directory order is unspecified; sorting makes the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }

    // After a fresh start the store must save and load like any other.
    void expectWorkingFile() {
        // The second open() makes the value come from disk and not from memory. Using the
        // fixture's log means that any complaint here also changes the line count checked by the
        // caller.
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file()));
        store.setInt("Dinheiro", 42);
        store.close();
        ASSERT_TRUE(store.open(file()));
        EXPECT_EQ(store.getInt("Dinheiro"), 42);
    }

    TempDir dir;
    Log log;
};

struct BrokenCase {
    const char* name;
    // Puts the damaged thing where the file should be; returns the companions it wrote.
    std::function<void(const fs::path& file)> make;
    // Tells the test that make left both a -wal and a -shm beside the file, and that they must
    // move with it.
    bool withCompanions = false;
};

const BrokenCase kBrokenCases[] = {
    {"garbage_bytes", [](const fs::path& f) { writeBytes(f, randomBytes(16384, 1)); }},
    {"short_text_file", [](const fs::path& f) { writeBytes(f, "Dinheiro=3500\n"); }},
    {"cut_inside_the_header",
     [](const fs::path& f) {
         // SQLite's header is 100 bytes long. The first 60 still carry its signature, so the file
         // begins like a database but cannot be one.
         writeGoodSettings(f, 10);
         writeBytes(f, readBytes(f).substr(0, 60));
     }},
    {"truncated_database",
     [](const fs::path& f) {
         writeGoodSettings(f, 300);
         const std::string bytes = readBytes(f);
         // Half of more than 8 pages still holds an intact header and several whole pages; the
         // damage is that the rest is missing.
         ASSERT_GT(bytes.size(), 8u * 4096u);
         writeBytes(f, bytes.substr(0, bytes.size() / 2));
     }},
    {"free_list_pointing_at_a_live_page",
     // Every row still reads; only an integrity check sees that the next write would land on live data.
     [](const fs::path& f) {
         writeGoodSettings(f, 300);
         // Keys compare as text, so 'chave10' and 'chave2' both sort after 'chave1'. Only chave0
         // and chave1 survive, and the other 298 rows leave free pages behind.
         execSql(f, "DELETE FROM settings WHERE key > 'chave1'");
         std::string bytes = readBytes(f);
         // Header bytes 36 to 39 hold the number of free pages, big-endian, so these two are its
         // low half. With no free pages, the pointer changed below would have no list to damage.
         ASSERT_GT(bytes[39] | bytes[38], 0) << "no free pages";
         bytes[32] = 0, bytes[33] = 0, bytes[34] = 0, bytes[35] = 2;  // first free-list page := page 2
         writeBytes(f, bytes);
     }},
    {"foreign_database",
     [](const fs::path& f) {
         execSql(f, "CREATE TABLE recordes(nome TEXT, pontos INTEGER); INSERT INTO recordes VALUES('Zé', 10);");
     }},
    {"foreign_database_with_its_wal",
     [](const fs::path& f) {
         execSql(f,
                 "PRAGMA journal_mode=WAL; CREATE TABLE recordes(nome TEXT, pontos INTEGER);"
                 "INSERT INTO recordes VALUES('Zé', 10);",
                 true);
         // SQLite normally folds the WAL into the database and deletes it when the last connection
         // closes. This makes sure it still holds data, which would be lost if the main file were
         // moved alone.
         ASSERT_GT(fs::file_size(f.string() + "-wal"), 0u);
     },
     true},
    {"settings_table_of_another_shape",
     [](const fs::path& f) {
         // The application id is the game's own, so only the column names give this table away.
         execSql(f, "PRAGMA application_id=" + std::to_string(SettingsDatabase::kApplicationId) +
                        "; CREATE TABLE settings(k TEXT, v TEXT); INSERT INTO settings VALUES('Dinheiro', '1');");
     }},
    {"one_byte", [](const fs::path& f) { writeBytes(f, "x"); }},
    // Ours by its id, but not a table the game can keep keys in: left as it was, header and all.
    {"settings_is_a_view",
     [](const fs::path& f) {
         execSql(f, "PRAGMA application_id=" + std::to_string(SettingsDatabase::kApplicationId) +
                        "; CREATE TABLE t(key TEXT, type INTEGER, value); CREATE VIEW settings AS SELECT * FROM t;");
     }},
    {"settings_without_a_primary_key",
     [](const fs::path& f) {
         // Without a primary key the same name can occur twice, here with 5 and 6, and nothing
         // says which value counts.
         execSql(f, "PRAGMA application_id=" + std::to_string(SettingsDatabase::kApplicationId) +
                        "; CREATE TABLE settings(key TEXT, type INTEGER, value);"
                        "INSERT INTO settings VALUES('Dinheiro', 2, 5), ('Dinheiro', 2, 6);");
     }},
    {"a_folder_in_its_place",
     [](const fs::path& f) {
         fs::create_directory(f);
         writeBytes(f / "dentro.txt", "keep me");
     }},
    {"garbage_with_wal_and_shm",
     [](const fs::path& f) {
         writeBytes(f, randomBytes(8192, 2));
         writeBytes(f.string() + "-wal", randomBytes(5000, 3));
         writeBytes(f.string() + "-shm", randomBytes(32768, 4));
     },
     true},
};

// Adds the parameter on top of the shared fixture, so the plain TEST_F tests below can use
// BrokenFileTest without one.
class BrokenFileCases : public BrokenFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileCases, IsMovedAsideWithItsBytesAndTheGameStartsFresh) {
    const BrokenCase& c = GetParam();
    c.make(file());
    // An ASSERT inside make only leaves the lambda, so a failed setup has to be caught here.
    ASSERT_FALSE(HasFailure());
    // The bytes are read before open(), which moves them. A folder has none of its own; the file
    // inside it is checked instead.
    const bool isFolder = fs::is_directory(file());
    const std::string original = isFolder ? "" : readBytes(file());
    const std::string wal = c.withCompanions ? readBytes(file().string() + "-wal") : "";

    SettingsStore store(log);
    EXPECT_TRUE(store.open(file()));
    EXPECT_TRUE(store.isBackedByFile());
    EXPECT_TRUE(store.keys().empty());

    const auto moved = movedAside();
    // Must be an ASSERT, since moved[0] is used from here on.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(std::regex_match(moved[0].filename().string(), std::regex(R"(settings\.db\.broken-\d{8}-\d{6})")))
        << moved[0];
    if (isFolder) {
        EXPECT_EQ(readBytes(moved[0] / "dentro.txt"), "keep me");
    } else {
        EXPECT_EQ(readBytes(moved[0]), original);
    }
    if (c.withCompanions) {
        EXPECT_EQ(readBytes(moved[0].string() + "-wal"), wal);
        // The -shm is SQLite's scratch index of the WAL, rebuilt by whoever opens the file.
        EXPECT_TRUE(fs::exists(moved[0].string() + "-shm"));
    }

    const auto lines = log.lines();
    // One message for the whole event, on one line, naming both the old place and the new one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file().string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(moved[0].string()), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    if (std::getenv("AVENIDA_SHOW_LOG")) std::cout << lines[0] << "\n";

    store.close();
    expectWorkingFile();
    // Saving and reopening the fresh file must add no further message.
    EXPECT_EQ(log.lines().size(), 1u);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Store, BrokenFileCases, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrokenFileTest, AnEmptyFileIsANewDatabaseNotABrokenOne) {
    writeBytes(file(), "");
    SettingsStore store(log);
    EXPECT_TRUE(store.open(file()));
    EXPECT_TRUE(movedAside().empty());
    EXPECT_TRUE(log.lines().empty());
    store.close();
    expectWorkingFile();
}

// The time in the new name has a resolution of one second, so two quick moves can want the same
// name. The second must not replace the first.
TEST_F(BrokenFileTest, TwoBreaksInOneSecondKeepBothFiles) {
    writeBytes(file(), randomBytes(4096, 10));
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file()));
    }
    writeBytes(file(), randomBytes(4096, 11));
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file()));
    }
    const auto moved = movedAside();
    ASSERT_EQ(moved.size(), 2u);
    // Compared as a set, because the sorted names need not follow the order of the moves.
    std::set<std::string> contents{readBytes(moved[0]), readBytes(moved[1])};
    EXPECT_TRUE(contents.count(randomBytes(4096, 10)));
    EXPECT_TRUE(contents.count(randomBytes(4096, 11)));
}

TEST_F(BrokenFileTest, AFileThatCannotBeMovedAsideIsLeftAloneAndTheStoreRunsInMemory) {
    const std::string garbage = randomBytes(8192, 5);
    writeBytes(file(), garbage);
    if (!setImmutable(dir.path(), true)) GTEST_SKIP() << "cannot make a folder immutable here";

    SettingsStore store(log);
    // Nothing between the two setImmutable calls can leave the test early, so the folder is always
    // unlocked again; the result is kept and judged afterwards.
    const bool opened = store.open(file());
    store.setInt("Dinheiro", 7);
    store.frameEnd(0.0);
    store.close();
    setImmutable(dir.path(), false);

    EXPECT_FALSE(opened);
    EXPECT_EQ(readBytes(file()), garbage);
    EXPECT_TRUE(movedAside().empty());
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file().string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("could not be moved aside"), std::string::npos) << lines[0];
}

TEST_F(BrokenFileTest, AFileThatCannotBeWrittenKeepsItsValuesInMemory) {
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file()));
        // There is no close() here: the value is saved when the store goes out of scope, as the
        // 3500 read below shows.
        store.setInt("Dinheiro", 3500);
    }
    const std::string before = readBytes(file());
    if (!setImmutable(file(), true)) GTEST_SKIP() << "cannot make a file immutable here";

    SettingsStore store(log);
    const bool opened = store.open(file());
    // The file is sound and merely unwritable, so its values are loaded. The 1 set next lives in
    // memory only and is gone after close().
    const int money = store.getInt("Dinheiro");
    store.setInt("Dinheiro", 1);
    store.close();
    setImmutable(file(), false);

    EXPECT_FALSE(opened);
    EXPECT_EQ(money, 3500);
    EXPECT_EQ(readBytes(file()), before);
    EXPECT_TRUE(movedAside().empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(BrokenFileTest, AFileHeldByAnotherProcessIsNotMovedAside) {
    writeGoodSettings(file(), 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // A second connection in this process plays the other one; its open exclusive transaction
    // keeps the lock until the COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    SettingsStore store(log);
    const bool opened = store.open(file());
    store.close();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_FALSE(opened);
    EXPECT_TRUE(movedAside().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("in use"), std::string::npos) << log.lines()[0];
    // Once the lock is gone the same file opens normally with its 3 keys, so the refused attempt
    // cost nothing.
    SettingsStore again(log);
    ASSERT_TRUE(again.open(file()));
    EXPECT_EQ(again.keys().size(), 3u);
}

TEST_F(BrokenFileTest, AFolderThatCannotBeMadeLeavesAStoreInMemory) {
    writeBytes(dir.path() / "arquivo", "a file where a folder should be");
    // The path runs through a regular file, so its parent folder cannot be created.
    const fs::path file = dir.path() / "arquivo" / "settings.db";

    SettingsStore store(log);
    EXPECT_FALSE(store.open(file));
    store.setFloat("Volume", 0.5f);
    // False although a change is waiting, since there is no file to write it to; the value stays
    // readable in memory.
    EXPECT_FALSE(store.frameEnd(0.0));
    EXPECT_EQ(store.getFloat("Volume"), 0.5f);
    store.close();

    EXPECT_EQ(readBytes(dir.path() / "arquivo"), "a file where a folder should be");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
}

}  // namespace
}  // namespace av::test
