#pragma once
// The backdrop both front screens share: a random character striking a random pose on a random
// ground, the title in the current language, and one frame of an asynchronous load's progress.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiImage.h"

namespace game::menu {

// Activates one of the characters, picked uniformly; its animation controller, or null.
engine::Animator* ActivateRandomCharacter(
    const std::vector<engine::Ref<engine::Object>>& characters);
// Plays one of the state names, picked uniformly, on animator.
void PlayRandomState(engine::Animator* animator, const std::vector<std::string>& states);
// Activates one of the objects, picked uniformly.
void ActivateRandom(const std::vector<engine::Ref<engine::Object>>& objects);
// The English title when the current language is English, else the Farsi one.
void ShowTitle(engine::Object* titleEnglish, engine::Object* titleFarsi);
// One frame of a load in progress: the bar shows the progress, full from 0.9 on, and the object
// that holds the bar stays active.
void ShowLoadProgress(const engine::AsyncOperation& operation, engine::ui::UiImage* bar,
                      engine::Object* holder);

}  // namespace game::menu
