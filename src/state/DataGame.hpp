#pragma once
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// The game-state record, one copy per process, mirrored into the settings store by a
// load-or-seed pass whenever a "DATA" object's scene starts.
class DataGame : public Component {
public:
    static void describe(Schema<DataGame>& s);

    std::vector<Ref<GameObject>> Datas;

    static inline float SuspensionRear = 0.0f;
    static inline float SuspensionFront = 0.0f;
    static inline float Result = 0.0f;
    static inline int RodasIndex = 0;
    static inline int IndexCaixas = 0;
    static inline int indexsomtextura = 0;
    static inline int SelectionIndexCar = 0;
    static inline bool Carro1, Carro2, Carro3, Carro4, Carro5, Carro6, Carro7, Carro8, Carro9, Carro10, Carro11,
        Carro12, Carro13, Carro14, Carro15, Carro16, Carro17, Carro18, Carro19, Carro20, Carro21, Carro22, Carro23,
        Carro24, Carro25;
    static inline float Carro1Float, Carro2Float, Carro3Float, Carro4Float, Carro5Float, Carro6Float, Carro7Float,
        Carro8Float, Carro9Float, Carro10Float, Carro11Float, Carro12Float, Carro13Float, Carro14Float, Carro15Float,
        Carro16Float, Carro17Float, Carro18Float, Carro19Float, Carro20Float, Carro21Float, Carro22Float,
        Carro23Float, Carro24Float, Carro25Float;
    static inline bool Fixa, Media, Baixa, Original;
    static inline float FixaFloat, MediaFloat, BaixaFloat, OriginalFloat;
    static inline bool UsarFixa, UsarMedia, UsarBaixa, UsarOriginal;
    static inline float UsarFixaFloat, UsarMediaFloat, UsarBaixaFloat, UsarOriginalFloat;
    static inline bool jetbool = false;
    static inline float jetfloat = 0.0f;
    static inline float somcomprado = 0.0f;
    static inline float rodacomprada = 0.0f;

    // Set once the process's first load-or-seed pass has run. Until then the record holds
    // zeros, and a display that saved it every frame would write them over the stored game.
    static inline bool registroCarregado = false;

    static constexpr int kCarros = 25;
    // Car n (1 to 25) by number; std::out_of_range otherwise.
    static bool& carro(int n);
    static float& carroFloat(int n);

    void awake() override;
    void start() override;

    // The pass itself, on the running engine's store.
    void carregarOuSemear();
};

}  // namespace av
