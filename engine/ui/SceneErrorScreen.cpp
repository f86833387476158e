/*
 * Builds a replacement screen when a scene fails to load. Install stores the quit callback and
 * registers Build as the scene manager's failure handler; SetTexts may replace the wording, and
 * both live in one shared State. Build then creates a canvas with a backdrop, three text lines and
 * a button, whose action depends on whether the failure names a scene to go back to. Texts are
 * read while building, so a later SetTexts does not alter a screen already shown.
 */
#include "engine/ui/SceneErrorScreen.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine::ui {
namespace {

struct State {
  std::function<void()> quit;
  SceneErrorTexts texts;
};
// Constructed on first use, so Install and SetTexts may come in either order and the default texts
// apply until replaced.
State& S() {
  static State s;
  return s;
}

Text* AddText(Object* parent, const char* name, const std::string& text, int size, Vec2 at,
              Vec2 box, Color color) {
  Object* o = Object::Create(name, &parent->transform);
  RectTransform* r = RectTransform::Of(o);
  r->anchorMin = r->anchorMax = {0.5f, 0.5f};
  r->anchoredPosition = at;
  r->sizeDelta = box;
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  // Labels stay out of pointer hits, so the one lying over the button does not take its press.
  t->raycastTarget = false;
  return t;
}

// The first line of the reason, short enough for a phone screen; the log has the rest.
std::string Shown(const std::string& reason, const std::string& file) {
  std::string s = reason.substr(0, reason.find('\n'));
  // The file is on the line above; the parser's own tag says nothing to a player.
  if (!file.empty() && s.rfind(file + ": ", 0) == 0) s = s.substr(file.size() + 2);
  // Cuts the tag with its closing bracket and space: "[json.exception.parse_error.101] parse
  // error" becomes "parse error". Text without a complete tag stays as it is.
  if (auto a = s.find("[json.exception."); a != std::string::npos)
    if (auto b = s.find("] ", a); b != std::string::npos) s.erase(a, b + 2 - a);
  // 157 characters plus the three dots make exactly the limit of 160.
  if (s.size() > 160) s = s.substr(0, 157) + "...";
  return s;
}

}  // namespace

void SceneErrorScreen::Install(std::function<void()> quit) {
  S().quit = std::move(quit);
  SceneManager::SetFailureHandler(
      [](Scene& scene, const SceneLoadFailure& failure) { Build(scene, failure); });
}

void SceneErrorScreen::SetTexts(SceneErrorTexts texts) { S().texts = std::move(texts); }

const SceneErrorTexts& SceneErrorScreen::Texts() { return S().texts; }

void SceneErrorScreen::Build(Scene&, const SceneLoadFailure& failure) {
  const SceneErrorTexts& texts = S().texts;
  Object* root = Object::Create(kRootName);
  root->AddComponent<Canvas>()->sortingOrder = 900;
  RectTransform::Of(root);

  Object* back = Object::Create("Backdrop", &root->transform);
  RectTransform::Of(back)->Stretch();
  back->AddComponent<UiImage>()->color = Color(0.08f, 0.09f, 0.12f, 1);

  const Color light(0.95f, 0.95f, 0.95f, 1), dim(0.7f, 0.72f, 0.78f, 1);
  AddText(back, "Title", texts.title, 64, {0, 230}, {1600, 110}, light);
  AddText(back, "File", failure.file, 44, {0, 110}, {1600, 80}, Color(1, 0.78f, 0.35f, 1));
  AddText(back, "Reason", Shown(failure.reason, failure.file), 30, {0, 0}, {1600, 120}, dim);

  Object* button = Object::Create("Button", &back->transform);
  RectTransform* br = RectTransform::Of(button);
  br->anchorMin = br->anchorMax = {0.5f, 0.5f};
  br->anchoredPosition = {0, -220};
  br->sizeDelta = {460, 150};
  auto* plate = button->AddComponent<UiImage>();
  plate->SetSprite(Sprite::Generate("RoundedRect"));
  plate->color = Color(0.23f, 0.55f, 0.95f, 1);
  auto* b = button->AddComponent<Button>();
  // Copied because the click comes long after this call, when the failure passed by reference may
  // be gone. The quit callback, in contrast, is looked up at the click; if none is set, the button
  // does nothing.
  std::string target = failure.back;
  b->onClick.AddListener([target] {
    if (!target.empty())
      SceneManager::LoadScene(target);
    else if (S().quit)
      S().quit();
  });
  Text* label = AddText(button, "Label", target.empty() ? texts.quit : texts.back, 56, {0, 0},
                        {440, 140}, light);
  // Replaces the centred anchors, position and box given to AddText, so the label takes the size
  // of the button.
  RectTransform::Of(label->gameObject())->Stretch();
}

}  // namespace engine::ui
