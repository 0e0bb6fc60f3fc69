// Scene contracts: finding nodes, copies of templates, deferred destruction, and the order and
// count of the activity hooks (two-pass start, hiding stops a component's sequences).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"

using namespace tav;

namespace {

// Writes "<label>:<hook>" for every hook it hears into a shared journal.
class Probe : public ComponentOf<Probe> {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;
  int value = 0;
  std::function<void(Probe&)> onCreated, onFirstEnabled;

  Probe(std::vector<std::string>& j, std::string l) : journal(&j), label(std::move(l)) {}

  void OnCreated() override {
    Note("created");
    if (onCreated) onCreated(*this);
  }
  void OnEnabled() override { Note("enabled"); }
  void OnFirstEnabled() override {
    Note("first");
    if (onFirstEnabled) onFirstEnabled(*this);
  }
  void OnDisabled() override { Note("disabled"); }
  void Note(const char* hook) {
    if (journal) journal->push_back(label + ":" + hook);
  }
};

Probe* AddProbe(Node* n, std::vector<std::string>& journal, std::string label) {
  return n->AddComponent<Probe>(journal, std::move(label));
}

int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

struct SceneFixture : ::testing::Test {
  std::vector<std::string> journal;  // outlives the scene, whose end the probes still hear
  Platform platform;
  Scene scene{platform};
};

Sequence Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await Wait(0.1);
  }
}

}  // namespace

TEST_F(SceneFixture, FindByPathIndexNameAndTag) {
  Node* bg = scene.Root()->AddChild("BG");
  Node* row = bg->AddChild("InPutFild");
  row->AddChild("ZERO");
  Node* one = row->AddChild("ONE");
  Node* input = one->AddChild("InputField");
  Node* twin = row->AddChild("ONE");  // the first match wins at each level
  twin->AddChild("InputField");

  EXPECT_EQ(scene.Find("BG/InPutFild/ONE/InputField"), input);
  EXPECT_EQ(bg->Find("InPutFild/ONE"), one);
  EXPECT_EQ(bg->Find("InPutFild/TWO/InputField"), nullptr);
  EXPECT_EQ(bg->Find("InPutFild/ONE/InputField/Deeper"), nullptr);
  EXPECT_EQ(bg->Find("InputField"), nullptr);  // paths are relative, not a search
  EXPECT_EQ(row->Child(1), one);
  EXPECT_EQ(row->Child(3), nullptr);
  EXPECT_EQ(row->Child(-1), nullptr);
  EXPECT_EQ(one->SiblingIndex(), 1);
  EXPECT_EQ(input->Path(), "BG/InPutFild/ONE/InputField");

  // Tags: live nodes only, never the templates that copies are made from or hidden nodes.
  Node* templ = scene.Templates()->AddChild("SoundManager");
  templ->tag = "sound";
  EXPECT_EQ(scene.FindWithTag("sound"), nullptr);
  Node* copy = scene.Instantiate(templ, scene.Root());
  EXPECT_EQ(scene.FindWithTag("sound"), copy);
  Node* hidden = scene.Instantiate(templ, scene.Root());
  hidden->SetActive(false);
  EXPECT_EQ(scene.FindAllWithTag("sound"), (std::vector<Node*>{copy}));
  hidden->SetActive(true);
  EXPECT_EQ(scene.FindAllWithTag("sound"), (std::vector<Node*>{copy, hidden}));
  scene.Destroy(copy);
  EXPECT_EQ(scene.FindWithTag("sound"), hidden);
}

