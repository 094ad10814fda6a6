// The frame order of design.md section 4, recorded callback by callback.
#include <algorithm>
#include <functional>

#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"

namespace av::test {
namespace {

using Entries = std::vector<std::string>;

// The recorders of a test write "label:callback" lines into one shared journal, so the order of
// its entries is the order in which the engine called them, across objects and steps.
class Scheduler : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine = makeEngine(folder.path());
    }
    GameObject& make(const std::string& name) { return engine->world().createObject(name); }
    // Without an object given, it makes one named after the label. Given one, it adds to it, so an
    // object can carry several recorders told apart by label.
    Recorder& recorder(const std::string& label, GameObject* on = nullptr) {
        return addRecorder(on ? *on : make(label), journal, label);
    }
    // The journal of one frame.
    Entries frame() {
        // Clearing first means that counts taken after frame() cover that frame alone. Tests that
        // run frames() instead let the journal grow and count over the whole run.
        journal.clear();
        engine->frame(kFrame);
        return journal.entries;
    }

    TempFolder folder;
    std::unique_ptr<Engine> engine;
    Journal journal;
};

TEST_F(Scheduler, FirstFrameWakesAllThenStartsAllThenSteps) {
    // Three recorders are enough to tell the two possible orders apart: all awakes before the
    // first start, and not awake and start object by object. The same holds for update and
    // lateUpdate.
    recorder("a");
    recorder("b");
    recorder("c");
    // 1/60 s is less than one 0.02 s physics step: no fixedUpdate in the first frame.
    EXPECT_EQ(frame(), (Entries{"a:awake", "b:awake", "c:awake", "a:start", "b:start", "c:start", "a:update", "b:update",
                                "c:update", "a:lateUpdate", "b:lateUpdate", "c:lateUpdate"}));
    // The second frame has gathered 2/60 s: one physics step, before the updates.
    EXPECT_EQ(frame(), (Entries{"a:fixedUpdate", "b:fixedUpdate", "c:fixedUpdate", "a:update", "b:update", "c:update",
                                "a:lateUpdate", "b:lateUpdate", "c:lateUpdate"}));
}

TEST_F(Scheduler, StepsRunInCreationOrderWhateverTheHierarchy) {
    // The parent object is made first, but its recorder comes second. The expected order second,
    // first, third therefore follows neither object creation nor the hierarchy, and the child's
    // two recorders are not run together.
    GameObject& parent = make("parent");
    GameObject& child = make("child");
    child.setParent(&parent);
    // Created child-first on the same objects: creation order of the components is what counts.
    recorder("second", &child);
    recorder("first", &parent);
    recorder("third", &child);
    const Entries f = frame();
    EXPECT_EQ(journal.of("update"), (Entries{"second:update", "first:update", "third:update"}));
    EXPECT_EQ(f.front(), "second:awake");
}

TEST_F(Scheduler, SceneFileOrderIsCreationOrder) {
    // Depth first, components before children, in file order.
    std::string error;
    ASSERT_TRUE(loadText(*engine, R"({"objects": [
      {"id": "a", "components": [{"type": "Text", "text": "a1"}, {"type": "Text", "text": "a2"}],
       "children": [{"id": "a_child", "components": [{"type": "Text", "text": "a3"}]}]},
      {"id": "b", "components": [{"type": "Text", "text": "b1"}]}
    ]})", error))
        << error;
    std::vector<std::string> texts;
    // The cast is unchecked and holds because the text loaded above contains no component but
    // Text. Another type added there would need a check here.
    for (Component* c : engine->world().components()) texts.push_back(static_cast<Text*>(c)->text);
    EXPECT_EQ(texts, (Entries{"a1", "a2", "a3", "b1"}));
}

