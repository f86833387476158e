#pragma once
// The cross-promotion popup: a horizontal strip of the studio's other games for the build's
// store, read from a content file, that sweeps by itself until the player touches the screen.
//   {"playstore": [{"GameIcon": "ui/games/Rally", "GameName": {"En": "...", "Fa": "..."},
//                   "GameUrl": "https://..."}], "myket": [...], "bazar": [...]}
// A name is one text, or one per language (Farsi stored shaped) read in the current language.
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"

namespace game {

struct MoreGameData {
  engine::Asset<engine::ui::Sprite> GameIcon;
  std::string GameName;
  std::string GameUrl;  // the game's store page
  void Fields(engine::FieldVisitor& v) {
    v("GameIcon", GameIcon);
    v("GameName", GameName);
    v("GameUrl", GameUrl);
  }
};

class MoreGamePupUp : public engine::Component {
 public:
  static constexpr float kSlideSeconds = 0.2f;
  static constexpr float kSweepSeconds = 10;

  std::vector<MoreGameData> googlePlayGameData;
  std::vector<MoreGameData> myketGameData;
  std::vector<MoreGameData> bazarGameData;
  std::vector<MoreGameData> moreGameData;  // the list in use
  engine::Prefab moreGameItemPrefab;
  engine::Ref<engine::Object> content;
  engine::Ref<engine::Object> moreGamePanel;
  engine::Ref<engine::ui::ScrollRect> moreGameScrollView;
  engine::Ref<engine::Object> showPanelPosition;
  engine::Ref<engine::Object> hidePanelPosition;
  float autoScroll = 0;
  bool isAutoScroll = true;
  // The content file of the three lists ("" keeps the lists set in the scene).
  std::string gameListFile;

  void OnEnable() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

  // Reads gameListFile into the three lists; false (one log line) when the file is missing or
  // malformed or holds no game for this build's store. Lists set in the scene count without a
  // file.
  bool LoadGameList();
  void ShowMoreGamePupUp();
  void CloseMoreGamePupUp();
  bool filled() const { return filled_; }

  // Reads a list document; false with the reason.
  static bool ParseGameList(const std::string& text, std::vector<MoreGameData>& playstore,
                            std::vector<MoreGameData>& myket, std::vector<MoreGameData>& bazar,
                            std::string& error);

 private:
  void Fill();
  const std::vector<MoreGameData>& StoreList() const;
  bool filled_ = false;
  bool listLoaded_ = false;
};

}  // namespace game
