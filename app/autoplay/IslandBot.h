#pragma once
// A bot that plays the island mode like a person with a phone: aboard, one thumb drags the view
// onto the nearest enemy while the other holds the fire control once the crosshair is on it;
// with nothing to shoot it lets go (the gunner crouches) and speeds the boat up; when rounds or
// health run low at a stop that offers it, it lands, walks with the joystick to the boxes and
// packs it sees and back to the boat. It acts only through touch events, on what it saw a
// reaction time ago. Alongside, it keeps the run's score for the report.
#include <string>
#include <vector>

#include "app/autoplay/Aimer.h"
#include "app/autoplay/CampaignBot.h"
#include "app/autoplay/Eyes.h"
#include "app/autoplay/Perception.h"
#include "app/autoplay/RunClock.h"
#include "app/autoplay/Thumb.h"
#include "engine/core/Ref.h"

namespace game {
class IslandGameManager;
class IslandMachineGun;
}  // namespace game

namespace app::autoplay {

struct IslandConfig {
  Skill skill;
  bool watchAds = false;  // takes the one revive a video offers
  // Game seconds of play after which the run is ended (it never ends by itself otherwise).
  double timeCap = 1800;
  // Seconds to wait for the island scene to come up.
  double sceneWait = 60;
  bool quitWhenDone = true;
  bool trace = false;  // what it sees and does, twice a second
};

// What the bot reads off the island screen.
struct IslandSight {
  double time = 0;
  Sight view;            // enemies through the live camera, controls, crosshair
  bool running = false;  // an island run is on screen
  bool onFoot = false;   // the on-foot controls show
  bool lost = false;     // the lose panel shows
  int ammo = -1;         // the HUD's counter
  float health = 1;      // the HUD's health bar, 0..1
  float countdown = -1;  // seconds left on the departure countdown, -1 when hidden
  bool fast = false;     // the speed dial reads fast
  bool fireSeen = false;
  engine::ui::Rect fire;  // the fire control
  bool stickSeen = false;
  engine::ui::Rect stick;  // the joystick
  // Ashore, through the island camera: where the figure, the boat and the pickups are (world
  // positions of what is on screen, and the camera's flat axes to turn them into stick moves).
  engine::Vec3 figure{0, 0, 0};
  engine::Vec3 boat{0, 0, 0};
  engine::Vec3 camRight{1, 0, 0};
  engine::Vec3 camForward{0, 0, 1};
  struct Pickup {
    engine::Vec3 at;
    bool ammo;
  };
  std::vector<Pickup> pickups;
};

// The run's figures.
struct IslandScore {
  bool started = false;
  int startAmmo = -1;
  float startHealth = -1;
  int shots = 0;
  int landings = 0;
  int boxes = 0;
  int packs = 0;
  int covers = 0;
  bool reviveTried = false;
  std::string end;     // "dead", "time cap", "no scene"; "" while it goes on
  double seconds = 0;  // game time of the run so far
  struct Tour {
    int tour;
    double seconds;
    int kills;
    int ammo;
    float health;
    float enemyHpUp;
    int getAmmoCount;
  };
  std::vector<Tour> tours;  // one entry each time a new tour begins
};

class IslandBot {
 public:
  explicit IslandBot(IslandConfig config);
  ~IslandBot();
  IslandBot(const IslandBot&) = delete;
  IslandBot& operator=(const IslandBot&) = delete;

  // Runs the bot at the end of every frame from now on.
  void Attach();
  void Tick();

  bool done() const { return done_; }
  const IslandScore& score() const { return score_; }
  const IslandConfig& config() const { return config_; }
  double RealtimeFactor() const;

  // The controls it recognises (by name or by the operation they are bound to).
  static const std::vector<ButtonRole>& Roles();

 private:
  IslandSight Look(double now);
  void KeepScore(double now);
  void Finish(const std::string& why, double now);
  void Decide(const IslandSight& s, double now, float dt);
  void Aboard(const IslandSight& s, double now, float dt);
  void Ashore(const IslandSight& s, double now, float dt);
  void Lost(const IslandSight& s, double now);
  bool Tap(const IslandSight& s, const std::string& role, double now);
  // No thumb landed or lifted in this tick. A finger lands or slides only then: the game takes
  // one finger's landing or lifting a frame on its pointer, and a touch held back for it would
  // bring its slides a frame late, two in one.
  bool Settled(double now) const;
  void LetGo(double now);
  bool InDragZone(const IslandSight& s, engine::Vec2 p) const;
  engine::Vec2 GripSpot(const IslandSight& s, engine::Vec2 towards) const;

  IslandConfig config_;
  Eyes eyes_;
  SightMemory<IslandSight> memory_;
  Thumb aim_;   // finger 0: drags the view; ashore, works the joystick
  Thumb fire_;  // finger 1: holds the fire control
  Thumb tap_;   // finger 2: taps controls
  Aimer aimer_;
  int hook_ = 0;
  bool done_ = false;

  engine::Ref<game::IslandGameManager> watched_;
  // The run's controls and gun, found once per run.
  engine::Ref<engine::Component> fireControl_;
  engine::Ref<engine::Component> stick_;
  engine::Ref<game::IslandMachineGun> gun_;
  int shotMask_ = 0;
  int looked_ = 0;  // frames since the last look
  IslandScore score_;
  int lastTour_ = 1;
  int lastAmmo_ = -1;
  float lastHealthSeen_ = -1;
  double waitingSince_ = -1;
  bool sceneAsked_ = false;
  RunClock clock_;
  double runStart_ = 0;

  // Motor state.
  bool tapping_ = false;
  double tapReleaseAt_ = 0, nextTapAt_ = 0;
  bool regrip_ = false;
  engine::Vec2 regripToward_{0, 0};
  float lastHealth_ = 1;
  double hurtAt_ = -1e9, coverUntil_ = -1e9, nextCoverAllowed_ = -1e9;
  double noTargetSince_ = -1;
  double landedAt_ = -1;
  double reviveAt_ = -1;
  bool wasOnFoot_ = false;
  // Walking: progress checks and a sidestep when stuck.
  engine::Vec3 lastSpot_{0, 0, 0};
  double lastSpotAt_ = -1;
  double sidestepUntil_ = -1;
  float sidestepSign_ = 1;
};

}  // namespace app::autoplay