TEST_F(Scheduler, FixedStepsPerFrameFollowTheGatheredTime) {
    Recorder& r = recorder("r");
    int fixedThisFrame = 0;
    r.onFixedUpdate = [&](Recorder&) { ++fixedThisFrame; };
    std::vector<int> perFrame;
    int total = 0;
    for (int n = 1; n <= 60; ++n) {
        fixedThisFrame = 0;
        engine->frame(kFrame);
        perFrame.push_back(fixedThisFrame);
        // Integer division gives the floor: n = 6 gives 30 / 6 = 5 and n = 7 gives 35 / 6 = 5, so
        // frame 7 has no step. At n = 6 the gathered time is exactly five ticks, so losing a tick
        // to rounding in the sum would fail here.
        total += fixedThisFrame;
        // Whole ticks of 0.02 s in n/60 s: floor(5n/6).
        EXPECT_EQ(total, 5 * n / 6) << "after frame " << n;
    }
    EXPECT_EQ(total, 50);
    // Frame by frame: 0, 1, 1, 1, 1, 1, then the same again.
    for (int n = 0; n < 60; ++n) EXPECT_EQ(perFrame[n], n % 6 == 0 ? 0 : 1) << "frame " << n + 1;
    // A long frame runs several steps (0.1 s = 5 steps).
    fixedThisFrame = 0;
    // After 60 frames the gathered time is exactly 50 ticks with nothing left over, so these 0.1 s
    // give five steps with no help from a remainder.
    engine->frame(0.1f);
    EXPECT_EQ(fixedThisFrame, 5);
}

// Presses gathered in one frame run in step 4, each only if its button can still be pressed
// then: one that an earlier press of the frame hid, switched off or locked is dropped.
TEST_F(Scheduler, AQueuedPressRunsOnlyIfItsButtonIsStillPressableWhenItsTurnComes) {
    struct Case {
        const char* name;
        // Runs on each press of the first button that gets through, so twice in the cases where
        // that button stays pressable. Doing the same switch a second time must change nothing.
        std::function<void(GameObject& panel, Button& other)> firstPressDoes;
        int firstRuns, otherRuns;
    };
    const std::vector<Case> cases = {
        {"does nothing", [](GameObject&, Button&) {}, 2, 1},
        {"hides the panel both sit on", [](GameObject& panel, Button&) { panel.setActive(false); }, 1, 0},
        {"switches the other button off", [](GameObject&, Button& other) { other.setEnabled(false); }, 2, 0},
        {"locks the other button", [](GameObject&, Button& other) { other.interactable = false; }, 2, 0},
    };
    for (const Case& c : cases) {
        // A new engine for each case, because the cases leave panels hidden and buttons locked.
        engine = makeEngine(folder.path());
        GameObject& panel = make("panel");
        GameObject& firstObject = make("first");
        GameObject& otherObject = make("other");
        firstObject.setParent(&panel);
        otherObject.setParent(&panel);
        Button& first = firstObject.addComponent<Button>();
        Button& other = otherObject.addComponent<Button>();
        int firstPresses = 0, otherPresses = 0;
        first.addListener([&] { ++firstPresses, c.firstPressDoes(panel, other); });
        other.addListener([&] { ++otherPresses; });
        // Lets the new objects go through their first frame before anything is pressed.
        engine->frame(kFrame);
        // The queue is first, other, first. When the first press hides the panel, both remaining
        // presses are dropped, giving 1 and 0. When it only switches off or locks the other
        // button, the third press still runs, giving 2 and 0.
        engine->queuePress(first);
        engine->queuePress(other);
        engine->queuePress(first);  // the same button twice in a frame: two fingers, or a click and the pad
        engine->frame(kFrame);
        EXPECT_EQ(firstPresses, c.firstRuns) << "the first press " << c.name;
        EXPECT_EQ(otherPresses, c.otherRuns) << "the first press " << c.name;
    }
}

