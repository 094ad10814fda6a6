#pragma once
#include "ads/AdmobAds.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

// Watch a video, earn 500: the second consumer of the reward flag, beside the garage.
class rewardbotao : public Component {
public:
    static void describe(Schema<rewardbotao>& s);

    Ref<AdmobAds> anuncio;

    void update() override;
    void chamaranuncio();
    void receberpremio();

    bool esperando() const { return clickbotao; }

private:
    bool clickbotao = false;
};

}  // namespace av
