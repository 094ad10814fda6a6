/*
 * Keeps the game's state in static fields, publishes them to the schema by name and matches them
 * with the settings store. awake handles duplicate "DATA" objects, and start runs
 * carregarOuSemear, where a stored key overwrites its field and a missing key is created from it.
 * Being static, the fields outlive the component and are shared across the process;
 * registroCarregado tells other code, such as Dinheiro::update, when they are fit to save.
 */
#include "state/DataGame.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

namespace {
// Entry n - 1 is car n, so the order matters. A name left out would still compile, with a null
// pointer at the end of the array.
const std::array<bool*, DataGame::kCarros> kCarro = {
    &DataGame::Carro1,  &DataGame::Carro2,  &DataGame::Carro3,  &DataGame::Carro4,  &DataGame::Carro5,
    &DataGame::Carro6,  &DataGame::Carro7,  &DataGame::Carro8,  &DataGame::Carro9,  &DataGame::Carro10,
    &DataGame::Carro11, &DataGame::Carro12, &DataGame::Carro13, &DataGame::Carro14, &DataGame::Carro15,
    &DataGame::Carro16, &DataGame::Carro17, &DataGame::Carro18, &DataGame::Carro19, &DataGame::Carro20,
    &DataGame::Carro21, &DataGame::Carro22, &DataGame::Carro23, &DataGame::Carro24, &DataGame::Carro25};
// Parallel to kCarro: the same index must mean the same car in both.
const std::array<float*, DataGame::kCarros> kCarroFloat = {
    &DataGame::Carro1Float,  &DataGame::Carro2Float,  &DataGame::Carro3Float,  &DataGame::Carro4Float,
    &DataGame::Carro5Float,  &DataGame::Carro6Float,  &DataGame::Carro7Float,  &DataGame::Carro8Float,
    &DataGame::Carro9Float,  &DataGame::Carro10Float, &DataGame::Carro11Float, &DataGame::Carro12Float,
    &DataGame::Carro13Float, &DataGame::Carro14Float, &DataGame::Carro15Float, &DataGame::Carro16Float,
    &DataGame::Carro17Float, &DataGame::Carro18Float, &DataGame::Carro19Float, &DataGame::Carro20Float,
    &DataGame::Carro21Float, &DataGame::Carro22Float, &DataGame::Carro23Float, &DataGame::Carro24Float,
    &DataGame::Carro25Float};

// One step of the pass: a stored key wins; a missing key is created from the field.
void floatKey(SettingsStore& store, const char* key, float& field) {
    // With 500 stored, the field becomes 500 whatever it held; with no key, the field's value is
    // written and the field stays.
    if (store.hasKey(key)) field = store.getFloat(key);
    else store.setFloat(key, field);
}
void intKey(SettingsStore& store, const char* key, int& field) {
    if (store.hasKey(key)) field = store.getInt(key);
    else store.setInt(key, field);
}
}  // namespace

bool& DataGame::carro(int n) {
    // Checked before the lookup, as operator[] promises no range check: 1 maps to index 0, 25 to
    // 24, and 0 or 26 throws.
    if (n < 1 || n > kCarros) throw std::out_of_range("car " + std::to_string(n));
    return *kCarro[n - 1];
}

float& DataGame::carroFloat(int n) {
    if (n < 1 || n > kCarros) throw std::out_of_range("car " + std::to_string(n));
    return *kCarroFloat[n - 1];
}

void DataGame::describe(Schema<DataGame>& s) {
    s.field("Datas", &DataGame::Datas).optional();
    s.shared("SuspensionRear", &SuspensionRear);
    s.shared("SuspensionFront", &SuspensionFront);
    s.shared("Result", &Result);
    s.shared("RodasIndex", &RodasIndex);
    s.shared("IndexCaixas", &IndexCaixas);
    s.shared("indexsomtextura", &indexsomtextura);
    s.shared("SelectionIndexCar", &SelectionIndexCar);
    // The names are built from n, Carro1 and Carro1Float up to 25, so they are right only while
    // the tables keep their order.
    for (int n = 1; n <= kCarros; ++n) {
        s.shared("Carro" + std::to_string(n), kCarro[n - 1]);
        s.shared("Carro" + std::to_string(n) + "Float", kCarroFloat[n - 1]);
    }
    s.shared("Fixa", &Fixa);
    s.shared("Media", &Media);
    s.shared("Baixa", &Baixa);
    s.shared("Original", &Original);
    s.shared("FixaFloat", &FixaFloat);
    s.shared("MediaFloat", &MediaFloat);
    s.shared("BaixaFloat", &BaixaFloat);
    s.shared("OriginalFloat", &OriginalFloat);
    s.shared("UsarFixa", &UsarFixa);
    s.shared("UsarMedia", &UsarMedia);
    s.shared("UsarBaixa", &UsarBaixa);
    s.shared("UsarOriginal", &UsarOriginal);
    s.shared("UsarFixaFloat", &UsarFixaFloat);
    s.shared("UsarMediaFloat", &UsarMediaFloat);
    s.shared("UsarBaixaFloat", &UsarBaixaFloat);
    s.shared("UsarOriginalFloat", &UsarOriginalFloat);
    s.shared("jetbool", &jetbool);
    s.shared("jetfloat", &jetfloat);
    s.shared("somcomprado", &somcomprado);
    s.shared("rodacomprada", &rodacomprada);
    s.shared("registroCarregado", &registroCarregado);
}

void DataGame::awake() {
    Datas.clear();
    for (GameObject* o : gameObject().world().findAllWithTag("DATA")) Datas.push_back(o->ref());
    // At most one object goes, the first that findAllWithTag gave. The record is static, so its
    // values survive the object.
    if (Datas.size() >= 2) gameObject().world().destroy(Datas.at(0).get());
    gameObject().keepAcrossLoads();
}

void DataGame::start() { carregarOuSemear(); }

// Runs at every start, not just the first, so a field changed but not yet stored falls back to its
// stored value. Some fields have no key here and stay as they are: the Carro bools, IndexCaixas,
// SelectionIndexCar, somcomprado and rodacomprada.
void DataGame::carregarOuSemear() {
    SettingsStore& store = engine().store();
    if (store.hasKey("Suspension")) {
        SuspensionRear = store.getFloat("Suspension");
        SuspensionFront = store.getFloat("Suspension");
    } else {
        store.setFloat("Suspension", SuspensionRear);
        store.setFloat("Suspension", SuspensionFront);
    }
    intKey(store, "WheelTransform", RodasIndex);
    intKey(store, "texturesom", indexsomtextura);
    floatKey(store, "Dinheiro", Result);
    // The key "Carro7" fills Carro7Float, not the bool Carro7. The temporary string lives until
    // the call ends, so c_str() holds through it.
    for (int n = 1; n <= kCarros; ++n) floatKey(store, ("Carro" + std::to_string(n)).c_str(), carroFloat(n));
    floatKey(store, "jetbool", jetfloat);
    floatKey(store, "SuspFixa", FixaFloat);
    floatKey(store, "SuspMedia", MediaFloat);
    floatKey(store, "SuspBaixa", BaixaFloat);
    floatKey(store, "SuspOriginal", OriginalFloat);
    floatKey(store, "UsarFixa", UsarFixaFloat);
    floatKey(store, "UsarBaixa", UsarBaixaFloat);
    floatKey(store, "UsarMedia", UsarMediaFloat);
    floatKey(store, "UsarOriginal", UsarOriginalFloat);
    // Set last, after the fields are filled, because it allows Dinheiro::update to start saving
    // the balance.
    registroCarregado = true;
}

}  // namespace av
