/*
 * Drives the engine's input layer with injected pointer, touch and key events and checks what the
 * Input queries report afterwards. Injected events wait in a queue until a frame latches them into
 * the state that the queries read, so the tests inject first, run a frame, then check. When one
 * frame's events would hide each other, such as a press and its release, the later ones wait for
 * following frames, and several expectations count frames for that reason. Touches also feed the
 * primary pointer, so some tests read both views of the same event.
 */
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Turns button 0's state into a short string so that a run of frames can be compared at once. A
// press reads "DH" because held is already true in the frame that reports down; a release reads
// "U" alone because held is false by then.
class InputTest : public testing_support::EngineTest {
 protected:
  // "D" down, "H" held, "U" up, "-" none, for the primary pointer after one frame.
  std::string PointerFrame() {
    // The frame runs before the queries, so the result covers events injected before the call.
    // Each call uses up a frame: calling it twice does not read the same state twice.
    RunFrames(1);
    std::string s;
    if (Input::GetMouseButtonDown(0)) s += "D";
    if (Input::GetMouseButton(0)) s += "H";
    if (Input::GetMouseButtonUp(0)) s += "U";
    return s.empty() ? "-" : s;
  }
  // Nothing is injected between these frames, so the result shows how events already queued play
  // out.
  std::vector<std::string> PointerFrames(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(PointerFrame());
    return out;
  }
};

using Frames = std::vector<std::string>;

TEST_F(InputTest, PressHoldRelease) {
  InputInjector::PointerDown({100, 200});
  EXPECT_FALSE(Input::GetMouseButton(0));  // nothing until the frame latches it
  EXPECT_EQ(PointerFrames(2), (Frames{"DH", "H"}));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
  // The release carries its own position, which moves the pointer to x = 110 without a separate
  // move event.
  InputInjector::PointerUp({110, 200});
  EXPECT_EQ(PointerFrames(2), (Frames{"U", "-"}));
  EXPECT_EQ(Input::mousePosition(), Vec2(110, 200));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, TapsWithinOneFrameAreNeverLost) {
  InputInjector::PointerDown({5, 5});
  InputInjector::PointerUp({5, 5});
  // The release is held back one frame so that the press can be seen; the final "-" shows that the
  // queue has drained.
  EXPECT_EQ(PointerFrames(3), (Frames{"DH", "U", "-"}));
  // Two taps in one frame play out over the following frames, in order.
  InputInjector::PointerDown({1, 1});
  InputInjector::PointerUp({2, 2});
  InputInjector::PointerDown({3, 3});
  InputInjector::PointerUp({4, 4});
  // Four queued events take four frames, one button change each.
  EXPECT_EQ(PointerFrames(5), (Frames{"DH", "U", "DH", "U", "-"}));
  EXPECT_EQ(Input::mousePosition(), Vec2(4, 4));
}

TEST_F(InputTest, ADuplicatePressOrStrayReleaseChangesNothing) {
  InputInjector::PointerUp({0, 0});
  EXPECT_EQ(PointerFrame(), "-");
  InputInjector::PointerDown({0, 0});
  EXPECT_EQ(PointerFrame(), "DH");
  // A press while already held gives no second down edge, hence "H" and not "DH".
  InputInjector::PointerDown({0, 0});
  EXPECT_EQ(PointerFrame(), "H");
}

TEST_F(InputTest, DeltaIsMovementSinceLastFrame) {
  // Sets a known starting point, so that the next delta does not depend on the initial position.
  InputInjector::PointerMove({100, 100});
  RunFrames(1);
  InputInjector::PointerMove({104, 100});
  InputInjector::PointerMove({110, 105});
  RunFrames(1);
  // Both moves count in one frame: from (100, 100) to (110, 105) is (10, 5).
  EXPECT_EQ(Input::mouseDelta(), Vec2(10, 5));
  RunFrames(1);
  EXPECT_EQ(Input::mouseDelta(), Vec2(0, 0));
  // A press somewhere else is a landing, not a drag.
  InputInjector::PointerDown({500, 300});
  RunFrames(1);
  EXPECT_EQ(Input::mouseDelta(), Vec2(0, 0));
  // Measured from the landing point: 490 - 500 = -10 and 320 - 300 = 20.
  InputInjector::PointerMove({490, 320});
  RunFrames(1);
  EXPECT_EQ(Input::mouseDelta(), Vec2(-10, 20));
}

// Records what it sees in Update, and injects input mid-frame.
class Watcher : public Component {
 public:
  // One entry per Update, so the index tells the frame.
  std::vector<bool> downs;
  // Cleared after use, so the press is injected once.
  bool inject = false;
  void Update() override {
    downs.push_back(Input::GetMouseButtonDown(0));
    if (inject) {
      InputInjector::PointerDown({1, 1});
      inject = false;
    }
  }
};

