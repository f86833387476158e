/*
 * Checks a figure made of named joints and coloured boxes: how it is built, which pose a state
 * name selects, and where the joints end up in each pose tried. Some tests call ApplyPose directly
 * with a pose and a phase, others let an Animator drive the figure over simulated frames.
 * Positions are measured on the joints and boot corners in world space, mostly as fractions of the
 * figure's height, so the limits do not depend on exact angles.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/render/PosedFigure.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Pose = PosedFigure::Pose;

namespace {

class PosedFigureTest : public testing_support::EngineTest {
 protected:
  // The table is moved in before EndConstruction, so the figure has it from the moment it wakes.
  // The returned pointer does not own the figure.
  PosedFigure* MakeFigure(std::vector<PosedFigure::PoseEntry> table = {}) {
    Object* o = Object::Create("Figure");
    o->BeginConstruction();
    auto* f = o->AddComponent<PosedFigure>();
    f->poses = std::move(table);
    o->EndConstruction();
    return f;
  }
  // The joint must exist, because the result of Joint is used without a null check.
  static Vec3 At(PosedFigure* f, const char* joint) { return f->Joint(joint)->position(); }
  // Lowest point of the boots (their boxes' corners).
  static float LowestFoot(PosedFigure* f) {
    float lo = 1e9f;
    for (const char* n : {"BootLMesh", "BootRMesh"}) {
      // Character 4 of BootLMesh or BootRMesh is the side letter, which picks the leg to descend.
      Transform* t =
          f->transform().Find(std::string("Body/Hips/") +
                              (n[4] == 'L' ? "LegL/ShinL/FootL/" : "LegR/ShinR/FootR/") + n);
      EXPECT_NE(t, nullptr) << n;
      // A missing boot has already been reported; skipping it avoids a null dereference. If both
      // are missing, lo stays at 1e9 and the caller's check fails too.
      if (!t) continue;
      // The three low bits of i choose the sign on x, y and z, which visits the eight corners of a
      // unit box. For i = 5 (binary 101) the corner is (0.5, -0.5, 0.5).
      for (int i = 0; i < 8; ++i) {
        Vec3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        lo = std::min(lo, t->TransformPoint(c).y);
      }
    }
    return lo;
  }
};

TEST_F(PosedFigureTest, BuildsNamedJointsWithColouredPartsTintedByTheFigure) {
  Object* o = Object::Create("Figure");
  // The layer is set before the figure builds its parts, which are expected to take it over.
  o->layer = 9;
  o->BeginConstruction();
  auto* f = o->AddComponent<PosedFigure>();
  f->shirtColor = Color(0, 0, 1, 1);
  o->EndConstruction();
  for (const char* j : {"Body", "Hips", "Spine", "Head", "ArmL", "ForearmL", "HandL", "ArmR",
                        "ForearmR", "HandR", "LegL", "ShinL", "LegR", "ShinR"})
    ASSERT_NE(f->Joint(j), nullptr) << j;
  auto parts = o->GetComponentsInChildren<MeshRenderer>();
  EXPECT_GE(parts.size(), 14u);
  bool blueTorso = false;
  for (MeshRenderer* r : parts) {
    EXPECT_EQ(r->tintFrom.get(), f);
    EXPECT_EQ(r->gameObject()->layer, 9);
    // The flag stays false both when the torso has the wrong colour and when no part of that name
    // exists.
    if (r->gameObject()->name == "TorsoMesh") blueTorso = r->color == Color(0, 0, 1, 1);
  }
  EXPECT_TRUE(blueTorso);
  f->shirtColor = Color::Red();
  // The parts already exist with the old colour, so the changed field has to be carried over to
  // them.
  f->ApplyColors();
  EXPECT_EQ(f->Joint("Spine")->Find("TorsoMesh")->gameObject()->GetComponent<MeshRenderer>()->color,
            Color::Red());
  // Standing: about as tall as asked, feet on the ground.
  EXPECT_NEAR(At(f, "Head").y + 0.17f * f->height, f->height, 0.1f);
  EXPECT_NEAR(LowestFoot(f), 0, 0.02f);
}

struct MappingCase {
  const char* state;
  Pose expected;
  friend void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.state; }
};

class PoseMapping : public PosedFigureTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(PoseMapping, TableFirstThenTheStateName) {
  // The entry for run contradicts its own name, so Walk can only come from the table. Boss_Idle is
  // later looked up as boss_idle, which shows that case is ignored, and Run Fast must not match
  // the shorter entry run.
  PosedFigure* f = MakeFigure({{"cover", "Crouch"}, {"run", "Walk"}, {"Boss_Idle", "Shoot"}});
  EXPECT_EQ(f->PoseForState(GetParam().state), GetParam().expected) << GetParam().state;
}

// Words are recognised inside longer names such as zombie_walk. HideShoot holds two of them and
// must give the combined pose, not just one of the two. A name without a known word, such as
// dance, falls back to Stand.
INSTANTIATE_TEST_SUITE_P(
    Cases, PoseMapping,
    ::testing::Values(MappingCase{"cover", Pose::Crouch},  // from the table
                      MappingCase{"run", Pose::Walk},      // the table beats the name
                      MappingCase{"boss_idle", Pose::Shoot}, MappingCase{"Run Fast", Pose::Run},
                      MappingCase{"Hang", Pose::Hang}, MappingCase{"zombie_walk", Pose::Walk},
                      MappingCase{"Death2", Pose::Die}, MappingCase{"HideShoot", Pose::CrouchShoot},
                      MappingCase{"hide", Pose::Crouch}, MappingCase{"rope_climb", Pose::Hang},
                      MappingCase{"Fire", Pose::Shoot}, MappingCase{"InBoat", Pose::Sit},
                      MappingCase{"dance", Pose::Stand}, MappingCase{"", Pose::Stand}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so other characters are
      // replaced; Run Fast ends in Run_Fast_3. The index keeps names unique, and the cast matters
      // because isalnum is undefined for negative values.
      std::string n = std::string(PosedFigure::PoseName(info.param.expected)) + "_";
      for (const char* c = info.param.state; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return n + "_" + std::to_string(info.index);
    });

TEST_F(PosedFigureTest, PosesMoveTheBodyAsNamed) {
  PosedFigure* f = MakeFigure();
  const float H = f->height;
  // The standing positions are recorded first, because later poses move the same joints and are
  // judged against them.
  f->ApplyPose(Pose::Stand, 0);
  float standHead = At(f, "Head").y;
  Vec3 standShoulder = At(f, "ArmR");

  f->ApplyPose(Pose::Crouch, 0);
  EXPECT_LT(At(f, "Head").y, standHead * 0.8f);
  EXPECT_NEAR(LowestFoot(f), 0, 0.03f) << "crouching keeps the feet down";

  f->ApplyPose(Pose::Shoot, 0);
  Vec3 hand = At(f, "HandR");
  EXPECT_GT(hand.z, standShoulder.z + 0.25f * H) << "the gun arm points forward";
  EXPECT_NEAR(hand.y, standShoulder.y, 0.08f * H) << "at shoulder height";

  f->ApplyPose(Pose::Hang, 0);
  EXPECT_GT(At(f, "HandL").y, At(f, "Head").y + 0.15f * H);
  EXPECT_GT(At(f, "HandR").y, At(f, "Head").y + 0.15f * H);

  // For the run the second argument is the phase of the cycle. Phases 0.25 and 0.75 lie half a
  // cycle apart, so the legs swap places.
  f->ApplyPose(Pose::Run, 0.25f);
  float stride = At(f, "ShinL").z - At(f, "ShinR").z;
  EXPECT_GT(stride, 0.15f * H) << "left leg forward a quarter into the cycle";
  f->ApplyPose(Pose::Run, 0.75f);
  EXPECT_LT(At(f, "ShinL").z - At(f, "ShinR").z, -0.15f * H);

  f->ApplyPose(Pose::Die, 0);
  EXPECT_NEAR(At(f, "Head").y, standHead, 0.05f) << "the fall starts upright";
  f->ApplyPose(Pose::Die, 1);
  EXPECT_LT(At(f, "Head").y, 0.3f);
  // The limit is 0.8 x 0.7 = 0.56 of the height, measured towards -Z, behind the figure.
  EXPECT_LT(At(f, "Head").z, -0.8f * H * 0.7f) << "falls onto its back";

  f->ApplyPose(Pose::Sit, 0);
  EXPECT_GT(At(f, "ShinL").z, 0.15f * H) << "knees out in front";
}

TEST_F(PosedFigureTest, FollowsTheAnimatorAndBlendsCrossFades) {
  Object* o = Object::Create("Enemy");
  o->BeginConstruction();
  auto* an = o->AddComponent<Animator>();
  for (auto [name, length, loop] :
       {std::tuple{"idle", 1.0f, true}, {"run", 0.8f, true}, {"dead", 1.0f, false}}) {
    Animator::State st;
    st.name = name;
    st.length = length;
    st.loop = loop;
    an->states.push_back(st);
  }
  auto* f = o->AddComponent<PosedFigure>();
  o->EndConstruction();
  RunFrames(2);
  EXPECT_EQ(f->currentPose(), Pose::Stand);
  float standHead = At(f, "Head").y;

  an->CrossFade("dead", 0.5f);
  RunFrames(6);  // 0.1 s of 0.5: mostly still standing
  EXPECT_EQ(f->currentPose(), Pose::Stand);
  float early = At(f, "Head").y;
  // This outlasts both the 0.5 s fade and the 1 s clip. The dead state does not loop, so the
  // figure stays down.
  RunSeconds(1.5f);
  EXPECT_EQ(f->currentPose(), Pose::Die);
  EXPECT_LT(At(f, "Head").y, 0.3f);
  EXPECT_NEAR(early, standHead, 0.05f);

  an->Play("run");
  RunSeconds(0.2f);  // a quarter into the 0.8 s clip: the left leg leads
  EXPECT_EQ(f->currentPose(), Pose::Run);
  float leadA = At(f, "ShinL").z - At(f, "ShinR").z;
  RunSeconds(0.4f);  // half a clip on: the right leg leads
  float leadB = At(f, "ShinL").z - At(f, "ShinR").z;
  EXPECT_GT(leadA, 0.2f);
  EXPECT_LT(leadB, -0.2f);
}

TEST_F(PosedFigureTest, UnchangedPoseLeavesTransformsAlone) {
  PosedFigure* f = MakeFigure();
  // One frame runs before the version is noted, so that any first write of the standing pose is
  // already counted.
  RunFrames(1);
  auto v = f->Joint("ArmR")->version();
  RunFrames(3);
  EXPECT_EQ(f->Joint("ArmR")->version(), v) << "no animator: the standing pose is not rewritten";
}

TEST_F(PosedFigureTest, ContentSetsColoursAndTableAndBadPoseNamesAreReported) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "ironpost_figure_test";
  fs::create_directories(dir);
  std::ofstream(dir / "Guard.json") << R"({"objects": [{"id": 1, "name": "Guard", "components": [
      {"type": "Animator", "fields": {"states": [{"name": "cover", "length": 1, "loop": true}]}},
      {"type": "PosedFigure", "fields": {"height": 2, "shirtColor": "#FF0000",
        "poses": [{"state": "cover", "pose": "Crouch"}, {"state": "odd", "pose": "Moonwalk"}]}}]}]})";
  Resources::SetRoot(dir.string());
  Object* g = Instantiate(Prefab("Guard"));
  // The root is restored and the directory deleted before the first assertion, so that an early
  // return cannot leave Resources pointing at the scratch folder.
  Resources::SetRoot(testing_support::AssetsDir());
  fs::remove_all(dir);
  ASSERT_NE(g, nullptr);
  auto* f = g->GetComponent<PosedFigure>();
  EXPECT_FLOAT_EQ(f->height, 2);
  EXPECT_EQ(f->shirtColor, Color(1, 0, 0, 1));
  // The bad entry is reported but does not spoil the rest of the table, as the Crouch check below
  // shows.
  EXPECT_TRUE(log.Contains("unknown pose 'Moonwalk' for state 'odd'"));
  RunFrames(1);
  EXPECT_EQ(f->currentPose(), Pose::Crouch);
}

}  // namespace
