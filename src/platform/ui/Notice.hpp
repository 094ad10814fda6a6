#pragma once
// Short messages to the player ("Entrega paga: +R$ 1.200"): one line each, the newest last,
// each gone after `seconds` and fading over its last second. Drawn through the Text on the same
// object. Every notice also goes to the log as "Aviso: " and its text, so scripts, tests and
// bug reports read what the player was told, in a scene with no notice area too.
//
// The area keeps its own UiRect's place, clear of the car and the road. Menus that open over
// that place are listed in `menus`: while one of them is open, the area takes the place of the
// `besideMenus` rect instead (an empty UiRect of the scene's, where nothing else sits then).
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class Engine;
class Text;
class UiRect;

class Notice : public Component {
public:
    static void describe(Schema<Notice>& s);

    float seconds = 3.5f;  // how long a line stays
    int maxLines = 3;      // older lines give way beyond this
    std::vector<Ref<GameObject>> menus;
    Ref<UiRect> besideMenus;

    // Tells the player: to every active notice area of the scene, and to the log. A hint that
    // needs reading stays longer than `seconds` when given its own time.
    static void post(Engine& engine, const std::string& text, float forSeconds = 0.0f);
    // Takes a line back from every area before its time, once it no longer holds (a hint
    // the player has followed).
    static void withdraw(Engine& engine, const std::string& text);
    // The same from a scene's binding: what a button's service cost or paid.
    void Post(std::string text) { post(engine(), text); }

    void show(const std::string& text, float forSeconds = 0.0f);
    void update() override;
    // The lines on screen now, oldest first.
    std::vector<std::string> lines() const;

private:
    void refresh();
    void keepClearOfOpenMenus();
    struct Place {
        Vec2 anchorMin, anchorMax, pivot, size, offset;
    };
    bool homeKept_ = false;
    Place home_{};  // the area's own place
    struct Line {
        std::string text;
        double shownAt;
        float seconds;
    };
    std::vector<Line> lines_;
};

}  // namespace av
