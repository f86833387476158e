/*
 * Dresses the loading screen and runs scene loads as a coroutine that updates the progress display
 * each frame. Start picks the character and pose and, in the scene named "Loading", requests the
 * menu; LoadScene starts the routine for any other name. Instance refers to the first loader that
 * awoke, until it is destroyed.
 */
#include "game/menu/SceneLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/menu/MenuBackdrop.h"

namespace game {

namespace {

// "scenes/LevelMode.json" -> "LevelMode": after the last '/', before the last '.'.
std::string FileStem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative char values, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void SceneLoader::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void SceneLoader::OnDestroy() {
  // A duplicate that removed itself in Awake must not clear the first loader's entry.
  if (Instance.get() == this) Instance = nullptr;
}

void SceneLoader::Start() {
  engine::Time::timeScale = 1;
  // The character comes first: it sets the playerAnimator that the pose is played on.
  SetRandomCharacter();
  SetRandomPlayerAnimation();
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (active && active->name() == "Loading") LoadMenu();
  menu::ShowTitle(titleEnglish.get(), titelFarsi.get());
}

void SceneLoader::LoadMenu() { LoadScene(kMenuScene); }

void SceneLoader::LoadScene(std::string sceneName) {
  // The name is handed over by value, so the routine owns it across its waits; a reference could
  // outlive the caller's string.
  StartCoroutine(LoadAsynchronously(std::move(sceneName)));
}

engine::Routine SceneLoader::LoadAsynchronously(std::string sceneName) {
  // An unknown or empty name ends the routine before it touches the time scale or starts a load.
  if (!DoesSceneExist(sceneName)) co_return;
  engine::Time::timeScale = 1;
  co_await engine::WaitSeconds{0.2f};
  operation = engine::SceneManager::LoadSceneAsync(sceneName);
  // A null operation skips the loop; a finished one is released before the routine ends.
  while (operation) {
    if (operation->isDone) {
      operation.reset();
      co_return;
    }
    menu::ShowLoadProgress(*operation, filledImage.get(), gameObject());
    co_await engine::NextFrame{};
  }
}

bool SceneLoader::DoesSceneExist(const std::string& name) {
  if (name.empty()) return false;
  // Build entries are paths, so "levelmode" matches "scenes/LevelMode.json".
  for (const std::string& scene : engine::SceneManager::BuildList())
    if (SameIgnoringCase(FileStem(scene), name)) return true;
  return false;
}

void SceneLoader::SetRandomCharacter() {
  playerAnimator = menu::ActivateRandomCharacter(character);
}

void SceneLoader::SetRandomPlayerAnimation() {
  menu::PlayRandomState(playerAnimator.get(), animationKeys);
}

void SceneLoader::SetRandomGround() { menu::ActivateRandom(ground); }

void SceneLoader::Fields(engine::FieldVisitor& v) {
  v("ground", ground);
  v("titelFarsi", titelFarsi);
  v("titleEnglish", titleEnglish);
  v("animationKeys", animationKeys);
  v("character", character);
  v("filledImage", filledImage);
}

}  // namespace game
