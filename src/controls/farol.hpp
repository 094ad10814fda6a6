#pragma once
#include "platform/scene/Component.hpp"

namespace av {

class GameObject;
template <class T> class Schema;

// The headlights' switch: a button bound to ligaredesligarfarol turns the whole lights
// object on or off, by its own flag.
class farol : public Component {
public:
    static void describe(Schema<farol>& s);

    Ref<GameObject> farois;

    void ligaredesligarfarol();
};

}  // namespace av
