#include "platform/ui/draw/UiPainter.hpp"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/app/Engine.hpp"
#include "platform/render/gl/Gl.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/CompactLayout.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "platform/ui/draw/UiRect.hpp"
#include "platform/window/Window.hpp"

namespace av {

namespace {

ImU32 colour(const Vec4& c, float alpha = 1.0f) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

ImVec2 im(const Vec2& v) { return {v.x, v.y}; }

// The pad's focus: a bright ring with a dark edge, seen on a pale panel and on the sky alike.
void focusRing(ImDrawList* list, ImVec2 min, ImVec2 max, float s) {
    const float gap = 3.0f * s, width = std::max(3.0f, 4.0f * s);
    const ImVec2 a(min.x - gap, min.y - gap), b(max.x + gap, max.y + gap);
    list->AddRect(ImVec2(a.x - width * 0.5f, a.y - width * 0.5f), ImVec2(b.x + width * 0.5f, b.y + width * 0.5f),
                  IM_COL32(10, 12, 20, 220), 11.0f * s, 0, 2.0f);
    list->AddRect(a, b, IM_COL32(255, 214, 10, 255), 10.0f * s, 0, width);
}

// Text with a soft dark edge, readable over a bright sky or a dark road.
void outlinedText(ImDrawList* list, ImFont* font, float size, ImVec2 at, ImU32 col, const std::string& text, float wrap) {
    const ImU32 shade = IM_COL32(0, 0, 0, static_cast<int>(((col >> IM_COL32_A_SHIFT) & 0xff) * 0.6f));
    const float d = std::max(1.0f, size / 22.0f);
    list->AddText(font, size, ImVec2(at.x + d, at.y + d), shade, text.c_str(), nullptr, wrap);
    list->AddText(font, size, at, col, text.c_str(), nullptr, wrap);
}

// Each line of a caption centred across the box, the lines together centred down it.
void centredLines(ImDrawList* list, ImFont* font, float size, const UiBox& box, ImU32 col, const std::string& text) {
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    float y = box.min.y + (box.height() - size * static_cast<float>(lines.size())) * 0.5f;
    for (const std::string& line : lines) {
        const float wide = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str()).x;
        list->AddText(font, size, ImVec2(box.min.x + (box.width() - wide) * 0.5f, y), col, line.c_str());
        y += size;
    }
}

void applyStyle() {
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    style.WindowPadding = ImVec2(0, 0);
    style.WindowBorderSize = 0.0f;
    style.FrameRounding = 8.0f;
    style.GrabRounding = 8.0f;
    style.FrameBorderSize = 0.0f;
    style.DisabledAlpha = 0.45f;
    ImVec4* c = style.Colors;
    c[ImGuiCol_Button] = ImVec4(0.12f, 0.38f, 0.75f, 0.92f);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.20f, 0.50f, 0.90f, 0.96f);
    c[ImGuiCol_ButtonActive] = ImVec4(0.08f, 0.28f, 0.60f, 1.0f);
    c[ImGuiCol_FrameBg] = ImVec4(0.95f, 0.95f, 0.97f, 0.95f);
    c[ImGuiCol_FrameBgHovered] = ImVec4(1.0f, 1.0f, 1.0f, 1.0f);
    c[ImGuiCol_FrameBgActive] = ImVec4(1.0f, 1.0f, 1.0f, 1.0f);
    c[ImGuiCol_SliderGrab] = ImVec4(0.12f, 0.38f, 0.75f, 1.0f);
    c[ImGuiCol_SliderGrabActive] = ImVec4(0.08f, 0.28f, 0.60f, 1.0f);
    c[ImGuiCol_TextSelectedBg] = ImVec4(0.25f, 0.55f, 0.95f, 0.45f);
}

}  // namespace

