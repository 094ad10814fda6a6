// The settings store's cost on the game thread, against writing to SQLite from the frame.
//
//   SixteenWritesPerFrame      the store: 16 setFloat of existing keys + frameEnd at 60 fps
//   SixteenWritesIdleWriter    the same, the writer done and waiting before each hand-over
//   DirectSqliteEveryFrame     peer: one transaction of 16 upserts every frame
//   DirectSqliteOnceASecond    peer: the same batching as the store, committed on the frame
//   CommitSixteenUpserts       the writer's side: commitNow + waitIdle of 16 changed floats
//
// Per-frame times are taken one by one with steady_clock; p50/p99/max are in milliseconds.
// game_thread_file_calls counts SQLite file calls on the frame's thread (must be 0 for the store);
// allocs_other_frames counts allocations in all frames but the hand-over ones, and
// allocs_hand_over_frames those in the hand-over frames after the first few (both must be 0:
// the store's batches keep their slots, so only its first hand-overs may grow them).
#include <sqlite3.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TestVfs.hpp"
#include "platform/app/Log.hpp"
#include "platform/store/SettingsStore.hpp"

// Counts allocations made on the frame's thread while it is being measured.
thread_local bool countAllocations = false;
std::size_t allocations = 0;

void* operator new(std::size_t size) {
    if (countAllocations) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 16;
constexpr int kFrames = 60 * 120;  // two minutes of game at 60 fps

struct Figures {
    double p50 = 0, p99 = 0, max = 0;
};
std::map<std::string, Figures> results;

fs::path benchFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "avenida-store-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

fs::path freshFile(const std::string& name) {
    const fs::path file = benchFolder() / name;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    return file;
}

std::vector<std::string> keyNames() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("Carro" + std::to_string(i) + "Velocidade");
    return keys;
}

Figures report(benchmark::State& state, std::vector<double>& ms, const std::string& name) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
    Figures f{at(0.50), at(0.99), ms.back()};
    state.counters["p50_ms"] = f.p50;
    state.counters["p99_ms"] = f.p99;
    state.counters["max_ms"] = f.max;
    results[name] = f;
    return f;
}

// idleWriter: before each frame that hands over, the writer has finished (outside the clock),
// as in a game at 60 fps, so every hand-over finds it waiting (a hand-over used to wake it, a
// system call of several microseconds on the frame); back to back it is often still busy.
void SixteenWrites(benchmark::State& state, bool idleWriter, const std::string& name) {
    av::Log log;
    log.setEcho(false);
    av::SettingsStore store(log);
    if (!store.open(freshFile("store.db"))) state.SkipWithError("cannot open the store");
    const auto keys = keyNames();
    for (const auto& k : keys) store.setFloat(k, 0.0f);
    store.commitNow();
    store.waitIdle();
    const auto commitsBefore = store.stats().commits;

    std::vector<double> ms;
    ms.reserve(kFrames);
    av::test::TestVfs::watchThread(std::this_thread::get_id());
    long frame = 0;
    int handOvers = 0;
    std::size_t quietFrameAllocations = 0;
    std::size_t handOverAllocations = 0;
    constexpr int kWarmHandOvers = 3;  // the batches trade places: each grows once
    std::vector<double> handOverMs;
    for (auto _ : state) {
        if (idleWriter && frame % 60 == 0) store.waitIdle();
        allocations = 0;
        countAllocations = true;
        const auto t0 = Clock::now();
        for (int i = 0; i < kKeys; ++i) store.setFloat(keys[i], static_cast<float>(frame) * 0.5f + static_cast<float>(i));
        const bool handedOver = store.frameEnd(static_cast<double>(frame) / 60.0);
        const auto t1 = Clock::now();
        countAllocations = false;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        handOvers += handedOver;
        if (!handedOver) quietFrameAllocations += allocations;
        else if (handOvers > kWarmHandOvers) handOverAllocations += allocations;
        if (handedOver) handOverMs.push_back(ms.back());
        ++frame;
    }
    const auto gameThreadCalls = av::test::TestVfs::watchedCalls();
    av::test::TestVfs::watchThread({});
    store.waitIdle();
    report(state, ms, name);
    state.counters["hand_overs"] = handOvers;
    state.counters["allocs_other_frames"] = static_cast<double>(quietFrameAllocations);
    state.counters["allocs_hand_over_frames"] = static_cast<double>(handOverAllocations);
    std::sort(handOverMs.begin(), handOverMs.end());
    if (!handOverMs.empty()) {
        state.counters["hand_over_p50_ms"] = handOverMs[handOverMs.size() / 2];
        state.counters["hand_over_max_ms"] = handOverMs.back();
    }
    // Frames here run back to back, faster than real time, so hand-overs the writer has not
    // taken yet join into one transaction.
    state.counters["transactions"] = static_cast<double>(store.stats().commits - commitsBefore);
    state.counters["checkpoints"] = static_cast<double>(store.stats().checkpoints);
    state.counters["game_thread_file_calls"] = static_cast<double>(gameThreadCalls);
}

