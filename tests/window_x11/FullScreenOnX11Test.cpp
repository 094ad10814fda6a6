// F11 on an X server: the picture and the clicks stay together whatever the window manager does
// with the request. On an X server with no window manager (the test's own Xvfb), SDL takes the
// switch as done and reports the display's size while the window keeps its own; a picture
// laid out for SDL's size was offset in the window and a click on a drawn button pressed
// another one. Skipped where Xvfb is not installed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/ui/draw/UiPainter.hpp"
#include "platform/window/NativeWindowSize.hpp"
#include "platform/window/Window.hpp"
#include "render_gl/GlTestSupport.hpp"

// SDL's X11 side talks to D-Bus (the input methods) and leaves a buffer of libdbus's own behind
// when it lets go; nothing of the game's. Read by LeakSanitizer only.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace av::test {
namespace {

// An X server of the test's own, with nobody managing its windows.
class OwnXServer {
public:
    // False when Xvfb is not installed or did not start in time.
    bool start(const char* screen) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return false;
        }
        // Xvfb writes its display number once it takes connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    ~OwnXServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

bool xvfbInstalled() { return std::system("command -v Xvfb > /dev/null 2>&1") == 0; }

class FullScreenOnX11 : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server.start("1600x900x24")) << "Xvfb did not start";
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("WAYLAND_DISPLAY");
    }

    // Where the named button shows in the window as the X server has it.
    Vec2 drawnAt(const std::string& objectName) {
        const auto real = nativeWindowSize(loop->window().handle());
        EXPECT_TRUE(real.has_value());
        const Vec2 screen = real ? Vec2(real->width, real->height) : Vec2(1280, 720);
        for (const auto& item : layoutWidgets(engine->world(), screen, estimateText, loop->widgets().uiScale()))
            if (item.widget->gameObject().name() == objectName && item.kind == WidgetKind::Button)
                return (item.box.min + item.box.max) * 0.5f;
        ADD_FAILURE() << "no button on " << objectName;
        return Vec2(-1);
    }

    void fullScreenKey() {
        key(SDLK_F11, true);
        key(SDLK_F11, false);
        run(4);
    }

    OwnXServer server;
};

TEST_F(FullScreenOnX11, TheGameGoesByTheWindowTheServerHasAndAClickPressesTheButtonDrawnUnderIt) {
    ASSERT_TRUE(open(shippedScenes(), "Menu"));
    run(4);
    Window& window = loop->window();
    for (const char* way : {"to full screen", "back to a window"}) {
        SCOPED_TRACE(way);
        fullScreenKey();
        const auto real = nativeWindowSize(window.handle());
        ASSERT_TRUE(real.has_value());
        EXPECT_EQ(window.size().width, real->width);
        EXPECT_EQ(window.size().height, real->height);
        EXPECT_EQ(window.drawableSize().width, real->width);
        EXPECT_EQ(window.drawableSize().height, real->height);
        const Image picture = shot(std::string("menu-") + (window.fullScreen() ? "full" : "window"));
        EXPECT_EQ(picture.width, real->width);
        EXPECT_EQ(picture.height, real->height);

        // "Jogar" where the player sees it: a button's blue, and a click there opens the garage.
        const Vec2 play = drawnAt("BotaoGaragem");
        const Vec3 seen = rgb(picture, play);
        EXPECT_GT(seen.b, seen.r + 0.25f) << "no button drawn where Jogar is laid out";
        click(play.x, play.y);
        run(6);
        EXPECT_EQ(engine->scenes().activeScene(), "Garagem");
        engine->scenes().loadNow("Menu");
        run(4);
    }
}

}  // namespace
}  // namespace av::test