UiPainter::UiPainter(Window& window, Log& log, float dpi) : window_(window), fixedDpi_(dpi) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    const Size2 points = window.size(), pixels = window.drawableSize();
    pixelScale_ = points.width > 0 ? std::max(1.0f, static_cast<float>(pixels.width) / points.width) : 1.0f;
    addFonts(kFontFile, fonts_, log);
    addFonts(kBoldFontFile, boldFonts_, log);
    if (fonts_.empty()) {
        fonts_.push_back(Font{13.0f * pixelScale_, io.Fonts->AddFontDefault()});
        fonts_.back().points = 13.0f;
    }
    if (boldFonts_.empty()) boldFonts_ = fonts_;
    // Glyphs are made at the screen's pixel density and drawn at point sizes.
    io.FontGlobalScale = 1.0f / pixelScale_;
    applyStyle();
    focus_.widgetAt = [this](Vec2 p) { return widgetAt(p); };
    ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
    ImGui_ImplOpenGL3_Init(gl::kEmbedded ? "#version 300 es" : "#version 330 core");
}

TextMeasure UiPainter::textMeasure() const {
    return [this](const std::string& text, float points, float wrap) {
        const ImVec2 size = fontFor(points, false).font->CalcTextSizeA(points, FLT_MAX, wrap, text.c_str());
        return Vec2(size.x, size.y);
    };
}

UiPainter::~UiPainter() {
    if (keyboardRequested_) SDL_StopTextInput();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void UiPainter::addFonts(const char* file, std::vector<Font>& into, Log& log) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        static bool said = false;
        if (!said) log.write(std::string("Font not found, using ImGui's own (no accents): ") + file);
        said = true;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    for (float points : {18.0f, 32.0f, 56.0f}) {
        ImFontConfig config;
        config.OversampleH = points < 30.0f ? 2 : 1;
        config.OversampleV = 1;
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(file, points * pixelScale_, &config, io.Fonts->GetGlyphRangesDefault()))
            into.push_back(Font{points, f});
    }
}

const UiPainter::Font& UiPainter::fontFor(float points, bool bold) const {
    const auto& set = bold ? boldFonts_ : fonts_;
    for (const Font& f : set)
        if (f.points >= points * 0.9f) return f;
    return set.back();
}

float UiPainter::displayDpi() const {
    if (fixedDpi_ > 0.0f) return fixedDpi_;
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_.handle());
    // Drivers that do not know (offscreen, some X servers) leave the usual desktop figure.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && std::isfinite(dpi) && dpi >= 40.0f)
        return dpi;
    return 96.0f;
}