TEST_F(Scheduler, SliderMovesAndTypingTakeEffectAtTheInputStepInTheOrderTheyCame) {
    Recorder& r = recorder("r");
    GameObject& widgets = make("widgets");
    GameObject& sliderObject = make("slider");
    GameObject& fieldObject = make("field");
    sliderObject.setParent(&widgets);
    fieldObject.setParent(&widgets);
    Button& button = widgets.addComponent<Button>();
    Slider& slider = sliderObject.addComponent<Slider>();
    InputField& field = fieldObject.addComponent<InputField>();
    // Writes down the slider's value at the moment of the press. That shows whether the press ran
    // between the two slider moves or after both.
    button.addListener([&] { journal.add("button:press(slider " + std::to_string(slider.value()) + ")"); });
    slider.addListener([&](float v) { journal.add("slider:" + std::to_string(v) + "(field '" + field.text + "')"); });
    r.onUpdate = [&](Recorder&) { journal.add("r:sees " + std::to_string(slider.value()) + " '" + field.text + "'"); };
    frame();
    frame();  // past the first physics step, so the next frame has one before its input

    // Queued in the order text, 0.25, press, 0.75. The text has no listener here, but the first
    // slider entry already shows 'Ana', so it was applied before the slider moved.
    field.queueText("Ana");
    slider.queueValue(0.25f);
    engine->queuePress(button);
    slider.queueValue(0.75f);
    EXPECT_EQ(slider.value(), 0.0f) << "nothing changes before the frame's input step";
    EXPECT_EQ(field.text, "");
    // The press sees 0.25 and not 0.75, so moves are not merged into the last one. The input comes
    // after the physics step and before the update, which sees the final values.
    EXPECT_EQ(frame(), (Entries{"r:fixedUpdate", "slider:0.250000(field 'Ana')", "button:press(slider 0.250000)",
                                "slider:0.750000(field 'Ana')", "r:update", "r:sees 0.750000 'Ana'", "r:lateUpdate"}));

    // A widget hidden or locked by then takes nothing.
    struct Case {
        const char* name;
        // Called after the input is queued and before the frame that would apply it, so the check
        // has to happen when the input is applied and not when it is queued.
        std::function<void()> before;
    };
    const std::vector<Case> cases = {
        {"hidden", [&] { widgets.setActive(false); }},
        {"switched off", [&] { slider.setEnabled(false), field.setEnabled(false); }},
        {"locked", [&] { slider.interactable = false, field.interactable = false; }},
    };
    for (const Case& c : cases) {
        slider.queueValue(0.5f);
        field.queueText("Bia");
        c.before();
        frame();
        // Still the values from the first part of the test, since what was queued in this case was
        // dropped.
        EXPECT_EQ(slider.value(), 0.75f) << c.name;
        EXPECT_EQ(field.text, "Ana") << c.name;
        // Undoes all three switches whatever the case did, so the next case starts with usable
        // widgets.
        widgets.setActive(true);
        slider.setEnabled(true), field.setEnabled(true);
        slider.interactable = field.interactable = true;
    }
}

TEST_F(Scheduler, DelayedCallByNameRunsAfterUpdateBeforeLateUpdateAtItsFrame) {
    Recorder& r = recorder("r");
    r.onStart = [](Recorder& self) { self.invoke("Op", 0.5f); };
    int frameOfCall = -1;
    for (int n = 1; n <= 40; ++n) {
        const Entries f = frame();
        if (std::find(f.begin(), f.end(), "r:Op") == f.end()) continue;
        // Fails if an earlier frame had already run the call: one request gives one call, not a
        // repeating one.
        EXPECT_EQ(frameOfCall, -1) << "called twice";
        frameOfCall = n;
        // Between the update and the late update of that frame.
        const auto op = std::find(f.begin(), f.end(), "r:Op");
        EXPECT_EQ(*(op - 1), "r:update");
        EXPECT_EQ(*(op + 1), "r:lateUpdate");
    }
    // Frame 1 starts at 0 s, frame 31 at 30/60 = 0.5 s.
    EXPECT_EQ(frameOfCall, 31);
}

