// The shipped game played by hand in a window, only through the events a person makes:
// mouse clicks and finger taps on the buttons found by what they do, keys, a pad plugged in.
// A new player's first session, at 1280 x 720 and at 800 x 600: menu, the garage's first car,
// a delivery job from the office to its payment with the notices read on screen, the fuel
// station, the workshop opened, closed and opened again with a wheel bought, the companion
// taken and left, back to the menu, the test drive driven by W, and out. After each step no
// place's panel may be on screen where its place is not. The car is moved between places by the GPS autopilot
// (a town's length at the wheel by keys would take minutes of llvmpipe frames); the keys, the
// pad and a finger on the throttle pedal each move it a few metres, and the keys drive it
// the last metres into the pump and the workshop.
//
// The scenes are being laid out while this runs against them, so each step waits for the
// control it needs and says which one it could not find, and in which scene.
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include "jobs/Trabalho.hpp"
#include "jobs/chamarcanvas.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Notice.hpp"
#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ObjectSwitch.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "navigation/Autopilot.hpp"
#include "platform/vehicle/CarControlButton.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "render_gl/GlTestSupport.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {


using ButtonTest = std::function<bool(const Button&)>;

ButtonTest calling(const std::string& type, const std::string& op) {
    return [type, op](const Button& b) { return b.calls(type, op); };
}

// A GPS button: LigarGPS toward the object named `place`.
ButtonTest routeTo(const std::string& place) {
    return [place](const Button& b) {
        for (const Binding& binding : b.onClick)
            if (binding.targetType == "AtivarGPS" && binding.call == "LigarGPS" &&
                std::holds_alternative<Ref<GameObject>>(binding.arg)) {
                const GameObject* to = std::get<Ref<GameObject>>(binding.arg).tryGet();
                if (to && to->name() == place) return true;
            }
        return false;
    };
}

enum class Via { Mouse, Finger };

class PlayByHandTest : public GlTest, public ::testing::WithParamInterface<Vec2> {
protected:
    Vec2 kScreen = GetParam();

    // Every place panel on screen belongs to a place whose volume is shown and holds the car
    // (a car's length of slack at its edges); the ones that do not are named.
    void expectNoStrayPanel(const std::string& when) {
        const Vec3 car = carAt();
        for (Component* c : engine->world().components()) {
            auto* place = dynamic_cast<chamarcanvas*>(c);
            if (!place) continue;
            GameObject* panel = place->Canvas1.tryGet();
            if (!panel || !panel->activeInHierarchy()) continue;
            bool inside = false;
            if (place->gameObject().activeInHierarchy())
                if (const auto* box = place->gameObject().getComponent<BoxCollider>()) {
                    const Transform& t = place->transform();
                    const Vec3 half = box->size * t.lossyScale() * 0.5f + Vec3(3.0f);
                    const Vec3 d = glm::abs(car - (t.position() + box->center * t.lossyScale()));
                    inside = d.x <= half.x && d.z <= half.z;
                }
            EXPECT_TRUE(inside) << when << ": " << panel->name() << " is on screen away from " << place->gameObject().name();
        }
    }

    // The notices on screen now, as the player reads them.
    std::string notices() {
        std::string all;
        for (Notice* n : engine->world().findAllComponents<Notice>())
            for (const std::string& line : n->lines()) all += line + "\n";
        return all;
    }
    bool noticeShows(const std::string& part) { return notices().find(part) != std::string::npos; }

    // A place reached in a jump, as the tow does (a drive there would take minutes of frames).
    void moveCarTo(const std::string& place) {
        Vec3 at = object(*engine, place).transform().position();
        at.y = 0.0f;
        car().getComponent<Rigidbody>()->moveTo(at);
        run(40);
    }
    ButtonTest named(const std::string& name) {
        return [name](const Button& b) { return b.gameObject().name() == name; };
    }

    void TearDown() override {
        pads.clear();
        GlTest::TearDown();
    }

    std::string scene() { return engine->scenes().activeScene(); }

