/*
 * Saves settings through a SQLite VFS that can be told to refuse writes, and checks what is then
 * left in memory, in the file and in the log. Each parameterised case commits a baseline on a good
 * disk, turns the failure on, changes keys and lets frameEnd, commitNow or close try to save them.
 * Counters and log lines are read only after waitIdle or close, when the attempt is over. The VFS
 * has to be installed before the store opens and may go only after it has closed.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.hpp"
#include "TestVfs.hpp"
#include "platform/app/Log.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/PrintTo.hpp"

namespace av::test {
namespace {

// A code the player typed: it must never show up in the log.
const std::string kSecret = "CUPOM-7731-XYZ";
const std::string kHistory(6000, 'h');

struct Failure {
    const char* name;
    int code;
    int writesBefore;  // > 0: part of the transaction reaches the WAL before the failure
};

// With writesBefore 1 the first write after the switch succeeds and the second fails; with 3, the
// fourth is the first to fail.
const Failure kFailures[] = {
    {"disk_full", SQLITE_FULL, 0},
    {"disk_full_mid_transaction", SQLITE_FULL, 1},
    {"io_error", SQLITE_IOERR_WRITE, 0},
    {"io_error_mid_transaction", SQLITE_IOERR_WRITE, 3},
};

class WriteFailureTest : public ::testing::TestWithParam<Failure> {
protected:
    void SetUp() override {
        log.setEcho(false);
        TestVfs::install();
    }
    void TearDown() override {
        // The store is a member and outlives TearDown, so its destructor would come too late: the
        // VFS may go only once no connection is open.
        store.close();
        TestVfs::uninstall();
    }

    fs::path file() const { return dir.path() / "settings.db"; }
    // The line written at quit says "could not be saved", which this text does not match, so the
    // two are counted apart.
    size_t failureLines() const { return linesContaining(log.lines(), "could not save").size(); }

    // A commit the file already holds before the disk goes bad.
    void commitBaseline() {
        ASSERT_TRUE(store.open(file()));
        store.setInt("Dinheiro", 100);
        store.setString("Cupom", kSecret);
        store.setFloat("Volume", 0.25f);
        store.commitNow();
        store.waitIdle();
        // Three keys make one commit; the later count of 2 builds on this.
        ASSERT_EQ(store.stats().commits, 1u);
    }

    // Members are destroyed in reverse order: the store goes before the log it refers to, and the
    // folder goes last.
    TempDir dir;
    Log log;
    SettingsStore store{log};
};

TEST_P(WriteFailureTest, KeepsValuesInMemoryLogsOnceAndSavesEverythingAtTheNextMomentAfterwards) {
    commitBaseline();
    TestVfs::failWrites(GetParam().code, GetParam().writesBefore);

    store.setInt("Dinheiro", 3500);
    store.setFloat("Gasolina", 0.75f);
    store.setString("Historico", kHistory);  // several pages: a failure can land mid-transaction
    ASSERT_TRUE(store.frameEnd(10.0));
    store.waitIdle();
    EXPECT_EQ(store.stats().failedCommits, 1u);
    EXPECT_EQ(failureLines(), 1u);
    EXPECT_EQ(store.getInt("Dinheiro"), 3500);
    EXPECT_EQ(store.getFloat("Gasolina"), 0.75f);

    // Retries keep to the store's moments and do not repeat the log line.
    EXPECT_FALSE(store.frameEnd(10.5));
    // A key changed between two failures has to be saved with its newest value. It still contains
    // kSecret, so the log check at the end covers it too.
    store.setString("Cupom", kSecret + "-2");
    EXPECT_TRUE(store.frameEnd(11.0));
    store.waitIdle();
    EXPECT_EQ(store.stats().failedCommits, 2u);
    EXPECT_EQ(failureLines(), 1u);

    {
        // The file still holds what it held, untouched by the failed transactions.
        FileView view(file());
        EXPECT_EQ(view.integrityCheck(), "ok");
        EXPECT_EQ(view.row("Dinheiro")->integer, 100);
        EXPECT_EQ(view.row("Cupom")->text, kSecret);
        EXPECT_FALSE(view.row("Gasolina").has_value());
    }

    // The disk heals: the next moment writes the kept keys without anyone setting them again.
    TestVfs::failWrites(0);
    // A healed disk does not bring the save forward: 11.5 is only half a second after the last
    // attempt at 11.0.
    EXPECT_FALSE(store.frameEnd(11.5));
    EXPECT_TRUE(store.frameEnd(12.0));
    store.waitIdle();
    // The baseline and one more: a single commit carries the keys kept from both failed attempts.
    EXPECT_EQ(store.stats().commits, 2u);
    EXPECT_EQ(linesContaining(log.lines(), "works again").size(), 1u);

    // Reopening makes the values below come from the file and not from memory.
    store.close();
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("Dinheiro"), 3500);
    EXPECT_EQ(store.getFloat("Gasolina"), 0.75f);
    EXPECT_EQ(store.getString("Cupom"), kSecret + "-2");
    EXPECT_EQ(store.getFloat("Volume"), 0.25f);
    EXPECT_EQ(store.getString("Historico"), kHistory);
    {
        FileView view(file());
        EXPECT_EQ(view.integrityCheck(), "ok");
    }

    // A second bad spell after a good commit is news again.
    TestVfs::failWrites(GetParam().code, GetParam().writesBefore);
    store.setInt("Dinheiro", 1);
    store.commitNow();
    store.waitIdle();
    EXPECT_EQ(failureLines(), 2u);

    for (const auto& line : log.lines()) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
}

TEST_P(WriteFailureTest, FailingAtQuitLosesOnlyTheUnsavedChanges) {
    commitBaseline();
    TestVfs::failWrites(GetParam().code, GetParam().writesBefore);
    store.setInt("Dinheiro", 3500);
    store.setString("Historico", kHistory);
    // No frameEnd or commitNow ran after the changes, so close makes the only attempt to save
    // them.
    store.close();
    EXPECT_EQ(failureLines(), 1u);
    EXPECT_EQ(linesContaining(log.lines(), "could not be saved").size(), 1u);

    TestVfs::failWrites(0);
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("Dinheiro"), 100);
    EXPECT_EQ(store.getString("Cupom"), kSecret);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
}

TEST(StoreFirstStart, AFullDiskWhileCreatingTheFileIsNotABrokenFile) {
    TempDir dir;
    Log log;
    log.setEcho(false);
    TestVfs::install();
    TestVfs::failWrites(SQLITE_FULL);
    {
        // The inner block destroys the store before the VFS is uninstalled.
        SettingsStore store(log);
        EXPECT_FALSE(store.open(dir.path() / "settings.db"));
        // A store that could not open its file still keeps values in memory.
        store.setInt("Dinheiro", 5);
        EXPECT_EQ(store.getInt("Dinheiro"), 5);
    }
    TestVfs::uninstall();

    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
    // One line in all: setting a key on the unopened store adds none.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot create"), std::string::npos) << log.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(Store, WriteFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace av::test
