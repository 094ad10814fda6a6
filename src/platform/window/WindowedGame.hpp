#pragma once
// The windowed run: whether a window can open here, where its pictures go, the window the
// player left, and opening the windowed loop (WindowedLoop) on an engine.
#include <filesystem>

namespace av {

class Engine;
class PlayCommands;
class WindowedLoop;
struct WindowedSettings;
struct WindowSettings;

// A display to open a window on: X11 or Wayland, or an SDL video driver named in the
// environment (SDL_VIDEODRIVER=offscreen draws with no display at all). Other systems always have one.
bool displayAvailable();
// The user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures), where F12 puts its pictures.
std::filesystem::path picturesFolder();
// The player's window as the settings remember it ("JanelaLargura", "JanelaAltura",
// "TelaCheia"; 1280 x 720 windowed the first time), made to fit the display's usable area.
WindowSettings rememberedWindow(Engine& engine);
// Adds the windowed loop to the engine; null when no window could be had, the reason logged in one line.
WindowedLoop* openGameWindow(Engine& engine, const WindowedSettings& settings);

// One more frame, with its picture written to file; false when nothing could be written
// (also in a headless run).
bool screenshotNow(Engine& engine, const std::filesystem::path& file);

// The play-script command "screenshot FILE" (one frame, its picture to FILE; a note and
// nothing else in a headless run), and "press" refused while a full-screen ad covers the screen.
void registerWindowCommands(PlayCommands& commands);

}  // namespace av