void UiPainter::processEvent(const SDL_Event& event) {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void UiPainter::release(Engine& engine, Button& button) {
    if (Component* c = heldControlOf(button)) engine.invokeLater(*c, "Release", 0.0f);
}

bool UiPainter::widgetAt(Vec2 point) const {
    if (covered_) return true;
    return std::any_of(solid_.begin(), solid_.end(), [&](const UiBox& b) { return b.contains(point); });
}

void UiPainter::draw(Engine& engine, EventPump& events) {
    const Pointer& pointer = events.pointer();
    const std::vector<Vec2> holds = events.holds();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The window as the window system has it, not as SDL last heard (see Window::size): the
    // widgets are laid out in the picture the player sees and the pointer's coordinates.
    const Size2 points = window_.size(), pixels = window_.drawableSize();
    io.DisplaySize = ImVec2(static_cast<float>(points.width), static_cast<float>(points.height));
    if (points.width > 0 && points.height > 0)
        io.DisplayFramebufferScale = ImVec2(static_cast<float>(pixels.width) / points.width,
                                            static_cast<float>(pixels.height) / points.height);
    // The pointer comes from our own events, so a tap that went down and up between two
    // frames still presses, and pushed events (tests) count like real ones.
    io.MousePos = ImVec2(pointer.x, pointer.y);
    io.MouseDown[0] = !pointer.regrab && (pointer.down || pointer.pressed);
    io.MouseDown[1] = io.MouseDown[2] = false;
    ImGui::NewFrame();
    fieldActive_ = false;

    auto* ads = engine.system<LocalAdNetwork>();
    const bool covered = ads && ads->cover().has_value();
    covered_ = covered;
    seen_.clear();
    solid_.clear();
    const std::vector<PadCommand> commands = events.takePadCommands();
    if (!covered) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                                       ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing;
        ImGui::Begin("##widgets", nullptr, flags);
        const TextMeasure measure = textMeasure();
        const Vec2 screen(io.DisplaySize.x, io.DisplaySize.y);
        metrics_ = UiMetrics{displayDpi(), pixelScale_};
        if (engine.scenes().activeScene() != pageScene_) {
            pageScene_ = engine.scenes().activeScene();
            page_ = 0;
            columnRows_.clear();
        }
        const float factor = UiScaleSetting::read(engine.store());
        ScreenLayout laid = layoutScreen(engine.world(), screen, measure, metrics_, factor, page_);
        if (laid.compact) {
            // A panel that opened shows at once: the page goes to the first control that was not
            // there before (a notice's text coming up moves nothing).
            std::vector<const Component*> now;
            int opened = -1;
            for (const auto& [widget, page] : laid.rows) {
                now.push_back(widget);
                if (opened < 0 && !columnRows_.empty() && !dynamic_cast<const Text*>(widget) &&
                    std::find(columnRows_.begin(), columnRows_.end(), widget) == columnRows_.end())
                    opened = page;
            }
            columnRows_ = std::move(now);
            if (opened >= 0 && opened != laid.page) laid = layoutScreen(engine.world(), screen, measure, metrics_, factor, opened);
        } else {
            columnRows_.clear();
        }
        uiScale_ = laid.uiScale;
        compact_ = laid.compact;
        page_ = laid.page;
        pages_ = laid.pages;
        legible_ = metrics_.legibleText();
        const std::vector<UiItem>& items = laid.items;
        padFocus_.apply(engine, items, commands);
        typingRequest_ = padFocus_.takeTypingRequest();
        // ImGui gives the pointer to the first item that claims it, and later widgets lie on
        // top: so they are handed over last to first, each drawing into its own layer, and the
        // layers are put together first to last.
        ImDrawList* list = ImGui::GetWindowDrawList();
        if (laid.compact) {
            // The column's backdrop takes the pointer like a panel: a tap between rows is no drag of the view.
            list->AddRectFilled(im(laid.column.min), im(laid.column.max), IM_COL32(16, 24, 32, 200), 12.0f);
            solid_.push_back(laid.column);
        }
        if (items.size() > 1) list->ChannelsSplit(static_cast<int>(items.size()));
        for (size_t i = items.size(); i-- > 0;) {
            if (items.size() > 1) list->ChannelsSetCurrent(static_cast<int>(i));
            drawItem(engine, items[i], pointer, holds);
        }
        if (items.size() > 1) list->ChannelsMerge();
        if (laid.pages > 1) pageButtons(laid);
        // Over every widget, so a neighbour never hides it.
        if (const auto box = padFocus_.shownBox())
            focusRing(list, im(box->min), im(box->max), canvasScale(Vec2(io.DisplaySize.x, io.DisplaySize.y), {1280.0f, 720.0f}, 0.5f));
        ImGui::End();
    } else {
        // Under an ad only the hand going back to the pointer counts: the pad's buttons are the cover's.
        if (std::find(commands.begin(), commands.end(), PadCommand::Pointer) != commands.end()) padFocus_.hide();
    }
    // A held button that went away (hidden, locked, destroyed, or under an ad) lets go.
    for (auto it = held_.begin(); it != held_.end();) {
        Button* b = it->tryGet();
        if (b && std::find(seen_.begin(), seen_.end(), b) != seen_.end()) {
            ++it;
            continue;
        }
        if (b) release(engine, *b);
        it = held_.erase(it);
    }
    drawAds(engine);

    // A field taken this frame holds the keys at once, not a frame later as ImGui says.
    focus_.keyboard = io.WantTextInput || fieldActive_;
    focus_.pointer = covered || ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiPainter::pageButtons(const ScreenLayout& laid) {
    const float points = std::max(laid.previous.height() * 0.45f, legible_);
    const Font& f = fontFor(points, true);
    ImGui::PushFont(f.font);
    ImGui::SetWindowFontScale(points / f.points);
    const auto pageButton = [&](const UiBox& box, const std::string& caption, int to) {
        ImGui::SetCursorScreenPos(im(box.min));
        ImGui::BeginDisabled(to < 0 || to >= laid.pages);
        if (ImGui::Button(caption.c_str(), ImVec2(box.width(), box.height()))) page_ = to;
        ImGui::EndDisabled();
        solid_.push_back(box);
    };
    static const std::string previous = std::string(kPreviousPage).append("##paginaAnterior");
    static const std::string next = std::string(kNextPage).append("##paginaProxima");
    pageButton(laid.previous, previous, laid.page - 1);
    pageButton(laid.next, next, laid.page + 1);
    ImGui::PopFont();
}

void UiPainter::drawItem(Engine& engine, const UiItem& item, const Pointer& pointer, const std::vector<Vec2>& holds) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const UiBox& box = item.box;
    const float s = item.scale;
    const ImVec2 size(std::max(box.width(), 1.0f), std::max(box.height(), 1.0f));
    if (item.kind != WidgetKind::Label &&
        (item.kind != WidgetKind::Panel || static_cast<const UiRect&>(*item.widget).color.a > 0.0f))
        solid_.push_back(box);
    ImGui::PushID(item.widget);
    switch (item.kind) {
        case WidgetKind::Panel: {
            const auto& rect = static_cast<const UiRect&>(*item.widget);
            list->AddRectFilled(im(box.min), im(box.max), colour(rect.color), 12.0f * s);
            // A filled panel takes the pointer from what lies under it.
            if (rect.color.a > 0.0f) {
                ImGui::SetCursorScreenPos(im(box.min));
                ImGui::InvisibleButton("##panel", size);
            }
            break;
        }
        case WidgetKind::Label: {
            const auto& text = static_cast<const Text&>(*item.widget);
            if (text.text.empty()) break;
            // The layout chose the size and the place (fitted to the box).
            const std::string shown = text.prefix + text.text;
            const Font& f = fontFor(item.textPoints, false);
            outlinedText(list, f.font, item.textPoints, im(item.textBox.min), colour(text.color), shown,
                         std::max(box.width(), 1.0f));
            break;
        }
        case WidgetKind::Button: {
            auto& button = static_cast<Button&>(*item.widget);
            const float wanted = (item.label ? item.label->fontSize : 24.0f) * s;
            float points = std::max(std::min(wanted, box.height() * 0.62f), legible_);
            // A caption wider than its button gets smaller, not cut.
            const std::string caption = buttonCaption(item);
            const float room = box.width() - 2.0f * ImGui::GetStyle().FramePadding.x;
            const float wide = fontFor(points, true).font->CalcTextSizeA(points, FLT_MAX, 0.0f, caption.c_str()).x;
            // A caption cut off says less than a small one: too wide even at the legible size, it
            // still shrinks to fit (the layout owes it the room).
            if (wide > room && room > 0.0f) points = std::max(points * room / wide, 6.0f);
            const Font& f = fontFor(points, true);
            ImGui::PushFont(f.font);
            ImGui::SetWindowFontScale(points / f.points);
            ImGui::PushStyleColor(ImGuiCol_Text, item.label ? colour(item.label->color) : IM_COL32_WHITE);
            ImGui::SetCursorScreenPos(im(box.min));
            const bool held = heldControlOf(button) != nullptr;
            bool down = false;
            if (held && button.interactable) {
                seen_.push_back(&button);
                for (const Vec2& p : holds) down = down || box.contains(p);
                auto it = std::find(held_.begin(), held_.end(), Ref<Button>(&button));
                if (down && it == held_.end()) {
                    held_.push_back(Ref<Button>(&button));
                    engine.queuePress(button);
                } else if (!down && it != held_.end()) {
                    held_.erase(it);
                    release(engine, button);
                }
            }
            if (down) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
            // The choice in use, a toggle that is on: green, with a bright edge.
            if (button.selected) {
                ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(38, 132, 72, 255));
                ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(48, 156, 88, 255));
            }
            ImGui::BeginDisabled(!button.interactable);
            // ImGui centres a caption of several lines as a block, each line flush left under the
            // widest ("Centro" over a ragged "R$ 80"): those lines are centred one by one here.
            const bool lines = caption.find('\n') != std::string::npos;
            const bool clicked = ImGui::Button(lines ? "##button" : (caption + "##button").c_str(), size);
            if (lines) centredLines(list, ImGui::GetFont(), ImGui::GetFontSize(), box, ImGui::GetColorU32(ImGuiCol_Text), caption);
            if (clicked && !held) engine.queuePress(button);
            ImGui::EndDisabled();
            if (button.selected) {
                ImGui::PopStyleColor(2);
                list->AddRect(im(box.min), im(box.max), IM_COL32(150, 240, 170, 255), ImGui::GetStyle().FrameRounding, 0,
                              std::max(2.0f, 2.5f * s));
            }
            if (down) ImGui::PopStyleColor();
            ImGui::PopStyleColor();
            ImGui::PopFont();
            break;
        }
        case WidgetKind::Field: {
            auto& field = static_cast<InputField&>(*item.widget);
            const float points = std::max(std::min(20.0f * s, box.height() * 0.6f), legible_);
            const Font& f = fontFor(points, false);
            ImGui::PushFont(f.font);
            ImGui::SetWindowFontScale(points / f.points);
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f * s, std::max(0.0f, (box.height() - points) * 0.5f)));
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(20, 24, 32, 255));
            ImGui::PushStyleColor(ImGuiCol_TextDisabled, IM_COL32(110, 116, 128, 255));
            ImGui::SetCursorScreenPos(im(box.min));
            ImGui::SetNextItemWidth(size.x);
            // The buffer's size is the character limit, so typing stops there.
            const size_t capacity =
                field.characterLimit > 0 ? static_cast<size_t>(field.characterLimit) + 1 : std::max<size_t>(256, field.text.size() + 64);
            std::vector<char> buffer(capacity, '\0');
            std::copy_n(field.text.begin(), std::min(field.text.size(), capacity - 1), buffer.begin());
            ImGui::BeginDisabled(!field.interactable);
            // The pad's A on the field: it takes the keys, and a phone shows its keyboard.
            const bool padTyping = typingRequest_ == &field && field.interactable;
            if (padTyping) ImGui::SetKeyboardFocusHere();
            if (ImGui::InputTextWithHint("##field", field.placeholder.c_str(), buffer.data(), buffer.size()))
                field.queueText(buffer.data());
            fieldActive_ = fieldActive_ || ImGui::IsItemActive() || padTyping;
            if (padTyping && !SDL_IsTextInputActive()) {
                SDL_StartTextInput();
                keyboardRequested_ = true;
            }
            // A touch screen shows its keyboard only when asked.
            if (ImGui::IsItemActivated() && pointer.touch && !SDL_IsTextInputActive()) {
                SDL_StartTextInput();
                keyboardRequested_ = true;
            }
            if (ImGui::IsItemDeactivated() && keyboardRequested_) {
                SDL_StopTextInput();
                keyboardRequested_ = false;
            }
            ImGui::EndDisabled();
            ImGui::PopStyleColor(2);
            ImGui::PopStyleVar();
            ImGui::PopFont();
            break;
        }
        case WidgetKind::Slider: {
            auto& slider = static_cast<Slider&>(*item.widget);
            const float points = std::max(std::min(18.0f * s, box.height() * 0.6f), legible_);
            const Font& f = fontFor(points, false);
            ImGui::PushFont(f.font);
            ImGui::SetWindowFontScale(points / f.points);
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6.0f * s, std::max(0.0f, (box.height() - points) * 0.5f)));
            ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, 24.0f * s);
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(20, 24, 32, 255));
            ImGui::SetCursorScreenPos(im(box.min));
            ImGui::SetNextItemWidth(size.x);
            // A percentage is dragged in its own units, so the text reads "50 %".
            const float unit = slider.percent ? 100.0f : 1.0f;
            float value = slider.value() * unit;
            const float low = std::min(slider.minValue, slider.maxValue) * unit;
            const float high = std::max(slider.minValue, slider.maxValue) * unit;
            const char* format = slider.percent ? "%.0f %%" : slider.wholeNumbers ? "%.0f" : "%.2f";
            ImGui::BeginDisabled(!slider.interactable);
            if (ImGui::SliderFloat("##slider", &value, low, high, format, ImGuiSliderFlags_AlwaysClamp))
                slider.queueValue(value / unit);
            ImGui::EndDisabled();
            ImGui::PopStyleColor();
            ImGui::PopStyleVar(2);
            ImGui::PopFont();
            break;
        }
    }
    ImGui::PopID();
}

