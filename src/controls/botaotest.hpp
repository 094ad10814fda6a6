#pragma once
#include "controls/abrirportas.hpp"

namespace av {

class AudioSource;

// A door of the sound-system car: swings like abrirportas, and the stereo behind it plays at
// one volume while it is open and another while it is shut. The volume is set every frame, so
// a change made elsewhere lasts one frame.
class botaotest : public Component {
public:
    static void describe(Schema<botaotest>& s);

    bool aberto1 = false;
    Ref<Button> yourButton;
    Vec3 rotacAberto{0.0f};
    Vec3 rotacFechado{0.0f};
    Ref<AudioSource> som;
    float volumeFechado = 0.0f;
    float volumeAberto = 0.0f;

    void start() override;
    void update() override;

private:
    template <class Part> friend void portas::listenTo(Button&, Part&, const char*);
    void TaskOnClick() { aberto1 = !aberto1; }
    portas::Swing swing_;
};

}  // namespace av
