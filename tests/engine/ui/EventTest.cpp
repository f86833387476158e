/*
 * Feeds simulated mouse, touch and wheel input into a canvas and checks which object receives it
 * and how the controls respond. The fixtures build a canvas, buttons that log their events and a
 * ready scroll view; the tests then inject input, run frames, and compare the event log or the
 * control's state. Coordinates have their origin at the lower left with y pointing up. Beyond
 * plain hit testing and clicks, the tests cover drags, toggles, sliders, dropdowns, scrolling,
 * joysticks and event bindings named by text.
 */
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// Writes every pointer event it gets to a shared list.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Not owned. It must be set before the first event arrives, because Put writes through it
  // unchecked.
  std::vector<std::string>* out = nullptr;
  void Put(const char* what) { out->push_back(gameObject()->name + ":" + what); }
  void OnPointerDown(PointerEventData&) override { Put("down"); }
  void OnPointerUp(PointerEventData&) override { Put("up"); }
  void OnPointerClick(PointerEventData&) override { Put("click"); }
  void OnBeginDrag(PointerEventData&) override { Put("begin"); }
  void OnDrag(PointerEventData&) override { Put("drag"); }
  void OnEndDrag(PointerEventData&) override { Put("end"); }
};

class EventTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // Builds an image with a Button whose three events are logged as "name:event". The parent
  // defaults to the canvas, and the centre is measured from the parent's lower left corner because
  // the anchor is {0, 0}.
  Button* MakeButton(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
    UiImage* img = MakeImage(name, parent ? parent : canvas->gameObject(), {0, 0}, centre, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    // The name is copied into the listener, while the log is reached through the fixture.
    b->onPressed.AddListener([this, name] { events.push_back(name + ":pressed"); });
    b->onReleased.AddListener([this, name] { events.push_back(name + ":released"); });
    b->onClick.AddListener([this, name] { events.push_back(name + ":click"); });
    return b;
  }
  Canvas* canvas = nullptr;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(EventTest, HitTestingFindsTheTopmostRaycastTarget) {
  struct Case {
    const char* name;
    // Applied once both images exist, so each case states just its difference from the plain
    // overlapping pair.
    std::function<void(UiImage* top, UiImage* bottom)> change;
    const char* want;  // "" for nothing
  };
  const Case cases[] = {
      {"later sibling is on top", [](UiImage*, UiImage*) {}, "top"},
      {"inactive top", [](UiImage* t, UiImage*) { t->gameObject()->SetActive(false); }, "bottom"},
      {"top not a raycast target", [](UiImage* t, UiImage*) { t->raycastTarget = false; },
       "bottom"},
      {"top graphic disabled", [](UiImage* t, UiImage*) { t->SetEnabled(false); }, "bottom"},
      {"top in a group that lets rays through",
       [](UiImage* t, UiImage*) {
         t->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       },
       "bottom"},
      {"transparent still blocks", [](UiImage* t, UiImage*) { t->color = Color::Clear(); }, "top"},
      {"neither", [](UiImage* t, UiImage* b) { t->raycastTarget = b->raycastTarget = false; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from an empty scene so that changes do not carry over. The fixture's own
    // canvas dates from before the reset, so the case makes and uses cv instead.
    Engine::Reset();
    SetScreen({1920, 1080});
    Canvas* cv = MakeCanvas();
    // This image covers 50 to 150 on both axes and the next covers 70 to 170, so the probe at 110
    // lies in both and 400 lies in neither.
    UiImage* bottom = MakeImage("bottom", cv->gameObject(), {0, 0}, {100, 100}, {100, 100});
    UiImage* top = MakeImage("top", cv->gameObject(), {0, 0}, {120, 120}, {100, 100});
    c.change(top, bottom);
    Object* hit = EventSystem::RaycastTop({110, 110});
    EXPECT_EQ(hit ? hit->name : std::string(), c.want);
    // Outside both.
    EXPECT_EQ(EventSystem::RaycastTop({400, 400}), nullptr);
  }
}

TEST_F(EventTest, HigherCanvasesAndClippingDecideHits) {
  Canvas* over = MakeCanvas("over", 10);
  MakeImage("low", canvas->gameObject(), {0, 0}, {100, 100}, {100, 100});
  MakeImage("high", over->gameObject(), {0, 0}, {100, 100}, {100, 100});
  EXPECT_EQ(EventSystem::RaycastTop({100, 100})->name, "high");
  // Results are ordered front to back, so the image on the lower canvas comes second.
  auto all = EventSystem::RaycastAll({100, 100});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].object->name, "low");
  // The new order applies to the very next raycast, without a frame in between.
  over->sortingOrder = -10;
  EXPECT_EQ(EventSystem::RaycastTop({100, 100})->name, "low");

  // A child sticking out of a mask is hit only where it shows.
  UiImage* view = MakeImage("view", canvas->gameObject(), {0, 0}, {500, 500}, {100, 100});
  view->gameObject()->AddComponent<RectMask2D>();
  // The image spans x from 350 to 650, but the mask shows just 450 to 550. The probe at 600 is
  // inside the image and still must miss.
  MakeImage("wide", view->gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 50});
  EXPECT_EQ(EventSystem::RaycastTop({500, 500})->name, "wide");
  EXPECT_EQ(EventSystem::RaycastTop({600, 500}), nullptr);
}

