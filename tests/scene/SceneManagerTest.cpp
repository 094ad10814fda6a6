// Scene changes by name: when they happen, what survives them, and what a bad name does.
#include "garage/Menu.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {
namespace {

// Both scenes are written before the engine is made. Scene A has a Menu, through which tests ask
// for a change as a component would, and a label; scene B has just a label, so which label can be
// found tells which scene is there.
class SceneChanges : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder.scene("A", R"({"objects": [
          {"id": "menu", "name": "MenuA", "components": [{"type": "Menu"}]},
          {"id": "label", "name": "LabelA", "components": [{"type": "Text", "text": "a"}]}
        ]})");
        folder.scene("B", R"({"objects": [
          {"id": "label", "name": "LabelB", "components": [{"type": "Text", "text": "b"}]}
        ]})");
        engine = makeEngine(folder.path());
    }

    TempFolder folder;
    std::unique_ptr<Engine> engine;
    Journal journal;
};

TEST_F(SceneChanges, ALoadRequestedDuringAFrameHappensAtTheStartOfTheNext) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    GameObject& watcherObject = engine->world().createObject("watcher");
    // Without this the watcher would go with scene A and could not look at the world in frame 3.
    watcherObject.keepAcrossLoads();
    Recorder& watcher = addRecorder(watcherObject, journal, "watcher");
    bool oldSceneInLateUpdate = false;
    bool newSceneInUpdate = false;
    int frame = 0;
    watcher.onUpdate = [&](Recorder& self) {
        if (frame == 2) component<Menu>(self.engine(), "MenuA").ChangeScene("B");
        if (frame == 3) newSceneInUpdate = self.engine().world().find("LabelB") != nullptr;
    };
    watcher.onLateUpdate = [&](Recorder& self) {
        if (frame == 2) oldSceneInLateUpdate = self.engine().world().find("LabelA") != nullptr;
    };
    // The loop leaves frame at 3. The callbacks read this variable by reference, so the single
    // engine->frame() further down runs as frame 3 and takes the branch that looks for LabelB.
    for (frame = 1; frame <= 2; ++frame) engine->frame(kFrame);
    EXPECT_TRUE(oldSceneInLateUpdate);
    EXPECT_TRUE(engine->scenes().hasPending());
    EXPECT_EQ(engine->scenes().activeScene(), "A");
    EXPECT_NE(engine->world().find("LabelA"), nullptr);  // still there between the frames
    engine->frame(kFrame);
    EXPECT_TRUE(newSceneInUpdate);
    EXPECT_EQ(engine->scenes().activeScene(), "B");
    EXPECT_EQ(engine->world().find("LabelA"), nullptr);
    EXPECT_EQ(journal.count("watcher:awake"), 1u);  // the kept object is not woken again
}

TEST_F(SceneChanges, UnknownSceneNameIsLoggedAndTheCurrentSceneKeepsRunning) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    frames(*engine, 1);
    // Kept to compare addresses later: finding the same object again shows that scene A went on
    // running and was not loaded a second time.
    GameObject* label = engine->world().find("LabelA");
    const size_t count = engine->world().objectCount();
    component<Menu>(*engine, "MenuA").ChangeScene("Nope");
    frames(*engine, 2);
    EXPECT_EQ(engine->scenes().activeScene(), "A");
    EXPECT_EQ(engine->world().find("LabelA"), label);
    EXPECT_EQ(engine->world().objectCount(), count);
    const auto found = logLinesWith(*engine, "'Nope'");
    // Two frames have run but there is one line, so a failed request is reported once and not
    // tried again in the next frame.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("not in the game"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("'A'"), std::string::npos) << found[0];
    EXPECT_FALSE(engine->scenes().hasPending());
    EXPECT_EQ(engine->scenes().lastError(), "'Nope' is not in the game");
    component<Menu>(*engine, "MenuA").ChangeScene("B");
    frames(*engine, 1);
    EXPECT_EQ(engine->scenes().lastError(), "") << "cleared by a load that happened";
}

