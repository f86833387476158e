/*
 * Switches on randomly picked scenery for a menu screen, sets the title by language and shows load
 * progress. The random helpers share Pick and do nothing when their list is empty.
 */
#include "game/menu/MenuBackdrop.h"

#include "engine/core/Random.h"
#include "game/localization/GameMultiLang.h"

namespace game::menu {

namespace {
// The result is used directly as an index, so callers must rule out an empty list first. The upper
// bound is exclusive: three entries give 0, 1 or 2.
int Pick(size_t count) { return engine::Random::Range(0, static_cast<int>(count)); }
}  // namespace

engine::Animator* ActivateRandomCharacter(
    const std::vector<engine::Ref<engine::Object>>& characters) {
  if (characters.empty()) return nullptr;
  engine::Object* chosen = characters[static_cast<size_t>(Pick(characters.size()))].get();
  if (!chosen) return nullptr;
  // The other characters are not switched off, so the scene must hold them inactive or several
  // would show at once.
  chosen->SetActive(true);
  return chosen->GetComponentInChildren<engine::Animator>();
}

void PlayRandomState(engine::Animator* animator, const std::vector<std::string>& states) {
  if (!animator || states.empty()) return;
  animator->Play(states[static_cast<size_t>(Pick(states.size()))]);
}

void ActivateRandom(const std::vector<engine::Ref<engine::Object>>& objects) {
  if (objects.empty()) return;
  if (engine::Object* o = objects[static_cast<size_t>(Pick(objects.size()))].get())
    o->SetActive(true);
}

void ShowTitle(engine::Object* titleEnglish, engine::Object* titleFarsi) {
  bool english = GameMultiLang::IsEnglish();
  if (titleEnglish) titleEnglish->SetActive(english);
  if (titleFarsi) titleFarsi->SetActive(!english);
}

void ShowLoadProgress(const engine::AsyncOperation& operation, engine::ui::UiImage* bar,
                      engine::Object* holder) {
  float progress = operation.progress;
  if (bar) bar->fillAmount = progress;
  if (holder && !holder->activeSelf()) holder->SetActive(true);
  if (progress >= 0.9f && bar) bar->fillAmount = 1;
}

}  // namespace game::menu