TEST_F(EventTest, PointerOverUiFollowsThePointer) {
  MakeImage("panel", canvas->gameObject(), {0, 0}, {200, 200}, {100, 100});
  UiImage* deco = MakeImage("deco", canvas->gameObject(), {0, 0}, {600, 200}, {100, 100});
  // Visible but not a raycast target, so hovering over it does not count as being over the
  // interface.
  deco->raycastTarget = false;
  Move({200, 200});
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Move({600, 200});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  Move({900, 900});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  // A finger: over while it touches, and on the frame it lifts.
  InputInjector::TouchDown(3, {210, 190});
  RunFrames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  // The overload with an id asks about one finger, and the one without also takes touches into
  // account.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
  InputInjector::TouchUp(3, {210, 190});
  RunFrames(1);
  // The lifting frame still counts as over the interface, so code that reacts to the release can
  // tell that the tap belonged to it. One frame later the finger is forgotten.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  RunFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
}

TEST_F(EventTest, ButtonPressReleaseClickOrder) {
  struct Case {
    const char* name;
    Vec2 press, release;
    Events want;
  };
  const Case cases[] = {
      {"press and release on it", {100, 100}, {105, 100}, {"b:pressed", "b:released", "b:click"}},
      // The press-and-release buttons of the game build on released, which fires anyway.
      {"released off it", {100, 100}, {500, 500}, {"b:pressed", "b:released"}},
      {"pressed off it", {500, 500}, {100, 100}, {}},
  };
  // One button serves all the cases, so the log is cleared before each of them.
  MakeButton("b", {100, 100}, {80, 40});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Press(c.press);
    Release(c.release);
    // One more frame gives a late or repeated event the chance to show up in the log.
    RunFrames(1);
    EXPECT_EQ(events, c.want);
  }
}

TEST_F(EventTest, ButtonsWorkWhileTimeIsStoppedAndTintOnPress) {
  Button* b = MakeButton("b", {100, 100}, {80, 40});
  b->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  b->colors.fadeDuration = 0.1f;
  Time::timeScale = 0;
  Press({100, 100});
  // Ten frames are about 0.17 s, longer than the 0.1 s fade, so the tint has settled. It gets
  // there with the time scale at 0.
  RunFrames(10);
  Graphic* g = b->targetGraphic.get();
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(g->tint().r, 0.5f, 1e-4f);
  // The tint must also reach the vertex colours that are drawn, not just the value stored on the
  // graphic.
  EXPECT_EQ(Draw().quads.at(0).colors[0], Color(0.5f, 0.5f, 0.5f, 1));
  Release({100, 100});
  EXPECT_EQ(events, (Events{"b:pressed", "b:released", "b:click"}));
  RunFrames(10);
  // Back to normal, or highlighted while the mouse stays over it.
  EXPECT_GT(g->tint().r, 0.9f);
}

