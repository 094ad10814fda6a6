/*
 * Flattens a JSON object into text values, which getNumber parses again on each call. Loading
 * replaces keys already set and keeps the others.
 */
#include "platform/app/Config.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

namespace av {

bool Config::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // With exceptions off, a syntax error gives a discarded value, so a failed load leaves values_
    // untouched.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file.string() + ": not a JSON object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Nulls, arrays and nested objects are skipped. A boolean becomes "true" or "false", for
        // which getNumber returns its fallback.
        if (it.value().is_string()) values_[it.key()] = it.value().get<std::string>();
        else if (it.value().is_number() || it.value().is_boolean()) values_[it.key()] = it.value().dump();
    }
    return true;
}

std::string Config::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

double Config::getNumber(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    try {
        // A leading number is enough: "0.5s" gives 0.5.
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

}  // namespace av
