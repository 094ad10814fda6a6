#include "platform/io/LocatedJson.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace av {

namespace {

// Walks the text for the parser and keeps the line of the last non-blank character read,
// which is where the value the parser just reported ends.
struct LineTracker {
    int line = 1;
    int lastLine = 1;
    int readLine = 1;  // line of the last character read; a line break belongs to the line it ends
};

class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* p, LineTracker* tracker) : p_(p), tracker_(tracker) {}
    reference operator*() const { return *p_; }
    CountingIterator& operator++() {
        const char c = *p_;
        tracker_->readLine = tracker_->line;
        if (c == '\n') ++tracker_->line;
        else if (c != ' ' && c != '\t' && c != '\r') tracker_->lastLine = tracker_->line;
        ++p_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const CountingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_;
    LineTracker* tracker_;
};

class LocatingSax {
public:
    LocatingSax(LocatedJson& out, LineTracker& tracker) : out_(out), tracker_(tracker) {}

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(Json::number_integer_t v) { return value(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return value(v); }
    bool string(std::string& v) { return value(v); }
    bool binary(Json::binary_t& v) { return value(v); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool key(std::string& k) {
        // A key given twice would silently drop the first value (a whole "components" list, say).
        if (stack_.back()->contains(k)) {
            error_ = "duplicate key '" + k + "'";
            return false;
        }
        key_ = k;
        keyNode_ = out_.addChild(nodes_.back(), pointerStep(k), tracker_.lastLine);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }
    const std::string& error() const { return error_; }

private:
    // The node of the value about to be placed: an object's member has its node from key().
    int nextNode() {
        if (stack_.empty()) {
            out_.lines.push_back(tracker_.lastLine);
            return 0;
        }
        if (stack_.back()->is_array())
            return out_.addChild(nodes_.back(), std::to_string(stack_.back()->size()), tracker_.lastLine);
        return keyNode_;
    }
    Json* place(Json&& v) {
        if (stack_.empty()) {
            out_.root = std::move(v);
            return &out_.root;
        }
        if (stack_.back()->is_array()) {
            stack_.back()->push_back(std::move(v));
            return &stack_.back()->back();
        }
        Json& slot = (*stack_.back())[key_];
        slot = std::move(v);
        return &slot;
    }
    template <class V>
    bool value(V&& v) {
        nextNode();
        place(Json(std::forward<V>(v)));
        return true;
    }
    bool open(Json&& container) {
        if (stack_.size() >= static_cast<size_t>(LocatedJson::kMaxDepth)) {
            error_ = "nested deeper than " + std::to_string(LocatedJson::kMaxDepth) + " levels";
            return false;
        }
        const int node = nextNode();
        stack_.push_back(place(std::move(container)));
        nodes_.push_back(node);
        return true;
    }
    bool close() {
        stack_.pop_back();
        nodes_.pop_back();
        return true;
    }

    LocatedJson& out_;
    LineTracker& tracker_;
    std::vector<Json*> stack_;
    std::vector<int> nodes_;
    std::string key_;
    int keyNode_ = 0;
    std::string error_;
};

}  // namespace

std::string pointerStep(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

int LocatedJson::child(int parent, std::string_view step) const {
    auto it = children.find(std::to_string(parent) + "/" + std::string(step));
    return it == children.end() ? -1 : it->second;
}

int LocatedJson::addChild(int parent, std::string_view step, int line) {
    // A member keeps the line of its key when its value starts on a later line.
    auto [it, added] = children.try_emplace(std::to_string(parent) + "/" + std::string(step), static_cast<int>(lines.size()));
    if (added) lines.push_back(line);
    return it->second;
}

int LocatedJson::lineOf(const std::string& pointer) const {
    if (lines.empty()) return 1;
    int node = 0;
    size_t at = 0;
    while (at < pointer.size() && pointer[at] == '/') {
        const size_t end = pointer.find('/', at + 1);
        const std::string_view step = std::string_view(pointer).substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        const int next = child(node, step);
        if (next < 0) break;
        node = next;
        if (end == std::string::npos) break;
        at = end;
    }
    return lines[static_cast<size_t>(node)];
}

bool parseLocatedJson(const std::string& text, const std::string& file, LocatedJson& out, std::string& error) {
    out = LocatedJson{};
    out.file = file;
    LineTracker tracker;
    LocatingSax sax(out, tracker);
    const char* begin = text.data();
    const bool ok = Json::sax_parse(CountingIterator(begin, &tracker), CountingIterator(begin + text.size(), &tracker), &sax);
    if (!ok) {
        // The parser stops at the character it could not take: lead with its line, as every loader
        // error does, and drop the parser's own "[json.exception...] parse error at line N, column M: ",
        // which counts a line break as the start of the next line.
        std::string cause = sax.error();
        if (const auto at = cause.find(", column "); at != std::string::npos)
            if (const auto colon = cause.find(": ", at); colon != std::string::npos) cause.erase(0, colon + 2);
        error = file + ":" + std::to_string(tracker.readLine) + ": " + cause;
        return false;
    }
    return true;
}

bool readLocatedJson(const std::filesystem::path& path, LocatedJson& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseLocatedJson(buffer.str(), path.string(), out, error);
}

}  // namespace av
