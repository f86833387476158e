// The reminder: every loss of focus cancels what was pending and schedules one reminder three
// days on, repeating every three days, on "default_channel", naming "LastLevel" at that moment;
// when its time comes while the game runs it goes to the notification service on the worker.
#include <chrono>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "game/services/BaseNotification.h"
#include "tests/startup/StartupFixture.h"

namespace startup_test {
namespace {

using engine::LocalNotifications;
using game::BaseNotification;
using std::chrono::hours;

// Losing focus is simulated through the engine, then the outcome is read in two places: the queue
// that LocalNotifications holds, and the recording poster, which sees only what is really handed
// over. Days pass by moving the notification clock, so nothing sleeps. Each test writes its config
// before adding the service, because the store is taken from it. Where posting or closing matters,
// a frame runs after the clock moves and the worker is then drained, since the poster is called on
// that thread.
constexpr auto kThreeDays = hours(72);

TEST_F(StartupTest, LosingFocusSchedulesTheReminderWithTheLevelReachedThen) {
  Configure("playstore");
  auto* n = Add<BaseNotification>("BaseNotification");
  engine::Settings::SetInt("LastLevel", 12);
  // The clock is sampled on both sides of the focus loss, so the fire time is bracketed between
  // this reading plus 72 hours and a later reading plus 72 hours. The check holds whether or not
  // the clock moves in between.
  auto before = LocalNotifications::Now();
  engine::Engine::SendApplicationFocus(false);
  EXPECT_TRUE(n->isPaused);
  EXPECT_TRUE(log.Contains("Send note"));

  const engine::NotificationChannel* channel = LocalNotifications::Channel("default_channel");
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->name, "Brasslock");
  EXPECT_EQ(channel->description, "channel_description");
  EXPECT_EQ(channel->importance, 3);
  EXPECT_TRUE(channel->group.empty());
  EXPECT_FALSE(channel->canBypassDnd || channel->canShowBadge || channel->enableLights ||
               channel->enableVibration);
  EXPECT_TRUE(channel->vibrationPattern.empty());
  EXPECT_EQ(channel->lockScreenVisibility, 0);

  auto pending = LocalNotifications::Pending();
  // An assertion rather than an expectation, because the next line indexes the first element and
  // an empty queue would be read out of range.
  ASSERT_EQ(pending.size(), 1u);
  const engine::LocalNotification& r = pending[0].notification;
  EXPECT_EQ(r.title, "Brasslock");
  EXPECT_EQ(r.text, "You Pass 12Level, Countinue To Play!");
  EXPECT_EQ(r.largeIcon, "icon");
  EXPECT_TRUE(r.smallIcon.empty());
  EXPECT_EQ(r.repeatInterval, kThreeDays);
  EXPECT_GE(r.fireTime, before + kThreeDays);
  EXPECT_LE(r.fireTime, LocalNotifications::Now() + kThreeDays);
  EXPECT_EQ(r.color.r, 0);
  EXPECT_EQ(r.color.b, 1);
  EXPECT_EQ(r.color.a, 1);
  EXPECT_TRUE(r.shouldAutoCancel);
  EXPECT_EQ(r.style, 1);
  EXPECT_EQ(r.channel, "default_channel");

  // Regaining focus changes nothing but the flag.
  engine::Engine::SendApplicationFocus(true);
  EXPECT_FALSE(n->isPaused);
  EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
  // A pause raises the same flag as a loss of focus, by a separate engine event.
  engine::Engine::SendApplicationPause(true);
  EXPECT_TRUE(n->isPaused);
}

TEST_F(StartupTest, LosingFocusTwiceLeavesOneReminderTimedFromTheSecond) {
  Configure("myket");
  Add<BaseNotification>("BaseNotification");
  engine::Settings::SetInt("LastLevel", 3);
  engine::Engine::SendApplicationFocus(false);
  engine::Engine::SendApplicationFocus(true);
  // The first reminder is due 72 hours after the first loss, the second 5 + 72 = 77 hours after
  // it. A reminder left over from the first loss would therefore fall five hours short of the fire
  // time bound below.
  LocalNotifications::AdvanceClock(hours(5));
  engine::Settings::SetInt("LastLevel", 4);
  auto second = LocalNotifications::Now();
  engine::Engine::SendApplicationFocus(false);
  auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].notification.text, "You Pass 4Level, Countinue To Play!");
  EXPECT_GE(pending[0].notification.fireTime, second + kThreeDays);
  // Both losses went through the whole send, so the single pending entry comes from cancelling the
  // older one, not from skipping the second.
  EXPECT_EQ(log.Count("Send note"), 2);
  // Closing runs on the worker, so the count is final only after the drain.
  engine::Worker::Drain();
  EXPECT_GE(poster->Closes(), 2);  // what was on screen is taken down each time
}