TEST_F(SceneFixture, CopiesOfATemplateAreWholeIndependentAndCreatedOnce) {
  scene.Start();
  Node* templ = scene.Templates()->AddChild("Token");
  templ->tag = "token";
  templ->localScale = {0.46f, 0.46f, 1};
  Node* sprites = templ->AddChild("Token_Sprites");
  auto* body = sprites->AddComponent<Sprite>();
  body->picture = "token_red";
  body->layer = "Player";
  Probe* tp = AddProbe(sprites, journal, "t");
  tp->value = 7;
  sprites->AddComponent<TapArea>()->enabled = true;
  Node* ring = sprites->AddChild("AnimChip");
  ring->SetActive(false);
  AddProbe(ring, journal, "ring");
  EXPECT_TRUE(journal.empty());  // templates are never live

  Node* parent = scene.Root()->AddChild("Player_Parent");
  Node* a = scene.Instantiate(templ, parent, {1.5f, -2, 0}, 90);
  Node* b = scene.Instantiate(templ, parent);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_EQ(a->name, "Token");
  EXPECT_EQ(a->tag, "token");
  EXPECT_EQ(a->localPosition, (Vector3{1.5f, -2, 0}));
  EXPECT_EQ(a->localTurn, 90);
  EXPECT_EQ(a->localScale, (Vector3{0.46f, 0.46f, 1}));
  Node* aSprites = a->Child(0);
  ASSERT_NE(aSprites, nullptr);
  EXPECT_NE(aSprites, sprites);
  ASSERT_NE(aSprites->GetComponent<Sprite>(), nullptr);
  EXPECT_NE(aSprites->GetComponent<Sprite>(), body);
  EXPECT_EQ(aSprites->GetComponent<Sprite>()->picture, "token_red");
  EXPECT_EQ(aSprites->GetComponent<Sprite>()->node, aSprites);
  EXPECT_EQ(aSprites->GetComponent<Probe>()->value, 7);
  EXPECT_TRUE(aSprites->GetComponent<TapArea>()->enabled);
  EXPECT_FALSE(aSprites->Find("AnimChip")->ActiveSelf());  // own flags copied

  // Each copy heard created/enabled/first once; the hidden ring nothing yet.
  EXPECT_EQ(journal, (std::vector<std::string>{"t:created", "t:enabled", "t:first", "t:created",
                                               "t:enabled", "t:first"}));
  // Changing a copy touches neither the template nor the other copy.
  aSprites->GetComponent<Sprite>()->picture = "token_blue";
  aSprites->GetComponent<Probe>()->value = 1;
  aSprites->AddChild("Extra");
  EXPECT_EQ(body->picture, "token_red");
  EXPECT_EQ(tp->value, 7);
  EXPECT_EQ(b->Child(0)->GetComponent<Sprite>()->picture, "token_red");
  EXPECT_EQ(sprites->ChildCount(), 1);
  EXPECT_EQ(b->Child(0)->ChildCount(), 1);
  EXPECT_FALSE(tp->IsCreated());

  // A copy of a live node is a fresh component: its hooks run on the copy, once.
  journal.clear();
  Node* c = scene.Instantiate(a, parent);
  EXPECT_EQ(journal, (std::vector<std::string>{"t:created", "t:enabled", "t:first"}));
  EXPECT_TRUE(c->Child(0)->GetComponent<Probe>()->IsCreated());
  journal.clear();
  c->Child(0)->Find("AnimChip")->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"ring:created", "ring:enabled", "ring:first"}));
}

// A picture class of the game's own, built on the platform's; it copies itself whole.
struct Framed : Sprite {
  int frames = 0;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Framed>(*this); }
};
// Something a component may also be that is no component class.
struct Hoverable {
  virtual ~Hoverable() = default;
};
struct HoverProbe : ComponentOf<HoverProbe>, Hoverable {};

// A lookup by type answers as dynamic_cast would: the first component that is one, whether of the
// class itself or of a class derived from it, on copies as on the nodes they came from.
TEST_F(SceneFixture, GetComponentFindsTheFirstThatIsOfTheTypeDerivedClassesIncluded) {
  Node* templ = scene.Templates()->AddChild("Chip");
  Probe* probe = AddProbe(templ, journal, "p");
  Framed* framed = templ->AddComponent<Framed>();
  framed->frames = 4;
  templ->AddComponent<Sprite>();
  HoverProbe* hover = templ->AddComponent<HoverProbe>();
  EXPECT_EQ(templ->GetComponent<Probe>(), probe);
  EXPECT_EQ(templ->GetComponent<Sprite>(), framed);  // the derived one comes first
  EXPECT_EQ(templ->GetComponent<Framed>(), framed);
  EXPECT_EQ(templ->GetComponent<HoverProbe>(), hover);
  EXPECT_EQ(templ->GetComponent<Hoverable>(), static_cast<Hoverable*>(hover));
  EXPECT_EQ(templ->GetComponent<Component>(), probe);
  EXPECT_EQ(templ->GetComponent<TapArea>(), nullptr);

  Node* only = scene.Root()->AddChild("Plain");
  only->AddComponent<Sprite>();
  only->AddComponent<TapArea>();
  EXPECT_EQ(only->GetComponent<Framed>(), nullptr);  // a plain picture is not the derived class
  EXPECT_EQ(only->GetComponent<Hoverable>(), nullptr);
  EXPECT_EQ(only->GetComponent<Probe>(), nullptr);
  EXPECT_NE(only->GetComponent<TapArea>(), nullptr);

  scene.Start();
  Node* copy = scene.Instantiate(templ, scene.Root());
  ASSERT_NE(copy, nullptr);
  Framed* copied = copy->GetComponent<Framed>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, framed);
  EXPECT_EQ(copied->frames, 4);
  EXPECT_EQ(copy->GetComponent<Sprite>(), copied);
  EXPECT_NE(copy->GetComponent<Hoverable>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "p");
  // The scene draws it as the picture it is; the plain picture beside it too, the probe not.
  const std::vector<DrawItem> items = scene.DrawList();
  auto drawn = [&](const Component* c) {
    return std::any_of(items.begin(), items.end(), [&](const DrawItem& it) { return it.component == c; });
  };
  EXPECT_TRUE(drawn(copied));
  EXPECT_TRUE(drawn(copy->Components()[2].get()));
  EXPECT_FALSE(drawn(copy->GetComponent<Probe>()));
}