TEST_F(EventTest, NonInteractableButtonsStayQuietButStillBlock) {
  Button* b = MakeButton("b", {100, 100}, {80, 40});
  // First the button's own flag is switched off, and further down a CanvasGroup on the parent does
  // the same for what lies below it.
  b->interactable = false;
  Press({100, 100});
  Release({100, 100});
  EXPECT_TRUE(events.empty());
  // A disabled button still takes the hit, so the pointer does not fall through to whatever is
  // behind it.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  RunFrames(10);
  EXPECT_NEAR(b->targetGraphic->tint().a, b->colors.disabledColor.a, 1e-4f);

  b->interactable = true;
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Press({100, 100});
  Release({100, 100});
  EXPECT_TRUE(events.empty());
  group->interactable = true;
  Press({100, 100});
  Release({100, 100});
  EXPECT_EQ(events, (Events{"b:pressed", "b:released", "b:click"}));
}

TEST_F(EventTest, EventsGoToTheNearestHandlerUpTheHierarchy) {
  Button* b = MakeButton("b", {300, 300}, {200, 100});
  // A label over the button, without handlers of its own.
  MakeImage("label", b->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 50});
  // The label is what the ray hits, yet the press and click must travel up to the button, its
  // nearest ancestor with handlers.
  EXPECT_EQ(EventSystem::RaycastTop({300, 300})->name, "label");
  Press({300, 300});
  Release({300, 300});
  EXPECT_EQ(events, (Events{"b:pressed", "b:released", "b:click"}));
}

TEST_F(EventTest, DragsBeginPastTheThresholdAndEndOnRelease) {
  UiImage* pad = MakeImage("pad", canvas->gameObject(), {0, 0}, {400, 400}, {300, 300});
  auto* rec = pad->gameObject()->AddComponent<Recorder>();
  rec->out = &events;
  Press({400, 400});
  Move({405, 400});  // under the threshold
  // Crossing the threshold sends begin and the first drag together, and the next move adds the
  // second drag. On release the order is up, click, end; the click still comes because the pointer
  // is on the object it pressed.
  Move({430, 400});
  Move({460, 400});
  Release({460, 400});
  EXPECT_EQ(events, (Events{"pad:down", "pad:begin", "pad:drag", "pad:drag", "pad:up", "pad:click",
                            "pad:end"}));
}

TEST_F(EventTest, DraggingAScrollViewCancelsTheButtonUnderThePointer) {
  UiImage* view = MakeImage("view", canvas->gameObject(), {0, 0}, {400, 400}, {300, 300});
  view->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = MakeRect("content", view->gameObject(), {0, 1}, {0, 0}, {300, 1000});
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 1000};
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  // Measured from the content's top left corner, once the anchors are changed below. The view
  // covers 250 to 550 on both axes, so the row's centre lands on screen at (400, 500), where the
  // test presses.
  Button* row = MakeButton("row", {150, -50}, {280, 80}, content->gameObject());
  RectTransform* rowRect = RectTransform::Of(row->gameObject());
  // MakeButton anchors to the lower left. Moving both anchors to the top left keeps the row at the
  // top of the tall content.
  rowRect->anchorMin = rowRect->anchorMax = {0, 1};
  EXPECT_EQ(EventSystem::RaycastTop({400, 500})->name, "row");

  Press({400, 500});
  Move({400, 520});
  Move({400, 600});
  Release({400, 600});
  // The scroll view has no press handler in the way, so the button gets the press. Once the drag
  // starts it gets a release, but no click.
  EXPECT_EQ(events, (Events{"row:pressed", "row:released"}));
  // The content follows the whole 100 units from the press point, including the movement made
  // before the drag was recognised.
  EXPECT_NEAR(content->anchoredPosition.y, 100, 0.01f);
}

