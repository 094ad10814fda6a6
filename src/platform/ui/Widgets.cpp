/*
 * Holds the behaviour behind buttons, text, input fields and sliders, with the schema descriptions
 * of their fields. Player input is queued on the engine and checks `interactable` again when it is
 * taken out, so a widget disabled in between ignores it. Presses and value changes then run the
 * scene's bindings first and the listeners added in code after them. ObjectSwitch and SceneStart,
 * which also work through bindings, are described at the end.
 */
#include "platform/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"

namespace av {

namespace {
const std::pair<const char*, ButtonRole> kRoles[] = {
    {"none", ButtonRole::None}, {"back", ButtonRole::Back}, {"close", ButtonRole::Close}};
}  // namespace

// A value that is not a string, or a string not in kRoles, is reported through the context and
// leaves `v` as it was.
void FieldCodec<ButtonRole>::read(const Json& j, ButtonRole& v, ReadContext& ctx) {
    if (j.is_string())
        for (const auto& [text, value] : kRoles)
            if (j.get<std::string>() == text) {
                v = value;
                return;
            }
    ctx.fail("expected " + name() + ", got " + describeJson(j));
}

Json FieldCodec<ButtonRole>::write(const ButtonRole& v) {
    for (const auto& [text, value] : kRoles)
        if (value == v) return text;
    return "none";
}

void Button::describe(Schema<Button>& s) {
    s.field("onClick", &Button::onClick);
    s.field("interactable", &Button::interactable);
    s.field("selected", &Button::selected);
    s.field("primary", &Button::primary);
    s.field("role", &Button::role);
}

void Button::addListener(std::function<void()> action, std::string targetType, std::string call) {
    listeners_.push_back(Listener{std::move(action), std::move(targetType), std::move(call)});
}

void Button::press() {
    // Copies: a listener may add or remove listeners of this very button.
    const auto bindings = onClick;
    const auto listeners = listeners_;
    // Each bound operation is a step of its own component: one that fails stops there and is
    // logged under that component and operation, and the next binding still runs.
    for (const auto& b : bindings) {
        // A binding without a live target is still invoked, but its step is counted under this
        // button as "press".
        if (Component* target = b.target.tryGet()) engine().runStep(*target, b.call.c_str(), [&b] { b.invoke(); });
        else engine().runStep(*this, "press", [&b] { b.invoke(); });
    }
    for (const auto& l : listeners) engine().runStep(*this, "press", l.action);
}

// Bindings count only while their target is valid. A listener is matched by the type and call
// names handed to addListener, as its function can't be inspected.
bool Button::calls(std::string_view type, std::string_view operation) const {
    for (const auto& b : onClick)
        if (b.targetType == type && b.call == operation && b.target.valid()) return true;
    for (const auto& l : listeners_)
        if (l.targetType == type && l.call == operation) return true;
    return false;
}

void Text::describe(Schema<Text>& s) {
    s.field("text", &Text::text);
    s.field("prefix", &Text::prefix);
    s.field("fontSize", &Text::fontSize);
    s.field("color", &Text::color);
}

void TextMesh::describe(Schema<TextMesh>& s) {
    s.field("text", &TextMesh::text);
    s.field("characterSize", &TextMesh::characterSize);
    s.field("color", &TextMesh::color);
}

void InputField::describe(Schema<InputField>& s) {
    s.field("text", &InputField::text);
    s.field("placeholder", &InputField::placeholder);
    s.field("characterLimit", &InputField::characterLimit);
    s.field("interactable", &InputField::interactable);
}

void InputField::setText(std::string value) {
    // A limit of 5 keeps "abcde" of "abcdefg"; zero or a negative limit keeps the whole text.
    if (characterLimit > 0 && value.size() > static_cast<size_t>(characterLimit)) value.resize(characterLimit);
    text = std::move(value);
}

void InputField::queueText(std::string value) {
    engine().queueInput({Ref<Component>(this), "text changed",
                         [](Component& widget, Engine::WidgetInput& input) {
                             // The cast holds because the Ref queued above was made from an
                             // InputField.
                             auto& field = static_cast<InputField&>(widget);
                             if (field.interactable) field.setText(std::move(input.text));
                         },
                         0.0f, std::move(value)});
}


// Builds the "value" field by hand: value_ is private, and this function is a friend of Slider.
// Reading stores the number directly, without running setValue's bindings or listeners.
void describeSliderValue(Schema<Slider>& s) {
    FieldInfo f;
    f.name = "value";
    f.typeDescription = "number";
    f.read = [](Component& c, const Json& j, ReadContext& ctx) {
        float v = 0.0f;
        FieldCodec<float>::read(j, v, ctx);
        static_cast<Slider&>(c).value_ = v;  // clamped at start, once min and max are known
    };
    f.write = [](const Component& c) { return Json(static_cast<const Slider&>(c).value_); };
    s.info().fields.push_back(std::move(f));
}

void Slider::describe(Schema<Slider>& s) {
    s.field("minValue", &Slider::minValue);
    s.field("maxValue", &Slider::maxValue);
    s.field("wholeNumbers", &Slider::wholeNumbers);
    s.field("interactable", &Slider::interactable);
    s.field("percent", &Slider::percent);
    s.field("onValueChanged", &Slider::onValueChanged);
    describeSliderValue(s);
    s.call("SetValue", &Slider::setValue);
}

float Slider::clamp(float v) const {
    // Rounds before limiting: with whole numbers on a 0 to 10 range, 2.6 gives 3 and 10.7 gives
    // 11, then 10. The min and max below let a range be written backwards, such as 1 to 0, where
    // std::clamp needs its bounds in order.
    if (wholeNumbers) v = std::round(v);
    return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::setValueWithoutNotify(float v) { value_ = clamp(v); }

void Slider::queueValue(float v) {
    engine().queueInput({Ref<Component>(this), "value changed",
                         [](Component& widget, Engine::WidgetInput& input) {
                             auto& slider = static_cast<Slider&>(widget);
                             if (slider.interactable) slider.setValue(input.value);
                         },
                         v, {}});
}

void Slider::setValue(float v) {
    const float next = clamp(v);
    // Compared after clamping, so pushing a slider already at its end tells no one. It also stops
    // a listener that sets the same value again from looping.
    if (next == value_) return;
    // Stored before anyone is told, so a callback that asks value() gets the new number.
    value_ = next;
    // Copies, so a callback may change either list while these loops run. value_ is read afresh
    // for each call: if one callback moves the slider, those after it receive the later value.
    const auto bindings = onValueChanged;
    const auto listeners = listeners_;
    for (const auto& b : bindings) b.invoke(Argument(value_));
    for (const auto& l : listeners) l(value_);
}

}  // namespace av

#include "platform/ui/ObjectSwitch.hpp"

namespace av {

// Makes the three operations callable by name from a scene's bindings, such as a button's onClick.
void ObjectSwitch::describe(Schema<ObjectSwitch>& s) {
    s.field("target", &ObjectSwitch::target);
    s.call("Show", &ObjectSwitch::Show);
    s.call("Hide", &ObjectSwitch::Hide);
    s.call("Toggle", &ObjectSwitch::Toggle);
}

}  // namespace av

#include "platform/ui/SceneStart.hpp"

namespace av {

void SceneStart::describe(Schema<SceneStart>& s) { s.field("onStart", &SceneStart::onStart); }

void SceneStart::start() {
    // Each binding is a step of its own, as a button's are.
    for (const auto& b : onStart) {
        // The step is named after the target and its call; without a live target it runs as this
        // component's "start".
        if (Component* target = b.target.tryGet()) engine().runStep(*target, b.call.c_str(), [&b] { b.invoke(); });
        else engine().runStep(*this, "start", [&b] { b.invoke(); });
    }
}

}  // namespace av
