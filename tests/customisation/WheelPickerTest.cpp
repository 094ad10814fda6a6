// The garage's free wheel picker: fourteen models on one flat list, prices only shown.
#include "CustomisationFixture.hpp"
#include "customisation/SelecaoRodas.hpp"

namespace av::test {
namespace {

// The picker keeps all wheels in one list, four entries in a row for each model, so 14 models need
// 56. The model on the car is the static DataGame::RodasIndex, while the label shows the
// component's own counter, rodaatual.
class WheelPickerTest : public CustomisationTest {
protected:
    WheelPickerTest() {
        seletor = &make("Seletor").addComponent<SelecaoRodas>();
        seletor->Rodas = objects("roda", 56);
        // Model m costs 1000 + 500 * m, from 1000 for model 0 to 7500 for model 13.
        for (int m = 0; m < 14; ++m) seletor->valoresrodas.push_back(1000.0f + 500.0f * m);
        seletor->mostrarvalorrodas = &label("Valor");
        seletor->modelorodas = &label("Modelo");
        proximo = &button("Proxima");
        anterior = &button("Anterior");
        seletor->BotaoProximo = proximo->gameObject().ref();
        seletor->BotaoAnterior = anterior->gameObject().ref();
    }
    // The list positions of one model's wheels: model 2 has 8, 9, 10 and 11.
    static std::vector<int> entries(int model) { return {4 * model, 4 * model + 1, 4 * model + 2, 4 * model + 3}; }

    SelecaoRodas* seletor;
    Button *proximo, *anterior;
};

TEST_F(WheelPickerTest, TheCarWearsTheFourEntriesOfTheModel) {
    // The first, one in the middle and the last model, so a wrong step or offset in the flat list
    // shows at either end.
    for (int model : {0, 2, 13}) {
        SCOPED_TRACE(model);
        DataGame::RodasIndex = model;
        frames();
        EXPECT_EQ(shown(seletor->Rodas), entries(model));
        EXPECT_EQ(seletor->mostrarvalorrodas->text, Formatter::integer(1000 + 500 * model));
    }
}

TEST_F(WheelPickerTest, ButtonsStopAtTheFirstAndLastModel) {
    struct Case {
        int start;
        bool next;
        int presses;
        int index;
    };
    const Case cases[] = {{13, true, 1, 13}, {0, false, 1, 0}, {12, true, 3, 13}, {1, false, 4, 0}, {0, true, 20, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start));
        DataGame::RodasIndex = c.start;
        // The index and the counter are separate values, and both are set so that they move
        // together through the case.
        seletor->rodaatual = c.start;
        for (int i = 0; i < c.presses; ++i) press(c.next ? *proximo : *anterior);
        EXPECT_EQ(DataGame::RodasIndex, c.index);
        EXPECT_EQ(seletor->rodaatual, c.index);
        EXPECT_EQ(seletor->modelorodas->text, std::to_string(c.index));
        EXPECT_EQ(shown(seletor->Rodas), entries(c.index));
    }
}

TEST_F(WheelPickerTest, TheCounterStepsWithTheModelButIsBoundedOnItsOwn) {
    // A stored wheel 5 and a counter that starts at 0: they differ until a bound meets them.
    DataGame::RodasIndex = 5;
    frames();
    EXPECT_EQ(seletor->modelorodas->text, "0");
    EXPECT_EQ(shown(seletor->Rodas), entries(5));
    press(*proximo);
    EXPECT_EQ(seletor->modelorodas->text, "1");
    EXPECT_EQ(shown(seletor->Rodas), entries(6));
    // The index is 6 and the counter 1. The first press makes them 5 and 0; the counter then waits
    // at its bound while the index needs five more presses, and the last two change nothing.
    for (int i = 0; i < 8; ++i) press(*anterior);
    EXPECT_EQ(DataGame::RodasIndex, 0);
    EXPECT_EQ(seletor->rodaatual, 0);
}

TEST_F(WheelPickerTest, PricesShowAsPlainNumbers) {
    // The half is exact in a float, so the text depends on the formatting alone.
    seletor->valoresrodas[1] = 12500.5f;
    DataGame::RodasIndex = 1;
    frames();
    EXPECT_EQ(seletor->mostrarvalorrodas->text, "12500,5") << "no grouping and no currency sign (pt_BR)";
}

TEST_F(WheelPickerTest, NothingIsStored) {
    frames();
    for (int i = 0; i < 5; ++i) press(*proximo);
    press(*anterior);
    EXPECT_TRUE(store().keys().empty());
}

TEST_F(WheelPickerTest, AShortListStopsTheRefreshAtTheMissingEntry) {
    // Fourteen entries are left, 0 to 13, while model 3 needs 12 to 15. Two wheels are shown
    // before the refresh meets the missing entry 14.
    seletor->Rodas.resize(4 * 3 + 2);  // model 3 has only two wheels
    DataGame::RodasIndex = 3;
    frames(2);
    EXPECT_EQ(shown(seletor->Rodas), (std::vector<int>{12, 13}));
    EXPECT_EQ(seletor->mostrarvalorrodas->text, "") << "the price comes after the wheels";
    EXPECT_EQ(failures(), 1u);
}

TEST_F(WheelPickerTest, AnyStoredNumberOnlyStopsTheRefresh) {
    // Model -1 would start at entry -4 and model 14 at 56, one past the end. Four times 1 << 30 is
    // 2^32, too large for a 32-bit int; wrapped round to 0 it would show model 0's wheels, which
    // the empty result rules out.
    for (int model : {-1, 14, 1 << 30, -(1 << 30)}) {
        SCOPED_TRACE(model);
        DataGame::RodasIndex = model;
        frames();
        EXPECT_TRUE(shown(seletor->Rodas).empty());
        // The label shows the counter, which nobody moved, and not the number in the record.
        EXPECT_EQ(seletor->modelorodas->text, "0");
    }
}

}  // namespace
}  // namespace av::test