TEST_F(Scheduler, DelayedCallsTable) {
    struct Case {
        float delay;
        int frameCalled;  // frame (1 = the frame of the request) in which it runs
    };
    // Requested in the update of frame 1, whose time is 0.
    const std::vector<Case> cases = {{0.0f, 1}, {0.01f, 2}, {1.0f / 60.0f, 2}, {0.1f, 7}, {1.0f, 61}, {2.0f, 121}};
    for (const auto& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        Journal j;
        auto e = makeEngine(folder.path());
        Recorder& r = addRecorder(e->world().createObject("r"), j, "r");
        // The update runs again in later frames; the flag keeps it to a single request.
        bool asked = false;
        r.onUpdate = [&](Recorder& self) {
            if (!asked) self.invoke("Op", c.delay);
            asked = true;
        };
        int called = -1;
        // The limit of 130 lies above the latest expected frame, 121. If the call does not come,
        // called stays -1 and the comparison fails instead of the loop running on.
        for (int n = 1; n <= 130 && called < 0; ++n) {
            e->frame(kFrame);
            if (j.count("r:Op")) called = n;
        }
        EXPECT_EQ(called, c.frameCalled);
        EXPECT_EQ(j.count("r:Op"), 1u);
    }
}

TEST_F(Scheduler, DelayedCallsDueTogetherRunByDueTimeThenRequestOrder) {
    Recorder& a = recorder("a");
    Recorder& b = recorder("b");
    a.onStart = [](Recorder& self) {
        // Asked for first but due last, so request order alone would put it in front. The two
        // calls due at 0.1 s come out as a, then b, because a's start ran first.
        self.invoke("Other", 0.2f);
        self.invoke("Op", 0.1f);
    };
    b.onStart = [](Recorder& self) { self.invoke("Op", 0.1f); };
    std::vector<std::string> calls;
    // Twenty frames reach 19 / 60 = 0.317 s, past the later due time of 0.2 s. The calls are
    // collected frame by frame, since frame() clears the journal.
    for (int n = 0; n < 20; ++n) {
        frame();
        for (const auto& e : journal.entries)
            if (e.find(":Op") != std::string::npos || e.find(":Other") != std::string::npos) calls.push_back(e);
    }
    EXPECT_EQ(calls, (Entries{"a:Op", "b:Op", "a:Other"}));
}

TEST_F(Scheduler, DelayedCallOfUnknownOperationIsAFailureOfThatComponent) {
    Recorder& r = recorder("r");
    // Asking for an unknown name does not fail by itself; the failure comes when the call is due.
    // It is then logged once, with the component's type and the fact that it was a delayed call.
    r.onStart = [](Recorder& self) { self.invoke("NoSuchOperation", 0.0f); };
    frames(*engine, 2);
    const auto found = logLinesWith(*engine, "NoSuchOperation");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("Recorder"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("delayed call"), std::string::npos) << found[0];
}

TEST_F(Scheduler, DelayedCallOfADestroyedComponentIsDropped) {
    Recorder& r = recorder("r");
    r.onStart = [](Recorder& self) {
        self.invoke("Op", 0.1f);
        // The component is destroyed in its first frame, while its call is due at 0.1 s in frame
        // 7. The twenty frames go well past that, so a call left in the queue would have had its
        // chance to run.
        self.gameObject().world().destroy(self.gameObject());
    };
    frames(*engine, 20);
    EXPECT_EQ(journal.count("r:Op"), 0u);
    // A call dropped with its component is normal and is not counted as a failure.
    EXPECT_EQ(engine->failures().totalFailures(), 0u);
}