    // Runs frames until `done` holds, at most `frames` of them.
    bool waitFor(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            run(1);
        }
        return done();
    }

    // The button on screen now that passes the test, where the painter puts it.
    std::optional<UiBox> onScreen(const ButtonTest& test) {
        for (const UiItem& item : layoutWidgets(engine->world(), kScreen)) {
            if (item.kind != WidgetKind::Button) continue;
            const auto& b = static_cast<const Button&>(*item.widget);
            if (!b.pressable() || !test(b)) continue;
            const Vec2 c = (item.box.min + item.box.max) * 0.5f;
            if (c.x >= 0 && c.y >= 0 && c.x < kScreen.x && c.y < kScreen.y) return item.box;
        }
        return std::nullopt;
    }

    // A shown button that opens the closed panel `wanted` sits in: an ObjectSwitch shown or
    // toggled on one of its parents.
    std::optional<UiBox> openerOf(const ButtonTest& wanted) {
        for (Button* b : engine->world().findAllComponents<Button>()) {
            if (b->pressable() || !wanted(*b)) continue;
            for (GameObject* up = b->gameObject().parent(); up; up = up->parent()) {
                if (up->activeSelf()) continue;
                const auto opener = onScreen([up](const Button& o) {
                    for (const Binding& binding : o.onClick) {
                        auto* sw = dynamic_cast<ObjectSwitch*>(binding.target.tryGet());
                        if (sw && sw->target.tryGet() == up && (binding.call == "Show" || binding.call == "Toggle")) return true;
                    }
                    return false;
                });
                if (opener) return opener;
            }
        }
        return std::nullopt;
    }

    void closeAnyAd() {
        auto* ads = engine->system<LocalAdNetwork>();
        if (!ads || !ads->cover()) return;
        click(kScreen.x - 40, 36);  // the cover's close control, top right
        run(5);
    }

    void touch(Via via, const UiBox& box) {
        const Vec2 c = (box.min + box.max) * 0.5f;
        if (via == Via::Mouse) {
            click(c.x, c.y);
            return;
        }
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.fingerId = ++fingerIds;
        e.tfinger.x = c.x / kScreen.x;
        e.tfinger.y = c.y / kScreen.y;
        SDL_PushEvent(&e);
        e.type = SDL_FINGERUP;
        SDL_PushEvent(&e);
    }

    // Clicks (or taps) the button that passes the test, opening its panel first when it is
    // in a closed one; false, with the control named, when none shows up in time.
    bool press(const std::string& what, const ButtonTest& test, Via via = Via::Mouse, int frames = 240) {
        std::optional<UiBox> box;
        const bool found = waitFor(
            [&] {
                closeAnyAd();
                box = onScreen(test);
                if (box) return true;
                if (const auto opener = openerOf(test)) {
                    touch(Via::Mouse, *opener);
                    run(5);
                    box = onScreen(test);
                }
                return box.has_value();
            },
            frames);
        if (!found) {
            if (const char* keep = std::getenv("AVENIDA_KEEP_SHOTS")) screenshotNow(*engine, fs::path(keep) / "missing.png");
            ADD_FAILURE() << "no control on screen for " << what << " in scene " << scene();
            return false;
        }
        touch(via, *box);
        run(5);
        return true;
    }

    CarController& car() {
        // The town's car in use, or the test drive's one car.
        CarController* c = CarInUse::current(*engine);
        if (!c) c = engine->world().findFirstComponent<CarController>();
        if (!c) throw std::runtime_error("no car in use in " + scene());
        return *c;
    }
    Vec3 carAt() { return car().transform().position(); }

    // Metres the car moves in `seconds` while `hold` holds its control down.
    float metresWhile(const std::function<void(bool)>& hold, float seconds) {
        const Vec3 from = carAt();
        hold(true);
        run(static_cast<int>(seconds * 60));
        hold(false);
        run(60);  // rolls to a stop
        return glm::distance(carAt(), from);
    }

    // Steers by the keys toward a point at walking pace until the car is within `radius` of
    // it, then stops. S brakes while the car rolls forward (the car's Space brake reads a key
    // named "Space", which no keyboard event is called: see the report).
    bool driveByKeysTo(const Vec3& target, float radius, float seconds) {
        std::set<SDL_Keycode> held;
        auto set = [&](SDL_Keycode k, bool down) {
            if (held.count(k) == static_cast<size_t>(down)) return;
            key(k, down);
            if (down) held.insert(k);
            else held.erase(k);
        };
        bool arrived = false;
        for (int i = 0; i < seconds * 60 && !arrived; ++i) {
            Vec3 to = target - carAt();
            to.y = 0;
            arrived = glm::length(to) < radius;
            const float side = glm::dot(car().transform().right(), glm::normalize(to));
            const bool ahead = glm::dot(car().transform().forward(), to) > 0.0f;
            const float speed = car().speedKmh();
            set(SDLK_d, side > 0.1f || (!ahead && side >= 0.0f));
            set(SDLK_a, side < -0.1f || (!ahead && side < 0.0f));
            set(SDLK_w, !arrived && speed < 8.0f);
            set(SDLK_s, speed > 12.0f);
            run(1);
        }
        set(SDLK_w, false);
        set(SDLK_a, false);
        set(SDLK_d, false);
        for (int i = 0; i < 180 && car().speedKmh() > 0.5f; ++i) {
            set(SDLK_s, true);
            run(1);
        }
        set(SDLK_s, false);
        run(30);
        Vec3 left = target - carAt();
        left.y = 0;
        if (!arrived || glm::length(left) > radius * 2.0f)
            ADD_FAILURE() << "the car stopped " << glm::length(left) << " m from the point it was driven to";
        return arrived;
    }

    // The GPS autopilot along the route the GPS button drew, to its end.
    bool autopilot(float seconds) {
        Autopilot pilot(*engine, car());
        std::string why;
        if (!waitFor([&] { return pilot.start(why); }, 180)) {
            ADD_FAILURE() << "no GPS guidance in " << scene() << ": " << why;
            return false;
        }
        for (int i = 0; i < seconds * 60; ++i) {
            if (!pilot.steer()) {
                pilot.stop();
                return true;
            }
            run(1);
        }
        ADD_FAILURE() << "the route was not driven to its end: " << pilot.progress();
        pilot.stop();
        return false;
    }

    // Virtual pads as in InputTest: triggers read from -32768 (let go) to 32767.
    SDL_Joystick* plugPad() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        pads.emplace_back(j);
        run(3);
        return j;
    }

    struct Pad {
        explicit Pad(SDL_Joystick* j) : joystick(j) {}
        Pad(Pad&& o) noexcept : joystick(std::exchange(o.joystick, nullptr)) {}
        ~Pad() {
            if (!joystick) return;
            const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
            int index = -1;
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
            SDL_JoystickClose(joystick);
            if (index >= 0) SDL_JoystickDetachVirtual(index);
        }
        SDL_Joystick* joystick;
    };

    std::vector<Pad> pads;
    SDL_FingerID fingerIds = 100;
};

