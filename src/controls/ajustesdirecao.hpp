#pragma once
#include "platform/scene/Component.hpp"

namespace av {

class Slider;
template <class T> class Schema;

// The settings panel's driving settings, each on a slider and kept in the settings store:
//
//   key                   slider       what it changes
//   SensibilidadeDirecao  0.5 … 2.0    CarController.steeringSensitivity of every car
//   DistanciaCamera       0.6 … 1.6    FollowCamera.distanceScale of every driving rig
//
// On start the stored values (1 when a key is missing; a damaged one brought into the
// slider's range) go on the sliders without notifying and onto the scene's cars and rigs,
// hidden ones too, so the car brought into play later has them. A slider moved by the player
// stores its value and applies it at once. Nothing is written before the saved game has been
// read (DataGame::registroCarregado).
class ajustesdirecao : public Component {
public:
    static void describe(Schema<ajustesdirecao>& s);

    static constexpr const char* kChaveSensibilidade = "SensibilidadeDirecao";
    static constexpr const char* kChaveDistancia = "DistanciaCamera";

    Ref<Slider> sensibilidade;
    Ref<Slider> distancia;

    void start() override;
    void update() override;

    // The sliders' values onto every car and rig of the scene.
    void aplicar();

private:
    void carregar(Slider& slider, const char* chave);
    void guardar(const char* chave, float valor);
    size_t objetosAplicados_ = 0;  // objects in the world at the last apply
};

}  // namespace av
