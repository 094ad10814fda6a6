// Every bindable operation of every component type is within a player's reach: a binding of a
// shipped scene calls it, or a component calls it from its own code. What is left must be
// named below with the reason it stays out of reach. And a pad reaches the menu from every
// scene that has a button to it: the scene marks that button as its way back, and every panel's
// "Fechar" as its way out.
#include <map>
#include <set>

#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "support/EngineTestSupport.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

// Operations a component calls from its own code, and who calls them. A binding elsewhere
// would do no harm, but the player already reaches these through their callers.
const std::map<std::string, const char*> kCalledByCode = {
    {"AdmobAds.RequestBanner", "the ad manager's wake"},
    {"AdmobAds.RequestInterstitial", "the ad manager's wake and ShowInterestitial"},
    {"AdmobAds.RequestRewardBasedVideo", "the ad manager's wake and ShowVideoRewarded"},
    {"AdmobAds.ShowVideoRewarded", "SelectionCar.comprarveiculos and rewardbotao.chamaranuncio"},
    {"rewardbotao.receberpremio", "the reward button's own frame step once the video paid"},
    {"chamarcanvas.todentrof", "the close button's click handler, added when the scene starts"},
    {"SelectionCar.receberveiculo", "the garage's own frame step once the video paid"},
    {"ExemploGPS.LoadGPS", "its own start, after the delay"},
    {"ExemploGPStrabalho.LoadGPS", "its own start, after the delay"},
    {"CarControlButton.Release", "the painter, when a held pedal or steering button is let go"},
    {"Dinheiro.DINHEIROPOW", "bonusdiario.receber, the menu's bonus, once a day"},
};

// Operations no shipped scene reaches, on purpose.
const std::map<std::string, const char*> kUnreachable = {
    {"GPS.DesligarGPS", "does nothing: guidance ends only on arrival, so no button offers it"},
    {"NavMeshAgent.ResetPath", "the walker follows her guide the whole visit; nothing stops her"},
    {"Dinheiro.GASOLINA", "the pump charges for the fuel itself, by the litre: a fixed charge on top would pay twice"},
};

// "Type.operation" of every binding of the scene's objects (prefabs included) and of every
// listener its components put on their buttons when the scene started.
void collectCalls(const World& world, std::set<std::string>& called) {
    for (const auto& object : world.objects())
        for (const auto& component : object->components()) {
            if (const auto* button = dynamic_cast<const Button*>(component.get()))
                for (const auto& listener : button->listeners())
                    if (!listener.call.empty()) called.insert(listener.targetType + "." + listener.call);
            const TypeInfo* info = component->typeInfo();
            if (!info) continue;
            for (const auto& field : info->fields)
                if (field.bindings)
                    for (const Binding* b : field.bindings(*component)) called.insert(b->targetType + "." + b->call);
        }
}

TEST(Reach, EveryOperationIsBoundOrCalledByItsComponents) {
    std::set<std::string> called;
    const auto names = makeEngine(shippedScenes())->scenes().sceneNames();
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto engine = makeEngine(shippedScenes());
        ASSERT_TRUE(engine->scenes().loadNow(name));
        frames(*engine, 2);  // the components start and add their buttons' listeners
        collectCalls(engine->world(), called);
    }

    std::vector<std::string> unreached, stale;
    for (const TypeInfo& type : gameRegistry().types())
        for (const CallInfo& call : type.calls) {
            const std::string op = type.name + "." + call.name;
            const bool bound = called.count(op) > 0;
            if (bound && kUnreachable.count(op)) stale.push_back(op + " is bound after all");
            if (bound || kCalledByCode.count(op) || kUnreachable.count(op)) continue;
            unreached.push_back(op);
        }
    // A name in the lists that is no operation any more is a stale entry.
    for (const auto* list : {&kCalledByCode, &kUnreachable})
        for (const auto& [op, why] : *list) {
            const auto dot = op.find('.');
            const TypeInfo* type = gameRegistry().find(op.substr(0, dot));
            if (!type || !type->call(op.substr(dot + 1))) stale.push_back(op + " is no operation");
        }

    std::string listing;
    for (const auto& op : unreached) listing += "  " + op + "\n";
    EXPECT_TRUE(unreached.empty()) << "bound nowhere and called by no component:\n" << listing;
    for (const auto& s : stale) ADD_FAILURE() << s;
}

// The button loads the menu scene.
bool goesToTheMenu(const Button& button) {
    for (const Binding& b : button.onClick)
        if (b.targetType == "Menu" && b.call == "ChangeScene" && std::holds_alternative<std::string>(b.arg) &&
            std::get<std::string>(b.arg) == "Menu")
            return true;
    return false;
}

TEST(Reach, EveryScenesWayBackToTheMenuIsMarkedForThePad) {
    const auto names = makeEngine(shippedScenes())->scenes().sceneNames();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto engine = makeEngine(shippedScenes());
        ASSERT_TRUE(engine->scenes().loadNow(name));
        int toMenu = 0, marked = 0;
        // Hidden ones too: a panel's way back counts when the panel shows.
        for (const Component* c : engine->world().components()) {
            const auto* b = dynamic_cast<const Button*>(c);
            if (!b) continue;
            toMenu += goesToTheMenu(*b);
            if (b->role != ButtonRole::Back) continue;
            ++marked;
            EXPECT_TRUE(goesToTheMenu(*b)) << b->gameObject().name() << " is marked as the way back but does not go to the menu";
        }
        // One, so that Start and Back always take the same way (the clothes shop has two ways out).
        EXPECT_EQ(marked, toMenu > 0 ? 1 : 0) << toMenu << " buttons go to the menu";
    }
}

// The pad's B presses the topmost button marked as a way out: every "Fechar" must carry it, and
// nothing else does, or B would close a panel by a button that does something else.
TEST(Reach, EveryFecharIsMarkedAsItsPanelsWayOutForThePad) {
    const auto names = makeEngine(shippedScenes())->scenes().sceneNames();
    int fechar = 0;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto engine = makeEngine(shippedScenes());
        ASSERT_TRUE(engine->scenes().loadNow(name));
        for (const Component* c : engine->world().components()) {
            const auto* b = dynamic_cast<const Button*>(c);
            if (!b) continue;
            const Text* caption = b->gameObject().getComponent<Text>();
            const bool captionedFechar = caption && caption->text == "Fechar";
            fechar += captionedFechar;
            EXPECT_EQ(b->role == ButtonRole::Close, captionedFechar)
                << b->gameObject().name() << " (\"" << (caption ? caption->text : "") << "\")";
        }
    }
    EXPECT_GT(fechar, 0) << "the town's panels, the workshop and the settings window close by a Fechar";
}

}  // namespace
}  // namespace av::test
