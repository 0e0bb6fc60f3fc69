// The text face is found through fontconfig wherever the fonts are kept, with the fixed folder as the
// fallback and another face as the last resort, and its answers are kept in a cache until the set-up
// changes. Each case builds a private fontconfig set-up from copies of Debian's DejaVu files, so the
// system's own fonts do not decide the answer.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/FontFile.h"

namespace fs = std::filesystem;
using tav::sdl::FindFontFile;
using tav::sdl::FontQuery;

namespace {

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

class FontFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tav-fonts-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    fs::create_directories(root_ / "private");
    fs::create_directories(root_ / "fallback");
    std::ofstream(root_ / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                        << "<fontconfig><dir>" << (root_ / "private").string() << "</dir><cachedir>"
                                        << (root_ / "cache").string() << "</cachedir></fontconfig>\n";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Copy(const std::string& file, const std::string& into) {
    fs::copy_file(kDejaVu / file, root_ / into / file);
  }
  FontQuery Query(bool bold) const {
    FontQuery q;
    q.bold = bold;
    q.fallbackDir = (root_ / "fallback").string() + "/";
    q.fallbackFile = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    q.configFile = (root_ / "fonts.conf").string();
    return q;
  }
  fs::path root_;
};

TEST_F(FontFileTest, FontconfigFirstThenTheFixedFolderThenAnotherFace) {
  struct Case {
    const char* what;
    std::vector<std::string> privateFonts;  // known to fontconfig only
    std::vector<std::string> fallbackFonts;  // in the fixed folder only
    bool bold;
    const char* source;
    const char* file;  // where the answer lies, relative to the test folder
  };
  const Case cases[] = {
      {"fontconfig knows the family", {"DejaVuSans.ttf"}, {}, false, "fontconfig", "private/DejaVuSans.ttf"},
      {"the bold face of the family", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}, {}, true, "fontconfig",
       "private/DejaVuSans-Bold.ttf"},
      {"fontconfig wins over the fixed folder", {"DejaVuSans.ttf"}, {"DejaVuSans.ttf"}, false, "fontconfig",
       "private/DejaVuSans.ttf"},
      {"another family only: the fixed folder", {"DejaVuSansMono.ttf"}, {"DejaVuSans.ttf"}, false, "fallback",
       "fallback/DejaVuSans.ttf"},
      {"no bold face known: the fixed folder's", {"DejaVuSans.ttf"}, {"DejaVuSans-Bold.ttf"}, true, "fallback",
       "fallback/DejaVuSans-Bold.ttf"},
      {"neither: the face fontconfig offers", {"DejaVuSansMono.ttf"}, {}, false, "fontconfig substitute",
       "private/DejaVuSansMono.ttf"},
      {"no font anywhere", {}, {}, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    for (const std::string& f : c.privateFonts) Copy(f, "private");
    for (const std::string& f : c.fallbackFonts) Copy(f, "fallback");
    const tav::sdl::FontFile found = FindFontFile(Query(c.bold));
    EXPECT_EQ(found.source, c.source);
    EXPECT_EQ(found.path, *c.file ? (root_ / c.file).string() : std::string());
  }
}

TEST_F(FontFileTest, AnswersComeFromTheCacheUntilTheSetUpOrTheFileChanges) {
  Copy("DejaVuSans.ttf", "private");
  Copy("DejaVuSans-Bold.ttf", "private");
  const std::string cache = (root_ / "cache-dir" / "fonts").string();
  const std::vector<FontQuery> both = {Query(false), Query(true)};
  auto find = [&] { return tav::sdl::FindFontFiles(both, cache); };
  const auto first = find();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].path, (root_ / "private/DejaVuSans.ttf").string());
  EXPECT_EQ(first[1].path, (root_ / "private/DejaVuSans-Bold.ttf").string());
  EXPECT_FALSE(first[0].cached);
  const auto again = find();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(again[i].cached);
    EXPECT_EQ(again[i].path, first[i].path);
    EXPECT_EQ(again[i].source, "fontconfig");
  }
  // Another configuration: fontconfig is asked again.
  fs::create_directories(root_ / "other");
  Copy("DejaVuSans.ttf", "other");
  std::ofstream(root_ / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                      << "<fontconfig><dir>" << (root_ / "other").string() << "</dir><cachedir>"
                                      << (root_ / "cache").string() << "</cachedir></fontconfig>\n";
  // Taken as it stands, the cache still gives the answer fontconfig no longer would (a start's
  // first frame uses it and checks afterwards).
  const auto kept = tav::sdl::KeptFontFiles(both, cache);
  EXPECT_EQ(kept[0].path, first[0].path);
  EXPECT_TRUE(kept[0].cached);
  const auto changed = find();
  EXPECT_FALSE(changed[0].cached);
  EXPECT_EQ(changed[0].path, (root_ / "other/DejaVuSans.ttf").string());
  EXPECT_TRUE(find()[0].cached);
  // The remembered file is gone (its folder is none the cache watches): asked again.
  fs::remove(root_ / "other/DejaVuSans.ttf");
  EXPECT_EQ(tav::sdl::KeptFontFiles(both, cache)[0].path, "") << "a kept answer whose file is gone is none";
  const auto gone = find();
  EXPECT_FALSE(gone[0].cached);
  EXPECT_EQ(gone[0].path, "");
  // Without a cache file nothing is remembered.
  EXPECT_FALSE(tav::sdl::FindFontFiles(both)[0].cached);
}

TEST_F(FontFileTest, TheSystemsOwnSetUpFindsDejaVu) {
  // What the installed game does: the system's configuration, a fixed folder that does not exist.
  for (bool bold : {false, true}) {
    FontQuery q;
    q.bold = bold;
    q.fallbackDir = (root_ / "nowhere").string() + "/";
    const tav::sdl::FontFile found = FindFontFile(q);
    EXPECT_EQ(found.source, "fontconfig");
    EXPECT_EQ(fs::path(found.path).filename(), bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  }
}

}  // namespace
#endif
