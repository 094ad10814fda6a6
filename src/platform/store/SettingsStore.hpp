#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/store/SettingsDatabase.hpp"
#include "platform/store/SettingsValue.hpp"

namespace av {

class Log;

// The game's settings: has-key, get/set float, int and string.
//
// Reads and writes only touch an in-memory map owned by the game thread. Changed keys are
// written to a SQLite file in one transaction at the store's moments (frameEnd at most once a
// second while something changed, commitNow, close) by a writer thread, so a frame never waits
// on the disk. A killed process loses at most the last second; the file is never corrupted.
//
// A hand-over costs the frame no system call: between saves the writer looks for work every
// WriterPace::poll, and only after WriterPace::doze with nothing to do does it sleep until
// woken, so only the first hand-over after a quiet spell pays to wake it (a wake is a system
// call, several microseconds). commitNow, waitIdle and close wake it at once.
//
// Every public call is for the game thread only.
class SettingsStore {
public:
    using Value = SettingsValue;

    // Moments are at least this far apart in the time given to frameEnd.
    static constexpr double kCommitInterval = 1.0;

    struct Stats {
        std::uint64_t commits = 0;        // transactions written
        std::uint64_t failedCommits = 0;  // transactions that failed and were kept for later
        std::uint64_t checkpoints = 0;    // WAL checkpoints run
    };

    struct WriterPace {
        std::chrono::milliseconds poll{50};  // how often a waiting writer looks for work
        std::chrono::milliseconds doze{5000};  // how long it looks before it sleeps until woken
    };

    explicit SettingsStore(Log& log);
    SettingsStore(Log& log, WriterPace pace);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (or creates) the file and loads every key. A file that is not a readable settings
    // database is moved aside and the store starts fresh. Returns false when no file could be
    // used at all: the store then runs in memory and saves nothing this run.
    bool open(const std::filesystem::path& file);
    void openInMemory();
    bool isBackedByFile() const { return persist_; }
    const std::filesystem::path& file() const { return file_; }

    bool hasKey(std::string_view key) const;
    // A key of another type reads as absent.
    float getFloat(std::string_view key) const;
    int getInt(std::string_view key) const;
    std::string getString(std::string_view key) const;
    // Setting a key to another type replaces its type.
    void setFloat(std::string_view key, float v);
    void setInt(std::string_view key, int v);
    void setString(std::string_view key, std::string_view v);
    std::vector<std::string> keys() const;

    // Once a frame. Returns true when this frame handed a commit to the writer.
    bool frameEnd(double gameTimeSeconds);
    void commitNow();
    void close();
    void waitIdle();

    Stats stats() const;

private:
    struct Entry {
        Value value;
        bool dirty = false;
        // Where the key stands in the batch waiting for the writer, while that batch is the
        // one of generation `pendingGeneration`: a later hand-over then updates it in place.
        std::uint64_t pendingGeneration = 0;
        std::size_t pendingSlot = 0;
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    template <class T, class V>
    void set(std::string_view key, V&& v);
    const Entry* find(std::string_view key) const;
    void markDirty(Map::value_type& node);
    void takeBackFailedKeys();
    void handOver(bool wakeNow);
    void writerLoop();
    void startWriter();
    void stopWriter();

    Log& log_;
    const WriterPace pace_;
    std::filesystem::path file_;
    Map map_;
    std::vector<Map::value_type*> dirty_;  // entries changed since the last hand-over
    bool persist_ = false;                 // a file is open and the writer runs
    double lastHandOver_ = 0.0;
    bool handedOverOnce_ = false;

    // Writer side. The connection belongs to the writer thread from open() to close().
    SettingsDatabase database_;
    std::thread writer_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;   // writer: work or stop
    std::condition_variable idle_;   // game thread: writer done
    // The two batches (pending, the writer's) trade places and keep their slots, and a key
    // stands in a batch once however many hand-overs join it, so a hand-over allocates
    // nothing once they have held a commit's worth of changes.
    SettingsBatch pending_;                    // handed over, not yet taken by the writer
    std::uint64_t pendingGeneration_ = 1;      // a new one each time the writer takes pending_
    std::vector<const std::string*> failedKeys_;  // failed commit, waiting to be marked dirty again
    std::atomic<bool> hasFailedKeys_{false};
    bool writerBusy_ = false;
    bool writerWaiting_ = false;  // on wake_, looking for work every pace_.poll or asleep
    bool writerAsleep_ = false;   // on wake_ until woken: only then must a hand-over wake it
    bool stopping_ = false;

    std::atomic<std::uint64_t> commits_{0};
    std::atomic<std::uint64_t> failedCommits_{0};
};

}  // namespace av