TEST_F(EventTest, TogglesFlipAndGroupsKeepOneOn) {
  auto makeToggle = [&](const char* name, Vec2 at, ToggleGroup* g) {
    UiImage* bg = MakeImage(name, canvas->gameObject(), {0, 0}, at, {50, 50});
    UiImage* check = MakeImage("check", bg->gameObject(), {0.5f, 0.5f}, {0, 0}, {30, 30});
    auto* t = bg->gameObject()->AddComponent<Toggle>();
    // The starting state is written straight to the field before the listener is added, so
    // building a toggle logs nothing.
    t->isOn = false;
    t->graphic = check;
    if (g) t->SetGroup(g);
    t->onValueChanged.AddListener(
        [this, name](bool on) { events.push_back(std::string(name) + (on ? ":on" : ":off")); });
    return t;
  };
  Toggle* solo = makeToggle("solo", {100, 100}, nullptr);
  Press({100, 100});
  Release({100, 100});
  EXPECT_TRUE(solo->isOn);
  Press({100, 100});
  Release({100, 100});
  EXPECT_FALSE(solo->isOn);
  EXPECT_EQ(events, (Events{"solo:on", "solo:off"}));
  // The checkmark shows only while on.
  EXPECT_EQ(solo->graphic->fadeAlpha(), 0.0f);

  events.clear();
  auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
  Toggle* a = makeToggle("a", {300, 100}, group);
  Toggle* b = makeToggle("b", {400, 100}, group);
  // Choosing b switches a off before b reports on, which fixes the order "a:off", "b:on" expected
  // below.
  Press({300, 100});
  Release({300, 100});
  Press({400, 100});
  Release({400, 100});
  EXPECT_FALSE(a->isOn);
  EXPECT_TRUE(b->isOn);
  // The only one on stays on.
  Press({400, 100});
  Release({400, 100});
  EXPECT_TRUE(b->isOn);
  // The second press on b leaves no entry, because the group keeps its one active toggle on and
  // nothing changed.
  EXPECT_EQ(events, (Events{"a:on", "a:off", "b:on"}));
  // With switching off allowed, the group accepts having no toggle on, and b reports the change.
  group->allowSwitchOff = true;
  b->SetIsOn(false);
  EXPECT_FALSE(b->isOn);
  // Changes a silently, so the last entry in the log is still b's.
  a->SetIsOnWithoutNotify(true);
  EXPECT_EQ(events.back(), "b:off");
}

TEST_F(EventTest, SlidersFollowPressAndDrag) {
  // The bar spans x from 300 to 700, so a press at 400 is (400 - 300) / 400 = 0.25, and 900 lies
  // past the end and is held at 1.
  UiImage* bg = MakeImage("slider", canvas->gameObject(), {0, 0}, {500, 100}, {400, 40});
  RectTransform* area = MakeRect("fill area", bg->gameObject(), {0, 0}, {0, 0}, {0, 0});
  area->Stretch();
  RectTransform* fill = MakeRect("fill", area->gameObject(), {0, 0}, {0, 0}, {0, 0});
  fill->Stretch();
  fill->gameObject()->AddComponent<UiImage>();
  auto* s = bg->gameObject()->AddComponent<Slider>();
  s->fillRect = fill;
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  Press({400, 100});  // a quarter along
  EXPECT_NEAR(s->value, 0.25f, 1e-3f);
  Move({600, 100});
  EXPECT_NEAR(s->value, 0.75f, 1e-3f);
  Move({900, 100});
  EXPECT_EQ(s->value, 1.0f);
  Release({900, 100});
  // One notification each for the press and the two moves; the release changes no value and adds
  // none.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_NEAR(fill->screenRect().width, 400, 0.01f);

  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  s->direction = Slider::Direction::RightToLeft;
  Press({380, 100});  // 20% from the left is 80% from the right
  Release({380, 100});
  EXPECT_EQ(s->value, 8.0f);
  // The fill rectangle is checked after a frame has run, so that the slider can apply its new
  // range and direction. At 8 of 10 from the right, the fill starts 20% along the bar.
  RunFrames(1);
  EXPECT_NEAR(fill->screenRect().xMin(), 300 + 400 * 0.2f, 0.01f);
  // Values set from code are clamped to the range as well.
  s->SetValue(42);
  EXPECT_EQ(s->value, 10.0f);
}

