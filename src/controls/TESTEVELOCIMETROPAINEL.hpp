#pragma once
#include "platform/scene/Component.hpp"

namespace av {

class Text;
class TextMesh;
template <class T> class Schema;

// The dashboard's 3D speedometer shows, every frame, what the on-screen speedometer says.
class TESTEVELOCIMETROPAINEL : public Component {
public:
    static void describe(Schema<TESTEVELOCIMETROPAINEL>& s);

    Ref<TextMesh> velocimetropainel;
    Ref<Text> velocimetro;

    void update() override;
};

}  // namespace av