TEST_P(PlayByHandTest, AFirstSessionFromTheMenuToADeliveryTheWorkshopTheCompanionAndOut) {
    ASSERT_TRUE(open(shippedScenes(), "Menu"));
    SDL_SetWindowSize(loop->window().handle(), static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    run(10);

    // Menu → garage → town with the first car.
    ASSERT_TRUE(press("the garage (Menu.ChangeScene Garagem)", [](const Button& b) {
        for (const Binding& binding : b.onClick)
            if (binding.targetType == "Menu" && binding.call == "ChangeScene" && std::holds_alternative<std::string>(binding.arg) &&
                std::get<std::string>(binding.arg) == "Garagem")
                return true;
        return false;
    }));
    ASSERT_TRUE(waitFor([&] { return scene() == "Garagem"; }, 120)) << scene();
    run(30);
    ASSERT_TRUE(press("starting with a car (SelectionCar.iniciarjogo)", calling("SelectionCar", "iniciarjogo"), Via::Finger));
    ASSERT_TRUE(waitFor([&] { return scene() == "Cidade"; }, 120)) << scene();
    ASSERT_TRUE(waitFor([&] { return CarInUse::current(*engine) != nullptr; }, 60));
    run(60);

    // A delivery job from the job office the car starts in.
    const float startMoney = DataGame::Result;
    ASSERT_TRUE(press("drawing a job (Trabalho.buscartrabalho)", calling("Trabalho", "buscartrabalho"), Via::Finger));
    EXPECT_TRUE(noticeShows("Dica:")) << "the first-run hint points at the office: " << notices();
    ASSERT_TRUE(press("taking the job (Trabalho.trabalhar)", calling("Trabalho", "trabalhar")));
    EXPECT_TRUE(Trabalho::condicaocarretinhatrabalho);
    EXPECT_TRUE(noticeShows("Trabalho aceito")) << notices();
    EXPECT_TRUE(noticeShows("R$")) << "with its pay: " << notices();
    ASSERT_TRUE(press("closing the jobs menu", named("BotaoFecharTrabalhos")));
    expectNoStrayPanel("the job taken");
    // "Carregar" is offered at the pick-up only: the GPS's "Carga" takes the car there.
    EXPECT_FALSE(onScreen(calling("Trabalho", "levardestino"))) << "no loading away from the pick-up";
    run(120);  // past the job guidance's own start, 2 s into the scene
    ASSERT_TRUE(press("the route to the pick-up (GPS to GuiaPegar)", routeTo("GuiaPegar")));
    ASSERT_TRUE(autopilot(300));
    ASSERT_TRUE(press("loading the trailer (Trabalho.levardestino)", calling("Trabalho", "levardestino"), Via::Finger));
    EXPECT_TRUE(object(*engine, "CarretinhaTrabalho").activeInHierarchy());
    EXPECT_TRUE(noticeShows("Carga no engate")) << notices();
    expectNoStrayPanel("the load on");

    // Each kind of input moves the car a few metres.
    EXPECT_GT(metresWhile([](bool down) { key(SDLK_w, down); }, 1.5f), 2.0f) << "the W key";
    SDL_Joystick* pad = plugPad();
    EXPECT_GT(metresWhile([&](bool down) { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? 32767 : -32768); },
                          1.5f),
              2.0f)
        << "the pad's right trigger";
    std::optional<UiBox> pedal = onScreen([](const Button& b) {
        const auto* c = b.gameObject().getComponent<CarControlButton>();
        return c && c->control == "throttle";
    });
    ASSERT_TRUE(pedal) << "no throttle pedal on screen in Cidade";
    const Vec2 onPedal = (pedal->min + pedal->max) * 0.5f;
    EXPECT_GT(metresWhile(
                  [&](bool down) {
                      SDL_Event e{};
                      e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
                      e.tfinger.fingerId = 7;
                      e.tfinger.x = onPedal.x / kScreen.x;
                      e.tfinger.y = onPedal.y / kScreen.y;
                      SDL_PushEvent(&e);
                  },
                  1.5f),
              2.0f)
        << "a finger on the throttle pedal";

    // To the delivery spot and paid there.
    ASSERT_TRUE(press("the route to the delivery (GPS to GuiaLevar)", routeTo("GuiaLevar")));
    ASSERT_TRUE(autopilot(300));
    ASSERT_TRUE(press("finishing the delivery (Trabalho.finalizarfrete)", calling("Trabalho", "finalizarfrete")));
    run(5);
    EXPECT_FALSE(Trabalho::condicaocarretinhatrabalho);
    EXPECT_GT(DataGame::Result, startMoney) << "the freight was paid";
    EXPECT_TRUE(noticeShows("Entrega paga: +R$")) << notices();
    expectNoStrayPanel("the delivery paid");

    // The fuel station: the route, then the keys into the pump; the tank fills while parked.
    car().setFuel(30.0f);
    ASSERT_TRUE(press("the route to the fuel station (GPS to BombaGasolina)", routeTo("BombaGasolina"), Via::Finger));
    ASSERT_TRUE(autopilot(300));
    ASSERT_TRUE(driveByKeysTo(object(*engine, "BombaGasolina").transform().position(), 2.0f, 40.0f)) << "into the pump by keys";
    press("filling up (testegasolina.encherg)", calling("testegasolina", "encherg"));
    const float before = car().fuelAmount;
    run(180);
    EXPECT_GT(car().fuelAmount, before + 1.0f) << "the pump fills the tank";
    expectNoStrayPanel("at the pump");

    // The workshop: a wheel model bought with money above its price.
    ASSERT_TRUE(press("the route to the workshop (GPS to CuboOficina)", routeTo("CuboOficina")));
    ASSERT_TRUE(autopilot(300));
    ASSERT_TRUE(driveByKeysTo(object(*engine, "CuboOficina").transform().position(), 3.0f, 40.0f)) << "into the workshop by keys";
    expectNoStrayPanel("out of the pump");
    // Closed with its Fechar, out and in again: the workshop opens again with its main panel.
    ASSERT_TRUE(press("closing the workshop (BotaoFecharOficina)", named("BotaoFecharOficina")));
    EXPECT_FALSE(object(*engine, "PainelOficina").activeInHierarchy());
    moveCarTo("CuboReceberEngate");
    expectNoStrayPanel("out of the workshop");
    moveCarTo("CuboOficina");
    ASSERT_TRUE(waitFor([&] { return object(*engine, "PainelOficina").activeInHierarchy(); }, 60)) << "the workshop opens again";
    DataGame::Result = 5000.0f;
    const int wheel = engine->store().getInt("WheelTransform");
    ASSERT_TRUE(press("the wheel shop (selecionarrodas.entraar)", calling("selecionarrodas", "entraar"), Via::Finger));
    ASSERT_TRUE(press("the next wheel (selecionarrodas.Proximo)", calling("selecionarrodas", "Proximo")));
    ASSERT_TRUE(press("buying the wheel (selecionarrodas.coomprar)", calling("selecionarrodas", "coomprar"), Via::Finger));
    EXPECT_LT(DataGame::Result, 5000.0f) << "the wheel was paid for";
    EXPECT_NE(engine->store().getInt("WheelTransform"), wheel) << "the new wheel is kept";
    EXPECT_TRUE(noticeShows("Rodas compradas")) << notices();
    press("leaving the wheel shop (selecionarrodas.saiir)", calling("selecionarrodas", "saiir"));

    // The companion: taken at the park, left on the beach road; neither panel stays behind.
    moveCarTo("CuboPegarNamorada");
    ASSERT_TRUE(press("taking the companion (namorada.pegar)", calling("namorada", "pegar"), Via::Finger));
    run(5);
    expectNoStrayPanel("the companion taken");
    EXPECT_FALSE(object(*engine, "PainelPegarNamorada").activeInHierarchy());
    moveCarTo("CuboDeixarNamorada");
    ASSERT_TRUE(press("leaving the companion (namorada.deixar)", calling("namorada", "deixar")));
    run(5);
    expectNoStrayPanel("the companion left");
    moveCarTo("CuboReceberEngate");
    expectNoStrayPanel("away from the companion's places");

    // The pad's Start goes to the menu; its Sair button ends the game.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    run(3);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
    ASSERT_TRUE(waitFor([&] { return scene() == "Menu"; }, 120)) << "Start did not reach the menu from " << scene();
    run(10);

    // The test drive: W drives the car and the speedometer reads it.
    ASSERT_TRUE(press("the test drive (Menu.ChangeScene Controles)", [](const Button& b) {
        for (const Binding& binding : b.onClick)
            if (binding.call == "ChangeScene" && std::holds_alternative<std::string>(binding.arg) &&
                std::get<std::string>(binding.arg) == "Controles")
                return true;
        return false;
    }));
    ASSERT_TRUE(waitFor([&] { return scene() == "Controles"; }, 120)) << scene();
    run(30);
    EXPECT_GT(metresWhile([](bool down) { key(SDLK_w, down); }, 1.5f), 2.0f) << "W drives the test car";
    key(SDLK_w, true);
    run(30);
    EXPECT_NE(component<Text>(*engine, "Velocimetro").text, "0 km/h") << "the speedometer reads";
    key(SDLK_w, false);
    ASSERT_TRUE(press("back to the menu (Voltar)", named("BotaoVoltar")));
    ASSERT_TRUE(waitFor([&] { return scene() == "Menu"; }, 120)) << scene();
    run(10);
    ASSERT_TRUE(press("leaving the game (Menu.fecharapp)", calling("Menu", "fecharapp")));
    EXPECT_TRUE(engine->application().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayByHandTest, ::testing::Values(Vec2(1280, 720), Vec2(800, 600)),
                         [](const auto& info) { return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y)); });

}  // namespace
}  // namespace av::test
