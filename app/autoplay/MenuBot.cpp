/*
 * Walks the front screens by playing back a list of steps, laid out once in the constructor and
 * run from a hook at the end of each frame. A step is a function called frame after frame until it
 * returns true; taps, waits, key presses and screen records all take this form. Steps share the
 * timers and the press in progress, so a step lets go of its touch or key before it reports true.
 * Time comes from the unscaled clock, so the walk goes on whatever the game does to its time
 * scale. A step that waits too long ends the walk as failed.
 */
#include "app/autoplay/MenuBot.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/localization/GameMultiLang.h"
#include "game/menu/MainManuCanvas.h"
#include "game/menu/MoreGamePupUp.h"

namespace app::autoplay {

using engine::Object;
using engine::Time;

namespace {

constexpr double kTapHold = 0.1;  // a tap's touch lasts this long
constexpr double kTapGap = 0.15;  // and the finger is up at least this long before the next

// Beginnings of the paths the steps look for. They are compared letter by letter with object
// names, so the odd spelling has to match the scenes.
const char* kMenu = "MainMenuPanle/";
const char* kSettings = "SettingPanel/Safe/Box/";
const char* kPause = "PausePanel/GameSettingPanel/Safe/Box/";

// Null counts as not shown, which lets callers pass a popup or panel that may not exist.
bool Shown(const Object* o) { return o && o->activeInHierarchy() && !o->IsDestroying(); }

std::string SceneName() {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s ? s->name() : "";
}

// The path of an interface object below its root canvas: "MainMenuPanle/RateButton".
std::string PathOf(const Object* o) {
  std::string path = o->name;
  for (const engine::Transform* t = o->transform.parent(); t && t->parent(); t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

// Matches whole path parts: the tail must be the entire string or follow a slash.
// "SettingPanel/Safe/Box/MusicRow/MusicToggle" therefore does not match the toggle under
// "PausePanel/GameSettingPanel/...", where the character before the tail is the "e" of "Game". The
// equal-size test comes first so that the index below cannot wrap around.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0 &&
         (s.size() == tail.size() || s[s.size() - tail.size() - 1] == '/');
}

// A ray may hit a label or picture inside a button, so the search climbs from the hit object
// towards the root until it meets the control.
bool IsSelfOrBelow(const Object* hit, const Object* control) {
  for (const Object* o = hit; o;
       o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
    if (o == control) return true;
  return false;
}

// Every root canvas that draws, bottom first.
std::vector<engine::ui::Canvas*> DrawnCanvases() {
  std::vector<engine::ui::Canvas*> out;
  for (engine::ui::Canvas* c : engine::ui::Canvas::All())
    if (c->isRootCanvas() && c->enabled() && Shown(c->gameObject())) out.push_back(c);
  // Canvases with equal sorting order keep the order in which they were listed.
  std::stable_sort(out.begin(), out.end(),
                   [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// Whether every ancestor's canvas up to the root draws.
bool OnDrawnCanvas(const Object* o) {
  // An object can be active while a Canvas component above it is switched off, so Shown alone is
  // not enough.
  for (const engine::Transform* t = &o->transform; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::ui::Canvas>(); c && !c->enabled())
      return false;
  return true;
}

// Reads the "Sound" parameter of whichever mixer is named, the "Music" one too. A mixer that is
// not found reads 0, the same as one switched on, so it is the wait for -80 that shows a toggle
// works.
float Volume(const char* mixer) {
  float db = 0;
  if (engine::AudioMixer* m = engine::AudioMixer::Find(mixer)) m->GetFloat("Sound", db);
  return db;
}

// Null unless the instance exists and its scene is the active one, so it must be tested before
// each use.
game::MainManuCanvas* Menu() {
  game::MainManuCanvas* m = game::MainManuCanvas::Instance.get();
  return m && SceneName() == "MainMenu" ? m : nullptr;
}

// The menu has started (its progress is worked out) and its buttons can be tapped.
bool MenuUp() {
  // The level button is hit-tested, so a popup lying over its centre makes this false. That is why
  // the same check also serves as "back on the menu" after a popup or a mode.
  return Menu() && Menu()->playerAnimator &&
         MenuBot::Reachable(std::string(kMenu) + "LevelModeButton");
}

}  // namespace

// Goes through the selectables and returns the first that is shown, interactable, drawn, fits the
// path and wins the hit test. When several share a path ending, one that is covered is passed over
// and the search goes on.
Object* MenuBot::Reachable(const std::string& path) {
  for (engine::ui::Selectable* s : Object::FindObjectsOfType<engine::ui::Selectable>()) {
    Object* o = s->gameObject();
    if (!Shown(o) || !s->IsInteractable() || !OnDrawnCanvas(o) || !EndsWith(PathOf(o), path))
      continue;
    auto* rt = o->GetComponent<engine::ui::RectTransform>();
    // Whatever is returned has a RectTransform; Tap relies on this and does not test for it again.
    if (!rt) continue;
    // The topmost object at the centre must be the control or part of it, otherwise a finger there
    // would land on something else.
    Object* top = engine::ui::EventSystem::RaycastTop(rt->screenRect().center());
    if (top && IsSelfOrBelow(top, o)) return o;
  }
  return nullptr;
}

// Build runs in the body because it reads config_, which must be set by then.
MenuBot::MenuBot(MenuConfig config) : config_(config), thumb_(1500) { Build(); }

MenuBot::~MenuBot() {
  // The hook's function holds this, so it must not outlive the bot.
  if (hook_) engine::Engine::RemoveHook(hook_);
}

void MenuBot::Attach() {
  // A second call does nothing; two hooks would run the walk twice a frame.
  if (hook_) return;
  hook_ = engine::Engine::AddHook(engine::Engine::Phase::FrameEnd, [this] { Tick(); });
}

void MenuBot::Add(std::string what, std::function<bool()> run) {
  steps_.push_back({std::move(what), std::move(run)});
}

// Works in two phases, told apart by releaseAt_: below zero it looks for the control, otherwise
// the finger is down. With a reaction of 0.3, a control first seen at 10.0 is pressed at 10.3 and
// released at 10.4, each on the first frame at or after that time. If the next step taps too, its
// control is seen at 10.4 at the earliest and pressed at 10.7, so kTapGap matters just when the
// reaction is shorter than 0.15.
void MenuBot::Tap(const std::string& path) {
  Add("tap " + path, [this, path] {
    double now = Time::unscaledTime;
    // Once pressed, the touch is finished without looking at the control again, since the tap
    // itself may have hidden it.
    if (releaseAt_ >= 0) {
      if (now < releaseAt_) return false;
      thumb_.Release(now);
      releaseAt_ = -1;
      afterTap_ = now + kTapGap;
      ++taps_;
      return true;
    }
    Object* o = Reachable(path);
    if (!o) {
      // A control that drops out of reach, even for one frame, has to be seen for the full
      // reaction time again.
      seenSince_ = -1;
      return false;
    }
    if (seenSince_ < 0) seenSince_ = now;
    if (now - seenSince_ < config_.reaction || now < afterTap_) return false;
    // The rectangle is read at the moment of the press, so the touch follows a control that moved
    // while it was being watched.
    thumb_.Press(o->GetComponent<engine::ui::RectTransform>()->screenRect().center(), now);
    releaseAt_ = now + kTapHold;
    return false;
  });
}

void MenuBot::TapTimes(const std::string& path, int times) {
  // One step per tap, each waiting for the control again.
  for (int i = 0; i < times; ++i) Tap(path);
}

// The condition is tried at once, possibly in the same frame as the release of the tap before it,
// with no reaction time. It should therefore name something that tap changes, or it passes before
// the effect shows.
void MenuBot::WaitFor(const std::string& what, std::function<bool()> seen) {
  Add("see " + what, std::move(seen));
}

// Uses releaseAt_ as Tap does, so it must be below zero on entry; both steps reset it when they
// finish. The key goes down at once, with nothing to look for first, and does not count as a tap.
void MenuBot::BackKey() {
  Add("press the back key", [this] {
    double now = Time::unscaledTime;
    if (releaseAt_ < 0) {
      engine::InputInjector::KeyDown(engine::Key::Escape);
      releaseAt_ = now + kTapHold;
      return false;
    }
    if (now < releaseAt_) return false;
    engine::InputInjector::KeyUp(engine::Key::Escape);
    releaseAt_ = -1;
    return true;
  });
}

void MenuBot::Record(const std::string& name) {
  Add("note " + name, [this, name] {
    // A look takes a moment, as a person's does: the screen has settled by then.
    if (Time::unscaledTime - stepStart_ < config_.reaction) return false;
    ScreenRecord r;
    r.name = name;
    r.scene = SceneName();
    r.language =
        game::GameMultiLang::GetStringLanguageByEnum(game::GameMultiLang::CurrentLanguage());
    // The panel in front: the one under the middle of the screen, if any (else the whole view).
    Object* front = nullptr;
    engine::Vec2 middle = engine::Input::screenSize() * 0.5f;
    // Climbs from the hit object and keeps the one whose parent is a root. From a label inside
    // "RatePupUp" the result is RatePupUp itself; a hit on the root, or no hit, leaves front null.
    for (Object* o = engine::ui::EventSystem::RaycastTop(middle); o;
         o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
      if (o->transform.parent() && !o->transform.parent()->parent()) front = o;
    r.panel = front ? PathOf(front) : "";
    for (engine::ui::Canvas* c : DrawnCanvases()) {
      // Panels are listed for each drawn canvas, before the test below skips those without the
      // front panel. Texts come from the front panel alone, or from all drawn canvases when there
      // is none.
      for (engine::Transform* ch : c->gameObject()->transform.children())
        if (Shown(ch->gameObject()))
          r.panels.push_back(c->gameObject()->name + "/" + ch->gameObject()->name);
      Object* under =
          front && front->transform.parent() == &c->gameObject()->transform ? front : nullptr;
      if (front && !under) continue;
      for (auto* t : (under ? under : c->gameObject())->GetComponentsInChildren<engine::ui::Text>())
        if (t->enabled() && !t->text.empty() && OnDrawnCanvas(t->gameObject()))
          r.texts.push_back(t->text);
    }
    for (engine::ui::Selectable* s : Object::FindObjectsOfType<engine::ui::Selectable>()) {
      std::string path = PathOf(s->gameObject());
      // Compares the object as well as the path, because Reachable may return a different control
      // whose path has the same ending.
      if (Reachable(path) == s->gameObject()) r.controls.push_back(path);
    }
    std::sort(r.controls.begin(), r.controls.end());
    r.checks.push_back({"musicMixerDb", Volume("Music")});
    r.checks.push_back({"soundMixerDb", Volume("Sound")});
    // These two entries exist on the main menu alone, so a reader of the checks should look them
    // up by name, not by position.
    if (game::MainManuCanvas* m = Menu()) {
      r.checks.push_back({"hunterProgress", m->hunterProgress});
      r.checks.push_back({"islandProgress", m->islandProgress});
    }
    r.checks.push_back({"timeScale", Time::timeScale});
    r.checks.push_back({"quitRequested", engine::Application::IsQuitRequested() ? 1 : 0});
    engine::Log::Info("autoplay menu: on " + name + " (" + r.scene + ", " +
                      std::to_string(r.texts.size()) + " texts, " +
                      std::to_string(r.controls.size()) + " controls)");
    // The record is moved away here, so the log line that reads it has to come first.
    screens_.push_back(std::move(r));
    return true;
  });
}

// Only queues steps; nothing is tapped until Tick runs them. The order matters: the locked popups
// come before the title taps that open the modes, and the same mode buttons lead into the scenes
// afterwards. The walk thus expects to start with both modes locked.
void MenuBot::Build() {
  // Returns a condition that runs long after Build has ended, so the inner function captures by
  // value. The same holds for the two helpers that follow.
  auto popupClosed = [](const char* popup) {
    return [popup] {
      game::MainManuCanvas* m = Menu();
      if (!m) return false;
      // Compared as strings, since comparing the raw pointers would compare addresses.
      engine::Object* p = std::string(popup) == "rate" ? m->ratePupUp.get()
                          : std::string(popup) == "more"
                              ? (m->moreGamPupUp ? m->moreGamPupUp->gameObject() : nullptr)
                              : nullptr;
      return !Shown(p) && MenuUp();
    };
  };
  auto volumeIs = [](const char* mixer, float db) {
    // An exact comparison: a mixer still fading, say at -79.5, does not pass.
    return [mixer, db] { return Volume(mixer) == db; };
  };
  // Expects the toggle to be on at the start, as the first tap has to lead to -80; the second then
  // leaves it as it was. For "settings" and the Music mixer the record is named "settings, music
  // off".
  auto switchTwice = [&](const std::string& toggle, const char* mixer, const std::string& name) {
    Tap(toggle);
    WaitFor(std::string(mixer) + " mixer silent", volumeIs(mixer, -80));
    Record(name + ", " + (std::string(mixer) == "Music" ? "music" : "sound") + " off");
    Tap(toggle);
    WaitFor(std::string(mixer) + " mixer back on", volumeIs(mixer, 0));
  };
  auto language = [](game::GameMultiLang::Language l) {
    return [l] {
      game::MainManuCanvas* m = Menu();
      bool english = l == game::GameMultiLang::Language::English;
      // MenuUp comes first because it is true only when the menu exists, which makes it valid to
      // use m afterwards. The title shown tells that the reloaded menu has taken up the language.
      return MenuUp() && game::GameMultiLang::CurrentLanguage() == l &&
             Shown(english ? m->titleEnglish.get() : m->titelFarsi.get());
    };
  };

  WaitFor("the main menu", MenuUp);
  Record("main menu");
  // The locked modes: each opens its popup with the way there.
  for (auto [button, popup, name] : {std::tuple{"HunterModeButton", "PupUpHunterMode", "survival"},
                                     std::tuple{"IslandModeButton", "PupUpIslandMode", "island"}}) {
    // The close button stands for the popup: once it can be tapped, the popup is open.
    std::string close = std::string(popup) + "/Safe/Box/CloseButton";
    Tap(std::string(kMenu) + button);
    WaitFor(std::string(name) + " locked popup", [close] { return Reachable(close) != nullptr; });
    Record(std::string(name) + " locked popup");
    Tap(close);
    WaitFor("the main menu again", MenuUp);
  }
  // Settings: music and sound off and on.
  Tap(std::string(kMenu) + "SettingButton");
  WaitFor("the settings panel",
          [] { return Reachable(std::string(kSettings) + "MusicRow/MusicToggle"); });
  Record("settings");
  switchTwice(std::string(kSettings) + "MusicRow/MusicToggle", "Music", "settings");
  switchTwice(std::string(kSettings) + "SoundRow/SoundToggle", "Sound", "settings");
  // The language and back: each reloads the menu.
  Tap(std::string(kSettings) + "LanguageRow/LanguageFa");
  WaitFor("the main menu in Farsi", language(game::GameMultiLang::Language::Farsi));
  Record("main menu (Farsi)");
  Tap(std::string(kMenu) + "SettingButton");
  WaitFor("the settings panel in Farsi",
          [] { return Reachable(std::string(kSettings) + "LanguageRow/LanguageEn"); });
  Record("settings (Farsi)");
  Tap(std::string(kSettings) + "LanguageRow/LanguageEn");
  WaitFor("the main menu in English", language(game::GameMultiLang::Language::English));
  Record("main menu (English)");
  // More games: it slides in, and out again.
  Tap(std::string(kMenu) + "MoreGameButton");
  // Waits for the slide to end as well, since the close button may be reachable while the panel is
  // still moving.
  WaitFor("the more-games popup at rest", [] {
    game::MainManuCanvas* m = Menu();
    return m && m->moreGamPupUp &&
           !engine::Tweens::IsTweening(m->moreGamPupUp->moreGamePanel.get()) &&
           Reachable("MoreGamePupUp/Safe/MoreGamePanel/CloseButton");
  });
  Record("more games");
  Tap("MoreGamePupUp/Safe/MoreGamePanel/CloseButton");
  WaitFor("the more-games popup gone", popupClosed("more"));
  // The back key asks for a rating and does not quit.
  BackKey();
  WaitFor("the rate popup", [] { return Reachable("RatePupUp/Safe/Box/CloseButton") != nullptr; });
  Record("rate popup (back key)");
  Tap("RatePupUp/Safe/Box/CloseButton");
  WaitFor("the rate popup gone", popupClosed("rate"));
  // Thirty taps on the title open every mode.
  TapTimes(std::string(kMenu) + "HiddenTitleSpot", game::MainManuCanvas::kHiddenTaps);
  WaitFor("the main menu with every mode open", [] {
    game::MainManuCanvas* m = Menu();
    return MenuUp() && m->hunterProgress >= 100 && m->islandProgress >= 100;
  });
  Record("main menu (every mode open)");
  // The survival mode's first visit (its guide) and the way back from it.
  Tap(std::string(kMenu) + "HunterModeButton");
  WaitFor("survival guide",
          [] { return SceneName() == "SurvivalMode" && Reachable("GuidPanel/Safe/BackButton"); });
  Record("survival guide");
  Tap("GuidPanel/Safe/BackButton");
  WaitFor("the main menu again", MenuUp);
  // The island mode under way; the back key pauses it under the in-game settings, whose home
  // button leads back.
  Tap(std::string(kMenu) + "IslandModeButton");
  WaitFor("island mode", [] { return SceneName() == "IslandMode" && Reachable("PauseButton"); });
  Record("island mode");
  BackKey();
  WaitFor("the island's pause",
          [] { return Reachable(std::string(kPause) + "ButtonRow/HomeButton") != nullptr; });
  Record("island pause (back key)");
  Tap(std::string(kPause) + "ButtonRow/HomeButton");
  WaitFor("the main menu again", MenuUp);
  // The campaign, its settings inside the level, and home.
  Tap(std::string(kMenu) + "LevelModeButton");
  WaitFor("the campaign's start menu",
          [] { return SceneName() == "LevelMode" && Reachable("StartMenu/PlayButton"); });
  Record("campaign start menu");
  Tap("StartMenu/PlayButton");
  // No wait is needed between these two taps, as the second waits by itself until its button can
  // be reached.
  Tap("GameMenu/Safe/PauseButton");
  WaitFor("the in-game settings",
          [] { return Reachable(std::string(kPause) + "MusicRow/MusicToggle") != nullptr; });
  Record("in-game settings");
  switchTwice(std::string(kPause) + "MusicRow/MusicToggle", "Music", "in-game settings");
  Tap(std::string(kPause) + "ButtonRow/HomeButton");
  WaitFor("the main menu from the level", MenuUp);
  Record("main menu (home)");
  if (config_.quitWhenDone) {
    Tap(std::string(kMenu) + "QuitButton");
    // Keeps Tick from reaching Finish before the button has worked; otherwise Finish would request
    // the quit itself and hide a button that does nothing.
    WaitFor("the game quitting", [] { return engine::Application::IsQuitRequested(); });
  }
}

// Ends the walk for good and quits even when quitWhenDone is off. The touch is lifted here
// because, with done_ set, the step that would have released it never runs again.
void MenuBot::Fail(const std::string& why) {
  failure_ = why;
  engine::Log::Error("autoplay menu: FAILED: " + why);
  if (thumb_.down()) thumb_.Release(Time::unscaledTime);
  done_ = true;
  engine::Application::Quit();
}

void MenuBot::Finish() {
  done_ = true;
  engine::Log::Info("autoplay menu: done, " + std::to_string(screens_.size()) + " screens, " +
                    std::to_string(taps_) + " taps");
  if (!config_.quitWhenDone) return;
  // After a full walk the quit button has already made the request, so this is a fallback.
  if (!engine::Application::IsQuitRequested()) engine::Application::Quit();
}

// Runs as many steps as finish within the frame, then stops at the first that still waits.
// Clearing stepStart_ and seenSince_ gives the next step a fresh timeout and reaction time.
void MenuBot::Tick() {
  if (done_) return;
  double now = Time::unscaledTime;
  while (step_ < steps_.size()) {
    if (stepStart_ < 0) stepStart_ = now;
    if (!steps_[step_].run()) break;
    ++step_;
    stepStart_ = -1;
    seenSince_ = -1;
  }
  if (step_ >= steps_.size()) return Finish();
  // Checked after the step has had its turn, so one that succeeds late in the frame still passes.
  // With the default of 20, a step begun at 5.0 fails on the first frame past 25.0; reaction and
  // hold times count towards it.
  if (now - stepStart_ > config_.stepTimeout)
    Fail("could not " + steps_[step_].what + " within " +
         std::to_string(static_cast<int>(config_.stepTimeout)) + " s (scene '" + SceneName() +
         "')");
}

}  // namespace app::autoplay
