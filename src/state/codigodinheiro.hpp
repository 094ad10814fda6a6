#pragma once
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// A money code typed into a panel: the right one pays 900000; the panel closes either way.
class codigodinheiro : public Component {
public:
    static void describe(Schema<codigodinheiro>& s);

    std::string codigo;
    Ref<InputField> texto;
    Ref<GameObject> canvas;

    void gerarcodigo();
};

}  // namespace av
