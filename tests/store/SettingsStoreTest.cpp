/*
 * Checks a settings store from two sides: through its own getters, and through a second read-only
 * SQLite connection that shows what reached the file. With a file behind it, a set changes the
 * value in memory, a moment (frameEnd returning true, commitNow or close) hands the changes over,
 * and a writer thread commits them. That commit comes later, so the tests wait with waitIdle or
 * close, or poll the commit count, before judging the file. Persistence is checked by opening
 * another store on the same path once the first is gone.
 */
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdint>
#include <limits>

#include "StoreTestSupport.hpp"
#include "TestVfs.hpp"
#include "platform/app/Log.hpp"
#include "platform/store/SettingsDatabase.hpp"
#include "platform/store/SettingsStore.hpp"

namespace av::test {
namespace {

// GoogleTest builds a new fixture object for each test, so log lines never carry over. The stores
// are locals of the test bodies and are destroyed before the fixture's log and folder, which they
// depend on.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() { log.setEcho(false); }

    // A folder that does not exist yet: open() must create it.
    fs::path file() const { return dir.path() / "dados" / "settings.db"; }

    TempDir dir;
    Log log;
};

// Floats are compared by bit pattern because == gives the wrong answer at two edges: a NaN is
// unequal to itself, and -0.0f equals 0.0f, so a lost sign would go unnoticed.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST_F(StoreTest, EveryKindOfValueComesBackExactlyAfterReopen) {
    const std::vector<std::pair<std::string, float>> floats = {
        {"Volume", 0.1f},
        {"Gasolina", -3.75f},
        {"Odometro", 123456.789f},
        {"menor", std::numeric_limits<float>::denorm_min()},
        {"maior", std::numeric_limits<float>::max()},
        {"zeroNegativo", -0.0f},
        {"infinito", -std::numeric_limits<float>::infinity()},
        {"nan", std::bit_cast<float>(0x7fc01234u)},  // a NaN with a payload
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"Dinheiro", 3500}, {"divida", -125}, {"minimo", std::numeric_limits<int>::min()},
        {"maximo", std::numeric_limits<int>::max()}, {"zero", 0},
    };
    // "comNulo" passes its length of 3 explicitly, since building the string from the bare literal
    // would stop at the NUL and store just "a".
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"Nome", "José da Silva"},
        {"vazio", ""},
        {"comNulo", std::string("a\0b", 3)},
        {"longo", std::string(20000, 'x')},
        {"ção", "chave com ç"},
    };

    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file()));
        for (const auto& [k, v] : floats) store.setFloat(k, v);
        for (const auto& [k, v] : ints) store.setInt(k, v);
        for (const auto& [k, v] : strings) store.setString(k, v);
    }  // the destructor closes: a final commit

    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    for (const auto& [k, v] : floats) EXPECT_EQ(bits(store.getFloat(k)), bits(v)) << k;
    for (const auto& [k, v] : ints) EXPECT_EQ(store.getInt(k), v) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(store.getString(k), v) << k;

    std::vector<std::string> expected;
    for (const auto& [k, v] : floats) expected.push_back(k);
    for (const auto& [k, v] : ints) expected.push_back(k);
    for (const auto& [k, v] : strings) expected.push_back(k);
    // std::string orders by unsigned byte, so capitals come before lower case and "ção", whose
    // first UTF-8 byte is 0xC3, comes last. keys() has to return that same order.
    std::sort(expected.begin(), expected.end());
    // The key list also proves that "vazio" and "zero" were stored: their values equal what the
    // getters return for an absent key, so the reads above could not tell the difference.
    EXPECT_EQ(store.keys(), expected);

    EXPECT_FALSE(store.hasKey("ausente"));
    EXPECT_EQ(bits(store.getFloat("ausente")), bits(0.0f));
    EXPECT_EQ(store.getInt("ausente"), 0);
    EXPECT_EQ(store.getString("ausente"), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, EachKeyKeepsItsTypeAndASetOfAnotherTypeReplacesIt) {
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file()));
        store.setInt("Dinheiro", 3500);
        store.setFloat("Volume", 0.5f);
        store.setString("Placa", "ABC1D23");
        // A key of another type reads as absent, but is there.
        EXPECT_TRUE(store.hasKey("Dinheiro"));
        EXPECT_EQ(store.getFloat("Dinheiro"), 0.0f);
        EXPECT_EQ(store.getString("Dinheiro"), "");
        EXPECT_EQ(store.getInt("Volume"), 0);
        EXPECT_EQ(store.getInt("Placa"), 0);
    }
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file()));
        EXPECT_EQ(store.getInt("Dinheiro"), 3500);
        EXPECT_EQ(store.getFloat("Dinheiro"), 0.0f);
        EXPECT_EQ(store.getFloat("Volume"), 0.5f);
        EXPECT_EQ(store.getString("Placa"), "ABC1D23");

        // Each key now changes type in a store that loaded the old value from the file, so the
        // replacement has to work on loaded entries as well as on ones set in the same run.
        store.setFloat("Dinheiro", 2.5f);
        store.setString("Volume", "alto");
        store.setInt("Placa", 7);
    }
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getFloat("Dinheiro"), 2.5f);
    EXPECT_EQ(store.getInt("Dinheiro"), 0);
    EXPECT_EQ(store.getString("Volume"), "alto");
    EXPECT_EQ(store.getInt("Placa"), 7);
    store.close();

    FileView view(file());
    // Reads the stored type itself; through the getters a wrong type shows up just as a default
    // value.
    EXPECT_EQ(view.row("Dinheiro")->type, SettingsDatabase::kTypeFloat);
    EXPECT_EQ(view.row("Volume")->type, SettingsDatabase::kTypeString);
    EXPECT_EQ(view.row("Placa")->type, SettingsDatabase::kTypeInt);
}

