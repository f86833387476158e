#pragma once
// A bot that plays the campaign like a person with a phone: it taps through the start menu,
// the supply panel and the result screens, holds a thumb on the screen to stand up and fire,
// drags to bring enemies under the crosshair, and lets go to take cover when badly hurt. It
// only ever acts through touch events, on what it saw a reaction time ago. Alongside, it keeps
// the score of each level for the run report.
#include <string>
#include <vector>

#include "app/autoplay/Aim.h"
#include "app/autoplay/Aimer.h"
#include "app/autoplay/Eyes.h"
#include "app/autoplay/Perception.h"
#include "app/autoplay/RunClock.h"
#include "app/autoplay/Thumb.h"
#include "engine/core/Ref.h"

namespace game {
class GameManager;
class BaseHealth;
}  // namespace game

namespace app::autoplay {

struct Skill {
  std::string name = "default";
  float dragSpeed = 1500;  // pixels per second of sliding
  double reaction = 0.25;  // seconds between seeing and acting
};
// "default" or "novice"; false for another name.
bool SkillNamed(const std::string& name, Skill& out);

struct CampaignConfig {
  int firstLevel = 1;
  int lastLevel = 1;
  Skill skill;
  bool watchAds = false;
  // Game seconds a level may take before it counts as lost (a stuck level never hangs the run).
  double levelCap = 600;
  // Game seconds to wait for a level scene to come up before giving up.
  double sceneWait = 60;
  bool quitWhenDone = true;
  // A log line twice a second while fighting (what it sees and does).
  bool trace = false;
  // Spends its coins in the shop before a level, and saves for the next gun at supply stops.
  bool shop = true;
};

struct LevelRecord {
  int level = 0;
  std::string result;  // "win" or "lose"
  int stars = 0;
  double seconds = 0;  // game time from the level's start to its end
  long long frames = 0;
  int shots = 0;
  int hits = 0;
  int covers = 0;  // times it let go to take cover when badly hurt
  double wallMsPerFrame = 0;
  int playedLevel = 0;   // the level the scene actually built
  std::string note;      // why a level was cut short, if it was
  int coinsAtStart = 0;  // the saved balance as the level's scene came up
  int shopSpent = 0;     // coins spent on guns in the shop before the level
  int gunsBought = 0;
  int hats = 0;  // bought at this level's supply stops
  int gun = -1;  // the gun in the player's hands as the level ended (-1: a vehicle's)
};

class CampaignBot {
 public:
  explicit CampaignBot(CampaignConfig config);
  ~CampaignBot();
  CampaignBot(const CampaignBot&) = delete;
  CampaignBot& operator=(const CampaignBot&) = delete;

  // Points the saved progress at the first level; call before its scene loads.
  void Prepare();
  // Runs the bot at the end of every frame from now on.
  void Attach();
  // One frame: keep score, look, recall, act.
  void Tick();

  bool done() const { return done_; }
  const std::vector<LevelRecord>& records() const { return records_; }
  const CampaignConfig& config() const { return config_; }
  // Game seconds per wall second since Attach (or the first Tick).
  double RealtimeFactor() const;
  const AimModel& aim() const { return aimer_.model; }

 private:
  // Score keeping, from the world as it is (never used to decide).
  struct Watch {
    bool active = false;
    int level = 0;
    double startTime = 0;      // game time
    double startUnscaled = 0;  // the bot's own clock
    long long startFrame = 0;
    double startWall = 0;
    int shots = 0;
    int hits = 0;
    int covers = 0;
    int coinsAtStart = 0;
    int endState = -1;  // WIN or DEAD once the level has ended
    double endTime = 0;
    long long endFrame = 0;
    double endWall = 0;
    double endUnscaled = 0;
    int stars = 0;
    float lastShotDecay = -1;
    std::vector<std::pair<engine::Ref<game::BaseHealth>, float>> enemyHealth;
  };

  void KeepScore();
  void BeginLevel();
  void CountShotsAndHits(game::GameManager& gm);
  // Ends the watched level with its result; the bot then heads for the next one.
  void Finish(const std::string& result, const std::string& note);
  // Harness step for a level that cannot be left through the screen: loads the next one.
  void Reload(const std::string& why);
  // Settings keys so the next scene load plays `level`.
  static void PointAt(int level);
  int NextLevel() const { return nextLevel_; }

  void Decide(const Sight& s, double now, float dt);
  void Fight(const Sight& s, double now, float dt);
  void Supply(const Sight& s, double now);
  // The shop before a level: true once done with it (or it is not worth a visit).
  bool Shop(const Sight& s, double now);
  // Reads the preview of the selected gun entry and remembers its power by its picture.
  void ReadPreview(const Sight& s);
  // At a cover point: the weapon button of the strongest gun carried; true while tapping it.
  bool ChooseWeapon(const Sight& s, double now);
  void Won(const Sight& s, double now);
  void Lost(const Sight& s, double now);
  // Taps a control seen in s; false while it cannot (covered, finger busy, just tapped).
  bool Tap(const Sight& s, const std::string& role, double now);
  bool Tap(const ButtonSight* b, double now);
  void UpdateTap(double now);
  // A spot for the thumb that no control covers, on the side away from `towards`.
  engine::Vec2 GripSpot(const Sight& s, engine::Vec2 towards) const;
  bool InDragZone(const Sight& s, engine::Vec2 p) const;

  CampaignConfig config_;
  Eyes eyes_;
  Memory memory_;
  Thumb thumb_;
  Aimer aimer_;
  int hook_ = 0;

  // Level progression.
  int nextLevel_;         // the level to play next (or being played)
  bool leaving_ = false;  // the result screen was tapped; waiting for the next scene
  double leftAt_ = 0;
  double recordedAt_ = 0;
  bool done_ = false;
  double waitingSince_ = -1;  // game time without a level scene
  engine::Ref<game::GameManager> watchedManager_;
  Watch watch_;
  std::vector<LevelRecord> records_;
  RunClock clock_;

  // Motor state.
  bool tapping_ = false;
  double tapReleaseAt_ = 0;
  double nextTapAt_ = 0;
  bool regrip_ = false;  // lifted to put the thumb down elsewhere
  engine::Vec2 regripToward_{0, 0};
  bool videoTried_ = false;   // the revive video of this level was asked for
  bool doubleTried_ = false;  // the doubled reward of this level was asked for
  double tapFiredAt_ = -1e9;  // when the last tap's action has run (its release played)

  // Shopping: what it has learnt of the guns tab, kept from level to level.
  bool shopDone_ = false;    // this level's visit is over
  bool shopOpened_ = false;  // it opened the shop this level
  int shopEntry_ = 1;        // the next gun entry to look at (the first is the starting gun)
  int putBack_ = -1;         // a carried gun to put back to free a slot
  int nextProbe_ = 1;        // the next entry to look at for a carried gun not seen as such
  double shopSince_ = -1;    // when the shop was first seen open this visit
  int nextGunPrice_ = 0;     // what the next gun costs, as last seen (0: not known)
  bool allGunsSeen_ = false;
  std::vector<int> carried_;                          // gun entries it has seen carried
  std::vector<std::pair<std::string, float>> power_;  // picture -> damage x speed
  bool weaponChosen_ = false;                         // at this cover point
  int gunsBought_ = 0;
  int shopSpent_ = 0;
  int hats_ = 0;

  // Fighting state.
  float lastHealth_ = 1;
  double hurtAt_ = -1e9;
  double coverUntil_ = -1e9;
  double nextCoverAllowed_ = -1e9;
};

}  // namespace app::autoplay
