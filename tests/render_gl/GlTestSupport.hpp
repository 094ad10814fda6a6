#pragma once
// A windowed engine drawing with the GL renderer, under SDL's offscreen driver in CTest (no
// display needed), and pictures of what it drew.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Texture.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "platform/window/WindowedGame.hpp"
#include "platform/window/WindowedLoop.hpp"
#include "support/EngineTestSupport.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {

inline fs::path glScenes() { return sourceDir() / "tests" / "render_gl" / "scenes"; }

// Run by hand with no display, the program draws on SDL's offscreen driver as under CTest.
inline const bool kDrawsSomewhere = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

// Where something is drawn: the box of the rows and columns where two frames with it differ
// from two frames without it in a few pixels or more, counting only pixels that hold still
// across each pair, so that what flickers or moves from frame to frame and the odd speck are
// left out. An empty box (min above max) when nothing is.
inline UiBox changedBox(const Image& with, const Image& withAgain, const Image& without, const Image& withoutAgain) {
    const auto differ = [](const Image& a, const Image& b, int x, int y) {
        return glm::distance(Vec3(a.pixel(x, y)), Vec3(b.pixel(x, y))) > 0.1f;
    };
    std::vector<int> rows(with.height), columns(with.width);
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (differ(with, without, x, y) && differ(withAgain, withoutAgain, x, y) && !differ(with, withAgain, x, y) &&
                !differ(without, withoutAgain, x, y))
                ++rows[y], ++columns[x];
    constexpr int kFew = 3;
    UiBox box{{float(with.width), float(with.height)}, {0.0f, 0.0f}};
    for (int y = 0; y < with.height; ++y)
        if (rows[y] >= kFew) box.min.y = std::min(box.min.y, float(y)), box.max.y = float(y + 1);
    for (int x = 0; x < with.width; ++x)
        if (columns[x] >= kFew) box.min.x = std::min(box.min.x, float(x)), box.max.x = float(x + 1);
    return box;
}

class GlTest : public EngineTest {
protected:
    void TearDown() override {
        engine.reset();
        EngineTest::TearDown();
    }

    // A windowed engine on the folder's scenes, the scene loaded; false (and the test fails)
    // when no window can be had.
    bool open(const fs::path& sceneFolder, const std::string& scene) {
        EngineOptions options = quietOptions(sceneFolder);
        options.headless = false;
        options.configFile = shippedConfig();
        options.locale = "pt_BR";
        engine = std::make_unique<Engine>(gameRegistry(), options);
        WindowedSettings settings;
        settings.screenshotFolder = pictures.path();
        settings.dpi = dpi;
        loop = openGameWindow(*engine, settings);
        if (!loop) {
            ADD_FAILURE() << "no window: " << engine->log().lines().back();
            return false;
        }
        if (!engine->scenes().loadNow(scene)) {
            ADD_FAILURE() << "scene " << scene << " did not load";
            return false;
        }
        return true;
    }

    void run(int count) { frames(*engine, count); }

    // One more frame and its picture.
    Image shot(const std::string& name = "shot") {
        const fs::path file = pictures.path() / (name + ".png");
        EXPECT_TRUE(screenshotNow(*engine, file)) << loop->lastScreenshotReport();
        Image image;
        std::string error;
        EXPECT_TRUE(readPng(file, image, error)) << error;
        return image;
    }

    // Where an object and everything under it is drawn (its shadow too): what changes in the
    // picture while their renderers are off (see changedBox).
    UiBox drawnBox(const GameObject& root) {
        std::vector<Renderer*> drawn;
        for (Renderer* r : engine->world().findAllComponents<Renderer>())
            for (const GameObject* o = &r->gameObject(); o; o = o->parent())
                if (o == &root && r->enabled()) drawn.push_back(r);
        EXPECT_FALSE(drawn.empty()) << root.name() << " draws nothing";
        const Image with = shot("with");
        const Image withAgain = shot("with-again");
        for (Renderer* r : drawn) r->setEnabled(false);
        const Image without = shot("without");
        const Image withoutAgain = shot("without-again");
        for (Renderer* r : drawn) r->setEnabled(true);
        return changedBox(with, withAgain, without, withoutAgain);
    }

    // Where a world point shows, through the named object's camera.
    Vec2 onScreen(const std::string& cameraObject, const Vec3& world, const Image& image) {
        const auto at = component<Camera>(*engine, cameraObject).worldToScreen(world, image.width, image.height);
        EXPECT_TRUE(at.has_value());
        return at ? Vec2(at->x, at->y) : Vec2(-1);
    }

    // Pushes a left click at a window point; the widgets see it over the next frames.
    static void click(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        SDL_PushEvent(&e);
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = static_cast<int>(x);
        down.button.y = static_cast<int>(y);
        SDL_PushEvent(&down);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        SDL_PushEvent(&up);
    }

    static void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        SDL_PushEvent(&e);
    }

    TempFolder pictures{"avenida-gl"};
    float dpi = 0.0f;  // the display's pixels an inch as the widgets take it; 0: the display's
    std::unique_ptr<Engine> engine;
    WindowedLoop* loop = nullptr;
};

// --- Pixels ---

inline Vec3 rgb(const Image& image, Vec2 at) {
    const int x = std::clamp(static_cast<int>(at.x), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(at.y), 0, image.height - 1);
    return Vec3(image.pixel(x, y));
}

// Two screen boxes that share more than half a pixel each way.
inline bool overlap(const UiBox& a, const UiBox& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

inline bool reddish(const Vec3& c) { return c.r > 0.45f && c.g < 0.25f && c.b < 0.25f; }

// Distinct colours in a region: a blank picture has one.
inline size_t colours(const Image& image, int x0, int y0, int x1, int y1) {
    std::set<uint32_t> seen;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            seen.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    return seen.size();
}

// Pixels that differ between two pictures in a region.
inline int changed(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (glm::distance(Vec3(a.pixel(x, y)), Vec3(b.pixel(x, y))) > 0.1f) ++n;
    return n;
}

// Mean brightness of a region.
inline float brightness(const Image& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const Vec4 p = image.pixel(x, y);
            sum += (p.r + p.g + p.b) / 3.0;
        }
    return n ? static_cast<float>(sum / n) : 0.0f;
}

}  // namespace av::test

namespace av::test {

// Lines of a text that hold `what`.
inline size_t linesWith(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (const auto& line : lines(text))
        if (line.find(what) != std::string::npos) ++n;
    return n;
}

}  // namespace av::test
