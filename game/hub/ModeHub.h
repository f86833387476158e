#pragma once
// The running mode's hub: what shared code (combat, services) needs of whichever mode runs. Each
// mode's controller (the campaign's GameManager, the island's and the survival's controllers)
// derives from it, becomes Current() when it wakes and leaves when it goes. Shared code asks the
// hub and never names a mode; where a shared piece keeps one counterpart per mode, the hub picks.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game::hub {

class ModeHub : public engine::Component {
 public:
  // Where the fight stands.
  enum class Phase { fighting, won, lost };
  // The online leaderboard a mode posts its score to: its board and its medal pictures.
  enum class Board { none, campaign, survival };
  // How much of a blast reaches the player: all of it while up and shooting, a share in cover,
  // none while running, in a menu or once the fight is over.
  enum class Exposure { open, cover, none };

  // The hub of the mode now running; null between modes.
  static ModeHub* Current();

  virtual Phase CurrentPhase() const = 0;
  virtual Exposure PlayerExposure() const = 0;
  // What enemies look and aim at: the player's current object (the island's boat figure or its
  // figure on foot); null when there is none.
  virtual engine::Transform* PlayerTarget() const = 0;
  // An enemy's hit on the player; the damage is final.
  virtual void PlayerHit(float damage) = 0;
  // An enemy's health ran out under a hit (blasts kill without telling); boss: its kind is a
  // boss's.
  virtual void EnemyKilled(engine::Object& enemy, bool boss) = 0;
  // The revive a watched video earned.
  virtual void Revive() = 0;
  // Coins a watched video earned, paid through the mode's own screen; false when the mode has
  // none, and the caller credits the saved record itself. host lives across scene changes and
  // runs whatever routine the payment needs.
  virtual bool CoinReward(int coins, engine::Component& host) = 0;
  virtual void CamShake() = 0;
  // An enemy's shell or missile went off: the mode's explosion sound, where it has one.
  virtual void BlastSound() {}
  // The turn about the vertical (degrees) that the bars over enemies take to face the mode's
  // camera; none where they keep their own.
  virtual std::optional<float> EnemyBarYaw() const = 0;

  // Of an enemy's per-mode behaviours (its health knows a campaign and an island one), the one
  // this mode drives; null for neither.
  virtual engine::Component* EnemyBehaviour(engine::Component* campaign,
                                            engine::Component* island) const = 0;
  // Sets an enemy's new projectile flying from `from` towards `to` as this mode's kind of
  // projectile; false when the template carries none of that kind.
  virtual bool LaunchEnemyProjectile(engine::Object& projectile, engine::Vec3 from,
                                     engine::Vec3 to) = 0;

  // This mode's leaderboard; none for a mode without one, which keeps the board last used.
  virtual Board LeaderboardBoard() const { return Board::none; }

 protected:
  // For the controller's Awake and OnDestroy; leaving is a no-op for a hub that is not current.
  void BecomeCurrent();
  void LeaveCurrent();
};

}  // namespace game::hub
