#include "game/menu/SceneLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/localization/GameMultiLang.h"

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
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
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
  if (Instance.get() == this) Instance = nullptr;
}

void SceneLoader::Start() {
  engine::Time::timeScale = 1;
  SetRandomCharacter();
  SetRandomPlayerAnimation();
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (active && active->name() == "Loading") LoadMenu();
  GameMultiLang* lang = GameMultiLang::Instance.get();
  bool english = lang && lang->currentLanguage == GameMultiLang::Language::English;
  if (titleEnglish) titleEnglish->SetActive(english);
  if (titelFarsi) titelFarsi->SetActive(!english);
}

void SceneLoader::LoadMenu() { LoadScene(menuScene); }

void SceneLoader::LoadScene(std::string sceneName) {
  StartCoroutine(LoadAsynchronously(std::move(sceneName)));
}

engine::Routine SceneLoader::LoadAsynchronously(std::string sceneName) {
  if (!DoesSceneExist(sceneName)) co_return;
  engine::Time::timeScale = 1;
  co_await engine::WaitSeconds{0.2f};
  operation = engine::SceneManager::LoadSceneAsync(sceneName);
  while (operation) {
    if (operation->isDone) {
      operation.reset();
      co_return;
    }
    float progress = operation->progress;
    if (filledImage) filledImage->fillAmount = progress;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (progress >= 0.9f && filledImage) filledImage->fillAmount = 1;
    co_await engine::NextFrame{};
  }
}

bool SceneLoader::DoesSceneExist(const std::string& name) {
  if (name.empty()) return false;
  for (const std::string& scene : engine::SceneManager::BuildList())
    if (SameIgnoringCase(FileStem(scene), name)) return true;
  return false;
}

void SceneLoader::SetRandomCharacter() {
  if (character.empty()) return;
  int i = engine::Random::Range(0, static_cast<int>(character.size()));
  engine::Object* chosen = character[i].get();
  if (!chosen) return;
  chosen->SetActive(true);
  playerAnimator = chosen->GetComponentInChildren<engine::Animator>();
}

void SceneLoader::SetRandomPlayerAnimation() {
  if (animationKeys.empty() || !playerAnimator) return;
  int i = engine::Random::Range(0, static_cast<int>(animationKeys.size()));
  playerAnimator->Play(animationKeys[i]);
}

void SceneLoader::SetRandomGround() {
  if (ground.empty()) return;
  int i = engine::Random::Range(0, static_cast<int>(ground.size()));
  if (ground[i]) ground[i]->SetActive(true);
}

void SceneLoader::Fields(engine::FieldVisitor& v) {
  v("ground", ground);
  v("titelFarsi", titelFarsi);
  v("titleEnglish", titleEnglish);
  v("animationKeys", animationKeys);
  v("character", character);
  v("filledImage", filledImage);
  v("menuScene", menuScene);
}

}  // namespace game
