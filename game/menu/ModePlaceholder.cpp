/*
 * Fills a mode's scene with a translated message and leads back to the main menu on Escape.
 */
#include "game/menu/ModePlaceholder.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/localization/GameMultiLang.h"
#include "game/localization/TextTranslator.h"

namespace game {

void ModePlaceholder::Start() {
  engine::Time::timeScale = 1;
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  engine::Log::Info("Mode scene '" + (s ? s->name() : std::string("?")) +
                    "' is a placeholder: this mode is not built yet");
  if (!messageText || messageKey.empty()) return;
  // The template's translator carries this scene's key from now on.
  if (auto* translator = messageText->gameObject()->GetComponent<TextTranslator>()) {
    // The key must be set before Translate, which looks the text up by it; the translator's own
    // Awake may already have run with the old key.
    translator->key = messageKey;
    translator->Translate();
  } else if (auto text = GameMultiLang::Traduction(messageKey)) {
    // Without a translator the text is set directly, and a lookup that finds nothing leaves it as
    // it was.
    messageText->text = *text;
  }
}

void ModePlaceholder::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBackToMenu();
}

void ModePlaceholder::OnBackToMenu() { engine::SceneManager::LoadScene("MainMenu"); }

}  // namespace game