TEST_F(SceneFixture, CopyHearsEveryCreatedBeforeAnyFirstEnabled) {
  scene.Start();
  Node* templ = scene.Templates()->AddChild("Panel");
  AddProbe(templ, journal, "panel");
  AddProbe(templ->AddChild("BG"), journal, "bg");
  scene.Instantiate(templ, scene.Root());
  ASSERT_EQ(journal.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 2),
            (std::vector<std::string>{"panel:created", "bg:created"}));
  EXPECT_EQ(Count(journal, "panel:first") + Count(journal, "bg:first"), 2);
}

TEST_F(SceneFixture, DestroyDetachesAtOnceFreesAtSettleAndSilencesEverything) {
  scene.Start();
  Node* holder = scene.Root()->AddChild("Holder");
  Node* victim = holder->AddChild("Victim");
  Node* child = victim->AddChild("Child");
  Probe* p = AddProbe(child, journal, "c");
  int ticks = 0, calls = 0, completions = 0;
  platform.loop.Start(p, Forever(ticks));
  platform.loop.Delay(0.5, [&] { ++calls; }, p);
  platform.loop.Delay(0.5, [&] { ++calls; }, child);  // owned by the node rather than a component
  platform.loop.Start(victim, Forever(ticks));
  platform.loop.TweenTo(victim, TweenKind::LocalPosition, {3, 3, 0}, 1.0, Ease::Linear,
                        [&] { ++completions; });
  platform.loop.TweenTo(child, TweenKind::Scale, {2, 2, 2}, 1.0, Ease::Linear, [&] { ++completions; });
  EXPECT_EQ(ticks, 2);
  journal.clear();

  // Probe whether the node's memory is still there by watching a component destructor.
  struct Sentinel : ComponentOf<Sentinel> {
    bool* gone = nullptr;
    ~Sentinel() override {
      if (gone) *gone = true;
    }
  };
  bool freed = false;
  child->AddComponent<Sentinel>()->gone = &freed;

  scene.Destroy(victim);
  EXPECT_EQ(holder->ChildCount(), 0);
  EXPECT_EQ(holder->Find("Victim"), nullptr);
  EXPECT_TRUE(victim->IsDestroyed());
  EXPECT_TRUE(child->IsDestroyed());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_EQ(journal, (std::vector<std::string>{"c:disabled"}));
  EXPECT_FALSE(freed);  // still readable until the loop settles
  EXPECT_EQ(platform.loop.RunningCount(p), 0);
  EXPECT_EQ(platform.loop.ActiveTweens(), 0);

  platform.loop.Delay(0.05, [] {});
  platform.loop.Advance(2.0);
  EXPECT_TRUE(freed);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(completions, 0);
  scene.Destroy(nullptr);  // destroying nothing is harmless
}

TEST_F(SceneFixture, ActivityHooksOrderAndCounts) {
  Node* a = scene.Root()->AddChild("A");
  Node* b = a->AddChild("B");
  Node* hidden = scene.Root()->AddChild("Hidden");
  hidden->SetActive(false);
  AddProbe(a, journal, "a");
  AddProbe(b, journal, "b");
  AddProbe(hidden, journal, "h");
  EXPECT_TRUE(journal.empty());  // nothing before the scene starts

  scene.Start();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "b:created", "a:enabled", "b:enabled",
                                               "a:first", "b:first"}));
  journal.clear();
  a->SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:disabled", "b:disabled"}));
  journal.clear();
  b->SetActive(false);  // already inactive in the hierarchy: nothing to hear
  a->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:enabled"}));
  journal.clear();
  b->SetActive(true);
  a->SetActive(true);
  hidden->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:enabled", "h:created", "h:enabled", "h:first"}));

  // Moving a node under a hidden parent disables it; back under a shown one enables it.
  journal.clear();
  hidden->SetActive(false);
  b->SetParent(hidden);
  b->SetParent(a);
  EXPECT_EQ(journal, (std::vector<std::string>{"h:disabled", "b:disabled", "b:enabled"}));

  // A component added to a live node hears its hooks at once.
  journal.clear();
  AddProbe(a, journal, "late");
  EXPECT_EQ(journal, (std::vector<std::string>{"late:created", "late:enabled", "late:first"}));
}

