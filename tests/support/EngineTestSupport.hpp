#pragma once
// Helpers shared by the suites: a quiet headless engine on a scene folder of the test's own,
// a component that records every step it is given, and (through the headers it includes) a
// temporary folder, the quiet game fixture and a way to run the real `avenida` binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/io/SceneLoader.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "support/GameBinary.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"
#include "support/TempFolder.hpp"

namespace av::test {

// A quiet headless engine with its settings in memory, on a scene folder of the test's own.
inline std::unique_ptr<Engine> makeEngine(const fs::path& sceneFolder, const std::string& locale = "pt_BR",
                                          const fs::path& configFile = shippedConfig()) {
    EngineOptions options = quietOptions(sceneFolder);
    options.configFile = configFile;
    options.locale = locale;
    return std::make_unique<Engine>(gameRegistry(), options);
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

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace av::test
