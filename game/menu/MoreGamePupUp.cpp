/*
 * Reads the lists of games per store, builds one entry for each game of the current store and
 * slides the popup in and out. LoadGameList parses the content file into temporary lists and keeps
 * them only if the whole file is valid; Fill then copies the store's list and instantiates the
 * entries, once per component, when the popup is first enabled. Update moves the strip from start
 * to end until a press stops it, and closing resets that sweep for the next opening.
 */
#include "game/menu/MoreGamePupUp.h"

#include <nlohmann/json.hpp>

#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/WebOpener.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/GameMultiLang.h"
#include "game/menu/MoreGameItem.h"

namespace game {

namespace {

// A name: one text, or one per language ({"En": ..., "Fa": ...}, Farsi stored shaped) of which
// the current language's is taken.
bool ReadName(const nlohmann::json& e, const std::string& where, std::string& out,
              std::string& error) {
  auto it = e.find("GameName");
  // A null v stands for a missing GameName and ends in the same error as a wrong type or an empty
  // text.
  const nlohmann::json* v = it == e.end() ? nullptr : &*it;
  const char* code = GameMultiLang::IsEnglish() ? "En" : "Fa";
  // The contains check must come first, because operator[] on a const JSON object requires the key
  // to exist. Without the key v stays the object and fails the string test: {"En": "Rally"} is
  // accepted in English but refused in Farsi.
  if (v && v->is_object() && v->contains(code)) v = &(*v)[code];
  if (!v || !v->is_string() || v->get<std::string>().empty()) {
    error = where + ".GameName must be a text, or one per language (En and Fa)";
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool ParseList(const nlohmann::json& doc, const char* store, std::vector<MoreGameData>& out,
               std::string& error) {
  out.clear();
  auto list = doc.find(store);
  // A store without a list is no error; its list is just empty.
  if (list == doc.end()) return true;
  if (!list->is_array()) {
    error = std::string("\"") + store + "\" must be a list";
    return false;
  }
  // One bad entry refuses the list. The error names its place counted from 0, so the second game
  // of myket is reported as myket[1].
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& e = (*list)[i];
    std::string where = std::string(store) + "[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      error = where + " must be an object";
      return false;
    }
    MoreGameData d;
    if (!ReadName(e, where, d.GameName, error)) return false;
    auto url = e.find("GameUrl");
    if (url == e.end() || !url->is_string()) {
      error = where + ".GameUrl must be a text";
      return false;
    }
    d.GameUrl = url->get<std::string>();
    if (!engine::IsWebAddress(d.GameUrl)) {
      error = where + ".GameUrl must be an http or https address";
      return false;
    }
    // The icon is optional: without the key GameIcon keeps its default, but a value that is not a
    // text is an error.
    if (auto icon = e.find("GameIcon"); icon != e.end()) {
      if (!icon->is_string()) {
        error = where + ".GameIcon must be a picture's path";
        return false;
      }
      d.GameIcon.SetPath(icon->get<std::string>());
    }
    out.push_back(std::move(d));
  }
  return true;
}

// The world height of an interface object, laid out now.
float WorldY(engine::Object* o) {
  // The returned rectangle is not used; the call is made for the layout it brings up to date
  // before position() is read.
  if (auto* rt = o->GetComponent<engine::ui::RectTransform>()) rt->screenRect();
  return o->transform.position().y;
}

}  // namespace

void MoreGamePupUp::Fields(engine::FieldVisitor& v) {
  v("googlePlayGameData", googlePlayGameData);
  v("myketGameData", myketGameData);
  v("bazarGameData", bazarGameData);
  v("moreGameItemPrefab", moreGameItemPrefab);
  v("content", content);
  v("moreGamePanel", moreGamePanel);
  v("moreGameScrollView", moreGameScrollView);
  v("showPanelPosition", showPanelPosition);
  v("hidePanelPosition", hidePanelPosition);
  v("gameListFile", gameListFile);
}

bool MoreGamePupUp::ParseGameList(const std::string& text, std::vector<MoreGameData>& playstore,
                                  std::vector<MoreGameData>& myket,
                                  std::vector<MoreGameData>& bazar, std::string& error) {
  nlohmann::json doc;
  // Text that parses but is not an object, such as [1, 2], is refused as well.
  if (!engine::ParseJson(text, doc, error) || !doc.is_object()) {
    error = "not a JSON object" + (error.empty() ? std::string() : " (" + error + ")");
    return false;
  }
  // Evaluation stops at the first store that fails, so the error is about that store and the later
  // lists are not touched.
  return ParseList(doc, "playstore", playstore, error) && ParseList(doc, "myket", myket, error) &&
         ParseList(doc, "bazar", bazar, error);
}

const std::vector<MoreGameData>& MoreGamePupUp::StoreList() const {
  switch (GameMultiLang::CurrentAppStore()) {
    case GameMultiLang::AppStores::bazar:
      return bazarGameData;
    case GameMultiLang::AppStores::myket:
      return myketGameData;
    case GameMultiLang::AppStores::playstore:
      break;
  }
  return googlePlayGameData;
}

bool MoreGamePupUp::LoadGameList() {
  // A list that was read once is not read again, while a failed attempt leaves listLoaded_ false
  // and the next call tries the file anew.
  if (!gameListFile.empty() && !listLoaded_) {
    std::string file = engine::Resources::FindFile(gameListFile, {".json"});
    std::string text, error;
    std::vector<MoreGameData> play, myket, bazar;
    if (file.empty()) {
      engine::Log::Warning("More games: the list " + gameListFile +
                           ".json is missing; the more-games button is hidden");
      return false;
    }
    // If reading fails, the parser is not run and error stays empty, which the message below turns
    // into "unreadable".
    if (!engine::Resources::ReadText(file, text) ||
        !ParseGameList(text, play, myket, bazar, error)) {
      engine::Log::Warning("More games: " + file + " is malformed (" +
                           (error.empty() ? std::string("unreadable") : error) +
                           "); the more-games button is hidden");
      return false;
    }
    // The fields change only after all three lists have parsed, so a bad file leaves the lists set
    // in the scene as they were.
    googlePlayGameData = std::move(play);
    myketGameData = std::move(myket);
    bazarGameData = std::move(bazar);
    listLoaded_ = true;
  }
  if (StoreList().empty()) {
    engine::Log::Warning("More games: no game is listed for this store; the button is hidden");
    return false;
  }
  return true;
}

void MoreGamePupUp::OnEnable() {
  if (!filled_) Fill();
}

void MoreGamePupUp::Fill() {
  // Set before anything can return early, so the entries are not built a second time when the
  // popup is enabled again.
  filled_ = true;
  // The result is ignored: after a failed load StoreList still returns the scene's own list, and
  // an empty one gives a strip without entries.
  if (!listLoaded_ && !gameListFile.empty()) LoadGameList();
  moreGameData = StoreList();
  if (!content) return;
  for (const MoreGameData& d : moreGameData) {
    engine::Object* entry = engine::Instantiate(moreGameItemPrefab, &content->transform);
    // Every later game would use the same prefab, so the loop ends here.
    if (!entry) break;
    if (auto* item = entry->GetComponent<MoreGameItem>())
      item->FillData(d.GameIcon, d.GameName, d.GameUrl);
  }
}

void MoreGamePupUp::Update() {
  if (autoScroll < 1 && isAutoScroll) {
    // The sweep takes 10 seconds from 0 to 1: a frame of 0.02 seconds adds 0.002. The min keeps
    // the last step from passing 1.
    autoScroll = std::min(1.0f, autoScroll + engine::Time::deltaTime / kSweepSeconds);
    if (moreGameScrollView) moreGameScrollView->SetHorizontalNormalizedPosition(autoScroll);
  }
  // The player took over: the sweep stops until the popup is closed.
  if (engine::Input::GetMouseButton(0)) isAutoScroll = false;
}

void MoreGamePupUp::ShowMoreGamePupUp() {
  // The popup is activated before the checks, so it opens even without a panel or a target to
  // slide to.
  gameObject()->SetActive(true);
  if (!moreGamePanel || !showPanelPosition) return;
  // Ends a slide still under way, so that opening and closing do not both move the panel.
  engine::Tweens::Kill(moreGamePanel->transform);
  engine::Tweens::MoveY(moreGamePanel->transform, WorldY(showPanelPosition.get()), kSlideSeconds);
}

void MoreGamePupUp::CloseMoreGamePupUp() {
  // The callback holds a Ref instead of a bare this and tests it, since the popup may be destroyed
  // during the 0.2-second slide.
  engine::Ref<MoreGamePupUp> self = this;
  auto done = [self] {
    if (!self) return;
    self->gameObject()->SetActive(false);
    self->isAutoScroll = true;
    self->autoScroll = 0;
    if (self->moreGameScrollView) self->moreGameScrollView->SetHorizontalNormalizedPosition(0);
  };
  // With nothing to slide, the same callback hides and resets the popup at once.
  if (!moreGamePanel || !hidePanelPosition) {
    done();
    return;
  }
  engine::Tweens::Kill(moreGamePanel->transform);
  engine::Tweens::MoveY(moreGamePanel->transform, WorldY(hidePanelPosition.get()), kSlideSeconds)
      .OnComplete(done);
}

}  // namespace game
