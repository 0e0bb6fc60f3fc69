// Painted pictures and drawn texts kept between runs: what is kept comes back byte for byte and
// nothing else does, other builds' pictures and the least recently used go, and a start that finds
// the menu's pictures kept shows its first frame sharp, with the pixels a start that painted them
// showed (the first frame itself kept whole, and taken only for a scene that draws the same).
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "platform/sdl/PictureStore.h"
#include "shell/UiManager.h"

namespace fs = std::filesystem;
using tav::sdl::PictureStore;

namespace {

class PictureStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tav-pictures-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    if (cacheSet_) {
      if (cacheWas_)
        ::setenv("XDG_CACHE_HOME", cacheWas_->c_str(), 1);
      else
        ::unsetenv("XDG_CACHE_HOME");
    }
    fs::remove_all(root_);
  }

  // A game started offscreen that keeps its pictures under root_ (the cache folder is put back
  // when the test ends, however it ends).
  DesktopOptions StartOptions() {
    if (!cacheSet_) {
      if (const char* was = std::getenv("XDG_CACHE_HOME")) cacheWas_ = was;
      ::setenv("XDG_CACHE_HOME", root_.c_str(), 1);
      cacheSet_ = true;
    }
    DesktopOptions o;
    o.window.offscreen = o.window.software = o.window.hidden = true;
    o.audio = false;
    o.terminalLog = false;
    o.settingsPath = (root_ / "settings").string();
    return o;
  }

  static std::vector<uint8_t> Pixels(int w, int h, uint8_t seed) {
    std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
  }

  fs::path root_;
  bool cacheSet_ = false;
  std::optional<std::string> cacheWas_;
};

std::vector<uint8_t> Held(const tav::sdl::KeptPixels& k) { return {k.Data(), k.Data() + k.Bytes()}; }

TEST_F(PictureStoreTest, GivesBackWhatItKeptAndNothingElse) {
  PictureStore store((root_ / "pictures").string(), "b1");
  const std::vector<uint8_t> button = Pixels(30, 20, 1);
  tav::sdl::KeptPixels got;
  EXPECT_FALSE(store.Load("button", 30, 20, got)) << "nothing is kept yet";
  store.Save("button", 30, 20, button.data(), true);
  ASSERT_TRUE(store.Load("button", 30, 20, got));
  EXPECT_EQ(Held(got), button);
  EXPECT_TRUE(got.opaque);
  store.Save("logo", 30, 20, button.data(), false);
  tav::sdl::KeptPixels logo;
  ASSERT_TRUE(store.Load("logo", 30, 20, logo));
  EXPECT_FALSE(logo.opaque);
  EXPECT_EQ(Held(got), button) << "one held picture stays as it was while another is read";
  EXPECT_FALSE(store.Load("button", 20, 30, got)) << "another size is another picture";
  EXPECT_EQ(got.Data(), nullptr) << "a failed read holds nothing";
  EXPECT_FALSE(store.Load("icon", 30, 20, got));

  // A file cut short or of another kind is not taken for the picture.
  const fs::path file = fs::path(store.Dir()) / "button@30x20";
  ASSERT_TRUE(fs::exists(file));
  fs::resize_file(file, fs::file_size(file) - 1);
  EXPECT_FALSE(store.Load("button", 30, 20, got));
  std::ofstream(file, std::ios::binary) << std::string(16 + 30 * 20 * 4, 'x');
  EXPECT_FALSE(store.Load("button", 30, 20, got));

  // Only the painter's plain names make file names.
  const std::vector<uint8_t> small = Pixels(2, 2, 3);
  store.Save("../escape", 2, 2, small.data(), false);
  EXPECT_FALSE(fs::exists(root_ / "pictures" / "escape@2x2"));
  EXPECT_FALSE(store.Load("../escape", 2, 2, got));

  // Texts by their whole key, their rows packed however far apart they were given, and aligned
  // for the renderer whatever the key's length.
  std::vector<uint8_t> rows(3 * 40, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 32; ++x) rows[y * 40 + x] = static_cast<uint8_t>(y * 32 + x);
  for (const std::string key : {"Play|24r", "Play|24rx"}) {
    store.SaveText(key, 8, 3, rows.data(), 40);
    ASSERT_TRUE(store.LoadText(key, got)) << key;
    EXPECT_EQ(got.w, 8);
    EXPECT_EQ(got.h, 3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(got.Data()) % 4, 0u) << key;
    const std::vector<uint8_t> text = Held(got);
    ASSERT_EQ(text.size(), 96u);
    for (int y = 0; y < 3; ++y)
      EXPECT_TRUE(std::equal(text.begin() + y * 32, text.begin() + y * 32 + 32, rows.begin() + y * 40)) << "row " << y;
  }
  EXPECT_FALSE(store.LoadText("Play|24b", got)) << "another key";

  // No folder or no build: nothing is kept.
  PictureStore none("", "b1"), unbuilt((root_ / "pictures").string(), "");
  none.Save("button", 30, 20, button.data(), true);
  unbuilt.Save("button", 30, 20, button.data(), true);
  EXPECT_FALSE(none.Load("button", 30, 20, got));
  EXPECT_FALSE(unbuilt.Load("button", 30, 20, got));
  EXPECT_FALSE(PictureStore::ProgramBuild().empty()) << "the test program has a build id";
}