TEST_F(InputTest, EveryComponentSeesTheSameStateAllFrame) {
  Object* o = Object::Create("o");
  auto* first = o->AddComponent<Watcher>();
  auto* second = o->AddComponent<Watcher>();
  RunFrames(1);
  first->inject = true;
  // In the first of these frames, the first watcher injects a press after recording its own entry.
  // The second watcher must still record false in that frame; both see the press in the next one.
  RunFrames(2);
  EXPECT_EQ(first->downs, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(second->downs, first->downs);
}

TEST_F(InputTest, TouchPhasesAndDeltas) {
  InputInjector::TouchDown(7, {10, 10});
  RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  // A copy, so it has to be fetched again after each frame.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 7);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));
  InputInjector::TouchMove(7, {12, 10});
  InputInjector::TouchMove(7, {15, 13});
  RunFrames(1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, Vec2(5, 3));
  EXPECT_EQ(t.position, Vec2(15, 13));
  RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
  // The release also moves the finger, from (15, 13) to (16, 13), so the Ended touch still has a
  // delta.
  InputInjector::TouchUp(7, {16, 13});
  RunFrames(1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.deltaPosition, Vec2(1, 0));
  // An ended touch is listed for one frame and then removed.
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, QuickTouchShowsBeganThenEnded) {
  InputInjector::TouchDown(1, {50, 50});
  InputInjector::TouchMove(1, {60, 50});
  InputInjector::TouchUp(1, {60, 50});
  EXPECT_EQ(PointerFrame(), "DH");
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Still the landing point, not (60, 50), although the move was queued before the frame ran.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 50));
  // The move waits for the next frame and ends there with the release.
  EXPECT_EQ(PointerFrame(), "U");
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 0));
  EXPECT_EQ(Input::mousePosition(), Vec2(60, 50));
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TheFirstTouchDrivesThePointer) {
  InputInjector::TouchDown(3, {100, 100});
  EXPECT_EQ(PointerFrame(), "DH");
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 100));
  InputInjector::TouchDown(4, {800, 400});
  InputInjector::TouchMove(3, {120, 90});
  // The second finger's landing must not show up as a new press.
  EXPECT_EQ(PointerFrame(), "H");
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
  EXPECT_EQ(Input::mousePosition(), Vec2(120, 90));
  EXPECT_EQ(Input::mouseDelta(), Vec2(20, -10));
  // The second finger moves on its own.
  InputInjector::TouchMove(4, {700, 400});
  EXPECT_EQ(PointerFrame(), "H");
  EXPECT_EQ(Input::mousePosition(), Vec2(120, 90));
  // Lifting the first finger releases the pointer; the second does not take it over.
  InputInjector::TouchUp(3, {125, 90});
  EXPECT_EQ(PointerFrame(), "U");
  InputInjector::TouchMove(4, {600, 400});
  EXPECT_EQ(PointerFrame(), "-");
  EXPECT_EQ(Input::mousePosition(), Vec2(125, 90));
  InputInjector::TouchUp(4, {600, 400});
  // The first frame reports finger 4 as ended, the second drops it, leaving no touches.
  RunFrames(2);
  // With every finger gone, the next touch drives it again.
  InputInjector::TouchDown(5, {1, 2});
  EXPECT_EQ(PointerFrame(), "DH");
  EXPECT_EQ(Input::mousePosition(), Vec2(1, 2));
}

TEST_F(InputTest, CanceledTouchReleasesThePointer) {
  InputInjector::TouchDown(0, {30, 40});
  EXPECT_EQ(PointerFrame(), "DH");
  // A cancel has no position, so the pointer stays where it last was.
  InputInjector::TouchCancel(0);
  EXPECT_EQ(PointerFrame(), "U");
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::mousePosition(), Vec2(30, 40));
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysDownHeldUp) {
  InputInjector::KeyDown(Key::Escape);
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Space));
  InputInjector::KeyDown(Key::Escape);  // auto-repeat
  RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  InputInjector::KeyUp(Key::Escape);
  // A tap of another key in the same frame still shows down, then up.
  InputInjector::KeyDown(Key::Space);
  InputInjector::KeyUp(Key::Space);
  // Escape's release and Space's press latch together: holding events back applies to a repeated
  // change of one key, not to the whole queue.
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  RunFrames(1);
  EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Count));
}

TEST_F(InputTest, ScreenSizeAndReset) {
  EXPECT_EQ(Input::screenSize(), Vec2(1920, 1080));
  InputInjector::SetScreenSize({1280, 720});
  InputInjector::SetScreenSize({0, 720});  // ignored
  // Takes effect without a frame, and the size with a zero width leaves the previous one whole.
  EXPECT_EQ(Input::screenSize(), Vec2(1280, 720));
  InputInjector::PointerDown({3, 3});
  InputInjector::TouchDown(1, {3, 3});
  InputInjector::KeyDown(Key::Enter);
  RunFrames(1);
  InputInjector::PointerUp({3, 3});  // queued, then dropped by the reset
  Engine::Reset();
  EXPECT_EQ(Input::screenSize(), Vec2(1920, 1080));
  // Any event that survived the reset would be latched here.
  RunFrames(1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(Key::Enter));
}

TEST_F(InputTest, PollSourceEventsCountInTheSameFrame) {
  int polls = 0;
  InputInjector::SetPollSource([&] {
    // Injects on the first poll only; the press shows in this same frame because polling comes
    // before the latch.
    if (polls++ == 0) InputInjector::PointerDown({9, 9});
  });
  RunFrames(1);
  // The lambda refers to the local polls, so it must not stay installed after the test ends.
  InputInjector::SetPollSource(nullptr);
  EXPECT_EQ(polls, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Latch by hand does what the frame does.
  InputInjector::PointerUp({9, 9});
  InputInjector::Latch();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
