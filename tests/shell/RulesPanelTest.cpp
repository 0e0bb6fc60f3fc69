// How to Play: the rules in sections, four of them with a picture of the board painted beside
// their text (a wall, a safe square, a capture, the home lane), all within the panel, none over
// another; the nest is called the nest.
#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/art/Painter.h"

namespace {
struct Box {
  // Edges are ordered, left <= right and top <= bottom, because BoxOf sorts them. The checks below
  // rely on that.
  float left, top, right, bottom;  // reference pixels, y down
  // Shared edges count as inside. With y down, a larger top lies lower on the screen.
  bool Inside(const Box& o) const { return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom; }
  // Negative when the boxes are apart vertically, and the size is then the gap between them.
  float OverlapY(const Box& o) const { return std::min(bottom, o.bottom) - std::max(top, o.top); }
};
// Takes a rectangle of the given size centred on the node's origin and maps two opposite corners
// to the screen. The min and max put the edges in order even if the transform flips an axis. Two
// corners give the true bounds only for nodes that are unturned or turned by quarter turns.
Box BoxOf(ShellGame& g, const tav::Node* n, tav::Vector2 size) {
  const tav::Affine t = g.Scene().ScreenTransform(n);
  const tav::Vector2 a = t.Apply(-size.x / 2, -size.y / 2), b = t.Apply(size.x / 2, size.y / 2);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
// The node must carry a TextLabel, as its size is read without a null check.
Box LabelBox(ShellGame& g, const tav::Node* n) { return BoxOf(g, n, n->GetComponent<tav::TextLabel>()->size); }
}  // namespace

TEST(RulesPanel, PicturesStandBesideTheirRulesWithinThePanel) {
  ShellGame g;
  g.TapUi("Main_Menu/Rules_Button");
  ASSERT_TRUE(g.UiShown("Rules_Panel"));
  const tav::Node* content = g.Ui("Rules_Panel/BG/Scroll View/Viewport/Content");
  const tav::Node* frame = g.Ui("Rules_Panel/BG/Frame");
  const Box panel = BoxOf(g, frame, frame->GetComponent<tav::Sprite>()->size);
  const Box title = LabelBox(g, g.Ui("Rules_Panel/BG/Title"));

  struct Pictured {
    const char* section;
    const char* picture;
  };
  const Pictured pictured[] = {{"Walls", "rules_wall"}, {"Safe", "rules_safe"}, {"Captures", "rules_capture"},
                               {"Lane", "rules_lane"}};
  for (const Pictured& p : pictured) {
    SCOPED_TRACE(p.section);
    const tav::Node* section = content->FindChild(p.section);
    ASSERT_NE(section, nullptr);
    const tav::Node* pic = section->FindChild("Picture");
    ASSERT_NE(pic, nullptr);
    const auto* sprite = pic->GetComponent<tav::Sprite>();
    EXPECT_EQ(sprite->picture, p.picture);
    // Matching the name alone would still pass for a picture the painter doesn't know.
    EXPECT_TRUE(art::IsKnownPicture(sprite->picture));
    const Box picture = BoxOf(g, pic, sprite->size);
    const Box text = LabelBox(g, section->FindChild("Text"));
    const Box heading = LabelBox(g, section->FindChild("Title"));
    EXPECT_LE(picture.right, text.left) << "the picture runs into its text";
    EXPECT_LE(picture.right, heading.left);
    // Only top and bottom of the temporary box matter to OverlapY, so its sides are 0. A picture
    // 70 high must share more than 56 with the span from heading to text end.
    EXPECT_GT(picture.OverlapY(Box{0, heading.top, 0, text.bottom}), 0.8f * (picture.bottom - picture.top))
        << "the picture does not stand beside its text";
    EXPECT_GE(picture.right - picture.left, 56.f) << "too small to make out";
  }

  // Every section lies in the panel below its title, and none overlaps the next.
  float lastBottom = title.bottom;
  int sections = 0;
  // Each section is compared only with the one before it, so the children must be listed from top
  // to bottom.
  for (const auto& child : content->Children()) {
    SCOPED_TRACE(child->name);
    Box box = LabelBox(g, child->FindChild("Title"));
    const Box text = LabelBox(g, child->FindChild("Text"));
    box.bottom = std::max(box.bottom, text.bottom);
    // A picture stands left of its heading and may reach below the text, so it can widen the
    // section's box both ways.
    if (const tav::Node* pic = child->FindChild("Picture")) {
      const Box p = BoxOf(g, pic, pic->GetComponent<tav::Sprite>()->size);
      box.bottom = std::max(box.bottom, p.bottom);
      box.left = std::min(box.left, p.left);
    }
    EXPECT_TRUE(box.Inside(panel)) << "outside the panel";
    EXPECT_GE(box.top, lastBottom) << "overlaps what stands above it";
    lastBottom = box.bottom;
    ++sections;
  }
  // Also keeps the loop from passing on an empty panel.
  EXPECT_EQ(sections, 8);
}

// The pictures are really painted: varied colours in the board's own, no missing-picture check.
TEST(RulesPanel, ThePicturesArePainted) {
  for (const char* name : {"rules_wall", "rules_safe", "rules_capture", "rules_lane"}) {
    SCOPED_TRACE(name);
    const art::Image img = art::PaintPicture(name, 70, 70);
    int opaque = 0, magenta = 0;
    std::vector<int> colours;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const tav::Color c = img.At(x, y);
        // Pixels less than half opaque count neither as painted nor as a colour.
        if (c.a < 0.5f) continue;
        ++opaque;
        magenta += c.r > 0.9f && c.g < 0.1f && c.b > 0.9f;
        // Packs each channel's step, 0 to 7, as one base-8 digit, so near shades share a bin. Red
        // 1, green 0.5, blue 0 gives 7 * 64 + 3 * 8 + 0 = 472.
        const int bin = static_cast<int>(c.r * 7) * 64 + static_cast<int>(c.g * 7) * 8 + static_cast<int>(c.b * 7);
        if (std::find(colours.begin(), colours.end(), bin) == colours.end()) colours.push_back(bin);
      }
    // At least 981 of the 4900 pixels must be opaque.
    EXPECT_GT(opaque, 70 * 70 / 5) << "mostly empty";
    EXPECT_EQ(magenta, 0) << "not painted: the missing-picture check";
    EXPECT_GE(colours.size(), 8u) << "too plain to show anything";
  }
}

// Only the wording is read, so the panel needn't be opened.
TEST(RulesPanel, TheNestIsCalledTheNest) {
  ShellGame g;
  const tav::Node* content = g.Ui("Rules_Panel/BG/Scroll View/Viewport/Content");
  std::string all;
  for (const auto& child : content->Children())
    all += child->FindChild("Text")->GetComponent<tav::TextLabel>()->text + " ";
  EXPECT_NE(all.find("nest"), std::string::npos);
  // Restarting at at + 1 visits every "home" once, and each must begin the nine characters "home
  // lane".
  for (size_t at = all.find("home"); at != std::string::npos; at = all.find("home", at + 1))
    EXPECT_EQ(all.compare(at, 9, "home lane"), 0) << "\"home\" for something else than the home lane: "
                                                  << all.substr(at > 30 ? at - 30 : 0, 60);
}