TEST_F(SceneFixture, StartRunsEveryCreatedBeforeAnyFirstEvenForNodesMadeOnTheWay) {
  // One controller makes a missing helper from a template while the scene starts (as a start-up
  // guard does); another hides a node whose component then must not be created yet.
  Node* templ = scene.Templates()->AddChild("Helper");
  AddProbe(templ, journal, "helper");
  Node* managers = scene.Root()->AddChild("Managers");
  Node* later = scene.Root()->AddChild("Later");
  AddProbe(later, journal, "later");
  Probe* guard = AddProbe(managers, journal, "guard");
  guard->onCreated = [&](Probe&) {
    scene.Instantiate(templ, scene.Root());
    later->SetActive(false);
  };
  AddProbe(managers, journal, "ui");

  scene.Start();
  const auto pos = [&](const std::string& s) {
    return std::find(journal.begin(), journal.end(), s) - journal.begin();
  };
  ASSERT_EQ(Count(journal, "helper:created"), 1);
  ASSERT_EQ(Count(journal, "helper:first"), 1);
  EXPECT_LT(pos("ui:created"), pos("helper:first"));
  EXPECT_LT(pos("helper:created"), pos("guard:first"));
  for (const char* who : {"guard", "ui", "helper"}) {
    EXPECT_EQ(Count(journal, std::string(who) + ":created"), 1) << who;
    EXPECT_EQ(Count(journal, std::string(who) + ":enabled"), 1) << who;
    EXPECT_EQ(Count(journal, std::string(who) + ":first"), 1) << who;
  }
  EXPECT_EQ(Count(journal, "later:created"), 0);
  EXPECT_LT(pos("ui:created"), pos("guard:first"));
}

TEST_F(SceneFixture, HidingANodeStopsItsComponentsSequencesOnly) {
  scene.Start();
  Node* dice = scene.Root()->AddChild("Dices");
  Node* other = scene.Root()->AddChild("Other");
  Probe* p = AddProbe(dice, journal, "d");
  Probe* q = AddProbe(other, journal, "o");
  int ticksP = 0, ticksQ = 0, calls = 0;
  platform.loop.Start(p, Forever(ticksP));
  platform.loop.Start(q, Forever(ticksQ));
  platform.loop.Delay(0.35, [&] { ++calls; }, p);
  platform.loop.Advance(0.25);
  EXPECT_EQ(ticksP, 3);
  dice->SetActive(false);
  EXPECT_EQ(platform.loop.RunningCount(p), 0);
  EXPECT_EQ(platform.loop.RunningCount(q), 1);
  platform.loop.Advance(0.5);
  EXPECT_EQ(ticksP, 3);
  EXPECT_EQ(ticksQ, 8);
  EXPECT_EQ(calls, 1);  // delayed calls are not timed sequences: they still run
  dice->SetActive(true);  // showing it again does not bring the stopped sequence back
  platform.loop.Advance(0.5);
  EXPECT_EQ(ticksP, 3);
}

// The platform (and its loop) outlives the scenes made on it: nothing of a scene may run afterwards.
TEST(SceneEnd, LeavesNoTweenCallOrSequenceOfItsNodesOnTheLoop) {
  std::vector<std::string> journal;
  Platform platform;
  int ticks = 0, calls = 0, completions = 0;
  {
    Scene scene(platform);
    scene.Start();
    Node* panel = scene.Root()->AddChild("Panel");
    Node* bg = panel->AddChild("BG");
    Probe* live = AddProbe(panel, journal, "live");
    Node* hidden = scene.Root()->AddChild("Hidden");
    Probe* sleeper = AddProbe(hidden, journal, "sleeper");
    hidden->SetActive(false);
    platform.loop.Start(live, Forever(ticks));
    platform.loop.Delay(1.0, [&] { ++calls; }, live);
    platform.loop.Delay(1.0, [&] { ++calls; }, sleeper);  // its node is hidden, the call still waits
    platform.loop.TweenTo(bg, TweenKind::Scale, {1, 1, 1}, 0.4, Ease::Spring, [&] { ++completions; });
    platform.loop.TweenTo(hidden, TweenKind::LocalX, {5, 0, 0}, 0.4, Ease::Linear);
    platform.loop.Frame(0.1);
  }
  EXPECT_EQ(platform.loop.ActiveTweens(), 0);
  platform.loop.Frame(0.1);
  platform.loop.Advance(2.0);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "live:disabled"), 1);
}