TEST_F(Scheduler, InactiveObjectsGetNoStepsAndWakeWhenFirstActivated) {
    GameObject& hidden = make("hidden");
    // Switched off before a frame has run, so its recorder and the child's have not been woken at
    // all. A later switch off, as further down, does not undo a wake.
    hidden.setActive(false);
    GameObject& hiddenChild = make("hiddenChild");
    hiddenChild.setParent(&hidden);
    recorder("h", &hidden);
    recorder("hc", &hiddenChild);
    Recorder& switcher = recorder("s");
    frames(*engine, 10);
    EXPECT_EQ(journal.count("h:awake"), 0u);
    EXPECT_EQ(journal.count("hc:awake"), 0u);
    EXPECT_EQ(journal.of("update").size(), 10u);  // the switcher's only
    // Activated in an update: the wake and start come at the start of the next frame.
    switcher.onUpdate = [&](Recorder&) { hidden.setActive(true); };
    Entries f = frame();
    EXPECT_EQ(std::count(f.begin(), f.end(), "h:update"), 0);
    // The callback would otherwise switch the object on again in later frames and spoil the
    // deactivation tested below.
    switcher.onUpdate = nullptr;
    f = frame();
    // Guards the range begin() + 4 in the next check. That range also shows that both are woken
    // before either is started.
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ((Entries(f.begin(), f.begin() + 4)), (Entries{"h:awake", "hc:awake", "h:start", "hc:start"}));
    EXPECT_EQ(std::count(f.begin(), f.end(), "h:update"), 1);
    EXPECT_EQ(std::count(f.begin(), f.end(), "hc:update"), 1);
    // Deactivated again: steps stop; reactivated: they resume, with no second wake or start.
    hidden.setActive(false);
    f = frame();
    EXPECT_EQ(std::count(f.begin(), f.end(), "h:update"), 0);
    EXPECT_EQ(std::count(f.begin(), f.end(), "hc:lateUpdate"), 0);
    hidden.setActive(true);
    f = frame();
    EXPECT_EQ(std::count(f.begin(), f.end(), "h:update"), 1);
    // The journal was cleared at the start of this frame, so a sum of 0 means no second wake or
    // start on coming back.
    EXPECT_EQ(journal.count("h:awake") + journal.count("h:start"), 0u);
}

// A frame skips, unread, the components that could not run when the step began, for as long
// as nothing switches; a switch during a step counts from the next component on, as if each
// were asked when its turn comes.
TEST_F(Scheduler, ASwitchDuringAStepCountsForTheRestOfThatStep) {
    struct Parts {
        // Order matters: first lies before the switcher in creation order, middle and last after
        // it. So a switch can be aimed at a component whose turn has passed or is still to come.
        Recorder &first, &switcher, &middle, &last;
        GameObject& unrelated;
    };
    struct Case {
        const char* name;
        std::function<void(Parts&)> before;  // between frames, once all have started
        std::function<void(Parts&)> during;  // in the switcher's update
        Entries updates, lateUpdates;
    };
    const Entries all = {"first", "switcher", "middle", "last"};
    const auto nothing = [](Parts&) {};
    // The case that switches on one already passed shows the rule best: first misses this update,
    // because its turn is over, but gets the late update of the same frame. A component marked to
    // go drops out of both steps at once, although it is freed later.
    const std::vector<Case> cases = {
        {"switches nothing", nothing, nothing, all, all},
        {"switches an object no step looks at", nothing, [](Parts& p) { p.unrelated.setActive(false); }, all, all},
        {"switches off one further on", nothing, [](Parts& p) { p.middle.setEnabled(false); },
         {"first", "switcher", "last"}, {"first", "switcher", "last"}},
        {"switches on one further on", [](Parts& p) { p.middle.setEnabled(false); },
         [](Parts& p) { p.middle.setEnabled(true); }, all, all},
        {"switches on the last, after every one that could run", [](Parts& p) { p.last.setEnabled(false); },
         [](Parts& p) { p.last.setEnabled(true); }, all, all},
        {"shows the object of one further on", [](Parts& p) { p.middle.gameObject().setActive(false); },
         [](Parts& p) { p.middle.gameObject().setActive(true); }, all, all},
        {"switches one further on off and on again", nothing,
         [](Parts& p) { p.middle.setEnabled(false), p.middle.setEnabled(true); }, all, all},
        {"switches on one already passed", [](Parts& p) { p.first.setEnabled(false); },
         [](Parts& p) { p.first.setEnabled(true); }, {"switcher", "middle", "last"}, all},
        {"hides its own object", nothing, [](Parts& p) { p.switcher.gameObject().setActive(false); }, all,
         {"first", "middle", "last"}},
        {"marks one further on to go", nothing,
         [](Parts& p) { p.middle.gameObject().world().destroy(p.middle.gameObject()); }, {"first", "switcher", "last"},
         {"first", "switcher", "last"}},
        {"nothing, one having been switched off between frames", [](Parts& p) { p.middle.setEnabled(false); },
         nothing, {"first", "switcher", "last"}, {"first", "switcher", "last"}},
    };
    for (const Case& c : cases) {
        engine = makeEngine(folder.path());
        // Entries in a braced list are evaluated from left to right, so the recorders are created
        // in the order written. Passing the calls as ordinary function arguments would not promise
        // that.
        Parts parts{recorder("first"), recorder("switcher"), recorder("middle"), recorder("last"), make("unrelated")};
        frames(*engine, 2);  // started, and the walk has seen them all run once
        c.before(parts);
        // A frame in between lets the engine settle on the state that before() left, so the switch
        // during the update meets an arrangement already walked once.
        frames(*engine, 1);
        parts.switcher.onUpdate = [&](Recorder&) { c.during(parts); };
        frame();
        const auto labels = [&](const std::string& step) {
            Entries found;
            // Cuts the entry at the colon, so "middle:update" becomes "middle" and can be compared
            // with the lists in the table.
            for (const std::string& e : journal.of(step)) found.push_back(e.substr(0, e.find(':')));
            return found;
        };
        EXPECT_EQ(labels("update"), c.updates) << "the switcher " << c.name;
        EXPECT_EQ(labels("lateUpdate"), c.lateUpdates) << "the switcher " << c.name;
        // The callback refers to parts and c, which belong to this pass of the loop, so it is
        // taken away before they are gone.
        parts.switcher.onUpdate = nullptr;
    }
}

