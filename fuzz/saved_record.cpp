// The saved record's parser, as the game meets stored text at start: whatever the text, no
// crash, and a record it accepts is saved and read back unchanged. Also the holder resource's
// reader and the whole load (keeping bad text aside) through the save service.
#include <cstdlib>

#include "engine/content/Settings.h"
#include "fuzz/FuzzSetup.h"
#include "game/save/DataKeeper.h"
#include "game/save/GameData.h"
#include "game/save/SaveLoadSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::string text = fuzz::Text(data, size);
  game::DataKeeper record;
  std::string error;
  std::vector<std::string> repairs;
  if (game::ParseDataKeeper(text, record, error, &repairs)) {
    std::string saved = game::SerializeDataKeeper(record);
    game::DataKeeper again;
    std::vector<std::string> more;
    if (!game::ParseDataKeeper(saved, again, error, &more) || !(again == record) || !more.empty())
      std::abort();  // what the game saves it must read back as it was
  }
  game::GameData holder;
  game::GameData::FromText(text, holder, error);

  // The service's own load: bad text kept aside, repairs, then a save.
  engine::Settings::DeleteAll();
  engine::Settings::SetString(game::SaveLoadSystem::GAME_DATA_KEY, text);
  game::SaveLoadSystem* service = game::SaveLoadSystem::Instance();
  service->LoadData();
  service->SaveData();
  return 0;
}
