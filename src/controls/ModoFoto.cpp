/*
 * Runs a photo mode in which a camera orbits the car in use and saves pictures as PNG files.
 * Entrar picks the car, hides the listed objects and opens the camera and its panel; update then
 * moves the camera from the input axes until Sair puts the objects back. A picture takes several
 * steps, held in foto_: TirarFoto hides the panel, one update captures the screen, and the next
 * looks for the file and shows the panel again.
 */
#include "controls/ModoFoto.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <system_error>

#include "platform/app/Engine.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

void ModoFoto::describe(Schema<ModoFoto>& s) {
    s.field("camera", &ModoFoto::camera);
    s.field("tela", &ModoFoto::tela);
    s.field("painel", &ModoFoto::painel);
    s.field("aviso", &ModoFoto::aviso).optional();
    s.field("esconder", &ModoFoto::esconder).optional();
    s.field("distancia", &ModoFoto::distancia).optional();
    s.field("sensibilidade", &ModoFoto::sensibilidade).optional();
    s.call("Entrar", &ModoFoto::Entrar);
    s.call("Sair", &ModoFoto::Sair);
    s.call("TirarFoto", &ModoFoto::TirarFoto);
    s.call("Aproximar", &ModoFoto::Aproximar);
    s.call("Afastar", &ModoFoto::Afastar);
}

void ModoFoto::Entrar() {
    if (aberto_) return;
    CarController* car = CarInUse::current(engine());
    if (!car) return;
    alvo_ = Ref<GameObject>(&car->gameObject());
    // From behind the car's left shoulder, a little above it.
    giro_ = 30.0f;
    altura_ = 15.0f;
    // The field can be set from outside, so it is brought into range before the first placement.
    distancia = std::clamp(distancia, kNearest, kFarthest);
    for (const Ref<GameObject>& o : esconder) {
        GameObject* what = o.tryGet();
        // Only objects that are active now are remembered, so Sair does not switch on something
        // that was already hidden. An object listed twice is inactive the second time and is
        // skipped.
        if (!what || !what->activeSelf()) continue;
        what->setActive(false);
        escondidos_.push_back(o);
    }
    if (aviso) aviso->text = "";
    camera->setActive(true);
    tela->setActive(true);
    // Needed even on a later entry: leaving in the middle of a picture leaves the panel hidden.
    painel->setActive(true);
    aberto_ = true;
    foto_ = Foto::Nenhuma;
    // Places the camera at once, without waiting for the next update.
    posicionar();
}

void ModoFoto::Sair() {
    if (!aberto_) return;
    aberto_ = false;
    foto_ = Foto::Nenhuma;
    camera->setActive(false);
    tela->setActive(false);
    for (const Ref<GameObject>& o : escondidos_)
        if (GameObject* what = o.tryGet()) what->setActive(true);
    escondidos_.clear();
}

void ModoFoto::TirarFoto() {
    // A second press is ignored until the picture in progress has been reported.
    if (!aberto_ || foto_ != Foto::Nenhuma) return;
    if (engine().application().headless()) {
        if (aviso) aviso->text = "Sem janela: nenhuma foto salva";
        return;
    }
    // The panel goes first, so the frame the picture is taken of has no widget on it.
    painel->setActive(false);
    foto_ = Foto::Capturar;
}

// These change only the distance, by one unit a call; the next update moves the camera.
void ModoFoto::Aproximar() { distancia = std::max(kNearest, distancia - 1.0f); }
void ModoFoto::Afastar() { distancia = std::min(kFarthest, distancia + 1.0f); }

std::filesystem::path ModoFoto::proximoArquivo() const {
    std::filesystem::path folder = engine().application().picturesFolder();
    if (folder.empty()) folder = ".";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    std::filesystem::path file = folder / ("avenida-foto-" + std::string(stamp) + ".png");
    // The stamp is only good to the second, so a second picture within it gets -2, the next -3.
    // With the error code a failed check does not throw but reads as no such file, which ends the
    // loop.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder / ("avenida-foto-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

void ModoFoto::update() {
    if (!aberto_) return;
    if (!alvo_) return Sair();  // the car went (a scene change, a tow)
    switch (foto_) {
        case Foto::Nenhuma: break;
        case Foto::Capturar: {
            pendente_ = proximoArquivo();
            std::error_code ec;
            std::filesystem::create_directories(pendente_.parent_path(), ec);
            engine().application().captureScreenshot(pendente_);
            foto_ = Foto::Mostrar;
            break;
        }
        case Foto::Mostrar: {
            std::error_code ec;
            // The file itself decides the message, and ultima_ keeps the previous picture if this
            // one was not saved.
            const bool saved = std::filesystem::exists(pendente_, ec);
            if (saved) ultima_ = pendente_;
            if (aviso) aviso->text = saved ? "Foto salva: " + pendente_.string() : "A foto não pôde ser salva";
            painel->setActive(true);
            foto_ = Foto::Nenhuma;
            break;
        }
    }
    const Input& input = engine().input();
    // The remainder keeps the sign: 350 plus 20 gives 10, while -10 stays -10.
    giro_ = std::fmod(giro_ + input.axis("Mouse X") * sensibilidade, 360.0f);
    altura_ = std::clamp(altura_ - input.axis("Mouse Y") * sensibilidade, kLowest, kHighest);
    distancia = std::clamp(distancia - input.axis("Mouse ScrollWheel") * 10.0f, kNearest, kFarthest);
    posicionar();
}

// Needs a live alvo_: Entrar has just set it, and update leaves through Sair when it is gone.
void ModoFoto::posicionar() {
    const Transform& car = alvo_->transform();
    const Vec3 centre = car.position() + Vec3(0.0f, 0.8f, 0.0f);
    // Round the car's own heading: behind it at 0 degrees, whichever way it points.
    const Vec3 back = -car.forward();
    // Only the horizontal part of the direction counts, so a car on a slope does not tilt the
    // orbit.
    const float heading = std::atan2(back.x, back.z);
    const float yaw = heading + glm::radians(giro_), pitch = glm::radians(altura_);
    // A vector of length one. For a car facing +Z with giro_ 30 and altura_ 15 it is about (-0.48,
    // 0.26, -0.84): behind the car, to one side and a little above, then scaled by distancia.
    const Vec3 offset(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    Transform& eye = camera->transform();
    eye.setPosition(centre + offset * distancia);
    eye.lookAt(centre);
}

}  // namespace av