TEST_F(PictureStoreTest, AnotherBuildsPicturesGoAndTheLeastRecentlyUsedFirst) {
  const std::string folder = (root_ / "pictures").string();
  {
    PictureStore old(folder, "old");
    old.Save("button", 4, 4, Pixels(4, 4, 1).data(), false);
  }
  PictureStore store(folder, "new");
  store.Save("button", 4, 4, Pixels(4, 4, 2).data(), false);
  EXPECT_FALSE(fs::exists(root_ / "pictures" / "old")) << "a new build removes what an older one kept";

  // Fill the store to its count; the oldest goes when one more comes, unless it was used lately.
  for (size_t i = 0; i + 1 < PictureStore::kFilesKept; ++i)
    store.Save(std::string(1, 'p').append(std::to_string(i)), 2, 2, Pixels(2, 2, 1).data(), false);
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& e : fs::directory_iterator(store.Dir())) fs::last_write_time(e.path(), past);
  fs::last_write_time(fs::path(store.Dir()) / "p0@2x2", past - std::chrono::minutes(2));
  fs::last_write_time(fs::path(store.Dir()) / "p1@2x2", past - std::chrono::minutes(1));
  tav::sdl::KeptPixels got;
  ASSERT_TRUE(store.Load("p0", 2, 2, got));  // used now: no longer the oldest
  store.Save("extra", 2, 2, Pixels(2, 2, 9).data(), false);
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(store.Dir()), fs::directory_iterator())),
            PictureStore::kFilesKept);
  EXPECT_TRUE(store.Load("p0", 2, 2, got));
  EXPECT_FALSE(store.Load("p1", 2, 2, got)) << "the least recently used went";
  EXPECT_TRUE(store.Load("extra", 2, 2, got));
}

// The window's pixels as the software renderer presented them.
std::vector<uint8_t> Shown(SDL_Window* window) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s) return {};
  std::vector<uint8_t> out;
  const auto* p = static_cast<const uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y) out.insert(out.end(), p + y * s->pitch, p + y * s->pitch + s->w * 4);
  return out;
}

