#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace av {

// Values the game ships in config/avenida.json (links, ad ids, default money code) that
// settings or the command line may replace. Read once at start.
class Config {
public:
    // Loads a flat JSON object of strings and numbers; false with a reason on a broken file.
    bool load(const std::filesystem::path& file, std::string& error);
    std::string get(const std::string& key, const std::string& fallback = "") const;
    double getNumber(const std::string& key, double fallback) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    bool has(const std::string& key) const { return values_.count(key) > 0; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace av
