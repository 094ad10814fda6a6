#pragma once
#include <string>

#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

// Scene changes and quitting, bound to the menus' buttons.
class Menu : public Component {
public:
    static void describe(Schema<Menu>& s);
    void ChangeScene(const std::string& value);
    void fecharapp();
};

// The publisher's two links, from the configuration.
class webbuton : public Component {
public:
    static void describe(Schema<webbuton>& s);
    void btnYT();
    void btnInsta();
};

}  // namespace av
