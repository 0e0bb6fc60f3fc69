// The desktop commands: play in a window (or, with no display, one simulated match and a picture of
// its end), screenshots of each screen rendered offscreen, and the grid generator's scene.
#include <SDL.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/art/Painter.h"
#include "app/art/PictureNames.h"
#include "app/desktop/DesktopApp.h"
#include "platform/Presentation.h"
#include "platform/SettingsStore.h"
#include "rules/GamePlayManager.h"
#include "shell/UiManager.h"
#include "tools/DevGridScene.h"

namespace {

bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return std::string(driver) != "offscreen" && std::string(driver) != "dummy";
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

DesktopOptions Offscreen(const CommandLine& cl, const std::string& settings) {
  DesktopOptions o;
  o.settingsPath = settings;
  if (cl.seed) o.seed = *cl.seed;
  o.window.offscreen = true;
  o.window.software = true;
  o.window.hidden = true;
  o.audio = false;
  o.terminalLog = false;
  return o;
}

// A folder for one run's own files, removed with them at the end.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    std::error_code ec;
    std::string name = (std::filesystem::temp_directory_path(ec) / "tavolani-XXXXXX").string();
    if (::mkdtemp(name.data())) path = name;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// A picture written, or the reason it was not (SDL says why).
bool Saved(bool ok, const std::string& file) {
  if (!ok) std::cerr << "tavolani: cannot write " << file << ": " << SDL_GetError() << "\n";
  return ok;
}

}  // namespace

int RunPlay(const CommandLine& cl) {
  const std::string settings = cl.settingsFile.empty() ? tav::SettingsStore::DefaultPath() : cl.settingsFile;
  if (HasDisplay()) {
    DesktopOptions o;
    o.settingsPath = settings;
    o.remoteConfigUrl = cl.remoteConfigUrl;
    o.logFile = tav::FileSink::DefaultPath();
    o.verbose = cl.verbose;
    if (cl.seed) o.seed = *cl.seed;
    // SDL's software renderer with framebuffer acceleration off draws a frame in well under a
    // millisecond and keeps the process near 30 MB; a GPU renderer would pull in the whole OpenGL
    // stack (about 120 MB) for no gain on a board game.
    o.window.software = true;
    DesktopApp app(o);
    if (app.Ok()) {
      app.Run();
      return 0;
    }
    std::cout << "tavolani: cannot open a window (" << app.Error() << ")\n";
  } else {
    std::cout << "tavolani: no display found (DISPLAY and WAYLAND_DISPLAY are not set)\n";
  }
  const std::string out = cl.out.empty() ? "tavolani-match-end.png" : cl.out;
  std::cout << "tavolani: playing one simulated match headless instead\n";
  DesktopOptions o = Offscreen(cl, cl.settingsFile);
  o.terminalLog = true;  // a run of the game like any other: its log goes to the log file
  o.logFile = tav::FileSink::DefaultPath();
  o.verbose = cl.verbose;
  DesktopApp app(o);
  if (!app.Ok()) {
    std::cerr << "tavolani: cannot open an offscreen window: " << app.Error() << "\n";
    return 1;
  }
  const std::string err = DriveToScreen(app, "winner");
  if (!err.empty()) {
    std::cerr << "tavolani: " << err << "\n";
    return 1;
  }
  if (!Saved(app.WriteScreenshot(out), out)) return 1;
  std::cout << "tavolani: the match is over; its end is in " << out << "\n";
  return 0;
}

