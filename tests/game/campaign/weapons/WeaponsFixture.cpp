/*
 * Builds the scene the weapon tests shoot in. SetUp puts a game manager into the SHOOTING state
 * and ties a camera to it; a test then calls MakeShooter, MakeTarget and MakeAudio as it needs
 * them. Damage dealt to a target ends up in its hits list, which the test reads after running
 * frames.
 */
#include "tests/game/campaign/weapons/WeaponsFixture.h"

#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"

namespace weapons_test {

// Only records and does not call the base class, so no damage is subtracted here and a target can
// take any number of hits. The frame number lets a test measure the spacing between shots.
void RecordingHealth::TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                                 engine::Collider* bodyPart, engine::Object* origin) {
  hits.push_back({location, direction, damage, bodyPart, origin, engine::Time::frameCount});
}

void WeaponsTest::SetUp() {
  EngineTest::SetUp();
  game::RegisterGameTypes();
  // The controller's state and camera only: its level start is not part of these tests.
  engine::Object* holder = engine::Object::Create("GameManager");
  // Has to come before AddComponent, so that the manager is never active and its start-up does not
  // run. Instance and the game state are therefore set by hand below.
  holder->SetActive(false);
  gm = holder->AddComponent<game::GameManager>();
  game::GameManager::Instance = gm;
  gm->currentGameState = State::SHOOTING;
  engine::Object* camObj = engine::Object::Create("Main Camera");
  camObj->transform.SetPosition({0, 1.5f, -3});
  cam = camObj->AddComponent<game::GameCamera>();
  gm->camScript = cam;
}

void WeaponsTest::TearDown() {
  // The log is printed for a failed test only, and before the base fixture is torn down.
  if (HasFailure())
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  EngineTest::TearDown();
}

game::ShootController* WeaponsTest::MakeShooter(const std::vector<GunSpec>& guns,
                                                const char* bullet) {
  engine::Object* body = engine::Object::Create("Player");
  body->tag = "Player";
  body->layer = 8;
  auto* box = body->AddComponent<engine::BoxCollider>();
  // Spans y from 0.9 - 0.95 = -0.05 to 1.85 and 0.5 to each side, so the hand at (0.3, 1.4, 0.3)
  // lies inside the box. Layer 8 must stay the bit cleared from shotMask below, or the character
  // could block its own shots.
  box->SetCenter({0, 0.9f, 0});
  box->SetSize({1, 1.9f, 1});
  engine::Object* hand = engine::Object::Create("HandR", &body->transform);
  hand->transform.SetLocalPosition({0.3f, 1.4f, 0.3f});
  engine::Object* rack = engine::Object::Create("Guns", &body->transform);
  auto* sc = body->AddComponent<game::ShootController>();
  sc->rightHand = &hand->transform;
  sc->shotMask = ~(1 << 8);  // not the character itself, as in the shipped characters
  for (size_t i = 0; i < guns.size(); ++i) {
    const GunSpec& g = guns[i];
    engine::Object* go = engine::Object::Create("Gun" + std::to_string(i), &rack->transform);
    auto* w = go->AddComponent<game::WeaponPlayer>();
    w->shootRate = g.shootRate;
    w->damage = g.damage;
    w->weaponID = g.weaponID;
    w->rightHandPosition = g.rightHandPosition;
    w->relativeRotation = g.relativeRotation;
    w->bulletObj = engine::Prefab(bullet);
    engine::Object* root = engine::Object::Create("FireRoot", &go->transform);
    root->transform.SetLocalPosition(g.muzzle);
    sc->weaponsResource.push_back(w);
  }
  // Comes last, so that it sees the finished character: hand, mask and the full list of guns.
  sc->Init(0);
  shooter = sc;
  return sc;
}

RecordingHealth* WeaponsTest::MakeTarget(engine::Vec3 position, engine::Vec3 size,
                                         bool colliderOnRoot) {
  engine::Object* root = engine::Object::Create("Target");
  root->transform.SetPosition(position);
  auto* h = root->AddComponent<RecordingHealth>();
  engine::Object* carrier = root;
  // The collider that is hit then has no health on its own object, so the damage has to find its
  // way to the parent.
  if (!colliderOnRoot) carrier = engine::Object::Create("Part", &root->transform);
  carrier->AddComponent<engine::BoxCollider>()->SetSize(size);
  return h;
}

game::AudioManager* WeaponsTest::MakeAudio(int gunSources) {
  engine::Object* o = engine::Object::Create("AudioManager");
  auto* a = o->AddComponent<game::AudioManager>();
  auto clip = [](const char* name, float seconds) {
    // The length is counted in samples: 0.3 s becomes 0.3 * 44100 = 13230.
    auto c = engine::AudioClip::Create(name, static_cast<int>(seconds * 44100), 1, 44100);
    for (float& s : c->data()) s = 0.1f;
    return c;
  };
  auto source = [&](const std::string& name, std::shared_ptr<engine::AudioClip> c) {
    engine::Object* so = engine::Object::Create(name, &o->transform);
    auto* s = so->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    // hitAudio and music pass nullptr and start without a clip; the hit sounds are kept in a->hit
    // instead.
    if (c) s->clip = engine::Asset<engine::AudioClip>(c);
    return s;
  };
  for (int i = 0; i < gunSources; ++i)
    a->gunAudio.push_back(source("gun" + std::to_string(i), clip("shot", 0.3f)));
  a->hitAudio = source("hitAudio", nullptr);
  for (int i = 0; i < 3; ++i) a->hit.emplace_back(clip("hit", 0.5f));
  a->musicPlayer = source("music", nullptr);
  return a;
}

}  // namespace weapons_test
