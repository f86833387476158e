/*
 * Turns a short level description into a running test level. Expand converts the description into
 * level data, which StartLevel writes out before it builds the manager, character and camera
 * around it and runs one frame. SetUp has to come first, because it writes the soldier template
 * that the waves refer to. FindInLevel then searches the loaded level and gives null while there
 * is none.
 */
#include "tests/game/campaign/vehicles/VehicleFixture.h"

#include "engine/physics/BoxCollider.h"
#include "game/campaign/CharacterData.h"

namespace vehicles_test {

using nlohmann::json;

testing_support::Level Expand(const LevelSpec& spec) {
  testing_support::Level level;
  level.type = spec.type;
  level.levelID = 0;
  level.levelTime = spec.levelTime;
  for (size_t s = 0; s < spec.segments.size(); ++s) {
    auto& segment = level.segments.emplace_back();
    for (const WaveSpec& ws : spec.segments[s]) {
      testing_support::LevelWave& wave = segment.emplace_back();
      for (const EnemySpec& e : ws.enemies)
        wave.enemies.push_back({e.prefab, e.type, e.spawn, 100});
      wave.points = ws.points;
      wave.inCop = ws.inCop;
      wave.delay = ws.delay;
    }
    // One single-point path per segment, 10 apart along X: segment 0 stops at x 0, segment 2 at x
    // 20.
    level.paths.push_back({{10.0f * static_cast<float>(s), 0, 0}});
  }
  if (const CopterSpec& c = spec.copter; c.present)
    level.copter = testing_support::LevelCopter{"prefabs/vehicles/Copter", c.delayGen, c.start,
                                                c.stop, c.leave};
  if (!spec.vehicle.empty())
    level.vehicle = testing_support::LevelVehicle{spec.vehicle, "PlayerCar"};
  level.barrels = spec.barrels;
  return level;
}

void VehicleTest::SetUp() {
  LevelTest::SetUp();
  // Controller and health sit on the same object, id 1, and refer to each other through it. The
  // capsule's radius of 0.4 matters to distance tests: an axis 6.2 away has its surface at 5.8.
  WriteTemplate(
      kSoldier,
      {{"objects",
        json::array(
            {{{"id", 1},
              {"name", "Soldier"},
              {"tag", "Enemy"},
              {"components",
               json::array(
                   {{{"type", "EnemyController"}, {"fields", {{"enemyHealth", {{"ref", 1}}}}}},
                    {{"type", "EnemyHealth"}, {"fields", {{"enemyController", {{"ref", 1}}}}}},
                    {{"type", "CapsuleCollider"},
                     {"fields",
                      {{"center", {0, 1, 0}}, {"radius", 0.4}, {"height", 1.8}}}}})}}})}});
}

void VehicleTest::StartLevel(const LevelSpec& spec, engine::Vec3 playerAt) {
  WriteLevel(1, Expand(spec));
  engine::Object* gmo = engine::Object::Create("GameManager");
  auto* controller = gmo->AddComponent<game::GameManager>();
  controller->enemyRoot = &engine::Object::Create("EnemyRoot")->transform;
  engine::Object* body = engine::Object::Create("Player");
  body->tag = "Player";
  body->layer = 8;
  body->transform.SetPosition(playerAt);
  auto* box = body->AddComponent<engine::BoxCollider>();
  box->SetCenter({0, 0.9f, 0});
  box->SetSize({1, 1.9f, 1});
  player = body->AddComponent<game::Player>();
  // The same body serves as player and as the only entry of the character list. All these
  // references are set before the frame below runs, so code running in it finds them.
  controller->player = player;
  game::CharacterData who;
  who.characterObject = body;
  controller->character.push_back(who);
  engine::Object* cam = engine::Object::Create("Main Camera");
  camera = cam->AddComponent<game::GameCamera>();
  controller->camScript = camera;
  RunFrames(1);
}

engine::Object* VehicleTest::FindInLevel(const std::string& name) {
  if (!game::GameManager::Instance || !gm().levelData) return nullptr;
  // Depth-first search with an explicit stack, the level's root included. Children are taken from
  // the back, so among siblings of the same name the last one is found first.
  std::vector<engine::Transform*> open{&level().transform()};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    if (t->gameObject()->name == name) return t->gameObject();
    for (engine::Transform* c : t->children()) open.push_back(c);
  }
  return nullptr;
}

}  // namespace vehicles_test
