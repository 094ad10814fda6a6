// The photo mode in the shipped town: opened from the car panel, the driving screen's widgets
// go, a drag and the wheel turn and bring the camera round the car in use, "Tirar foto" saves
// a PNG with no widget drawn in it, and "Fechar" gives the driving screen back.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/ModoFoto.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "render_gl/GlTestSupport.hpp"

namespace av::test {
namespace {

bool isAncestorOf(const GameObject& root, const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

class PhotoModeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(open(shippedScenes(), "Cidade"));
        engine->application().setPicturesFolder(pictures.path() / "fotos");
        run(20);
    }
    Button& button(const std::string& name) { return component<Button>(*engine, name); }
    void press(const std::string& name) {
        ASSERT_TRUE(button(name).pressable()) << name;
        engine->queuePress(button(name));
        run(2);
    }
    ModoFoto& photo() { return component<ModoFoto>(*engine, "ModoFoto"); }
    bool active(const std::string& name) { return object(*engine, name).activeInHierarchy(); }

    // A mouse drag from a point, by dx, dy pixels, in small steps as a hand moves.
    void drag(int x, int y, int dx, int dy) {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = x;
        down.button.y = y;
        SDL_PushEvent(&down);
        run(1);
        for (int step = 1; step <= 10; ++step) {
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.state = SDL_BUTTON_LMASK;
            move.motion.x = x + dx * step / 10;
            move.motion.y = y + dy * step / 10;
            move.motion.xrel = dx / 10;
            move.motion.yrel = dy / 10;
            SDL_PushEvent(&move);
            run(1);
        }
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        up.button.x = x + dx;
        up.button.y = y + dy;
        SDL_PushEvent(&up);
        run(1);
    }
    void wheel(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<int>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
        run(2);
    }
    // The boxes of the buttons and labels drawn on a screen of the picture's size.
    std::vector<UiBox> widgetBoxes(const Image& image) {
        std::vector<UiBox> boxes;
        for (const auto& item : layoutWidgets(engine->world(), Vec2(image.width, image.height)))
            if (item.kind == WidgetKind::Button) boxes.push_back(item.box);
        return boxes;
    }
};

TEST_F(PhotoModeTest, OrbitsTheCarSavesAPictureWithoutWidgetsAndGivesTheScreenBack) {
    press("BotaoCarro");
    press("BotaoFoto");
    ASSERT_TRUE(photo().aberto());
    for (const char* gone : {"Camera1", "CameraMapa"}) EXPECT_FALSE(active(gone)) << gone << " stays in the photo mode";
    EXPECT_TRUE(active("CameraFoto"));
    EXPECT_TRUE(button("BotaoTirarFoto").pressable());
    // Only the photo mode's own widgets are drawn: not the toolbar, the pedals nor a place's panel.
    for (const auto& item : layoutWidgets(engine->world(), Vec2(1280, 720)))
        EXPECT_TRUE(isAncestorOf(object(*engine, "CanvasFoto"), item.widget->gameObject()))
            << item.widget->gameObject().name() << " is drawn over the photo";

    // The car in the middle of the picture, whichever way the camera is turned.
    const Vec3 car = CarInUse::current(*engine)->transform().position() + Vec3(0, 0.8f, 0);
    const Image first = shot("photo-first");
    const Vec2 middle(first.width / 2.0f, first.height / 2.0f);
    EXPECT_LT(glm::distance(onScreen("CameraFoto", car, first), middle), 4.0f);

    const float turnedFrom = photo().giro();
    const Vec3 eyeFrom = object(*engine, "CameraFoto").transform().position();
    drag(first.width / 3, first.height / 3, 200, 0);
    EXPECT_GT(std::fabs(photo().giro() - turnedFrom), 30.0f) << "a drag turns the camera round the car";
    const Vec3 eyeTo = object(*engine, "CameraFoto").transform().position();
    EXPECT_GT(glm::distance(eyeFrom, eyeTo), 2.0f);
    EXPECT_NEAR(glm::distance(eyeTo, car), glm::distance(eyeFrom, car), 0.05f) << "at the same distance";
    const float far = photo().distancia;
    wheel(3);
    EXPECT_LT(photo().distancia, far - 2.0f) << "the wheel brings it nearer";
    press("BotaoAfastarFoto");
    EXPECT_NEAR(photo().distancia, far - 2.0f, 0.05f);

    const Image withPanel = shot("photo-with-panel");
    EXPECT_LT(glm::distance(onScreen("CameraFoto", car, withPanel), middle), 4.0f);
    const auto boxes = widgetBoxes(withPanel);
    ASSERT_GE(boxes.size(), 4u) << "the photo mode's buttons";
    press("BotaoTirarFoto");
    run(2);
    const fs::path saved = photo().ultimaFoto();
    ASSERT_FALSE(saved.empty()) << "no picture saved";
    EXPECT_EQ(saved.parent_path(), pictures.path() / "fotos");
    Image picture;
    std::string error;
    ASSERT_TRUE(readPng(saved, picture, error)) << error;
    ASSERT_EQ(picture.width, withPanel.width);
    if (const char* keep = std::getenv("AVENIDA_KEEP_SHOTS")) {
        std::error_code ec;
        fs::create_directories(keep, ec);
        fs::copy_file(saved, fs::path(keep) / "photo-saved.png", fs::copy_options::overwrite_existing, ec);
        fs::copy_file(pictures.path() / "photo-with-panel.png", fs::path(keep) / "photo-with-panel.png",
                      fs::copy_options::overwrite_existing, ec);
    }
    // Where each button is drawn on the screen, the picture shows the town instead; the rest
    // is the same view.
    int inside = 0, insideChanged = 0;
    for (const UiBox& b : boxes) {
        const int x0 = static_cast<int>(b.min.x) + 3, y0 = static_cast<int>(b.min.y) + 3;
        const int x1 = static_cast<int>(b.max.x) - 3, y1 = static_cast<int>(b.max.y) - 3;
        inside += (x1 - x0) * (y1 - y0);
        insideChanged += changed(withPanel, picture, x0, y0, x1, y1);
    }
    EXPECT_GT(insideChanged, inside * 6 / 10) << "a button is drawn in the picture";
    const int middleChanged = changed(withPanel, picture, picture.width / 2 - 100, picture.height / 2 - 60,
                                      picture.width / 2 + 100, picture.height / 2 + 60);
    EXPECT_LT(middleChanged, 200) << "the car is where it was";
    EXPECT_TRUE(button("BotaoTirarFoto").pressable()) << "the panel comes back after the picture";
    EXPECT_NE(component<Text>(*engine, "AvisoFoto").text.find("Foto salva"), std::string::npos);

    press("BotaoFecharFoto");
    EXPECT_FALSE(photo().aberto());
    for (const char* back : {"Camera1", "CameraMapa"}) EXPECT_TRUE(active(back)) << back << " is not back after the photo mode";
    bool toolbar = false;
    for (const auto& item : layoutWidgets(engine->world(), Vec2(1280, 720)))
        toolbar = toolbar || item.widget->gameObject().name() == "BotaoAbrirTrabalhos";
    EXPECT_TRUE(toolbar) << "the driving screen's widgets are drawn again";
    EXPECT_FALSE(active("CameraFoto"));
    EXPECT_FALSE(active("CanvasFoto"));
    EXPECT_TRUE(button("BotaoCarro").pressable());
}

}  // namespace
}  // namespace av::test