TEST_F(EventTest, DropdownOpensAListAndPickingClosesIt) {
  UiImage* box = MakeImage("dd", canvas->gameObject(), {0, 0}, {500, 700}, {300, 60});
  RectTransform* label = MakeRect("label", box->gameObject(), {0, 0}, {0, 0}, {0, 0});
  label->Stretch();
  auto* caption = label->gameObject()->AddComponent<Text>();
  caption->raycastTarget = false;
  auto* dd = box->gameObject()->AddComponent<Dropdown>();
  dd->captionText = caption;
  dd->AddOptions({"English", "Farsi", "Other"});
  std::vector<int> picked;
  dd->onValueChanged.AddListener([&](int v) { picked.push_back(v); });
  // Gives the dropdown a frame to write the selected option's text into the caption.
  RunFrames(1);
  EXPECT_EQ(caption->text, "English");

  Press({500, 700});
  Release({500, 700});
  ASSERT_TRUE(dd->IsExpanded());
  auto items = dd->items();
  ASSERT_EQ(items.size(), 3u);
  // Rows below the box, in option order.
  Rect row2 = items[2]->GetComponent<RectTransform>()->screenRect();
  // The box is 60 tall around y = 700, so its lower edge is at 670. Rows of the same height hang
  // below it, and the third begins two rows further down, at 550.
  EXPECT_NEAR(row2.yMax(), 670 - 2 * 60, 0.01f);
  Vec2 at = row2.center();
  Press(at);
  Release(at);
  EXPECT_EQ(dd->value, 2);
  EXPECT_EQ(picked, std::vector<int>{2});
  EXPECT_EQ(caption->text, "Other");
  EXPECT_FALSE(dd->IsExpanded());
  // The raycast for leftover rows comes a frame after closing, by which time the list no longer
  // takes hits.
  RunFrames(1);
  EXPECT_EQ(EventSystem::RaycastTop(at), nullptr);

  // Clicking elsewhere closes it without a change.
  Press({500, 700});
  Release({500, 700});
  ASSERT_TRUE(dd->IsExpanded());
  Press({1500, 100});
  Release({1500, 100});
  EXPECT_FALSE(dd->IsExpanded());
  // The count is still the single earlier pick, so closing by a click elsewhere raises no change
  // event.
  EXPECT_EQ(picked.size(), 1u);
  // There are three options, so 7 is out of range and the value stays at 2, the last index.
  dd->SetValue(7);
  EXPECT_EQ(dd->value, 2);
}

