#include "game/localization/LangDropDown.h"

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/localization/GameMultiLang.h"

namespace game {

void LangDropDown::Awake() {
  drp = gameObject()->GetComponent<engine::ui::Dropdown>();
  if (!drp) {
    engine::Log::Warning("LangDropDown on '" + gameObject()->name + "' has no drop-down");
    return;
  }
  // The stored choice first, so showing it does not count as a change.
  drp->SetValueWithoutNotify(engine::Settings::GetInt(GameMultiLang::kLanguageIndexKey, 0));
  listener_ = drp->onValueChanged.AddListener([this](int v) { OnValueChanged(v); });
}

void LangDropDown::OnDestroy() {
  if (drp && listener_) drp->onValueChanged.RemoveListener(listener_);
  listener_ = 0;
}

void LangDropDown::OnValueChanged(int value) {
  if (value < 0 || value >= static_cast<int>(myLangs.size())) {
    engine::Log::Warning("LangDropDown on '" + gameObject()->name + "': option " +
                         std::to_string(value) + " has no language");
    return;
  }
  index = value;
  const std::string& code = myLangs[static_cast<size_t>(index)];
  engine::Settings::SetInt(GameMultiLang::kLanguageIndexKey, index);
  engine::Settings::SetString(GameMultiLang::kLanguageKey, code);
  engine::Log::Info("language changed to " + code);
  // The live service takes the choice now, not only a copy in the first scene.
  if (GameMultiLang::Instance) GameMultiLang::Instance->LoadLanguage();
  engine::SceneManager::LoadScene(0);
}

}  // namespace game