TEST_F(PictureStoreTest, AStartWithTheMenusPicturesKeptShowsItSharpFromTheFirstFrame) {
  const DesktopOptions o = StartOptions();
  auto start = [&](std::vector<bool>& sharp) {
    auto app = std::make_unique<DesktopApp>(o);
    if (app->Ok()) app->Front().presented = [&sharp](bool s) { sharp.push_back(s); };
    return app;
  };
  std::vector<uint8_t> painted;
  {
    std::vector<bool> sharp;
    auto app = start(sharp);
    ASSERT_TRUE(app->Ok()) << app->Error();
    app->Front().DrawNow();
    app->Front().DrawNow();
    ASSERT_EQ(sharp, (std::vector<bool>{false, true})) << "painted at half the size first, then sharp";
    painted = Shown(app->Front().Window());
  }
  const fs::path kept = root_ / "tavolani" / "pictures" / PictureStore::ProgramBuild();
  EXPECT_TRUE(fs::exists(kept / "logo@320x150"));
  size_t texts = 0;
  for (const auto& e : fs::directory_iterator(kept)) texts += e.path().filename().string().rfind("text-", 0) == 0;
  EXPECT_GE(texts, 5u) << "the menu's texts are kept too";
  {
    // The second start found its first frame kept whole: shown with no picture or text made.
    std::vector<bool> sharp;
    auto app = start(sharp);
    ASSERT_TRUE(app->Ok()) << app->Error();
    app->Front().DrawNow();
    EXPECT_EQ(sharp, std::vector<bool>{true});
    EXPECT_FALSE(painted.empty());
    EXPECT_TRUE(Shown(app->Front().Window()) == painted) << "the kept frame shows as the painted one did";
    EXPECT_EQ(app->Front().Painter().PicturesKept(), 0u);
    EXPECT_EQ(app->Front().Painter().TextsKept(), 0u);
    // The next frame is drawn as any other, from the kept pictures and texts.
    app->Front().DrawNow();
    EXPECT_GT(app->Front().Painter().PicturesKept(), 5u);
    EXPECT_GT(app->Front().Painter().TextsKept(), 5u);
    EXPECT_TRUE(Shown(app->Front().Window()) == painted) << "the kept pictures show as painted ones did";
  }
  // A start that would show another frame (its menu's title gone) draws it.
  std::vector<bool> sharp;
  auto app = start(sharp);
  ASSERT_TRUE(app->Ok()) << app->Error();
  ASSERT_NE(UiManager::instance, nullptr);
  tav::Node* title = UiManager::instance->main_Menu->Find("Logo");
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(title->ActiveInHierarchy());
  title->SetActive(false);
  app->Front().DrawNow();
  EXPECT_GT(app->Front().Painter().PicturesKept(), 0u) << "a changed scene is not taken for the kept frame";
  EXPECT_FALSE(Shown(app->Front().Window()) == painted);
  app.reset();
  // One frame is kept for each window size: the other scene's frame took the place of the first.
  size_t frames = 0;
  for (const auto& e : fs::directory_iterator(kept)) frames += e.path().filename().string().rfind("first-frame@", 0) == 0;
  EXPECT_EQ(frames, 1u);
}

// The font answers kept from the last run are drawn with as they stand; once the first frame is
// shown they are checked, and a changed one has every text drawn again with the right face.
TEST_F(PictureStoreTest, AKeptFontAnswerIsCheckedOnceTheFirstFrameIsShown) {
  const fs::path other = "/usr/share/fonts/truetype/freefont/FreeSans.ttf";
  if (!fs::exists(other)) GTEST_SKIP() << other << " is not installed";
  const DesktopOptions o = StartOptions();
  std::vector<uint8_t> right;
  {
    DesktopApp app(o);
    ASSERT_TRUE(app.Ok()) << app.Error();
    app.Front().DrawNow();
    app.Front().DrawNow();
    right = Shown(app.Front().Window());
  }
  // The regular face's answer made wrong, as after a change of fontconfig's set-up.
  const fs::path answers = root_ / "tavolani" / "fonts";
  std::ifstream in(answers);
  std::string line, text;
  std::getline(in, line);
  text = line + "\nstamp 1\n";
  std::getline(in, line);
  std::string regular;
  while (std::getline(in, line)) {
    const bool isRegular = line.find("\x1fr\x1f") != std::string::npos;
    if (isRegular) regular = line.substr(line.rfind('\t') + 1);
    text += (isRegular ? line.substr(0, line.rfind('\t') + 1) + other.string() : line) + "\n";
  }
  in.close();
  ASSERT_FALSE(regular.empty());
  ASSERT_NE(regular, other.string());
  std::ofstream(answers, std::ios::trunc) << text;

  DesktopApp app(o);
  ASSERT_TRUE(app.Ok()) << app.Error();
  app.Front().DrawNow();
  EXPECT_FALSE(Shown(app.Front().Window()) == right) << "the first frame is drawn with the answer as kept";
  EXPECT_EQ(app.Front().Painter().TextsKept(), 0u) << "checked after it: its texts are dropped";
  std::ifstream again(answers);
  const std::string now((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_NE(now.find(regular), std::string::npos) << "the right answer is kept again";
  app.Front().DrawNow();
  EXPECT_TRUE(Shown(app.Front().Window()) == right) << "and the next frame shows the right face";
}

}  // namespace

#endif  // TAV_HAVE_SDL
