#pragma once
// The running engine: the world of objects, the services components reach through their
// object, and the frame loop.
//
// One frame, in this order:
//  1. a pending scene load is carried out (the old scene's objects go, kept objects stay);
//  2. wake steps of newly created active components, then every start step due this frame;
//  3. zero or more physics steps of 0.02 s from the time gathered: fixedUpdate of all,
//     then the systems' fixed step (the physics world, then trigger enter / stay / exit);
//  4. input: key and pointer state for the frame; widget presses, slider moves and typing
//     gathered since the last frame take effect, in the order they came;
//  5. update of all active components;
//  6. delayed calls that are due;
//  7. lateUpdate of all;
//  8. destroyed objects go, the systems draw, and the settings store gets its moment.
// Within a step components run in creation order (scene file order). Objects created
// during a step get their wake and start in the next frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/app/Application.hpp"
#include "platform/app/Config.hpp"
#include "platform/app/Formatter.hpp"
#include "platform/app/Log.hpp"
#include "platform/app/Random.hpp"
#include "platform/app/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/FailureLog.hpp"
#include "platform/app/SceneManager.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/SettingsStore.hpp"

namespace av {

class Pressable;

// A subsystem with its own moments in the frame (physics, drawing, audio).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void fixedStep(float /*dt*/) {}   // after every fixedUpdate of a physics step
    virtual void frameEnd() {}                 // drawing and the like, after the late update
    virtual void sceneWillChange() {}          // before the old scene's objects go
    virtual void sceneLoaded() {}              // after the new scene's objects exist
    // A world shift moved each of `roots` (and what is under it) by `delta`, once per listing.
    virtual void objectsShifted(const std::vector<GameObject*>& /*roots*/, const Vec3& /*delta*/) {}
};

struct EngineOptions {
    bool headless = true;
    std::optional<std::filesystem::path> dataDir;  // none: keep the settings in memory only
    std::string locale;                             // "" means the device's
    uint64_t seed = 1;
    std::filesystem::path sceneFolder = std::filesystem::path(AVENIDA_SOURCE_DIR) / "scenes";
    std::filesystem::path configFile = std::filesystem::path(AVENIDA_SOURCE_DIR) / "config" / "avenida.json";
    bool echoLog = true;
};

class Engine {
public:
    // The registry names every component type, shared static and starting system; the caller
    // builds it (main: registerGame) and keeps it for the engine's life.
    explicit Engine(const ComponentRegistry& registry, EngineOptions options = {});
    ~Engine();

    // The log file and the settings database in `folder`, for an engine started without one:
    // a run checks its arguments first, and one that fails them writes nothing.
    void openDataFolder(const std::filesystem::path& folder);
    // One frame of dt seconds (headless runs pass a fixed 1/60 s).
    void frame(float dt);
    // Quit moment: final store commit and failure summary.
    void shutdown();

    World& world() { return world_; }
    Log& log() { return log_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Application& application() { return app_; }
    Config& config() { return config_; }
    Formatter& formatter() { return *formatter_; }
    SettingsStore& store() { return store_; }
    SceneManager& scenes() { return scenes_; }
    FailureLog& failures() { return failures_; }
    const ComponentRegistry& registry() const { return registry_; }
    const EngineOptions& options() const { return options_; }

    // What the player did to a widget between frames (a press, a slider moved, typing): it
    // takes effect at the next frame's input moment, in the order it came with the others,
    // and only if the widget is still active and enabled then; `apply` decides the rest (a
    // locked widget does nothing) and runs as a step of the widget.
    struct WidgetInput {
        Ref<Component> widget;
        const char* step;  // as a failure names it: "press", "value changed"
        void (*apply)(Component& widget, WidgetInput& input) = nullptr;
        float value = 0.0f;
        std::string text;
    };
    void queueInput(WidgetInput input);
    // A press: the button's listeners run, if it can still be pressed.
    void queuePress(Pressable& target);
    // Calls operation of component by name after seconds of game time (Component::invoke).
    void invokeLater(Component& component, const std::string& operation, float seconds);

    void addSystem(std::unique_ptr<EngineSystem> system);
    template <class S>
    S* system() const {
        // Components ask many times a frame; systems come and never go, so a type's system
        // once found stays the answer.
        for (const auto& [type, found] : foundSystems_)
            if (type == &typeid(S)) return static_cast<S*>(found);
        for (const auto& s : systems_)
            if (auto* found = dynamic_cast<S*>(s.get())) {
                foundSystems_.emplace_back(&typeid(S), found);
                return found;
            }
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    // Runs one step of one component inside the failure convention. A template, so that the
    // step's callable is never copied to the heap: this runs for every component every frame.
    template <class Body>
    void runStep(Component& component, const char* step, Body&& body) {
        try {
            body();
        } catch (const MissingReference& e) {
            reportFailure(component, step, e.what());
        } catch (const std::out_of_range& e) {
            reportFailure(component, step, std::string("index out of range: ") + e.what());
        } catch (const std::exception& e) {
            reportFailure(component, step, e.what());
        }
    }

private:
    friend class SceneManager;
    void wakeAndStart();
    void forEachActive(ComponentStep which, const char* step, void (Component::*method)());
    // The components of one step's list that can run, with their places in it, as they were
    // at the last walk. While the world's switches and the starts stand still (nearly every
    // frame) these are exactly the ones the step calls, so the walk reads neither the hidden
    // ones (a car's unused wheel models and speaker cones) nor the objects of the others.
    struct Runnable {
        Component* component;
        size_t index;
    };
    struct RunList {
        std::vector<Runnable> entries;
        uint64_t switches = ~uint64_t(0);
        uint64_t starts = ~uint64_t(0);
    };
    void refresh(RunList& run, const std::vector<Component*>& list);
    void reportFailure(Component& component, const char* step, const std::string& reason);
    void runDelayedCalls();

    struct DelayedCall {
        Ref<Component> target;
        std::string operation;
        double due;
        uint64_t order;
    };

    EngineOptions options_;
    Log log_;
    Time time_;
    Random random_;
    Input input_;
    Application app_;
    Config config_;
    std::unique_ptr<Formatter> formatter_;
    SettingsStore store_;
    const ComponentRegistry& registry_;
    FailureLog failures_;
    World world_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    mutable std::vector<std::pair<const std::type_info*, void*>> foundSystems_;  // by system()
    std::vector<WidgetInput> pendingInput_;
    std::vector<DelayedCall> delayed_;
    uint64_t delayedOrder_ = 0;
    double fixedAccumulator_ = 0.0;
    uint64_t startChangesWalked_ = ~uint64_t(0);  // the world's start changes at the last walk
    uint64_t starts_ = 0;                          // start steps run so far
    RunList runLists_[3];                          // update, lateUpdate, fixedUpdate
    bool shutDown_ = false;
};

}  // namespace av