// Adds a vertical scroll view covering 250 to 550 on both axes, with content 1000 tall. The
// content hangs from the view's top edge, so an anchored y of 0 shows the top and 1000 - 300 = 700
// shows the bottom. Inertia is off, so positions follow the drag exactly unless a test turns it
// on.
class ScrollTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    UiImage* view = MakeImage("view", canvas->gameObject(), {0, 0}, {400, 400}, {300, 300});
    view->gameObject()->AddComponent<RectMask2D>();
    content = MakeRect("content", view->gameObject(), {0, 1}, {0, 0}, {0, 1000});
    content->anchorMax = {1, 1};
    // With the pivot on the top edge, anchoredPosition.y is directly the distance scrolled down.
    content->pivot = {0.5f, 1};
    MakeImage("row", content->gameObject(), {0.5f, 1}, {0, -500}, {280, 900});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->inertia = false;
  }
  // Drags in two moves and leaves the pointer down, so a test can look at the content mid-drag.
  // The caller has to release at y = 400 + dy.
  void DragBy(float dy) {
    Press({400, 400});
    Move({400, 400 + dy * 0.5f});
    Move({400, 400 + dy});
  }
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, ClampedContentStopsAtItsEdges) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  DragBy(200);
  EXPECT_NEAR(content->anchoredPosition.y, 200, 0.01f);
  Release({400, 600});
  // The content is already at 200, and the drag asks for far more than the 500 that remain.
  DragBy(2000);
  EXPECT_NEAR(content->anchoredPosition.y, 700, 0.01f);  // 1000 tall in a 300 view
  Release({400, 2400});
  // The normalized position runs from 1 at the top to 0 at the bottom, so 0.5 below means 350 of
  // the 700 units.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);  // the bottom shows
  DragBy(-5000);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
  Release({400, -4600});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition.y, 350, 0.01f);
  // The mask clips the rows to the view.
  for (const auto& q : Draw().quads) EXPECT_EQ(q.clip, Vec4(250, 250, 550, 550));
}

TEST_F(ScrollTest, ElasticContentStretchesAndSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  DragBy(-200);  // past the top edge
  float pulled = content->anchoredPosition.y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -200);
  // Past the edge the content moves less than the pointer. The expected offset depends on the 200
  // pulled and the view's height of 300, and it is negative because the pull is past the top.
  EXPECT_NEAR(pulled, -RubberDelta(200, 300), 0.01f);
  Release({400, 200});
  // Set after the release, so the return to the edge has to happen while scaled time stands still.
  Time::timeScale = 0;  // springs on unscaled time
  RunSeconds(1);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(ScrollTest, InertiaGlidesAfterRelease) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = true;
  Press({400, 400});
  // Moves 20 units at a time, which gives the content a speed to keep when the pointer lets go.
  for (int i = 1; i <= 5; ++i) Move({400, 400 + 20.0f * i});
  Release({400, 500});
  float atRelease = content->anchoredPosition.y;
  RunFrames(10);
  EXPECT_GT(content->anchoredPosition.y, atRelease + 5);
  // Gliding is still subject to the clamp at the bottom edge; the small excess allows for
  // rounding.
  EXPECT_LE(content->anchoredPosition.y, 700.01f);
}

TEST_F(ScrollTest, TheWheelOverTheViewScrollsItAndStopsAtTheEdges) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  // The pointer is placed first, because the wheel goes to whatever lies under it.
  auto wheel = [](Vec2 at, float notches) {
    InputInjector::PointerMove(at);
    InputInjector::Scroll({0, notches});
  };
  // Scrolling down raises the content, so two notches of -1 give a positive offset of twice the
  // sensitivity.
  wheel({400, 400}, -2);  // towards the player: further down the list
  RunFrames(1);
  EXPECT_NEAR(content->anchoredPosition.y, 2 * scroll->scrollSensitivity, 0.01f);
  wheel({400, 400}, -100);  // far past the bottom: no stretch, the bottom shows
  RunFrames(1);
  EXPECT_NEAR(content->anchoredPosition.y, 700, 0.01f);
  wheel({400, 400}, 1);
  RunFrames(1);
  EXPECT_NEAR(content->anchoredPosition.y, 700 - scroll->scrollSensitivity, 0.01f);
  wheel({900, 900}, 5);  // not over the view
  RunFrames(1);
  EXPECT_NEAR(content->anchoredPosition.y, 700 - scroll->scrollSensitivity, 0.01f);
  RunFrames(1);  // one frame's wheel is not read again
  EXPECT_NEAR(content->anchoredPosition.y, 700 - scroll->scrollSensitivity, 0.01f);
}