void SixteenWritesPerFrame(benchmark::State& state) { SixteenWrites(state, false, "store"); }
void SixteenWritesIdleWriter(benchmark::State& state) { SixteenWrites(state, true, "store, idle writer"); }

// A plain WAL connection as a game would open one without a store.
sqlite3* openDirect(const fs::path& file, sqlite3_stmt** upsert) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                 " WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings(key, type, value) VALUES(?1, 1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, upsert, nullptr);
    return db;
}

void upsertAll(sqlite3* db, sqlite3_stmt* upsert, const std::vector<std::string>& keys, const std::vector<float>& values) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kKeys; ++i) {
        sqlite3_bind_text(upsert, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
        sqlite3_bind_double(upsert, 2, values[i]);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void DirectSqlite(benchmark::State& state, bool everyFrame, const std::string& name) {
    sqlite3_stmt* upsert = nullptr;
    sqlite3* db = openDirect(freshFile(name + ".db"), &upsert);
    const auto keys = keyNames();
    std::vector<float> values(kKeys, 0.0f);
    upsertAll(db, upsert, keys, values);

    std::vector<double> ms;
    ms.reserve(kFrames);
    long frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kKeys; ++i) values[i] = static_cast<float>(frame) * 0.5f + static_cast<float>(i);
        if (everyFrame || frame % 60 == 0) upsertAll(db, upsert, keys, values);
        const auto t1 = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ++frame;
    }
    report(state, ms, name);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void DirectSqliteEveryFrame(benchmark::State& state) { DirectSqlite(state, true, "direct every frame"); }
void DirectSqliteOnceASecond(benchmark::State& state) { DirectSqlite(state, false, "direct once a second"); }

void CommitSixteenUpserts(benchmark::State& state) {
    av::Log log;
    log.setEcho(false);
    av::SettingsStore store(log);
    if (!store.open(freshFile("commit.db"))) state.SkipWithError("cannot open the store");
    const auto keys = keyNames();
    std::vector<double> ms;
    long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) store.setFloat(keys[i], static_cast<float>(n) + static_cast<float>(i));
        const auto t0 = Clock::now();
        store.commitNow();
        store.waitIdle();
        const auto t1 = Clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
        ++n;
    }
    report(state, ms, "commit");
    state.counters["checkpoints"] = static_cast<double>(store.stats().checkpoints);
}

BENCHMARK(SixteenWritesPerFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(SixteenWritesIdleWriter)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectSqliteEveryFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectSqliteOnceASecond)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(CommitSixteenUpserts)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    av::test::TestVfs::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto line = [](const char* name, const Figures& f) {
        std::printf("  %-22s p50 %.5f ms  p99 %.5f ms  max %.4f ms\n", name, f.p50, f.p99, f.max);
    };
    std::printf("\nsettings store, game thread per frame (16 writes + frameEnd, 60 fps):\n");
    for (const char* name : {"store", "store, idle writer", "direct every frame", "direct once a second"})
        if (results.count(name)) line(name, results[name]);
    if (results.count("store")) {
        const Figures& s = results["store"];
        // A hand-over comes once a second, more often than one frame in a hundred, so the
        // p99 is a hand-over frame's.
        for (const char* run : {"store", "store, idle writer"})
            if (results.count(run))
                std::printf("  %s: goal p99 <= 0.001 ms (hand-over frames included): %s\n", run,
                            results[run].p99 <= 0.001 ? "met" : "MISSED");
        for (const char* peer : {"direct every frame", "direct once a second"})
            if (results.count(peer))
                std::printf("  p99 %s / store: %.1fx\n", peer, results[peer].p99 / s.p99);
    }
    if (results.count("commit")) {
        std::printf("writer thread, one commit of 16 upserts (commitNow + waitIdle; p99 holds the checkpoints):\n");
        line("commit", results["commit"]);
    }
    std::error_code ec;
    fs::remove_all(benchFolder(), ec);
    return 0;
}
