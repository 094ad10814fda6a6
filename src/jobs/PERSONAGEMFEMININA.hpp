#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;
class NavMeshAgent;

// A walker who follows the object tagged "Siga" over the navigation mesh. The object found
// when the scene starts is the one followed; with none, she stands still.
class PERSONAGEMFEMININA : public Component {
public:
    static void describe(Schema<PERSONAGEMFEMININA>& s);

    Ref<GameObject> player;
    Ref<NavMeshAgent> navMesh;

    void start() override;
    void update() override;
};

}  // namespace av