TEST_F(Scheduler, DisabledComponentWakesButStartsWhenEnabled) {
    Recorder& r = recorder("r");
    r.setEnabled(false);
    frames(*engine, 3);
    // Compares the whole journal over three frames. The wake depends on the object being active,
    // while start and the steps also need the component to be enabled.
    EXPECT_EQ(journal.entries, (Entries{"r:awake"}));
    r.setEnabled(true);
    const Entries f = frame();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.front(), "r:start");
    EXPECT_EQ(journal.count("r:awake"), 0u);
}

TEST_F(Scheduler, ObjectsCreatedDuringAStepStartNextFrame) {
    Recorder& maker = recorder("maker");
    Recorder* made = nullptr;
    maker.onUpdate = [&](Recorder& self) {
        if (made) return;
        // Adds a component while the engine is going through the components for the update, so
        // that walk has to cope with the list growing under it. The flag above keeps it to one new
        // object.
        made = &addRecorder(self.gameObject().world().createObject("made"), journal, "made");
    };
    Entries f = frame();
    EXPECT_EQ(std::count(f.begin(), f.end(), "made:awake"), 0);
    EXPECT_EQ(std::count(f.begin(), f.end(), "made:lateUpdate"), 0);
    f = frame();
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[0], "made:awake");
    EXPECT_EQ(f[1], "made:start");
    // Every step of the frame it started in, though nothing switched since the walks last looked.
    EXPECT_EQ(std::count(f.begin(), f.end(), "made:fixedUpdate"), 1);
    EXPECT_EQ(std::count(f.begin(), f.end(), "made:update"), 1);
    EXPECT_EQ(std::count(f.begin(), f.end(), "made:lateUpdate"), 1);
}

TEST_F(Scheduler, ObjectsCreatedDuringWakeStartNextFrame) {
    Recorder& maker = recorder("maker");
    // The new object appears while others are being woken and is still left for the next frame:
    // the whole first frame, checked below, belongs to the maker alone.
    maker.onAwake = [&](Recorder& self) { addRecorder(self.gameObject().world().createObject("made"), journal, "made"); };
    Entries f = frame();
    EXPECT_EQ(f, (Entries{"maker:awake", "maker:start", "maker:update", "maker:lateUpdate"}));
    f = frame();
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[0], "made:awake");
    EXPECT_EQ(f[1], "made:start");
}