TEST_F(ScrollTest, AHorizontalViewTakesTheWheelSideways) {
  scroll->horizontal = true;
  scroll->vertical = false;
  // The content is exactly as wide as the view, so it has no sideways travel within its edges.
  // Unrestricted movement lets the wheel's effect show.
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  InputInjector::PointerMove({400, 400});
  InputInjector::Scroll({0, -1});
  RunFrames(1);
  // With vertical scrolling off, the wheel's y notch is applied to x, and one notch down moves the
  // content left.
  EXPECT_NEAR(content->anchoredPosition.x, -scroll->scrollSensitivity, 0.01f);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
}

TEST_F(EventTest, JoystickReadsTheDragAndRecentres) {
  UiImage* bg = MakeImage("stick", canvas->gameObject(), {0, 0}, {300, 300}, {200, 200});
  UiImage* knob = MakeImage("knob", bg->gameObject(), {0.5f, 0.5f}, {0, 0}, {80, 80});
  // Lets a press on the knob reach the pad behind it, which carries the joystick.
  knob->raycastTarget = false;
  auto* js = bg->gameObject()->AddComponent<FixedJoystick>();
  js->handle = knob->rectTransform();
  struct Case {
    Vec2 at;
    Vec2 want;
  };
  // The pad is 200 wide and centred at (300, 300), so the reading is the offset divided by 100: x
  // = 350 gives 0.5 and y = 220 gives -0.8. The corner would be (1, 1), longer than 1, and is
  // scaled back onto the unit circle.
  const Case cases[] = {
      {{350, 300}, {0.5f, 0}},
      {{300, 220}, {0, -0.8f}},
      {{400, 400}, {0.70711f, 0.70711f}},  // corner: length capped at 1
  };
  Press(cases[0].at);
  for (const auto& c : cases) {
    Move(c.at);
    EXPECT_NEAR(js->Horizontal(), c.want.x, 1e-4f);
    EXPECT_NEAR(js->Vertical(), c.want.y, 1e-4f);
    // The knob is drawn at the reading times the radius of 100, so it stays within the circle too.
    EXPECT_NEAR(knob->rectTransform()->anchoredPosition.x, c.want.x * 100, 1e-3f);
  }
  // Leaving the pad keeps steering.
  Move({900, 300});
  EXPECT_NEAR(js->Horizontal(), 1, 1e-4f);
  Release({900, 300});
  EXPECT_EQ(js->Direction(), Vec2(0, 0));
  EXPECT_EQ(knob->rectTransform()->anchoredPosition, Vec2(0, 0));

  // The press below is 10 units off centre, a reading of 0.1 that falls inside the dead zone of
  // 0.2. At x = 340 the reading of 0.4 is outside it and snaps to 1, while the vertical part is
  // dropped by the axis option.
  js->deadZone = 0.2f;
  js->axisOptions = FixedJoystick::AxisOptions::Horizontal;
  js->snapX = true;
  Press({310, 300});
  EXPECT_EQ(js->Horizontal(), 0);
  Move({340, 390});
  EXPECT_EQ(js->Horizontal(), 1);
  EXPECT_EQ(js->Vertical(), 0);
  // Clears the reading while the pointer is still down.
  js->ResetInput();
  EXPECT_EQ(js->Horizontal(), 0);
}

