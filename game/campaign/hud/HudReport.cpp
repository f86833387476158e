/*
 * Builds the run report's "hud" object by reading the live interface, without changing it.
 * WriteHudReport gathers panel visibility, texts, fills and element rectangles into separate JSON
 * objects, then stores them under "hud". ReportElement supplies the shown flag and rectangle for
 * single objects, while Captions walks the whole tree for titles and supply words. Null references
 * are tolerated throughout, so a partly wired interface still gives a report.
 */
#include "game/campaign/hud/HudReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/campaign/hud/GameLose.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/GameWin.h"
#include "game/campaign/hud/UIManager.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AdManager.h"

namespace game {

namespace {
using nlohmann::ordered_json;

// Tests the whole parent chain: a panel left active under a hidden HUD is reported as not shown.
bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

ordered_json Element(const engine::Object* o) { return ReportElement(o); }

// An unset reference gives an empty string, so the key is present in the report either way.
std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : ""; }

// Looks the path up from the object's own transform. A missing object or child gives null, which
// ReportElement turns into a plain "shown": false.
engine::Object* Child(const engine::Ref<engine::Object>& o, const char* path) {
  engine::Transform* t = o ? o->transform.Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}
// The words shown on the panels (titles, supply names and effects), by path under the HUD.
void Captions(const engine::Object* o, const std::string& path, ordered_json& out) {
  // Returning here also skips everything below a hidden object, so the words of closed panels stay
  // out of the list.
  if (!Shown(o)) return;
  const std::string& name = o->name;
  // With position 0, rfind is a prefix test: "TitleText" matches and "SubTitle" does not. "Name"
  // and "Effect" must match in full.
  if (name.rfind("Title", 0) == 0 || name == "Name" || name == "Effect") {
    if (auto* t = o->GetComponent<engine::ui::Text>()) {
      ordered_json c = ReportElement(o);
      c["path"] = path;
      c["text"] = t->text;
      out.push_back(c);
    }
  }
  // Children are visited whether or not this object matched. The root is passed an empty path, so
  // its own name is left out: child A reports as "A" and its child B as "A/B".
  for (engine::Transform* t : o->transform.children())
    Captions(t->gameObject(),
             path.empty() ? t->gameObject()->name : path + "/" + t->gameObject()->name, out);
}
}  // namespace

ordered_json ReportElement(const engine::Object* o) {
  ordered_json e;
  e["shown"] = Shown(o);
  auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  // The rectangle is left out for hidden objects and for those without a RectTransform, so a
  // reader of the report must not count on "rect" being there.
  if (rt && Shown(o)) {
    engine::ui::Rect r = rt->screenRect();
    e["rect"] = {r.x, r.y, r.width, r.height};
  }
  return e;
}

