#include "platform/store/SettingsStore.hpp"

#include <algorithm>
#include <bit>

#include "platform/app/Log.hpp"

namespace av {

namespace {

template <class T, class V>
bool sameValue(const T& current, const V& v) {
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<std::uint32_t>(current) == std::bit_cast<std::uint32_t>(v);  // -0 and NaN too
    else
        return current == v;
}

}  // namespace

SettingsStore::SettingsStore(Log& log) : SettingsStore(log, WriterPace{}) {}

SettingsStore::SettingsStore(Log& log, WriterPace pace) : log_(log), pace_(pace), database_(log) {}

SettingsStore::~SettingsStore() { close(); }

bool SettingsStore::open(const std::filesystem::path& file) {
    close();
    file_ = file;
    std::vector<SettingsItem> loaded;
    persist_ = database_.open(file, loaded);
    // Even when the file cannot be written its values are worth playing with.
    for (SettingsItem& item : loaded) map_.insert_or_assign(std::move(item.key), Entry{std::move(item.value)});
    if (persist_) startWriter();
    return persist_;
}

void SettingsStore::openInMemory() {
    close();
    file_.clear();
}

const SettingsStore::Entry* SettingsStore::find(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
}

bool SettingsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

float SettingsStore::getFloat(std::string_view key) const {
    const Entry* e = find(key);
    const float* v = e ? std::get_if<float>(&e->value) : nullptr;
    return v ? *v : 0.0f;
}

int SettingsStore::getInt(std::string_view key) const {
    const Entry* e = find(key);
    const int* v = e ? std::get_if<int>(&e->value) : nullptr;
    return v ? *v : 0;
}

std::string SettingsStore::getString(std::string_view key) const {
    const Entry* e = find(key);
    const std::string* v = e ? std::get_if<std::string>(&e->value) : nullptr;
    return v ? *v : std::string();
}

template <class T, class V>
void SettingsStore::set(std::string_view key, V&& v) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        it = map_.emplace(std::string(key), Entry{Value(std::in_place_type<T>, std::forward<V>(v))}).first;
    } else if (T* current = std::get_if<T>(&it->second.value)) {
        // Rewriting the same value every frame must not cost a commit a second.
        if (sameValue(*current, v)) return;
        *current = std::forward<V>(v);  // no allocation: strings keep their capacity
    } else {
        it->second.value.template emplace<T>(std::forward<V>(v));
    }
    markDirty(*it);
}

void SettingsStore::setFloat(std::string_view key, float v) { set<float>(key, v); }
void SettingsStore::setInt(std::string_view key, int v) { set<int>(key, v); }
void SettingsStore::setString(std::string_view key, std::string_view v) { set<std::string>(key, v); }

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(map_.size());
    for (const auto& [key, entry] : map_) out.push_back(key);
    return out;
}

void SettingsStore::markDirty(Map::value_type& node) {
    if (!persist_ || node.second.dirty) return;
    node.second.dirty = true;
    dirty_.push_back(&node);
}

void SettingsStore::takeBackFailedKeys() {
    if (!hasFailedKeys_.load(std::memory_order_acquire)) return;
    std::vector<const std::string*> keys;
    {
        std::lock_guard lock(mutex_);
        keys.swap(failedKeys_);
        hasFailedKeys_.store(false, std::memory_order_relaxed);
    }
    // The map holds the newest value of each key; it goes out with the next commit.
    for (const std::string* key : keys) {
        auto it = map_.find(*key);
        if (it != map_.end()) markDirty(*it);
    }
}

void SettingsStore::handOver(bool wakeNow) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // While the writer is still on an earlier commit, this one joins what waits: a key
        // already waiting takes its newer value there.
        for (Map::value_type* node : dirty_) {
            Entry& e = node->second;
            if (e.pendingGeneration == pendingGeneration_) {
                pending_.replace(e.pendingSlot, e.value);
            } else {
                e.pendingGeneration = pendingGeneration_;
                e.pendingSlot = pending_.size();
                pending_.add(node->first, e.value);
            }
            e.dirty = false;
        }
        // A busy writer looks at what waits before it waits again, and a waiting one within
        // pace_.poll; only one asleep must be woken, unless the caller wants it written now.
        wake = writerAsleep_ || (wakeNow && writerWaiting_);
    }
    dirty_.clear();
    if (wake) wake_.notify_one();
}

