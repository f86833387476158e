/*
 * Builds a JSON snapshot of the front screen and stores it under "menu" in the report it is given.
 * The scene loader and the main menu each add their state only when their instance exists, so a
 * reader must expect those keys to be absent. Describe then walks the drawn canvases, whichever
 * screen is up, and lists controls and texts with their paths and rectangles.
 */
#include "game/menu/MenuReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/localization/GameMultiLang.h"
#include "game/menu/MainManuCanvas.h"
#include "game/menu/MoreGamePupUp.h"
#include "game/menu/SceneLoader.h"
#include "game/menu/SettingPanel.h"
#include "game/services/GameModeManager.h"

namespace game {

namespace {

using nlohmann::ordered_json;

// Null counts as not shown. The whole parent chain matters, so an active object under an inactive
// panel gives false.
bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

// The object must have a RectTransform, as the component is used without a test; Describe and the
// picture helper check for one first.
ordered_json RectOf(engine::Object* o) {
  engine::ui::Rect r = o->GetComponent<engine::ui::RectTransform>()->screenRect();
  // Four plain numbers in braces become a JSON array: [x, y, width, height].
  return {r.x, r.y, r.width, r.height};
}

// "Popups/PupUpHunterMode/Box/CloseButton": the path below the root canvas.
std::string PathOf(engine::Object* o) {
  std::string path = o->name;
  // Stops at the topmost object, the one without a parent, so its name is left out. For that
  // object itself the path is just its own name.
  for (engine::Transform* t = o->transform.parent(); t && t->parent(); t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

// Every control and every text on a drawn canvas.
void Describe(ordered_json& elements, ordered_json& texts) {
  for (engine::ui::Canvas* c : engine::ui::Canvas::All()) {
    engine::Object* root = c->gameObject();
    // Nested canvases are skipped because the walk from their root reaches them anyway; starting
    // from them too would list their texts twice.
    if (!c->isRootCanvas() || !c->enabled() || !Shown(root)) continue;
    // A depth-first walk with its own stack. The last child pushed is visited first, so with
    // children A and B, B and everything below it come before A in the output.
    std::vector<engine::Object*> stack{root};
    while (!stack.empty()) {
      engine::Object* o = stack.back();
      stack.pop_back();
      // Hidden children are never pushed, which drops their whole subtree. This comes before the
      // RectTransform test so that an object without one does not cut off its descendants.
      for (engine::Transform* ch : o->transform.children())
        if (Shown(ch->gameObject())) stack.push_back(ch->gameObject());
      if (!o->GetComponent<engine::ui::RectTransform>()) continue;
      // Controls are keyed by path, so of two with the same path only the one visited last
      // remains; texts go into a list and keep both.
      if (auto* sel = o->GetComponent<engine::ui::Selectable>())
        elements[PathOf(o)] = {{"rect", RectOf(o)}, {"usable", sel->IsInteractable()}};
      if (auto* t = o->GetComponent<engine::ui::Text>(); t && t->enabled() && !t->text.empty())
        texts.push_back({{"path", PathOf(o)}, {"text", t->text}, {"rect", RectOf(o)}});
    }
  }
}

}  // namespace

void WriteMenuReport(ordered_json& report) {
  ordered_json m = ordered_json::object();
  m["language"] = GameMultiLang::GetStringLanguageByEnum(GameMultiLang::CurrentLanguage());
  if (GameModeManager::Instance)
    m["currentGameMode"] = static_cast<int>(GameModeManager::Instance->currentGameMode);
  if (SceneLoader* loader = SceneLoader::Instance.get()) {
    m["loader"] = {{"fill", loader->filledImage ? loader->filledImage->fillAmount : 0.0f},
                   {"loading", loader->operation != nullptr},
                   {"progress", loader->operation ? loader->operation->progress : 0.0f}};
    if (loader->filledImage && Shown(loader->filledImage->gameObject()))
      m["loader"]["barRect"] = RectOf(loader->filledImage->gameObject());
  }
  if (MainManuCanvas* menu = MainManuCanvas::Instance.get()) {
    ordered_json panels;
    panels["mainMenu"] = Shown(menu->mainMenuPanle.get());
    panels["loading"] = Shown(menu->loadingPanel.get());
    panels["settings"] = Shown(menu->settingPanel.get());
    panels["moreGames"] = menu->moreGamPupUp && Shown(menu->moreGamPupUp->gameObject());
    panels["rate"] = Shown(menu->ratePupUp.get());
    panels["hunterPopup"] = Shown(menu->PupUpHunterMode.get());
    panels["islandPopup"] = Shown(menu->PupUpIslandMode.get());
    panels["pupUpCamera"] = Shown(menu->PupUpCamera.get());
    panels["titleEnglish"] = Shown(menu->titleEnglish.get());
    panels["titleFarsi"] = Shown(menu->titelFarsi.get());
    auto* canvas = menu->gameObject()->GetComponent<engine::ui::Canvas>();
    // Goes false while a locked mode's popup is open, because the menu then disables its Canvas
    // but leaves the object active.
    panels["menuCanvas"] = canvas && canvas->enabled();
    m["panels"] = panels;
    m["hunterProgress"] = menu->hunterProgress;
    m["islandProgress"] = menu->islandProgress;
    m["hunterLock"] = Shown(menu->hunterLock.get());
    m["islandLock"] = Shown(menu->islandLock.get());
    m["medalText"] = menu->islandMedalText ? menu->islandMedalText->text : "";
    m["hiddentCount"] = menu->hiddentCount;
    m["loadingFill"] = menu->loadingOperation ? menu->loadingOperation->fillAmount : 0.0f;
    // This is the number of games in the popup's list; the "moreGames" flag inside "panels" tells
    // whether the popup is shown.
    if (menu->moreGamPupUp) m["moreGames"] = menu->moreGamPupUp->moreGameData.size();
    // Where the pictures a player reads lie (bars, panels), for checks against a screenshot.
    ordered_json pictures = ordered_json::object();
    auto picture = [&](const char* name, engine::Object* o) {
      // Shown comes first because it also rejects null. A picture that is not on screen gets no
      // key at all.
      if (Shown(o) && o->GetComponent<engine::ui::RectTransform>()) pictures[name] = RectOf(o);
    };
    auto image = [](const engine::Ref<engine::ui::UiImage>& i) {
      return i ? i->gameObject() : nullptr;
    };
    picture("hunterProgressFill", image(menu->hunterProgressFill));
    picture("islandProgressFill", image(menu->islandProgressFill));
    picture("loadingOperation", image(menu->loadingOperation));
    picture("title",
            Shown(menu->titleEnglish.get()) ? menu->titleEnglish.get() : menu->titelFarsi.get());
    if (menu->moreGamPupUp) picture("moreGamePanel", menu->moreGamPupUp->moreGamePanel.get());
    if (menu->settingPanel)
      if (engine::Transform* box = menu->settingPanel->transform.Find("Safe/Box"))
        picture("settingsBox", box->gameObject());
    m["pictures"] = pictures;
  }
  ordered_json elements = ordered_json::object(), texts = ordered_json::array();
  Describe(elements, texts);
  m["elements"] = elements;
  m["texts"] = texts;
  // Replaces an earlier "menu" section whole and leaves the report's other sections alone.
  report["menu"] = m;
}

}  // namespace game