TEST_F(StoreTest, NothingReachesTheFileBeforeAMomentThenEverythingInOneCommit) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    // Opened after the store, because a read-only connection cannot create the file and rows()
    // fails the test if the settings table is missing.
    FileView view(file());

    for (int i = 0; i < 200; ++i) store.setInt("chave" + std::to_string(i), i);
    for (int i = 0; i < 200; ++i) store.setInt("chave" + std::to_string(i), i * 2);  // overwrites
    // Gives the writer its chance to write first; without this wait an empty table could simply
    // mean that it had not got there yet.
    store.waitIdle();
    EXPECT_TRUE(view.rows().empty());
    EXPECT_EQ(store.stats().commits, 0u);
    EXPECT_EQ(store.getInt("chave150"), 300);  // reads come from memory

    // The first moment is due at once, even at time 0.0, as there is no earlier one to keep a
    // second away from.
    EXPECT_TRUE(store.frameEnd(0.0));
    store.waitIdle();
    const auto rows = view.rows();
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.at("chave150").integer, 300);
    // 400 sets over 200 keys end up as a single commit that holds just the last value of each key.
    EXPECT_EQ(store.stats().commits, 1u);
}

TEST_F(StoreTest, FrameEndCommitsAtMostOnceASecondWhileSomethingChanged) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    FileView view(file());

    // A key written every frame at 60 fps for five seconds.
    std::vector<int> moments;
    // Holds the value the file should show. Frame 0 is itself a moment, so -1 is replaced before
    // the first comparison.
    int lastMoment = -1;
    for (int frame = 0; frame < 300; ++frame) {
        store.setInt("Odometro", frame);
        if (store.frameEnd(frame / 60.0)) {
            moments.push_back(frame);
            lastMoment = frame;
        }
        // Waiting in every frame rules out writer lag, so a mismatch below means that a value went
        // out too early or not at all.
        store.waitIdle();
        ASSERT_EQ(view.row("Odometro")->integer, lastMoment) << "frame " << frame;
    }
    // 60 / 60.0 is exactly 1.0, and the other multiples of 60 divide exactly too, so rounding
    // cannot push a moment to the next frame.
    EXPECT_EQ(moments, (std::vector<int>{0, 60, 120, 180, 240}));
    EXPECT_EQ(store.stats().commits, 5u);

    // What changed since the last moment goes out a second after it; then quiet frames cost nothing.
    for (int frame = 300; frame < 600; ++frame) store.frameEnd(frame / 60.0);
    // The last moment was frame 240, at 4.0 s, so frames 241 to 299 are still pending. Frame 300,
    // at 5.0 s, sends them as the sixth commit with the value 299, and the frames after it have
    // nothing to send.
    store.waitIdle();
    EXPECT_EQ(store.stats().commits, 6u);
    EXPECT_EQ(view.row("Odometro")->integer, 299);
}

TEST_F(StoreTest, WritingTheSameValueAgainIsNotAChange) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    store.setFloat("Volume", 0.0f);
    store.setString("Nome", "Zé");
    store.commitNow();
    store.waitIdle();
    ASSERT_EQ(store.stats().commits, 1u);

    // 180 frames span three seconds, so the one-second limit runs out several times and frameEnd
    // can be false just because nothing changed.
    for (int frame = 0; frame < 180; ++frame) {
        store.setFloat("Volume", 0.0f);
        store.setString("Nome", "Zé");
        EXPECT_FALSE(store.frameEnd(10.0 + frame / 60.0));
    }
    // -0 is another value than +0 for a float setting.
    store.setFloat("Volume", -0.0f);
    EXPECT_TRUE(store.frameEnd(20.0));
    store.waitIdle();
    EXPECT_EQ(store.stats().commits, 2u);
}

