// The play-script commands that check the town's jobs, money and springs can fail: a check
// that cannot fail proves nothing.
#include <sstream>

#include "TownPhysics.hpp"
#include "jobs/Trabalho.hpp"
#include "platform/play/PlayScript.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

// Each call of play builds a new script on the fixture's one engine, so what a script leaves on
// the engine, such as a money mark or a set value, is there for the next call. Tests compare the
// returned count with the failures they expect.
class JobsCommandsTest : public TownTest {
protected:
    // Runs the script; the number of expectations that failed.
    int play(const std::string& text) {
        PlayScript script(*engine, out, gameCommands());
        std::string error;
        // EXPECT rather than ASSERT, because an ASSERT macro returns without a value and this
        // function returns int. A parse error is therefore reported and the script still runs.
        EXPECT_TRUE(script.parse(text, "test.play", error)) << error;
        script.run();
        return script.failures();
    }
    std::ostringstream out;
};

TEST_F(JobsCommandsTest, FreightPaidHoldsOnlyForTheCurrentJobsValue) {
    auto& job = make("Trabalhos").addComponent<Trabalho>();
    job.valoresfretes = {100, 250, 400, 800, 1600};
    struct Case {
        const char* balance;
        int failures;
    };
    // Job 2 pays 400, so from 1000 only 1400 is right. 1000 means no pay, 1250 is the pay of job
    // 1, and 1400.5 shows that half a unit too much is refused.
    const Case cases[] = {{"1400", 0}, {"1000", 1}, {"1250", 1}, {"1400.5", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        EXPECT_EQ(play(std::string("set DataGame.Result 1000\nset Trabalho.trabalhoatual 2\nmark-money\n") +
                       "set DataGame.Result " + c.balance + "\nexpect-freight-paid Trabalho\n"),
                  c.failures);
    }
    EXPECT_EQ(play("set Trabalho.trabalhoatual 7\nmark-money\nexpect-freight-paid Trabalho\n"), 1) << "no such job";
}

TEST_F(JobsCommandsTest, ChangesNeedAMarkMadeOnThisEngine) {
    make("Trabalhos").addComponent<Trabalho>().valoresfretes = {0, 0, 0, 0, 0};
    // With prices of 0 an unchanged balance meets both expectations, so the two failures here come
    // from the missing mark alone.
    EXPECT_EQ(play("expect-freight-paid Trabalho\nexpect-money-change == 0\n"), 2);
    EXPECT_EQ(play("mark-money\n"), 0);
    EXPECT_EQ(play("expect-freight-paid Trabalho\nexpect-money-change == 0\n"), 0) << "a later script on it sees it";
}

TEST_F(JobsCommandsTest, TheStoredBalanceMustBeTheBalance) {
    engine->store().setFloat("Dinheiro", 10.0f);
    DataGame::Result = 10.0f;
    EXPECT_EQ(play("expect-money-stored\n"), 0);
    // Only the live balance changes; the stored 10 stays behind and the two differ.
    EXPECT_EQ(play("set DataGame.Result 11\nexpect-money-stored\n"), 1);
}

TEST_F(JobsCommandsTest, SpringsHeightsAndDistances) {
    ground();
    car("Carro", Vec3(0.0f, 1.0f, 0.0f));
    at("Siga", Vec3(3.0f, 5.0f, 4.0f));
    EXPECT_EQ(play("frames 1\nexpect-suspension FRRodaFisica == 0.3\nexpect-suspension BLRodaFisica > 0.3\n"), 1);
    EXPECT_EQ(play("mark-height Carro\nseconds 2\nexpect-rise Carro < 0\nexpect-rise Carro > 0\n"), 1)
        << "the car settles on its springs";
    // Over the ground the offsets are 3 and 4, which gives 5. With the height difference counted
    // it would be more than 6, and the first expectation would fail too.
    EXPECT_EQ(play("expect-distance Carro Siga < 5.01\nexpect-distance Carro Siga > 4.99\nexpect-distance Carro Siga < 4\n"), 1)
        << "measured over the ground";
    EXPECT_EQ(play("expect-rise Siga > 0\n"), 1) << "no mark for it";
}

}  // namespace
}  // namespace av::test
