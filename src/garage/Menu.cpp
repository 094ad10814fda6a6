/*
 * Exposes scene loading, quitting and two web links as named calls, each handler passing straight
 * to an engine service and keeping no state of its own.
 */
#include "garage/Menu.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void Menu::describe(Schema<Menu>& s) {
    s.call("ChangeScene", &Menu::ChangeScene);
    s.call("fecharapp", &Menu::fecharapp);
}

void Menu::ChangeScene(const std::string& value) { engine().scenes().loadScene(value); }

void Menu::fecharapp() { engine().application().quit(); }

void webbuton::describe(Schema<webbuton>& s) {
    s.call("btnYT", &webbuton::btnYT);
    s.call("btnInsta", &webbuton::btnInsta);
}

void webbuton::btnYT() {
    // The channel link always asks the viewer to subscribe, whatever the configured address.
    std::string link = engine().config().get("linkYouTube");
    // A link ending in "/c" becomes "/c?sub_confirmation=1", one ending in "?a=1" gains
    // "&sub_confirmation=1", and one that already has the parameter stays as it is.
    if (link.find("sub_confirmation=1") == std::string::npos)
        link += (link.find('?') == std::string::npos ? "?" : "&") + std::string("sub_confirmation=1");
    engine().application().openUrl(link);
}

void webbuton::btnInsta() { engine().application().openUrl(engine().config().get("linkInstagram")); }

}  // namespace av
