#pragma once
#include <filesystem>
#include <vector>

#include "platform/scene/Component.hpp"

namespace av {

class GameObject;
class Text;
template <class T> class Schema;

// The photo mode, opened from the car panel: its `tela` (an exclusive canvas: no other
// widget is drawn or pressed while it is up) shows `painel` and its few buttons, the driving
// cameras go (the objects in `esconder`) and its own `camera` circles the car in use. A drag (mouse or finger) or the right stick turns the camera round the car
// and up or down, the mouse wheel and Aproximar / Afastar bring it nearer or farther.
// TirarFoto saves the next frame, drawn without the panel, as a PNG in the pictures folder
// and says where in `aviso`; Sair gives the screen back as it was.
class ModoFoto : public Component {
public:
    static void describe(Schema<ModoFoto>& s);

    Ref<GameObject> camera;
    Ref<GameObject> tela;
    Ref<GameObject> painel;
    Ref<Text> aviso;
    std::vector<Ref<GameObject>> esconder;
    float distancia = 7.0f;  // metres from the car's middle
    float sensibilidade = 3.0f;  // degrees per unit of the look axes

    static constexpr float kNearest = 2.5f, kFarthest = 16.0f;
    static constexpr float kLowest = 2.0f, kHighest = 80.0f;

    void Entrar();
    void Sair();
    void TirarFoto();
    void Aproximar();
    void Afastar();

    void update() override;

    bool aberto() const { return aberto_; }
    float giro() const { return giro_; }
    float altura() const { return altura_; }
    // The last picture saved (empty before the first).
    const std::filesystem::path& ultimaFoto() const { return ultima_; }

private:
    void posicionar();
    std::filesystem::path proximoArquivo() const;

    enum class Foto { Nenhuma, Capturar, Mostrar };
    bool aberto_ = false;
    Foto foto_ = Foto::Nenhuma;
    float giro_ = 0.0f;    // degrees round the car from behind it
    float altura_ = 15.0f;  // degrees above the horizon
    Ref<GameObject> alvo_;
    std::vector<Ref<GameObject>> escondidos_;
    std::filesystem::path pendente_, ultima_;
};

}  // namespace av