void WriteHudReport(ordered_json& report) {
  UIManager* ui = UIManager::Instance.get();
  ordered_json hud = ordered_json::object();
  hud["language"] = GameMultiLang::GetStringLanguageByEnum(GameMultiLang::CurrentLanguage());
  // Without a UIManager the section holds just the language and "present": false, which tells a
  // scene with no HUD from one whose panels are all closed.
  if (!ui) {
    hud["present"] = false;
    report["hud"] = hud;
    return;
  }
  hud["present"] = true;
  GameMenu* menu = ui->gameMenu.get();
  GameWin* win = ui->gameWin.get();
  GameLose* lose = ui->gameLose.get();

  ordered_json panels;
  panels["startMenu"] = Shown(ui->startMenu.get());
  panels["hud"] = Shown(menu ? menu->gameObject() : nullptr);
  panels["pause"] = Shown(ui->pausePanel.get());
  panels["mask"] = Shown(ui->maskPanel.get());
  panels["win"] = Shown(win ? win->gameObject() : nullptr);
  panels["lose"] = Shown(lose ? lose->gameObject() : nullptr);
  panels["levelSelection"] = Shown(ui->levelSelectionPanel.get());
  panels["shop"] = Shown(ui->shopMenu.get());
  panels["shopHint"] = Shown(ui->shopTutorialPanel.get());
  panels["leaderboard"] = Shown(ui->leaderboard.get());
  panels["cinematic"] = Shown(ui->cinematicEffect ? ui->cinematicEffect->gameObject() : nullptr);
  // These keys are absent, not false, when there is no GameMenu.
  if (menu) {
    panels["supply"] = Shown(menu->supplyPanel.get());
    panels["videoOffer"] = Shown(menu->videoCoinRewardPanel.get());
    panels["guide"] = Shown(menu->guidePanel.get());
    panels["segments"] = Shown(menu->wavePanel.get());
    panels["weapons"] = Shown(menu->itemRoot.get());
  }
  panels["rewardedVideo"] = AdManager::VideoOverlay() != nullptr;
  hud["panels"] = panels;
  hud["isPause"] = ui->isPause;
  hud["coinText"] = TextOf(ui->coinText);

  ordered_json elements;
  elements["coinIcon"] = Element(ui->coinIcon.get());
  elements["coinText"] = Element(ui->coinText ? ui->coinText->gameObject() : nullptr);
  elements["aim"] = Element(ui->aim.get());
  elements["playButton"] = Element(Child(ui->startMenu, "PlayButton"));
  elements["starItem"] = Element(ui->starItem.get());

  if (menu) {
    hud["timerText"] = TextOf(menu->timerText);
    hud["levelText"] = TextOf(menu->levelText);
    hud["starText"] = TextOf(menu->starText);
    hud["guideText"] = TextOf(menu->guideText);
    ordered_json fills = ordered_json::array();
    ordered_json held = ordered_json::array();
    // Both arrays get one entry per star even when an image is unset, so index i means the same
    // star in "starFills", "starsHeld" and the "timeStar" elements.
    for (auto& s : menu->starInGame) {
      fills.push_back(s.starFillImage ? s.starFillImage->fillAmount : 0.0f);
      held.push_back(s.starBackImage && Shown(s.starBackImage->gameObject()));
    }
    hud["starFills"] = fills;
    hud["starsHeld"] = held;
    ordered_json slots = ordered_json::array();
    for (size_t i = 0; i < menu->weaponSlotList.size(); ++i) {
      auto& w = menu->weaponSlotList[i];
      elements["weaponSlot" + std::to_string(i)] = Element(w.item.get());
      ordered_json s;
      s["shown"] = Shown(w.item.get());
      s["index"] = w.index;
      s["selected"] = Shown(w.selectedObj.get());
      // Indexing the temporary adds a missing key, so a shown slot whose item has no RectTransform
      // gets a null "rect".
      if (w.item && Shown(w.item.get())) s["rect"] = Element(w.item.get())["rect"];
      slots.push_back(s);
    }
    hud["weaponSlots"] = slots;
    ordered_json segs = ordered_json::array();
    // The JSON library reads a list of string-keyed pairs as an object, so each segment becomes
    // {"shown", "enemies", "fill"} and not a nested array.
    for (auto& s : menu->segmentList)
      segs.push_back({{"shown", Shown(s.wavePanel.get())},
                      {"enemies", TextOf(s.enemyCountText)},
                      {"fill", s.fill ? s.fill->fillAmount : 0.0f}});
    hud["segments"] = segs;
    elements["pauseButton"] = Element(menu->pauseButton.get());
    elements["timerText"] = Element(menu->timerText ? menu->timerText->gameObject() : nullptr);
    elements["levelText"] = Element(menu->levelText ? menu->levelText->gameObject() : nullptr);
    elements["supplyPanel"] = Element(menu->supplyPanel.get());
    elements["guidePanel"] = Element(menu->guidePanel.get());
    elements["wavePanel"] = Element(menu->wavePanel.get());
    elements["itemRoot"] = Element(menu->itemRoot.get());
    for (size_t i = 0; i < menu->starInGame.size(); ++i) {
      auto& s = menu->starInGame[i];
      elements["timeStar" + std::to_string(i)] =
          Element(s.starBackImage ? s.starBackImage->gameObject() : nullptr);
    }
  }
  if (win) {
    ordered_json w;
    w["reward"] = TextOf(win->rewardCoinText);
    // Counts stars visible right now: it rises as the win screen reveals them and is 0 while that
    // screen is hidden.
    int shown = 0;
    for (auto& s : win->stars) shown += Shown(s.get()) ? 1 : 0;
    w["starsShown"] = shown;
    w["currentReward"] = win->currentReward;
    w["buttonAd"] = Shown(win->buttonAd.get());
    w["buttonNoAd"] = Shown(win->buttonNoAd.get());
    hud["win"] = w;
    for (size_t i = 0; i < win->stars.size(); ++i)
      elements["winStar" + std::to_string(i)] = Element(win->stars[i].get());
    elements["rewardCoinText"] =
        Element(win->rewardCoinText ? win->rewardCoinText->gameObject() : nullptr);
    elements["buttonAd"] = Element(win->buttonAd.get());
    elements["buttonNoAd"] = Element(win->buttonNoAd.get());
  }
  // A list of pairs again, giving one object keyed by these names; the whole "lose" key is absent
  // when there is no GameLose.
  if (lose) {
    hud["lose"] = {{"countinueButton", Shown(lose->countinueButton.get())},
                   {"noAdButton", Shown(lose->noAdButton.get())},
                   {"replayButton", Shown(lose->replayButton.get())},
                   {"timeUp", Shown(lose->timeUpTitle.get())},
                   {"killed", Shown(lose->killedTitle.get())}};
    elements["countinueButton"] = Element(lose->countinueButton.get());
    elements["noAdButton"] = Element(lose->noAdButton.get());
    elements["replayButton"] = Element(lose->replayButton.get());
  }
  // The assignment stores a copy, so it has to come after the menu, win and lose blocks have added
  // their elements.
  hud["elements"] = elements;
  ordered_json captions = ordered_json::array();
  // Starts at the UIManager's own object, so caption paths are relative to it; if that object is
  // hidden the array stays empty.
  Captions(ui->gameObject(), "", captions);
  hud["captions"] = captions;
  report["hud"] = hud;
}

}  // namespace game