// A sheet of every picture, for looking them over (screen "pictures").
static int PictureSheet(const std::string& out) {
  tav::Platform platform;
  tav::sdl::SdlFrontEnd front;
  tav::sdl::WindowOptions wo;
  wo.offscreen = wo.software = wo.hidden = true;
  wo.width = 960;
  wo.height = 1708;
  if (!front.Open(wo, GameRenderAssets())) return 1;
  tav::Scene scene(platform);
  tav::Node* canvas = scene.Root()->AddChild("Sheet");
  canvas->AddComponent<tav::Canvas>();
  tav::Node* bg = canvas->AddChild("Bg");
  auto* bs = bg->AddComponent<tav::Sprite>();
  bs->picture = "menu_background";
  bs->size = {480, 854};
  int i = 0;
  for (auto name : kPictureNames) {
    if (name == "board" || name == "menu_background") continue;
    tav::Node* n = canvas->AddChild(std::string(name));
    n->localPosition = {-210.f + (i % 8) * 60.f, 380.f - (i / 8) * 62.f, 0};
    auto* s = n->AddComponent<tav::Sprite>();
    s->picture = std::string(name);
    s->size = name.substr(0, 6) == "button" || name == "name_plate" || name == "profile" || name == "dice_bg_0"
                  ? tav::Vector2{56, 28} : tav::Vector2{50, 50};
    ++i;
  }
  tav::Node* board = canvas->AddChild("Board");
  board->localPosition = {0, -255, 0};
  auto* b = board->AddComponent<tav::Sprite>();
  b->picture = "board";
  b->size = {320, 320};
  scene.Start();
  front.Attach(&scene, &platform.input, &platform.loop);
  front.RenderOnly();
  return Saved(front.SavePng(out), out) ? 0 : 1;
}

int RunScreenshot(const CommandLine& cl) {
  // The command line has checked them (--out is needed; the screen is one of ScreenshotScreens();
  // --size, when given, is within what a window and the picture cache can hold).
  const std::string& out = cl.out;
  const std::string& screen = cl.screen;
  if (screen == "pictures") return PictureSheet(out);
  // Settings stay in memory unless a file is named, so a screenshot neither reads nor changes the
  // player's own settings. The menu offering a match to resume needs a file for the save beside
  // it: one of its own, gone afterwards.
  std::unique_ptr<ScratchFolder> scratch;
  std::string settings = cl.settingsFile;
  if (screen == "resume" && settings.empty()) {
    scratch = std::make_unique<ScratchFolder>();
    if (scratch->path.empty()) {
      std::cerr << "tavolani: cannot make a folder for the screenshot's settings\n";
      return 1;
    }
    settings = scratch->path + "/settings";
  }
  DesktopOptions options = Offscreen(cl, settings);
  options.window.minWidth = kMinWindowWidth;
  options.window.minHeight = kMinWindowHeight;
  if (cl.width > 0 && cl.height > 0) {
    options.window.width = cl.width;
    options.window.height = cl.height;
  }
  DesktopApp app(options);
  if (!app.Ok()) {
    std::cerr << "tavolani: cannot open an offscreen window: " << app.Error() << "\n";
    return 1;
  }
  const std::string err = DriveToScreen(app, screen);
  if (!err.empty()) {
    std::cerr << "tavolani: " << err << "\n";
    return 1;
  }
  if (!Saved(app.WriteScreenshot(out), out)) return 1;
  std::cout << out << "\n";
  return 0;
}

int RunDevGrid(const CommandLine& cl) {
  tav::TerminalSink sink;
  tav::PlatformOptions po;
  po.settingsPath = cl.settingsFile.empty() ? tav::SettingsStore::DefaultPath() : cl.settingsFile;
  if (cl.seed) po.seed = *cl.seed;
  po.logSink = &sink;
  tav::Platform platform(po);
  tav::sdl::SdlFrontEnd front;
  tav::sdl::WindowOptions wo;
  wo.title = "Tavolani - board grid generator";
  const std::string& out = cl.out;
  if (!out.empty() || !HasDisplay()) {
    wo.offscreen = wo.software = wo.hidden = true;
  }
  if (!front.Open(wo, GameRenderAssets())) {
    std::cerr << "tavolani: cannot open a window: " << front.Error() << "\n";
    return 1;
  }
  tav::Scene scene(platform);
  DevGridNodes nodes = BuildDevGridScene(scene);
  scene.Start();
  front.Attach(&scene, &platform.input, &platform.loop);
  front.extraAnimating = [&] { return platform.loop.HasEvents(); };
  if (!out.empty() || !HasDisplay()) {
    // Without a display: run every operation once and keep a picture of the result.
    nodes.grid->GenarateGreed();
    nodes.grid->ConvartString();
    nodes.grid->ClickDrowBorad();
    nodes.grid->ClickMoveToken();
    platform.loop.Advance(9.0);
    platform.loop.Frame(0);
    front.RenderOnly();
    const std::string file = out.empty() ? "tavolani-dev-grid.png" : out;
    if (!Saved(front.SavePng(file), file)) return 1;
    std::cout << file << "\n";
    return 0;
  }
  front.Run();
  return 0;
}
