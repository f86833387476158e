#include "game/menu/ModePlaceholder.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

void ModePlaceholder::Start() {
  engine::Time::timeScale = 1;
  if (messageText && !message.empty()) messageText->text = message;
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  engine::Log::Info("Mode scene '" + (s ? s->name() : std::string("?")) +
                    "' is a placeholder: this mode is not built yet");
}

void ModePlaceholder::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBackToMenu();
}

void ModePlaceholder::OnBackToMenu() { engine::SceneManager::LoadScene("MainMenu"); }

}  // namespace game
