#include "platform/app/Engine.hpp"

#include <algorithm>
#include <exception>

#include "platform/scene/Pressable.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/app/Locale.hpp"

namespace av {

namespace {
std::string resolveLocale(const std::string& requested) { return requested.empty() ? deviceLocale() : requested; }
}  // namespace

Engine::Engine(const ComponentRegistry& registry, EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      app_(log_),
      store_(log_),
      registry_(registry),
      failures_(log_),
      world_(*this, registry_),
      scenes_(*this, options_.sceneFolder) {
    log_.setEcho(options_.echoLog);
    app_.setHeadless(options_.headless);
    std::string error;
    if (!options_.configFile.empty() && !config_.load(options_.configFile, error))
        log_.write("Configuration not loaded: " + error);
    formatter_ = std::make_unique<Formatter>(resolveLocale(options_.locale));
    if (!formatter_->valid()) log_.write("Unknown locale '" + resolveLocale(options_.locale) + "', using en_US");
    if (options_.dataDir) openDataFolder(*options_.dataDir);
    else store_.openInMemory();
    for (const auto& make : registry_.systems()) addSystem(make(*this));
}

Engine::~Engine() { shutdown(); }

void Engine::openDataFolder(const std::filesystem::path& folder) {
    options_.dataDir = folder;
    log_.openFile(folder / "avenida.log");
    store_.open(folder / "settings.db");
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    failures_.writeSummary();
    store_.close();
}

void Engine::reportFailure(Component& component, const char* step, const std::string& reason) {
    failures_.report(&component, component.typeName(), component.gameObject().name(), step, reason);
}

void Engine::wakeAndStart() {
    // Wake: each component once, when its object is first active. Start: once, the first
    // frame it is active and enabled, after every wake of the frame. Only components not yet
    // started are walked; those created during these steps wait for the next frame.
    std::vector<Component*>& waiting = world_.waitingToStart();
    // Hidden components wait for as long as they are hidden (a car's unused wheel models):
    // walk them again only when something that could let one of them start has changed.
    if (world_.startChanges() == startChangesWalked_) return;
    startChangesWalked_ = world_.startChanges();
    const size_t count = waiting.size();
    // A step may load a scene at once, which empties the queue under the walk: hence the size checks.
    for (size_t i = 0; i < count && i < waiting.size(); ++i) {
        Component* c = waiting[i];
        if (c->awoken_ || !c->gameObject().activeInHierarchy() || c->gameObject().beingDestroyed()) continue;
        c->awoken_ = true;
        runStep(*c, "awake", [c] { c->awake(); });
    }
    for (size_t i = 0; i < count && i < waiting.size(); ++i) {
        Component* c = waiting[i];
        if (!c->awoken_ || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        ++starts_;
        runStep(*c, "start", [c] { c->start(); });
    }
    // Started ones leave the queue; the rest (hidden, switched off) wait, in their order.
    const auto walked = waiting.begin() + static_cast<std::ptrdiff_t>(std::min(count, waiting.size()));
    waiting.erase(std::remove_if(waiting.begin(), walked, [](Component* c) { return c->started_; }), walked);
}

void Engine::refresh(RunList& run, const std::vector<Component*>& list) {
    run.entries.clear();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->started_ && list[i]->isActiveAndEnabled()) run.entries.push_back({list[i], i});
    run.switches = world_.switches();
    run.starts = starts_;
}

void Engine::forEachActive(ComponentStep which, const char* step, void (Component::*method)()) {
    // New components created during the step wait for the next frame.
    const std::vector<Component*>& list = world_.componentsWith(which);
    const size_t count = list.size();
    RunList& run = runLists_[which == kStepUpdate ? 0 : which == kStepLateUpdate ? 1 : 2];
    if (run.switches != world_.switches() || run.starts != starts_) refresh(run, list);
    // Those listed, for as long as nothing switches; the list holds every component that can
    // run, so the ones between them are skipped unread.
    const uint64_t switches = run.switches;
    size_t next = 0;  // the place in the step's list reached
    for (size_t k = 0; k < run.entries.size() && world_.switches() == switches; ++k) {
        Component* c = run.entries[k].component;
        next = run.entries[k].index + 1;
        // The next one's fields are read soon: start fetching them while this one runs.
        if (k + 1 < run.entries.size()) __builtin_prefetch(run.entries[k + 1].component);
        runStep(*c, step, [c, method] { (c->*method)(); });
    }
    if (world_.switches() == switches) return;
    // Something switched during a step (or a component came or went): from the place reached
    // on, each one is asked as it comes, as it is now.
    for (size_t i = next; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        runStep(*c, step, [c, method] { (c->*method)(); });
    }
}

void Engine::frame(float dt) {
    time_.deltaTime = dt;
    time_.frameCount++;

    // 1. Scene change.
    scenes_.applyPending();
    // 2. Wake and start.
    wakeAndStart();
    // 3. Physics steps in whole fixed ticks.
    fixedAccumulator_ += dt;
    const double step = time_.fixedDeltaTime;
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        time_.inFixedStep = true;
        forEachActive(kStepFixedUpdate, "fixedUpdate", &Component::fixedUpdate);
        for (auto& s : systems_) s->fixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
    // 4. Input, and what was done to the widgets.
    input_.beginFrame();
    auto inputs = std::move(pendingInput_);
    pendingInput_.clear();
    for (auto& in : inputs) {
        Component* widget = in.widget.tryGet();
        if (widget && in.apply && widget->isActiveAndEnabled()) runStep(*widget, in.step, [widget, &in] { in.apply(*widget, in); });
    }
    // 5. Update.
    forEachActive(kStepUpdate, "update", &Component::update);
    // 6. Delayed calls.
    runDelayedCalls();
    // 7. Late update.
    forEachActive(kStepLateUpdate, "lateUpdate", &Component::lateUpdate);
    // 8. Clean up, draw, store moment.
    world_.removeDestroyed();
    for (auto& s : systems_) s->frameEnd();
    time_.time += dt;
    store_.frameEnd(time_.time);
}

void Engine::queueInput(WidgetInput input) { pendingInput_.push_back(std::move(input)); }

void Engine::queuePress(Pressable& target) {
    queueInput({Ref<Component>(&target), "press", [](Component& widget, WidgetInput&) {
                    auto& pressed = static_cast<Pressable&>(widget);
                    if (pressed.pressable()) pressed.press();
                },
                0.0f, {}});
}

void Engine::invokeLater(Component& component, const std::string& operation, float seconds) {
    delayed_.push_back(DelayedCall{Ref<Component>(&component), operation, time_.time + seconds, delayedOrder_++});
}

void Engine::runDelayedCalls() {
    std::vector<DelayedCall> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->due <= time_.time + 1e-9) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& call : due) {
        Component* c = call.target.tryGet();
        // A call whose component went away is dropped, as engines do.
        if (!c || c->gameObject().beingDestroyed()) continue;
        runStep(*c, "delayed call", [c, &call] {
            const CallInfo* info = c->typeInfo() ? c->typeInfo()->call(call.operation) : nullptr;
            if (!info) throw std::runtime_error("no operation '" + call.operation + "' to call later");
            info->invoke(*c, {});
        });
    }
}

void Engine::addSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

void Component::invoke(const std::string& operation, float seconds) { engine().invokeLater(*this, operation, seconds); }

}  // namespace av
