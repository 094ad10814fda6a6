// Play-script commands for the town's jobs and services and the car's springs:
//
//   mark-money                        remember the balance
//   expect money OP VALUE             the balance
//   expect money change OP VALUE      the balance now minus the remembered one
//   expect money paid TYPE            the balance rose, since mark-money, by exactly the freight
//                                     value of TYPE's current job (TYPE: Trabalho or
//                                     trabalhocaminhao; the first such component of the scene)
//   expect money stored               the settings store's "Dinheiro" holds the balance
//   expect suspension TARGET OP M     the suspension distance of the physics wheel on TARGET
//   mark-height TARGET                remember TARGET's world height
//   expect rise TARGET OP M           TARGET's world height now minus the remembered one
//   expect distance A B OP M          distance between A and B over the ground (x and z)
//
// The older spellings still read: expect-money-change, expect-freight-paid, expect-money-stored,
// expect-suspension, expect-rise, expect-distance.
//
// Marks belong to the running engine (every script it plays); an expectation with no mark
// made on that engine fails.
#include "jobs/JobsCommands.hpp"

#include <map>
#include <memory>
#include <string>

#include "jobs/Trabalho.hpp"
#include "jobs/trabalhocaminhao.hpp"
#include "platform/app/Engine.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/play/PlayScript.hpp"
#include "state/DataGame.hpp"

namespace av {

namespace {

using Line = PlayScript::Line;

// Kept as a system of the engine, so marks die with the engine that made them.
struct Marks : EngineSystem {
    bool money = false;
    float balance = 0.0f;
    std::map<std::string, float> heights;
};

Marks& marksOf(PlayScript& s) {
    Engine& e = s.engine();
    if (Marks* m = e.system<Marks>()) return *m;
    auto made = std::make_unique<Marks>();
    Marks& m = *made;
    e.addSystem(std::move(made));
    return m;
}

GameObject* target(PlayScript& s, const Line& l, const std::string& name) {
    std::string why;
    GameObject* o = s.resolveTarget(name, why);
    if (!o) s.fail(l, why);
    return o;
}

void cmdMarkMoney(PlayScript& s, const Line&) {
    Marks& m = marksOf(s);
    m.money = true;
    m.balance = DataGame::Result;
}

template <class Job>
bool freightOf(World& world, int& job, int& value) {
    Job* j = world.findFirstComponent<Job>();
    if (!j) return false;
    job = Job::trabalhoatual;
    if (job < 0 || static_cast<size_t>(job) >= j->valoresfretes.size()) return false;
    value = j->valoresfretes[static_cast<size_t>(job)];
    return true;
}

void expectFreightPaid(PlayScript& s, const Line& l, const Marks& m) {
    const std::string& type = l.words[3];
    int job = 0, value = 0;
    World& world = s.engine().world();
    const bool found = type == "Trabalho" ? freightOf<Trabalho>(world, job, value) : freightOf<trabalhocaminhao>(world, job, value);
    if (!found) return s.fail(l, "no active " + type + " with a freight value for its current job");
    const float wanted = m.balance + static_cast<float>(value);
    if (DataGame::Result != wanted)
        s.fail(l, "expected the balance to rise by job " + std::to_string(job) + "'s freight " + std::to_string(value) +
                      " to " + scriptValueText(wanted) + ", got " + scriptValueText(DataGame::Result));
    else
        s.out() << type << " job " << job << " paid " << value << '\n';
}

void expectMoneyStored(PlayScript& s, const Line& l) {
    SettingsStore& store = s.engine().store();
    if (!store.hasKey("Dinheiro")) return s.fail(l, "nothing stored under \"Dinheiro\"");
    const float stored = store.getFloat("Dinheiro");
    if (stored != DataGame::Result)
        s.fail(l, "expected \"Dinheiro\" to hold the balance " + scriptValueText(DataGame::Result) + ", got " +
                      scriptValueText(stored));
}

// Compares as floats: the game holds money as a float.
void expectMoney(PlayScript& s, const Line& l) {
    const std::string& form = l.words[2];
    if (form == "stored") return expectMoneyStored(s, l);
    if (isComparison(form)) return s.expectNumber(l, "the balance", DataGame::Result, 2, true);
    const Marks& m = marksOf(s);
    if (!m.money) return s.fail(l, "no mark-money before this line");
    if (form == "paid") return expectFreightPaid(s, l, m);
    s.expectNumber(l, "a change of", DataGame::Result - m.balance, 3, true);
}

bool checkExpectMoney(const Line& l, std::string& why) {
    const auto& w = l.words;
    if (w.size() == 3) return w[2] == "stored";
    if (w.size() == 4 && w[2] == "paid") return w[3] == "Trabalho" || w[3] == "trabalhocaminhao";
    if (w.size() == 5 && w[2] == "change") return wordsOf(5, {4}, 3)(l, why);
    return wordsOf(4, {3}, 2)(l, why);
}

void expectSuspension(PlayScript& s, const Line& l) {
    GameObject* o = target(s, l, l.words[2]);
    if (!o) return;
    auto* wheel = o->getComponent<WheelCollider>();
    if (!wheel) return s.fail(l, "'" + l.words[2] + "' has no physics wheel");
    s.expectNumber(l, "the suspension distance", wheel->suspensionDistance, 3, true);
}

void cmdMarkHeight(PlayScript& s, const Line& l) {
    if (GameObject* o = target(s, l, l.words[1])) marksOf(s).heights[l.words[1]] = o->transform().position().y;
}

void expectRise(PlayScript& s, const Line& l) {
    const auto& heights = marksOf(s).heights;
    const auto mark = heights.find(l.words[2]);
    if (mark == heights.end()) return s.fail(l, "no mark-height " + l.words[2] + " before this line");
    if (GameObject* o = target(s, l, l.words[2]))
        s.expectNumber(l, "a rise of", o->transform().position().y - mark->second, 3, true);
}

void expectDistance(PlayScript& s, const Line& l) {
    GameObject* a = target(s, l, l.words[2]);
    GameObject* b = a ? target(s, l, l.words[3]) : nullptr;
    if (!b) return;
    const Vec3 d = a->transform().position() - b->transform().position();
    s.expectNumber(l, "a distance of", glm::length(Vec2(d.x, d.z)), 4, true);
}

}  // namespace

void registerJobsCommands(PlayCommands& commands) {
    commands.add({"mark-money", "", wordsOf(1), cmdMarkMoney});
    commands.addSubject("expect", {"money", "OP VALUE | expect money change OP VALUE | expect money paid Trabalho|trabalhocaminhao | expect money stored",
                                   checkExpectMoney, expectMoney});
    commands.addSubject("expect", {"suspension", "TARGET OP METRES", wordsOf(5, {4}, 3), expectSuspension});
    commands.add({"mark-height", "TARGET", wordsOf(2), cmdMarkHeight});
    commands.addSubject("expect", {"rise", "TARGET OP METRES", wordsOf(5, {4}, 3), expectRise});
    commands.addSubject("expect", {"distance", "A B OP METRES", wordsOf(6, {5}, 4), expectDistance});
    commands.addAlias({"expect-money-change"}, {"expect", "money", "change"});
    commands.addAlias({"expect-freight-paid"}, {"expect", "money", "paid"});
    commands.addAlias({"expect-money-stored"}, {"expect", "money", "stored"});
    for (const char* old : {"suspension", "rise", "distance"}) commands.addAlias({std::string("expect-") + old}, {"expect", old});
}

}  // namespace av