TEST_F(EventTest, FingersWorkTwoControlsAtOnce) {
  UiImage* bg = MakeImage("stick", canvas->gameObject(), {0, 0}, {300, 300}, {200, 200});
  auto* js = bg->gameObject()->AddComponent<FixedJoystick>();
  MakeButton("fire", {1500, 300}, {200, 200});
  InputInjector::TouchDown(1, {300, 300});
  RunFrames(1);
  // Finger 1 steers to 80 units from the centre, a reading of 0.8, in the same frame as finger 2
  // presses the button. Neither may disturb the other.
  InputInjector::TouchMove(1, {380, 300});
  InputInjector::TouchDown(2, {1500, 300});
  RunFrames(1);
  EXPECT_NEAR(js->Horizontal(), 0.8f, 1e-4f);
  InputInjector::TouchUp(2, {1500, 300});
  RunFrames(2);
  EXPECT_EQ(events, (Events{"fire:pressed", "fire:released", "fire:click"}));
  EXPECT_NEAR(js->Horizontal(), 0.8f, 1e-4f);  // the other finger still holds it
  // A cancelled touch must recentre the stick just as a lifted one does, or it would go on
  // steering with no finger on it.
  InputInjector::TouchCancel(1);
  RunFrames(2);
  EXPECT_EQ(js->Horizontal(), 0);
}

// A component whose methods a scene binds to events.
class Menu : public Component {
 public:
  // Each field records the effect of one bound method, so the test can tell which calls arrived
  // and with what value.
  int plays = 0;
  int level = 0;
  bool music = false;
  Toggle* lastToggle = nullptr;
  void OnPlay() { ++plays; }
  void SetLevel(int l) { level = l; }
  void OnMusic(bool on) { music = on; }
  void OnToggle(Toggle* t) { lastToggle = t; }
};

TEST_F(EventTest, PersistentCallsInvokeRegisteredMethods) {
  // The four methods take nothing, an int, a bool and a Toggle pointer, so each kind of argument
  // conversion gets used.
  UiMethods::Register<Menu>("Menu", "OnPlay", &Menu::OnPlay);
  UiMethods::Register<Menu>("Menu", "SetLevel", &Menu::SetLevel);
  UiMethods::Register<Menu>("Menu", "OnMusic", &Menu::OnMusic);
  UiMethods::Register<Menu>("Menu", "OnToggle", &Menu::OnToggle);
  Object* mo = Object::Create("menu");
  Menu* menu = mo->AddComponent<Menu>();
  Object* panel = Object::Create("panel");

  Button* b = MakeButton("b", {100, 100}, {80, 40});
  // Each entry gives the target object, component name, method name, argument as text and argument
  // as an object. SetActive under "GameObject" acts on the object itself and needs no registration
  // here.
  b->onClick.persistentCalls = {{mo, "Menu", "OnPlay", "", nullptr},
                                {mo, "Menu", "SetLevel", "7", nullptr},
                                {panel, "GameObject", "SetActive", "false", nullptr}};
  Press({100, 100});
  Release({100, 100});
  EXPECT_EQ(menu->plays, 1);
  EXPECT_EQ(menu->level, 7);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(events.back(), "b:click");  // code listeners still run

  UiImage* bg = MakeImage("t", canvas->gameObject(), {0, 0}, {300, 100}, {50, 50});
  auto* t = bg->gameObject()->AddComponent<Toggle>();
  t->isOn = false;
  // OnMusic has no stored argument and receives the event's own bool. The second entry leaves the
  // component name empty and passes an object, from which the Toggle that OnToggle expects is
  // taken.
  t->onValueChanged.persistentCalls = {{mo, "Menu", "OnMusic", "", nullptr},
                                       {mo, "", "OnToggle", "", bg->gameObject()}};
  t->SetIsOn(true);
  EXPECT_TRUE(menu->music);
  EXPECT_EQ(menu->lastToggle, t);

  // One call names an unregistered method and the other has text that is not a number. Both are
  // logged and skipped, so level keeps the 7 from before.
  b->onClick.persistentCalls = {{mo, "Menu", "Nope", "", nullptr},
                                {mo, "Menu", "SetLevel", "seven", nullptr}};
  b->onClick.Invoke();
  EXPECT_TRUE(log.Contains("Menu.Nope"));
  EXPECT_TRUE(log.Contains("argument"));
  EXPECT_EQ(menu->level, 7);
}

}  // namespace
}  // namespace ui_test
