#pragma once
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// The air-suspension purchase: recorded as 1 under this scene's key, and the suspension
// button shown from the next scene start on. The price is the scene's binding to Dinheiro.
class comprarsuspensao : public Component {
public:
    static void describe(Schema<comprarsuspensao>& s);

    Ref<GameObject> botaosusp;
    std::string key;

    void start() override;

    void comprarsusp();
};

}  // namespace av