TEST_F(SceneChanges, NamesThatAreNotSceneFilesAreRefused) {
    folder.write("sub/C.json", R"({"objects": []})");
    // The file for "sub/C" does exist and is still refused, as are a path leading upward, a name
    // with its extension and a name in the wrong case. A scene is known by the bare name of a file
    // directly in the folder.
    for (const std::string name : {"", "sub/C", "../A", "A.json", "a"}) {
        EXPECT_FALSE(engine->scenes().exists(name)) << name;
        EXPECT_FALSE(engine->scenes().loadNow(name)) << name;
    }
    EXPECT_TRUE(engine->scenes().exists("A"));
    EXPECT_EQ(engine->scenes().sceneNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SceneChanges, ChangeSceneToTheSceneShownReloadsIt) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    GameObject& keptObject = engine->world().createObject("Kept");
    keptObject.keepAcrossLoads();
    Recorder& kept = addRecorder(keptObject, journal, "kept");
    frames(*engine, 2);
    DataGame::Result = 1234.0f;
    DataGame::RodasIndex = 5;
    // The reload brings a new object with the same name, so a find alone could not tell old from
    // new. The Ref follows the old one, and the changed text on the next line must be gone as
    // well.
    Ref<GameObject> oldLabel = engine->world().find("LabelA")->ref();
    component<Text>(*engine, "LabelA").text = "changed";
    component<Menu>(*engine, "MenuA").ChangeScene("A");
    frames(*engine, 1);
    // New objects from the file...
    EXPECT_FALSE(oldLabel.valid());
    ASSERT_NE(engine->world().find("LabelA"), nullptr);
    EXPECT_EQ(component<Text>(*engine, "LabelA").text, "a");
    EXPECT_EQ(engine->world().findAllComponents<Menu>().size(), 1u);
    // ...the kept object the same one, not woken or started again, and the statics as they were.
    EXPECT_EQ(engine->world().find("Kept"), &keptObject);
    EXPECT_EQ(journal.count("kept:awake"), 1u);
    EXPECT_EQ(journal.count("kept:start"), 1u);
    // Two frames before the request and one after it. The frame that performs the reload still
    // updates the kept object.
    EXPECT_EQ(journal.count("kept:update"), 3u);
    EXPECT_EQ(DataGame::Result, 1234.0f);
    EXPECT_EQ(DataGame::RodasIndex, 5);
    EXPECT_EQ(engine->scenes().activeScene(), "A");
    (void)kept;
}

TEST_F(SceneChanges, TheLastRequestOfAFrameWins) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    // Both requests come before a frame has run. The later one replaces the earlier, so the
    // unknown name neither blocks scene B nor leaves the engine without a scene change.
    engine->scenes().loadScene("Nope");
    engine->scenes().loadScene("B");
    frames(*engine, 1);
    EXPECT_EQ(engine->scenes().activeScene(), "B");
}

TEST_F(SceneChanges, ASceneChangeIsAStoreMoment) {
    // This test needs an engine with a data folder, so it builds its own instead of using the
    // fixture's. The folder is declared before it and is therefore removed after it.
    TempFolder data;
    EngineOptions options = quietOptions();
    options.sceneFolder = folder.path();
    options.dataDir = data.path();
    Engine e(gameRegistry(), options);
    ASSERT_TRUE(e.scenes().loadNow("A"));
    e.store().setFloat("x", 1.0f);
    e.frame(kFrame);  // the first moment commits at once
    // The commit count is read once the store has nothing left to do; read earlier, it could miss
    // a commit still under way.
    e.store().waitIdle();
    const auto afterFirst = e.store().stats().commits;
    ASSERT_GE(afterFirst, 1u);
    // Well under a second later a change waits...
    e.store().setFloat("Dinheiro", 7.0f);
    e.frame(kFrame);
    e.store().waitIdle();
    // A single frame has passed since the first commit, so the new value stays uncommitted. This
    // makes the extra commit below attributable to the scene change and not to elapsed time.
    EXPECT_EQ(e.store().stats().commits, afterFirst);
    // ...unless the scene changes.
    e.scenes().loadScene("B");
    e.frame(kFrame);
    e.store().waitIdle();
    EXPECT_EQ(e.store().stats().commits, afterFirst + 1);
}

}  // namespace
}  // namespace av::test