// Nothing stores LastLevel here, so the text has to fall back to 0.
TEST_F(StartupTest, WithoutAnySettingTheReminderNamesLevelZero) {
  Configure("bazar");  // the reminder is not a start-up service: every store has it
  Add<BaseNotification>("BaseNotification");
  engine::Engine::SendApplicationFocus(false);
  ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
  EXPECT_EQ(LocalNotifications::Pending()[0].notification.text,
            "You Pass 0Level, Countinue To Play!");
}

TEST_F(StartupTest, WhenItsTimeComesTheReminderIsPostedFromTheWorkerAndComesBackInThreeDays) {
  Configure("playstore");
  Add<BaseNotification>("BaseNotification");
  engine::Settings::SetInt("LastLevel", 7);
  engine::Engine::SendApplicationFocus(false);
  engine::Worker::Drain();
  EXPECT_TRUE(log.Contains("scheduled on default_channel"));
  EXPECT_TRUE(log.Contains("the desktop's notification service will post it"));
  // 71 hours after the loss the reminder is not yet due. The later step of 2 hours makes 73, one
  // hour past the due time, so the two checks close in on the moment from both sides.
  LocalNotifications::AdvanceClock(kThreeDays - hours(1));
  RunFrames(2);
  engine::Worker::Drain();
  EXPECT_TRUE(poster->Posts().empty());
  LocalNotifications::AdvanceClock(hours(2));
  RunFrames(1);
  engine::Worker::Drain();
  auto posts = poster->Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].channel, "default_channel");
  EXPECT_EQ(posts[0].notification.title, "Brasslock");
  EXPECT_EQ(posts[0].notification.text, "You Pass 7Level, Countinue To Play!");
  // The poster noted the id of the thread that called it, which must differ from the test's own.
  EXPECT_NE(posts[0].thread, std::this_thread::get_id());
  EXPECT_TRUE(log.Contains("Notification \"Brasslock\" posted on default_channel"));
  // Still pending, three days on.
  ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
  EXPECT_GT(LocalNotifications::Pending()[0].notification.fireTime, LocalNotifications::Now());
  // The clock now stands 73 + 72 = 145 hours after the loss of focus, beyond a repeat due at 144.
  LocalNotifications::AdvanceClock(kThreeDays);
  RunFrames(1);
  engine::Worker::Drain();
  EXPECT_EQ(poster->Posts().size(), 2u);
  EXPECT_EQ(LocalNotifications::Posted(), 2);
}

TEST_F(StartupTest, WithNoNotificationServiceTheScheduleIsRecordedInTheLog) {
  Configure("playstore");
  // Set before the service exists, so no job is queued yet that could read it. The poster's mutex
  // does not cover this flag.
  poster->available = false;
  Add<BaseNotification>("BaseNotification");
  engine::Engine::SendApplicationFocus(false);
  engine::Worker::Drain();
  EXPECT_TRUE(log.Contains("\"Brasslock\" scheduled on default_channel for "));
  EXPECT_TRUE(log.Contains("every 3 days; no desktop notification service"));
  EXPECT_TRUE(log.Contains("recorded here only"));
  LocalNotifications::AdvanceClock(kThreeDays + hours(1));
  RunFrames(1);
  engine::Worker::Drain();
  // Coming due and being posted are counted apart: the reminder still reaches its time without a
  // service, but only the first counter moves.
  EXPECT_EQ(LocalNotifications::Due(), 1);
  EXPECT_EQ(LocalNotifications::Posted(), 0);
  EXPECT_TRUE(log.Contains("was due but not posted"));
}

TEST_F(StartupTest, ASecondReminderServiceRemovesItself) {
  Configure("playstore");
  auto* first = Add<BaseNotification>("BaseNotification");
  // A Ref tests false once its object is destroyed, which is how the removal is observed after the
  // frame below. A raw pointer could not show it.
  engine::Ref<engine::Object> second = engine::Object::Create("Second");
  second->AddComponent<BaseNotification>();
  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(BaseNotification::instance.get(), first);
  engine::Engine::SendApplicationFocus(false);
  // One loss of focus gives one send, so the duplicate did not react alongside the first.
  EXPECT_EQ(log.Count("Send note"), 1);
}

}  // namespace
}  // namespace startup_test
