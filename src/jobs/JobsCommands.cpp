// Play-script commands for the town's jobs and services and the car's springs:
//
//   mark-money                        remember the balance
//   expect-money-change OP VALUE      the balance now minus the remembered one
//   expect-freight-paid TYPE          the balance rose, since mark-money, by exactly the freight
//                                     value of TYPE's current job (TYPE: Trabalho or
//                                     trabalhocaminhao; the first such component of the scene)
//   expect-money-stored               the settings store's "Dinheiro" holds the balance
//   expect-suspension TARGET OP M     the suspension distance of the physics wheel on TARGET
//   mark-height TARGET                remember TARGET's world height
//   expect-rise TARGET OP M           TARGET's world height now minus the remembered one
//   expect-distance A B OP M          distance between A and B over the ground (x and z)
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

bool number(PlayScript& s, const Line& l, size_t word, double& value) {
    if (parseScriptNumber(l.words[word], value)) return true;
    s.fail(l, "expected a number, got '" + l.words[word] + "'");
    return false;
}

// Compares as floats: the game holds these values as floats.
void compare(PlayScript& s, const Line& l, const std::string& what, float actual, size_t opWord) {
    double expected = 0;
    if (!number(s, l, opWord + 1, expected)) return;
    bool holds = false;
    if (!scriptComparison(actual, l.words[opWord], static_cast<float>(expected), holds))
        return s.fail(l, "unknown comparison '" + l.words[opWord] + "'");
    if (!holds)
        s.fail(l, "expected " + what + " " + l.words[opWord] + " " + l.words[opWord + 1] + ", got " +
                      scriptValueText(actual));
}

GameObject* target(PlayScript& s, const Line& l, const std::string& name) {
    std::string why;
    GameObject* o = s.resolveTarget(name, why);
    if (!o) s.fail(l, why);
    return o;
}

void cmdMarkMoney(PlayScript& s, const Line& l) {
    if (l.words.size() != 1) return s.fail(l, "usage: mark-money");
    Marks& m = marksOf(s);
    m.money = true;
    m.balance = DataGame::Result;
}

void cmdExpectMoneyChange(PlayScript& s, const Line& l) {
    if (l.words.size() != 3) return s.fail(l, "usage: expect-money-change OP VALUE");
    const Marks& m = marksOf(s);
    if (!m.money) return s.fail(l, "no mark-money before this line");
    compare(s, l, "a change of", DataGame::Result - m.balance, 1);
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

void cmdExpectFreightPaid(PlayScript& s, const Line& l) {
    if (l.words.size() != 2) return s.fail(l, "usage: expect-freight-paid Trabalho|trabalhocaminhao");
    const Marks& m = marksOf(s);
    if (!m.money) return s.fail(l, "no mark-money before this line");
    const std::string& type = l.words[1];
    int job = 0, value = 0;
    World& world = s.engine().world();
    bool found = false;
    if (type == "Trabalho") found = freightOf<Trabalho>(world, job, value);
    else if (type == "trabalhocaminhao") found = freightOf<trabalhocaminhao>(world, job, value);
    else return s.fail(l, "usage: expect-freight-paid Trabalho|trabalhocaminhao");
    if (!found) return s.fail(l, "no active " + type + " with a freight value for its current job");
    const float wanted = m.balance + static_cast<float>(value);
    if (DataGame::Result != wanted)
        s.fail(l, "expected the balance to rise by job " + std::to_string(job) + "'s freight " + std::to_string(value) +
                      " to " + scriptValueText(wanted) + ", got " + scriptValueText(DataGame::Result));
    else
        s.out() << type << " job " << job << " paid " << value << '\n';
}

void cmdExpectMoneyStored(PlayScript& s, const Line& l) {
    if (l.words.size() != 1) return s.fail(l, "usage: expect-money-stored");
    SettingsStore& store = s.engine().store();
    if (!store.hasKey("Dinheiro")) return s.fail(l, "nothing stored under \"Dinheiro\"");
    const float stored = store.getFloat("Dinheiro");
    if (stored != DataGame::Result)
        s.fail(l, "expected \"Dinheiro\" to hold the balance " + scriptValueText(DataGame::Result) + ", got " +
                      scriptValueText(stored));
}

void cmdExpectSuspension(PlayScript& s, const Line& l) {
    if (l.words.size() != 4) return s.fail(l, "usage: expect-suspension TARGET OP METRES");
    GameObject* o = target(s, l, l.words[1]);
    if (!o) return;
    auto* wheel = o->getComponent<WheelCollider>();
    if (!wheel) return s.fail(l, "'" + l.words[1] + "' has no physics wheel");
    compare(s, l, "the suspension distance", wheel->suspensionDistance, 2);
}

void cmdMarkHeight(PlayScript& s, const Line& l) {
    if (l.words.size() != 2) return s.fail(l, "usage: mark-height TARGET");
    if (GameObject* o = target(s, l, l.words[1])) marksOf(s).heights[l.words[1]] = o->transform().position().y;
}

void cmdExpectRise(PlayScript& s, const Line& l) {
    if (l.words.size() != 4) return s.fail(l, "usage: expect-rise TARGET OP METRES");
    const auto& heights = marksOf(s).heights;
    const auto mark = heights.find(l.words[1]);
    if (mark == heights.end()) return s.fail(l, "no mark-height " + l.words[1] + " before this line");
    if (GameObject* o = target(s, l, l.words[1])) compare(s, l, "a rise of", o->transform().position().y - mark->second, 2);
}

void cmdExpectDistance(PlayScript& s, const Line& l) {
    if (l.words.size() != 5) return s.fail(l, "usage: expect-distance A B OP METRES");
    GameObject* a = target(s, l, l.words[1]);
    GameObject* b = a ? target(s, l, l.words[2]) : nullptr;
    if (!b) return;
    const Vec3 d = a->transform().position() - b->transform().position();
    compare(s, l, "a distance of", glm::length(Vec2(d.x, d.z)), 3);
}

}  // namespace

void registerJobsCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    PlayScript::addCommand("mark-money", cmdMarkMoney);
    PlayScript::addCommand("expect-money-change", cmdExpectMoneyChange);
    PlayScript::addCommand("expect-freight-paid", cmdExpectFreightPaid);
    PlayScript::addCommand("expect-money-stored", cmdExpectMoneyStored);
    PlayScript::addCommand("expect-suspension", cmdExpectSuspension);
    PlayScript::addCommand("mark-height", cmdMarkHeight);
    PlayScript::addCommand("expect-rise", cmdExpectRise);
    PlayScript::addCommand("expect-distance", cmdExpectDistance);
}

}  // namespace av
