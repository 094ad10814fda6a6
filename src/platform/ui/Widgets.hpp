#pragma once
// Labels, 3D text, input fields and sliders: state only; the renderer draws them.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/schema/Binding.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

class Text : public Component {
public:
    static void describe(Schema<Text>& s);
    std::string text;
    std::string prefix;  // drawn before the text, not part of it: "R$ " beside a plain price
    float fontSize = 24.0f;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

class TextMesh : public Component {
public:
    static void describe(Schema<TextMesh>& s);
    std::string text;
    float characterSize = 1.0f;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

class InputField : public Component {
public:
    static void describe(Schema<InputField>& s);
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    // Typing goes through here so the limit holds.
    void setText(std::string value);
    // The player typed: the text is set at the next frame's input moment, if the field can
    // still be typed in then (Engine::queueInput).
    void queueText(std::string value);
};

class Slider : public Component {
public:
    static void describe(Schema<Slider>& s);
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    bool percent = false;  // shown as a percentage of the value (1 reads "100 %")
    std::vector<Binding> onValueChanged;

    float value() const { return value_; }
    // Clamped to [minValue, maxValue]; listeners run when the value changes.
    void setValue(float v);
    // Sets without telling anyone (the scene's initial value).
    void setValueWithoutNotify(float v);
    // The player moved it: set at the next frame's input moment, if it can still be moved
    // then (Engine::queueInput).
    void queueValue(float v);
    void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

private:
    float clamp(float v) const;
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
    friend void describeSliderValue(Schema<Slider>& s);
};

}  // namespace av
