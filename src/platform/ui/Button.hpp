#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/schema/Binding.hpp"
#include "platform/schema/FieldCodec.hpp"
#include "platform/scene/Pressable.hpp"

namespace av {

template <class T> class Schema;

// What a button stands for to the engine's own controls, whatever its bindings do.
//   back: the scene's way back to the menu; a pad's Start and Back press it.
//   close: a panel's way out ("Fechar"); a pad's B presses the topmost one.
enum class ButtonRole { None, Back, Close };

template <>
struct FieldCodec<ButtonRole> {
    static std::string name() { return "\"none\", \"back\" or \"close\""; }
    static void read(const Json& j, ButtonRole& v, ReadContext& ctx);
    static Json write(const ButtonRole& v);
};

// A pressable widget. Presses come from the scene's bindings and from listeners that
// components attach in code; each listener says which operation of which type it stands for,
// so play scripts can find a button by what it does.
class Button : public Pressable {
public:
    static void describe(Schema<Button>& s);

    std::vector<Binding> onClick;
    bool interactable = true;
    // Drawn marked: the choice in use, or a toggle that is on (see ButtonMarks).
    bool selected = false;
    // The scene's main way on ("Jogar"): where the pad's focus starts, in its scene or panel.
    bool primary = false;
    ButtonRole role = ButtonRole::None;

    struct Listener {
        std::function<void()> action;
        std::string targetType;  // "dinheirocodigo"
        std::string call;        // "gerarcodigo"
    };
    void addListener(std::function<void()> action, std::string targetType = "", std::string call = "");
    void removeAllListeners() { listeners_.clear(); }
    const std::vector<Listener>& listeners() const { return listeners_; }

    // Bindings first, then code listeners, as a press of the widget does.
    void press() override;
    // True when a binding or listener calls that operation of that type.
    bool calls(std::string_view type, std::string_view operation) const;
    // Pressable: active in the hierarchy, enabled and interactable.
    bool pressable() const override { return isActiveAndEnabled() && interactable; }

private:
    std::vector<Listener> listeners_;
};

}  // namespace av
