#pragma once
// Helpers shared by the engine-core and game-state tests (tests/scene, io, play, state, garage):
// a temporary folder, a quiet headless engine on a scene folder of the test's own, a component
// that records every step it is given, and a way to run the real `avenida` binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/io/SceneLoader.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av::test {

namespace fs = std::filesystem;


class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "avenida-core") {
        std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }
    // Writes a file under the folder (sub-folders are made) and returns its path.
    fs::path write(const std::string& relative, const std::string& text) const {
        const fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // A scene file NAME.json.
    fs::path scene(const std::string& name, const std::string& json) const { return write(name + ".json", json); }
    fs::path prefab(const std::string& name, const std::string& json) const {
        return write("prefabs/" + name + ".json", json);
    }

private:
    fs::path path_;
};

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline fs::path sourceDir() { return fs::path(AVENIDA_SOURCE_DIR); }
inline fs::path shippedScenes() { return sourceDir() / "scenes"; }
inline fs::path shippedConfig() { return sourceDir() / "config" / "avenida.json"; }

// A quiet headless engine with its settings in memory, on a scene folder of the test's own.
inline std::unique_ptr<Engine> makeEngine(const fs::path& sceneFolder, const std::string& locale = "pt_BR",
                                          const fs::path& configFile = shippedConfig()) {
    EngineOptions options;
    options.echoLog = false;
    options.headless = true;
    options.sceneFolder = sceneFolder;
    options.configFile = configFile;
    options.locale = locale;
    return std::make_unique<Engine>(options);
}

inline void frames(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.frame(kFrame);
}

inline GameObject& object(Engine& engine, const std::string& name) {
    GameObject* o = engine.world().findIncludingInactive(name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
}

template <class T>
T& component(Engine& engine, const std::string& objectName) {
    T* c = object(engine, objectName).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + objectName);
    return *c;
}

// Every line of the engine log that contains the text.
inline std::vector<std::string> logLinesWith(const Engine& engine, const std::string& text) {
    std::vector<std::string> found;
    for (const auto& line : const_cast<Engine&>(engine).log().lines())
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

// Base fixture: the game's shared statics back to their process-start values around each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { resetSharedState(); }
    void TearDown() override { resetSharedState(); }
};

// --- A component that writes down every step it gets ---

// Shared journal of "label:step" entries, in call order.
struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& e) { entries.push_back(e); }
    // Entries that end with ":step".
    std::vector<std::string> of(const std::string& step) const {
        std::vector<std::string> out;
        for (const auto& e : entries)
            if (e.size() > step.size() && e.compare(e.size() - step.size() - 1, std::string::npos, ":" + step) == 0)
                out.push_back(e);
        return out;
    }
    size_t count(const std::string& entry) const {
        size_t n = 0;
        for (const auto& e : entries) n += e == entry;
        return n;
    }
    void clear() { entries.clear(); }
};

class Recorder : public Component {
public:
    static void describe(Schema<Recorder>& s) {
        s.call("Op", &Recorder::Op);
        s.call("Other", &Recorder::Other);
        s.call("Takes", &Recorder::Takes);
    }

    Journal* journal = nullptr;
    std::string label;
    // Hooks a test can hang on a step (they run after the step is written down).
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate, onFixedUpdate;

    void awake() override { note("awake", onAwake); }
    void start() override { note("start", onStart); }
    void update() override { note("update", onUpdate); }
    void lateUpdate() override { note("lateUpdate", onLateUpdate); }
    void fixedUpdate() override { note("fixedUpdate", onFixedUpdate); }
    void onDestroy() override {
        if (journal) journal->add(label + ":destroy");
    }
    void Op() { note("Op", {}); }
    void Other() { note("Other", {}); }
    void Takes(int) { note("Takes", {}); }

private:
    void note(const char* step, const std::function<void(Recorder&)>& hook) {
        if (journal) journal->add(label + ":" + step);
        if (hook) hook(*this);
    }
};

// The registry of the test's own component types (Recorder), so that calls by name work.
inline const ComponentRegistry& testRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.add<Recorder>("Recorder");
        return r;
    }();
    return registry;
}

inline Recorder& addRecorder(GameObject& object, Journal& journal, const std::string& label) {
    const TypeInfo* info = testRegistry().find("Recorder");
    auto& c = static_cast<Recorder&>(object.addComponent(info->create(), info));
    c.journal = &journal;
    c.label = label;
    return c;
}

// Loads scene text into the engine's world at once; false with the loader's error.
inline bool loadText(Engine& engine, const std::string& text, std::string& error, const std::string& label = "test.json",
                     const fs::path& prefabs = {}) {
    SceneLoader loader(engine.world(), prefabs.empty() ? engine.scenes().folder() / "prefabs" : prefabs);
    return loader.loadText(text, label, error);
}

// --- The real binary ---

struct RunResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline fs::path binaryPath() {
    const char* bin = std::getenv("AVENIDA_BINARY");
    if (!bin || !*bin) throw std::runtime_error("AVENIDA_BINARY is not set");
    return bin;
}

inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// Runs `avenida ARGS` with stdout and stderr kept apart.
inline RunResult runBinary(const std::vector<std::string>& args, const std::string& environment = "") {
    TempFolder scratch("avenida-run");
    std::string command = environment.empty() ? "" : environment + " ";
    command += shellQuote(binaryPath().string());
    for (const auto& a : args) command += " " + shellQuote(a);
    command += " >" + shellQuote((scratch.path() / "out").string()) + " 2>" + shellQuote((scratch.path() / "err").string()) +
               " </dev/null";
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(scratch.path() / "out");
    r.err = readFile(scratch.path() / "err");
    return r;
}

// Runs `avenida ARGS` with stdout and stderr as one stream, as a terminal shows a play.
struct GameRun {
    int exitCode = -1;
    std::string output;
};
inline GameRun playGame(const std::vector<std::string>& args) {
    TempFolder scratch("avenida-play");
    std::string command = shellQuote(binaryPath().string());
    for (const auto& a : args) command += " " + shellQuote(a);
    command += " >" + shellQuote((scratch.path() / "out").string()) + " 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    GameRun run;
    run.exitCode = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    run.output = readFile(scratch.path() / "out");
    return run;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace av::test