TEST_F(StoreTest, AClockThatStartsOverDoesNotHoldCommitsOff) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    store.setInt("Dinheiro", 1);
    ASSERT_TRUE(store.frameEnd(500.0));
    store.setInt("Dinheiro", 2);
    EXPECT_TRUE(store.frameEnd(0.25));  // game time of a new run
    store.setInt("Dinheiro", 3);
    // The jump from 500.0 back to 0.25 counted as a new moment, and the second is now measured
    // from there: 0.5 is 0.25 s later and too early, 1.25 is exactly 1.0 s later and due.
    EXPECT_FALSE(store.frameEnd(0.5));
    EXPECT_TRUE(store.frameEnd(1.25));
}

TEST_F(StoreTest, CommitNowAndCloseWriteWithoutWaitingForASecond) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    FileView view(file());

    store.setInt("Dinheiro", 10);
    ASSERT_TRUE(store.frameEnd(5.0));
    store.setInt("Dinheiro", 20);
    EXPECT_FALSE(store.frameEnd(5.1));
    store.commitNow();  // a scene change a tenth of a second after a moment
    store.waitIdle();
    EXPECT_EQ(view.row("Dinheiro")->integer, 20);

    store.setInt("Dinheiro", 30);
    store.setString("Cena", "Cidade");
    store.close();  // quit: no waitIdle, close itself waits for the writer
    // No waitIdle is needed here: when close() returns, the pending changes must already be
    // visible to another connection.
    EXPECT_EQ(view.row("Dinheiro")->integer, 30);
    EXPECT_EQ(view.row("Cena")->text, "Cidade");
    // A closed store has dropped its values from memory, so a key that is in the file reads as
    // absent.
    EXPECT_FALSE(store.hasKey("Dinheiro"));
}

// A moment's hand-over does not wake the writer (that would cost the frame a system call):
// one that is looking for work finds it by itself, one that has gone to sleep after a quiet
// spell is woken. Either way the change reaches the file without anyone waiting for it.
TEST_F(StoreTest, AMomentReachesTheFileWhetherTheWriterIsLookingOrAsleep) {
    using std::chrono::milliseconds;
    // The second duration decides which state the writer is in after the 100 ms pause below: 60000
    // ms has not run out by then, while 0 and 30 ms have.
    const struct {
        const char* name;
        SettingsStore::WriterPace pace;
    } cases[] = {
        {"looking for work", {milliseconds(20), milliseconds(60000)}},
        {"asleep at once", {milliseconds(20), milliseconds(0)}},
        {"asleep after a while", {milliseconds(5), milliseconds(30)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends with the value 2, so in a shared file a row left by the previous case
        // could satisfy the last check.
        TempDir folder;
        SettingsStore store(log, c.pace);
        ASSERT_TRUE(store.open(folder.path() / "settings.db"));
        store.setInt("Dinheiro", 1);
        store.commitNow();
        store.waitIdle();
        std::this_thread::sleep_for(milliseconds(100));  // past the doze of the last two
        store.setInt("Dinheiro", 2);
        ASSERT_TRUE(store.frameEnd(10.0));
        // No waitIdle: that wakes the writer itself.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polls the counter with a deadline, so that a writer which never picks up the change
        // fails the test after 20 seconds instead of hanging it.
        while (store.stats().commits < 2 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(milliseconds(2));
        // Has to come before close(), which writes pending changes itself and would hide a writer
        // that never woke.
        EXPECT_EQ(store.stats().commits, 2u);
        store.close();
        EXPECT_EQ(FileView(folder.path() / "settings.db").row("Dinheiro")->integer, 2);
    }
}

TEST_F(StoreTest, CommitsHandedOverFasterThanTheWriterKeepTheLastValue) {
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file()));
        // There is no wait between the commits, so new ones arrive while earlier ones are still
        // being written. The number of commits is left unchecked; what counts is that the last
        // value of each key survives.
        for (int i = 0; i < 2000; ++i) {
            store.setInt("contador", i);
            store.setInt("chave" + std::to_string(i % 37), i);
            store.setString("texto", std::string(static_cast<size_t>(i % 300), 'a'));
            store.commitNow();
        }
    }
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("contador"), 1999);
    for (int k = 0; k < 37; ++k) {
        // The largest i below 2000 with i % 37 == k. For k = 2, (1999 - 2) % 37 is 36, which gives
        // 1963, and 1963 % 37 is 2 again.
        int last = 1999 - ((1999 - k) % 37);
        EXPECT_EQ(store.getInt("chave" + std::to_string(k)), last) << k;
    }
    EXPECT_EQ(store.getString("texto"), std::string(1999 % 300, 'a'));
}

