// A save on a full or read-only disk: it stays where it is and the game plays from its values;
// and a disk that fills during play and is freed again loses nothing the game held in memory.
#include <bit>

#include <gtest/gtest.h>

#include "StoreTestSupport.hpp"
#include "TestVfs.hpp"
#include "platform/app/Log.hpp"
#include "platform/store/SettingsStore.hpp"

namespace av::test {
namespace {

std::vector<std::string> folderNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SoundSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        Log quiet;
        quiet.setEcho(false);
        SettingsStore store(quiet);
        ASSERT_TRUE(store.open(file()));
        store.setFloat("Dinheiro", 3500.5f);
        store.setInt("WheelTransform", 4);
        store.setString("Historico", std::string(9000, 'h'));  // more than one page
        store.close();
        before = readBytes(file());
        names = folderNames(dir.path());
    }

    // The store plays from the save's values, keeps them off the disk, and says so once.
    void expectPlayedFromMemory(SettingsStore& store, bool opened) {
        EXPECT_FALSE(opened);
        EXPECT_FALSE(store.isBackedByFile());
        EXPECT_EQ(store.getFloat("Dinheiro"), 3500.5f);
        EXPECT_EQ(store.getInt("WheelTransform"), 4);
        EXPECT_EQ(store.getString("Historico").size(), 9000u);
        store.setFloat("Dinheiro", 1.0f);
        EXPECT_FALSE(store.frameEnd(5.0));
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file().string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("playing from its 3 saved keys"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("changes will not be kept"), std::string::npos) << lines[0];
    }

    // SQLite's scratch files may be left, an empty WAL and the index of none, but nothing moved.
    void expectSaveUntouched() {
        EXPECT_EQ(readBytes(file()), before);
        std::vector<std::string> now;
        for (const std::string& name : folderNames(dir.path()))
            if (!name.ends_with("-shm") && !(name.ends_with("-wal") && fs::file_size(dir.path() / name) == 0))
                now.push_back(name);
        EXPECT_EQ(now, names) << "nothing moved aside";
    }

    fs::path file() const { return dir.path() / "settings.db"; }

    TempDir dir;
    Log log;
    std::string before;
    std::vector<std::string> names;
};

TEST_F(SoundSaveTest, AFullDiskAtStartKeepsTheSaveAndPlaysFromItsValues) {
    TestVfs::install();
    TestVfs::failWrites(SQLITE_FULL);  // the -shm cannot grow either
    {
        SettingsStore store(log);
        const bool opened = store.open(file());
        expectPlayedFromMemory(store, opened);
    }
    TestVfs::uninstall();
    expectSaveUntouched();

    // Space again at the next start: the save is there, with its values.
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getFloat("Dinheiro"), 3500.5f);
}

TEST_F(SoundSaveTest, AReadOnlyFolderIsReadAndPlayedFromWithoutWritingAnything) {
    if (!setImmutable(dir.path(), true)) GTEST_SKIP() << "cannot make a folder immutable here";
    {
        SettingsStore store(log);
        const bool opened = store.open(file());
        expectPlayedFromMemory(store, opened);
    }
    setImmutable(dir.path(), false);
    expectSaveUntouched();
}

// A small disk fills while the balance changes every frame and a long text every few
// seconds; then space is freed. At quit the file holds what the game held in memory.
TEST(SmallDisk, FillsDuringPlayIsFreedAndTheFinalFileEqualsTheBalanceInMemory) {
    TempDir dir;
    Log log;
    log.setEcho(false);
    TestVfs::install();
    const fs::path file = dir.path() / "settings.db";
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file));
    store.setFloat("Dinheiro", 0.0f);
    store.commitNow();
    store.waitIdle();
    TestVfs::limitSpace(TestVfs::usedSpace() + 160 * 1024);

    float balance = 0.0f;
    auto play = [&](int fromFrame, int frames) {
        for (int f = fromFrame; f < fromFrame + frames; ++f) {
            balance += 37.0f;
            store.setFloat("Dinheiro", balance);
            if (f % 120 == 0) store.setString("Historico", std::string(30000, static_cast<char>('a' + f / 120 % 26)));
            store.frameEnd(f / 60.0);
            if (f % 60 == 0) store.waitIdle();  // a writer as quick as the disk, frame for frame
        }
    };
    play(0, 60 * 60);
    store.waitIdle();
    ASSERT_GT(store.stats().failedCommits, 0u) << "the disk never filled";

    // Less space than the WAL already holds: enough for a checkpoint, not for a growing WAL.
    TestVfs::limitSpace(TestVfs::usedSpace() + 64 * 1024);
    play(60 * 60, 60 * 60);
    const std::string history = store.getString("Historico");
    store.close();
    TestVfs::uninstall();

    FileView view(file);
    EXPECT_EQ(view.integrityCheck(), "ok");
    const auto money = view.row("Dinheiro");
    ASSERT_TRUE(money.has_value());
    EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(money->integer)), balance);
    EXPECT_EQ(view.row("Historico")->text, history);
    EXPECT_EQ(linesContaining(log.lines(), "could not be saved").size(), 0u);
}

}  // namespace
}  // namespace av::test
