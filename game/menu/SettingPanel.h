#pragma once
// The main menu's settings panel: music, sound, aim sensitivity, fullscreen on the desktop, the
// language buttons and the back button.
#include <string>

#include "game/menu/SettingsPanelBase.h"

namespace game {

class SettingPanel : public SettingsPanelBase {
 public:
  static inline engine::Ref<SettingPanel> Instance;

  // Marks on the language buttons; the one of the language in force shows.
  engine::Ref<engine::Object> englishMark;
  engine::Ref<engine::Object> farsiMark;

  // The first becomes Instance, a later one removes its object; both then refresh.
  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;
  // The base's refresh, and the mark on the language in force.
  void RefreshCanvas() override;

  // "Fa" or "En": switches the language and reloads the main menu so every text follows.
  void OnLanguageChanged(std::string lang);
  void OnBackButton();
  void OpenUrl(std::string url);
};

}  // namespace game