TEST_F(Scheduler, DestroyIsDeferredToAfterTheLateUpdate) {
    Recorder& killer = recorder("killer");
    Recorder& victim = recorder("victim");
    GameObject& victimChild = make("victimChild");
    victimChild.setParent(&victim.gameObject());
    recorder("victimChild", &victimChild);
    Recorder& watcher = recorder("watcher");
    frames(*engine, 1);

    Ref<GameObject> victimRef = victim.gameObject().ref();
    Ref<GameObject> childRef = victimChild.ref();
    Ref<Recorder> componentRef(&victim);
    bool validInLateUpdate = false;
    // The killer was created before the victim, so the mark is set before the victim's turn in
    // this same update. That is why not even its update appears. Destroying the parent marks the
    // child with it.
    killer.onUpdate = [&](Recorder& self) { self.gameObject().world().destroy(victimRef.get()); };
    watcher.onLateUpdate = [&](Recorder&) { validInLateUpdate = victimRef.valid() && componentRef.valid(); };
    const size_t before = engine->world().objectCount();
    const Entries f = frame();
    // Must be cleared before the next frame: the Ref no longer has an object by then, and get()
    // would throw inside the killer's update.
    killer.onUpdate = nullptr;
    watcher.onLateUpdate = nullptr;
    // Marked objects (children too) get no more steps in that frame...
    EXPECT_EQ(std::count(f.begin(), f.end(), "victim:update"), 0);
    EXPECT_EQ(std::count(f.begin(), f.end(), "victimChild:lateUpdate"), 0);
    // ...but live until the late update is over, then go, after everyone's late update.
    EXPECT_TRUE(validInLateUpdate);
    const auto lastLate = std::find(f.begin(), f.end(), "watcher:lateUpdate");
    const auto destroyed = std::find(f.begin(), f.end(), "victim:destroy");
    ASSERT_NE(destroyed, f.end());
    // Both iterators are into the same list, so comparing them compares positions. The watcher was
    // created last, so its late update is the last one of the frame.
    EXPECT_LT(lastLate, destroyed);
    EXPECT_EQ(std::count(f.begin(), f.end(), "victimChild:destroy"), 1);
    EXPECT_EQ(engine->world().objectCount(), before - 2);
    // Every Ref to them now reads as missing.
    EXPECT_FALSE(victimRef.valid());
    EXPECT_FALSE(childRef.valid());
    EXPECT_FALSE(componentRef.valid());
    // The three ways of reading a dead Ref differ: tryGet() gives null, while get() and the arrow
    // throw MissingReference.
    EXPECT_EQ(victimRef.tryGet(), nullptr);
    EXPECT_THROW(victimRef.get(), MissingReference);
    EXPECT_THROW((void)componentRef->label, MissingReference);
    EXPECT_EQ(engine->world().find("victim"), nullptr);
    // Nothing of them runs again.
    const Entries g = frame();
    // rfind with position 0 matches just at the beginning, so this rejects entries starting with
    // "victim", which covers victimChild too.
    for (const auto& e : g) EXPECT_EQ(e.rfind("victim", 0), std::string::npos) << e;
}

TEST_F(Scheduler, FindsSkipObjectsMarkedForDestruction) {
    GameObject& o = make("gone");
    o.setTag("T");
    Recorder& r = recorder("r");
    // The starting values are ones the checks below reject, so the test cannot pass if the update
    // does not run.
    GameObject* foundAfterDestroy = &o;
    size_t taggedAfterDestroy = 99;
    r.onUpdate = [&](Recorder& self) {
        // The object still exists after this call, as it is freed after the late update, but the
        // finds in the next lines must already leave it out.
        self.gameObject().world().destroy(o);
        foundAfterDestroy = self.gameObject().world().find("gone");
        taggedAfterDestroy = self.gameObject().world().findAllWithTag("T").size();
    };
    frames(*engine, 1);
    EXPECT_EQ(foundAfterDestroy, nullptr);
    EXPECT_EQ(taggedAfterDestroy, 0u);
}

TEST_F(Scheduler, SameOrderOverManyFrames) {
    recorder("a");
    recorder("b");
    frames(*engine, 1);
    for (int n = 0; n < 5; ++n) {
        const Entries f = frame();
        Entries steps;
        // Physics steps are left out because their number depends on the time gathered so far and
        // not on the order being tested.
        for (const auto& e : f)
            if (e.find(":fixedUpdate") == std::string::npos) steps.push_back(e);
        EXPECT_EQ(steps, (Entries{"a:update", "b:update", "a:lateUpdate", "b:lateUpdate"}));
    }
}

}  // namespace
}  // namespace av::test