bool UiPainter::drawAds(Engine& engine) {
    auto* ads = engine.system<LocalAdNetwork>();
    if (!ads) return false;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float s = canvasScale(Vec2(display.x, display.y), {1280.0f, 720.0f}, 0.5f);
    ImDrawList* front = ImGui::GetForegroundDrawList();
    const Font& small = fontFor(16.0f * s, true);

    // Banners: the standard 320 by 50 strip, centred at the top or the bottom. Views at the same
    // place lie on each other, the newest on top, as the network's own views do.
    for (const auto& banner : ads->visibleBanners()) {
        const float w = 320.0f * s, h = 50.0f * s;
        const float x = (display.x - w) * 0.5f;
        const float y = banner->position == AdPosition::Top ? 0.0f : display.y - h;
        front->AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(250, 250, 250, 245));
        front->AddRect(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(40, 120, 220, 255), 0.0f, 0, 2.0f * s);
        const char* caption = "Anúncio";
        const ImVec2 extent = small.font->CalcTextSizeA(16.0f * s, FLT_MAX, 0.0f, caption);
        front->AddText(small.font, 16.0f * s, ImVec2(x + (w - extent.x) * 0.5f, y + (h - extent.y) * 0.5f),
                       IM_COL32(30, 30, 30, 255), caption);
    }

    const auto cover = ads->cover();
    if (!cover) return false;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(display);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(8, 10, 16, 245));
    ImGui::Begin("##ad", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoNav);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const bool video = cover->format == AdFormat::RewardedVideo;
    const Font& big = fontFor(44.0f * s, true);
    const char* title = video ? "Vídeo com prêmio" : "Anúncio";
    ImVec2 extent = big.font->CalcTextSizeA(44.0f * s, FLT_MAX, 0.0f, title);
    list->AddText(big.font, 44.0f * s, ImVec2((display.x - extent.x) * 0.5f, display.y * 0.38f), IM_COL32_WHITE, title);
    // A progress bar and the seconds left.
    const float length = static_cast<float>(std::max(cover->length, 1e-3));
    const float done = std::clamp(1.0f - static_cast<float>(cover->left) / length, 0.0f, 1.0f);
    const ImVec2 bar0(display.x * 0.25f, display.y * 0.55f), bar1(display.x * 0.75f, display.y * 0.55f + 10.0f * s);
    list->AddRectFilled(bar0, bar1, IM_COL32(60, 64, 76, 255), 5.0f * s);
    list->AddRectFilled(bar0, ImVec2(bar0.x + (bar1.x - bar0.x) * done, bar1.y), IM_COL32(60, 150, 255, 255), 5.0f * s);
    const int seconds = static_cast<int>(std::ceil(std::max(cover->left, 0.0)));
    const std::string countdown = (video ? "Prêmio em " : "Fecha em ") + std::to_string(seconds) + " s";
    const Font& middle = fontFor(24.0f * s, false);
    extent = middle.font->CalcTextSizeA(24.0f * s, FLT_MAX, 0.0f, countdown.c_str());
    list->AddText(middle.font, 24.0f * s, ImVec2((display.x - extent.x) * 0.5f, bar1.y + 14.0f * s), IM_COL32(220, 224, 232, 255),
                  countdown.c_str());
    // Closing a video before its end gives no prize; the caption says so.
    ImGui::PushFont(small.font);
    ImGui::SetWindowFontScale(16.0f * s / small.points);
    const ImVec2 closeSize(video ? 200.0f * s : 120.0f * s, 40.0f * s);
    ImGui::SetCursorScreenPos(ImVec2(display.x - closeSize.x - 16.0f * s, 16.0f * s));
    if (ImGui::Button(video ? "Fechar sem prêmio##ad" : "Fechar ×##ad", closeSize)) ads->closeFullScreen();
    // What the pad's A presses now.
    if (padFocus_.shown()) focusRing(list, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), s);
    ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleColor();
    return true;
}

}  // namespace av
