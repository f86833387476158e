/*
 * Builds a small playable scene and its level as JSON documents, writes them as templates and
 * loads them through the engine's normal scene loading. StartScene turns a level description and
 * explicit paths into the level template, then LoadScene writes the scene, loads it and runs one
 * frame. The level has to be written before the scene is loaded. Objects refer to each other by
 * numeric id, so the ids in the references and those of the created objects must be kept in step.
 * Once the scene is up, the remaining helpers advance it frame by frame and feed it pointer input.
 */
#include "tests/game/campaign/CampaignScene.h"

#include <cstdio>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

namespace testing_support {

using nlohmann::json;

namespace {

// Ref(30) yields {"ref": 30}, a link to the object with that id. Where a particular component is
// meant, the scene writes the link out with an added "component" entry.
json Ref(int id) { return {{"ref", id}}; }
json V3(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

json Object(int id, const std::string& name, json components = json::array(), int parent = 0,
            engine::Vec3 pos = {0, 0, 0}) {
  json o = {{"id", id}, {"name", name}, {"components", std::move(components)}};
  // Parent 0 means a root object and writes no entry, so 0 cannot serve as an object id.
  if (parent) o["parent"] = parent;
  o["transform"] = {{"position", V3(pos)}};
  return o;
}

json Comp(const std::string& type, json fields = json::object()) {
  return {{"type", type}, {"fields", std::move(fields)}};
}

// The scene: ids below 100; the character is 30, the HUD 40 and up.
json SceneDocument() {
  json objects = json::array();
  objects.push_back(Object(
      1, "GameManager",
      {Comp("GameManager", {{"cameraBehavior", {{"ref", 11}, {"component", "CameraBehaviour"}}},
                            {"camScript", {{"ref", 11}, {"component", "GameCamera"}}},
                            {"character", json::array({{{"characterObject", Ref(30)}}})},
                            {"uiManager", Ref(40)},
                            {"winEffect", Ref(13)},
                            {"camRoot", Ref(10)},
                            {"enemyRoot", Ref(5)}})}));
  // The ground sits at the origin with sides of 200, reaching 100 each way. That leaves room for
  // enemies that CampaignLevel moves to z = 60 and beyond.
  objects.push_back(
      Object(4, "Ground",
             {Comp("NavMeshGeometry", {{"kind", 0}, {"shape", 1}, {"size", V3({200, 0, 200})}})}));
  objects.push_back(Object(5, "EnemyRoot"));
  objects.push_back(Object(10, "CamRoot"));
  objects.push_back(Object(
      11, "Main Camera",
      {Comp("Camera"), Comp("GameCamera", {{"cameraBehaviour", Ref(11)}, {"player", Ref(30)}}),
       Comp("CameraBehaviour", {{"gameCamera", Ref(11)},
                                {"readyCameraTrans", Ref(21)},
                                {"tpsCameraTrans", Ref(22)},
                                {"winCameraTrans", Ref(23)},
                                {"dieCameraTrans", Ref(24)},
                                {"jeepShootCameraTrans", Ref(25)},
                                {"trainShootCameraTrans", Ref(26)},
                                {"bossPosition", Ref(27)},
                                {"bossRotation", Ref(28)}})},
      10, {0, 2, -5}));
  // back() is the object pushed last, so a line like this one, here and further down, must
  // directly follow the push it belongs to.
  objects.back()["tag"] = "MainCamera";
  objects.push_back(Object(13, "WinEffect"));
  objects.back()["active"] = false;
  // The ids match the anchor references on the main camera. The positions come from the header's
  // constants, so tests can compare the camera with the same values.
  const std::pair<int, std::pair<const char*, engine::Vec3>> anchors[] = {
      {21, {"ReadyCamera", kReadyAnchor}}, {22, {"TpsCamera", kTpsAnchor}},
      {23, {"WinCamera", kWinAnchor}},     {24, {"DieCamera", kDieAnchor}},
      {25, {"JeepCamera", kJeepAnchor}},   {26, {"TrainCamera", kTrainAnchor}},
      {27, {"BossPosition", {0, 0, 0}}},   {28, {"BossRotation", {0, 0, 0}}}};
  for (const auto& [id, a] : anchors)
    objects.push_back(Object(id, a.first, json::array(), 0, a.second));

  json states = json::array();
  // Each state lasts 1 and loops, except die, which plays once. The names must agree with the
  // animation fields of the Player component below.
  for (const char* s : {"idle", "run", "shoot", "cover", "win", "die", "standCar"})
    states.push_back({{"name", s}, {"length", 1}, {"loop", std::string(s) != "die"}});
  // The collider is 1.9 high with its centre at 0.95, so it stands on the object's origin, which
  // is at the feet.
  objects.push_back(
      Object(30, "Hero",
             {Comp("Animator", {{"defaultState", "idle"}, {"states", states}}),
              Comp("BoxCollider", {{"center", V3({0, 0.95f, 0})}, {"size", V3({1, 1.9f, 1})}}),
              Comp("NavMeshAgent", {{"speed", 8},
                                    {"acceleration", 60},
                                    {"angularSpeed", 720},
                                    {"stoppingDistance", 0.3},
                                    {"radius", 0.4}}),
              Comp("SupplyManager"),
              Comp("Player", {{"shootAnim", "shoot"},
                              {"idleAnim", "idle"},
                              {"runAnim", "run"},
                              {"winAnim", "win"},
                              {"dieAnim", "die"},
                              {"coverAnim", "cover"},
                              {"standCarAnim", "standCar"}})}));
  objects.back()["tag"] = "Player";
  objects.back()["active"] = false;
  // A child of the hero at height 2.2, just above the top of the collider at 1.9.
  objects.push_back(Object(31, "HealthBar",
                           {Comp("PlayerHealthBar", {{"redBar", Ref(32)},
                                                     {"greenBar", Ref(33)},
                                                     {"hatIcon", Ref(34)},
                                                     {"shieldIcon", Ref(35)}})},
                           30, {0, 2.2f, 0}));
  // Both bars share this line, 0.8 wide and centred. Local space makes it move with the health
  // bar; world space would leave it at the origin.
  json line = {{"positions", json::array({V3({-0.4f, 0, 0}), V3({0.4f, 0, 0})})},
               {"useWorldSpace", false}};
  objects.push_back(Object(32, "Red", {Comp("LineRenderer", line)}, 31));
  objects.push_back(Object(33, "Green", {Comp("LineRenderer", line)}, 31));
  objects.back()["active"] = false;
  objects.push_back(Object(34, "HatIcon", json::array(), 31));
  objects.back()["active"] = false;
  objects.push_back(Object(35, "ShieldIcon", json::array(), 31));
  objects.back()["active"] = false;

  // The HUD: only what the level drives, out of the pointer's way (top left corner).
  json stars = json::array();
  // These ids are used before their objects exist in the list; the last loop of this function
  // creates them as 50 to 52.
  for (int i = 0; i < 3; ++i) stars.push_back({{"starFillImage", Ref(50 + i)}});
  objects.push_back(Object(
      40, "Canvas",
      {Comp("Canvas"),
       Comp("UIManager", {{"gameMenu", Ref(41)}, {"aim", Ref(42)}, {"startMenu", Ref(43)}})}));
  objects.push_back(Object(41, "GameMenu",
                           {Comp("GameMenu", {{"supplyPanel", Ref(44)},
                                              {"timerText", Ref(45)},
                                              {"starInGame", stars},
                                              {"itemRoot", Ref(46)},
                                              {"bloodScreen", Ref(47)}})},
                           40));
  for (int id : {42, 43, 44, 46}) {
    objects.push_back(Object(id,
                             id == 42   ? "Aim"
                             : id == 43 ? "StartMenu"
                             : id == 44 ? "Supply"
                                        : "ItemRoot",
                             json::array(), 41));
    // Of these four, the item root alone starts active.
    objects.back()["active"] = id == 46;
  }
  // Wraps a graphic with a 10 by 10 rectangle anchored to the top left corner. The callers also
  // switch off raycastTarget, so these elements do not catch the press at the screen's centre.
  auto corner = [](json c) {
    return json::array({Comp("RectTransform", {{"anchorMin", {0, 1}},
                                               {"anchorMax", {0, 1}},
                                               {"anchoredPosition", {20, -20}},
                                               {"sizeDelta", {10, 10}}}),
                        std::move(c)});
  };
  objects.push_back(Object(45, "Timer", corner(Comp("Text", {{"raycastTarget", false}})), 41));
  objects.push_back(Object(47, "Blood", corner(Comp("Image", {{"raycastTarget", false}})), 41));
  for (int i = 0; i < 3; ++i)
    objects.push_back(Object(50 + i, "Star" + std::to_string(i),
                             corner(Comp("Image", {{"raycastTarget", false}})), 41));
  return {{"objects", objects}};
}

}  // namespace

json CampaignLevel(const LevelSpec& desc, const std::vector<std::vector<PathNode>>& paths) {
  // Starts from the generated level and edits it: the generated path nodes are dropped, enemy
  // objects moved up the field, new nodes appended and the path list rebuilt to point at them.
  json doc = LevelDocument(desc);
  json kept = json::array();
  int maxId = 1;
  for (auto& o : doc["objects"]) {
    std::string name = o["name"];
    if (name.rfind("Path", 0) == 0) continue;  // the generated nodes
    // Spawns and patrol points are found by name and moved 60 along z, so one at z = 5 ends at 65,
    // while their layout among each other stays the same.
    if (name.find("Gen") != std::string::npos || name.find("Point") != std::string::npos)
      o["transform"]["position"][2] = 60.0f + o["transform"]["position"][2].get<float>();
    // The highest id among the kept objects is tracked so that new nodes get unused ones: if it is
    // 12, the first node becomes 13.
    maxId = std::max(maxId, o["id"].get<int>());
    kept.push_back(o);
  }
  json pathList = json::array();
  for (size_t p = 0; p < paths.size(); ++p) {
    json nodes = json::array();
    for (size_t n = 0; n < paths[p].size(); ++n) {
      const PathNode& node = paths[p][n];
      // The id is raised here and read again for the reference below, so nothing may change maxId
      // in between. Nodes are placed on the ground under object 1.
      json o = Object(++maxId, "Path" + std::to_string(p) + "Node" + std::to_string(n),
                      json::array(), 1, {node.x, 0, node.z});
      if (!node.tag.empty()) o["tag"] = node.tag;
      kept.push_back(o);
      nodes.push_back(Ref(maxId));
    }
    pathList.push_back({{"path", nodes}});
  }
  // Expects the level's root to be the first kept object and its level data the first component.
  // The old list has to be replaced, as it refers to nodes that were dropped.
  kept[0]["components"][0]["fields"]["playerPathList"] = pathList;
  doc["objects"] = kept;
  return doc;
}

void CampaignSceneTest::StartScene(const LevelSpec& desc,
                                   const std::vector<std::vector<PathNode>>& paths) {
  WriteTemplate("levels/Level1", CampaignLevel(desc, paths));
  LoadScene();
}

void CampaignSceneTest::LoadScene() {
  WriteTemplate("scenes/LevelMode", SceneDocument());
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
  RunFrames(1);
  // The log is printed before the assertion, which would otherwise end the function without
  // showing why the manager did not come up.
  if (!game::GameManager::Instance)
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  ASSERT_TRUE(game::GameManager::Instance);
}

bool CampaignSceneTest::RunUntil(const std::function<bool()>& pred, float maxSeconds) {
  // Time is counted as 1/60 s per frame, so a limit of 1 second allows about 60 frames. The
  // condition is tested before the first frame, and once more after the last so that its effect is
  // not missed.
  for (float t = 0; t < maxSeconds; t += 1.0f / 60) {
    if (pred()) return true;
    RunFrames(1);
  }
  return pred();
}

void CampaignSceneTest::Press() {
  // The frame run afterwards lets the scene react to the press. The pointer stays down until
  // Release, so a test holds it by running frames in between.
  engine::InputInjector::PointerDown(engine::Input::screenSize() * 0.5f);
  RunFrames(1);
}

void CampaignSceneTest::Release() {
  // Lifts at the same spot as the press, so the pair involves no pointer movement.
  engine::InputInjector::PointerUp(engine::Input::screenSize() * 0.5f);
  RunFrames(1);
}

}  // namespace testing_support