bool SettingsStore::frameEnd(double gameTimeSeconds) {
    if (!persist_) return false;
    takeBackFailedKeys();
    if (dirty_.empty()) return false;
    const double since = gameTimeSeconds - lastHandOver_;
    // A clock that went back (a new run of game time) must not hold commits off.
    if (handedOverOnce_ && since < kCommitInterval && since >= 0.0) return false;
    handOver(false);
    lastHandOver_ = gameTimeSeconds;
    handedOverOnce_ = true;
    return true;
}

void SettingsStore::commitNow() {
    if (!persist_) return;
    takeBackFailedKeys();
    if (!dirty_.empty()) handOver(true);
}

void SettingsStore::waitIdle() {
    if (!writer_.joinable()) return;
    std::unique_lock lock(mutex_);
    // Whoever waits for the writer should not also sit out its poll.
    if (!pending_.empty() && writerWaiting_) wake_.notify_one();
    idle_.wait(lock, [&] { return pending_.empty() && !writerBusy_; });
}

void SettingsStore::close() {
    if (writer_.joinable()) {
        commitNow();
        stopWriter();
        // Hand-overs that waited together may name a key twice.
        std::sort(failedKeys_.begin(), failedKeys_.end());
        failedKeys_.erase(std::unique(failedKeys_.begin(), failedKeys_.end()), failedKeys_.end());
        if (!failedKeys_.empty())
            log_.write("settings: closed " + file_.string() + " with " + std::to_string(failedKeys_.size()) +
                       " changed keys that could not be saved");
    }
    map_.clear();
    dirty_.clear();
    pending_.clear();
    ++pendingGeneration_;
    failedKeys_.clear();
    hasFailedKeys_.store(false);
    persist_ = false;
    handedOverOnce_ = false;
    lastHandOver_ = 0.0;
}

SettingsStore::Stats SettingsStore::stats() const {
    return Stats{commits_.load(std::memory_order_relaxed), failedCommits_.load(std::memory_order_relaxed),
                 database_.checkpoints()};
}

void SettingsStore::startWriter() {
    stopping_ = false;
    writer_ = std::thread([this] { writerLoop(); });
}

void SettingsStore::stopWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void SettingsStore::writerLoop() {
    SettingsBatch work;
    bool failing = false;            // log a failure once, not at every retry
    bool checkpointFailing = false;
    const std::string name = file_.string();

    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [&] { return stopping_ || !pending_.empty(); };
        if (!ready()) {
            writerWaiting_ = true;
            const auto dozeAt = std::chrono::steady_clock::now() + pace_.doze;
            while (!ready() && std::chrono::steady_clock::now() < dozeAt) wake_.wait_for(lock, pace_.poll, ready);
            if (!ready()) {
                writerAsleep_ = true;
                wake_.wait(lock, ready);
                writerAsleep_ = false;
            }
            writerWaiting_ = false;
        }
        if (pending_.empty()) break;  // stopping, and nothing left to write
        work.swap(pending_);
        ++pendingGeneration_;
        writerBusy_ = true;
        lock.unlock();

        std::string error;
        // After a failure the WAL may be what filled the disk: checkpoint and cut it before the
        // commit, or the commit's own frames would take the space freed meanwhile.
        if (failing) database_.recover();
        bool ok = database_.commit(work, error);
        if (!ok && database_.recover()) {
            std::string retryError;
            ok = database_.commit(work, retryError);
        }
        if (ok) {
            commits_.fetch_add(1, std::memory_order_relaxed);
            if (failing) log_.write("settings: saving to " + name + " works again");
            failing = false;
            if (database_.checkpointDue()) {
                if (!database_.checkpoint(error)) {
                    if (!checkpointFailing)
                        log_.write("settings: checkpoint of " + name + " failed (" + error +
                                   "); the saved values are safe in its WAL");
                    checkpointFailing = true;
                } else {
                    checkpointFailing = false;
                }
            }
        } else {
            failedCommits_.fetch_add(1, std::memory_order_relaxed);
            if (!failing)
                log_.write("settings: could not save " + std::to_string(work.size()) + " changed keys to " + name +
                           " (" + error + "); they stay in memory and the store tries again at its next save");
            failing = true;
        }

        lock.lock();
        if (!ok) {
            for (const SettingsChange& change : work) failedKeys_.push_back(change.key);
            hasFailedKeys_.store(true, std::memory_order_release);
        }
        work.clear();
        writerBusy_ = false;
        idle_.notify_all();
    }
    lock.unlock();
    database_.close();
}

}  // namespace av