// The batches that carry commits to the writer are reused: each commit writes its own keys
// and values, whatever a slot held before (another key, another type, a longer string).
TEST_F(StoreTest, ReusedBatchesCarryEachCommitsOwnValues) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    FileView view(file());
    // Waiting after each commit keeps the five apart, so that they go out one by one and the
    // batches come back for reuse.
    auto commit = [&] {
        store.commitNow();
        store.waitIdle();
    };
    const std::string longText(100, 'x');
    store.setString("a", longText);
    store.setFloat("b", 1.5f);
    store.setInt("c", 7);
    commit();
    store.setString("c", "xy");  // into the slot that held a's long string
    commit();
    store.setFloat("a", 2.5f);   // a string slot takes a float
    store.setInt("b", 3);
    commit();
    store.setString("b", "z");
    commit();
    store.setString("a", "novo");
    commit();

    // Leftovers from a reused slot would show here as an old type, or as "xy" still followed by
    // part of the 100-character string.
    const auto rows = view.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at("a").type, SettingsDatabase::kTypeString);
    EXPECT_EQ(rows.at("a").text, "novo");
    EXPECT_EQ(rows.at("b").type, SettingsDatabase::kTypeString);
    EXPECT_EQ(rows.at("b").text, "z");
    EXPECT_EQ(rows.at("c").type, SettingsDatabase::kTypeString);
    EXPECT_EQ(rows.at("c").text, "xy");
    EXPECT_EQ(store.stats().commits, 5u);
}

TEST_F(StoreTest, InMemoryStoreKeepsValuesAndTouchesNoFile) {
    SettingsStore store(log);
    store.openInMemory();
    store.setInt("Dinheiro", 3500);
    store.setString("Nome", "Zé");
    // There is no file to commit to, so frameEnd reports no moment although two values have
    // changed.
    EXPECT_FALSE(store.frameEnd(0.0));
    store.commitNow();
    store.waitIdle();
    EXPECT_EQ(store.getInt("Dinheiro"), 3500);
    EXPECT_EQ(store.getString("Nome"), "Zé");
    EXPECT_FALSE(store.isBackedByFile());
    store.close();
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, TheGameThreadNeverTouchesTheFileAfterOpen) {
    // Must precede open(), since SQLite picks the default VFS when a connection is opened. The
    // inner scope closes the store and the view before uninstall() takes that VFS away.
    TestVfs::install();
    {
        SettingsStore store(log);
        ASSERT_TRUE(store.open(file()));
        for (int i = 0; i < 16; ++i) store.setFloat("k" + std::to_string(i), 0.0f);
        store.commitNow();
        store.waitIdle();

        // Starts counting after open and the first commit, because open may use the file on this
        // thread. The final waitIdle is still counted, so waiting must not do the writer's work
        // here.
        TestVfs::watchThread(std::this_thread::get_id());
        for (int frame = 0; frame < 600; ++frame) {
            for (int i = 0; i < 16; ++i) store.setFloat("k" + std::to_string(i), static_cast<float>(frame + i));
            store.frameEnd(frame / 60.0);
            if (frame % 100 == 0) store.commitNow();
        }
        store.commitNow();
        store.waitIdle();
        EXPECT_EQ(TestVfs::watchedCalls(), 0u);
        // Ends the watch before FileView reads the file on this same thread. It also zeroes the
        // counter, so the check has to come first.
        TestVfs::watchThread({});

        FileView view(file());
        // A float is stored as its bit pattern in an integer column. The last frame is 599, so k15
        // holds the bits of 614.0f.
        EXPECT_EQ(static_cast<std::uint32_t>(view.row("k15")->integer), bits(599.0f + 15));
    }
    TestVfs::uninstall();
}

TEST_F(StoreTest, TheWriterCheckpointsSoTheWalStaysSmall) {
    SettingsStore store(log);
    ASSERT_TRUE(store.open(file()));
    const std::string big(3000, 'x');
    // Twenty keys are rewritten over and over, so the data stays small while the log would grow.
    // Waiting each time stops commits from merging: 400 values of at least 3000 bytes make
    // 1,200,000 bytes, more than the limit of 1,048,576.
    for (int i = 0; i < 400; ++i) {
        store.setString("texto" + std::to_string(i % 20), big + std::to_string(i));
        store.commitNow();
        store.waitIdle();
    }
    // Checked while the store is open, because SQLite normally deletes the -wal file when the last
    // connection closes.
    EXPECT_GT(store.stats().checkpoints, 0u);
    // 400 commits of a page or more each would be well past a megabyte without checkpoints.
    EXPECT_LT(fs::file_size(file().string() + "-wal"), 1024u * 1024u);
}

}  // namespace
}  // namespace av::test
