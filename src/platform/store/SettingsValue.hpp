#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace av {

// One setting's value; the alternative is the key's type and is kept in the file too.
using SettingsValue = std::variant<float, int, std::string>;

// A key and its value on its way to or from the file.
struct SettingsItem {
    std::string key;
    SettingsValue value;
};

// A changed key on its way to the file. The key is the store's own: keys are never removed
// while the writer runs, so the change points at it instead of copying it.
struct SettingsChange {
    const std::string* key = nullptr;
    SettingsValue value;
};

// The changes of one commit. Its slots outlive clear(), so filling it again with as many
// changes allocates nothing: a value of the slot's type is assigned in place, and a string
// keeps its capacity.
class SettingsBatch {
public:
    void add(const std::string& key, const SettingsValue& value) {
        if (size_ == slots_.size()) slots_.emplace_back();
        SettingsChange& slot = slots_[size_++];
        slot.key = &key;
        slot.value = value;
    }
    // A newer value for the change at `index`.
    void replace(std::size_t index, const SettingsValue& value) { slots_[index].value = value; }
    void clear() { size_ = 0; }
    void swap(SettingsBatch& other) noexcept {
        slots_.swap(other.slots_);
        std::swap(size_, other.size_);
    }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const SettingsChange* begin() const { return slots_.data(); }
    const SettingsChange* end() const { return slots_.data() + size_; }

private:
    std::vector<SettingsChange> slots_;
    std::size_t size_ = 0;
};

}  // namespace av
