/*
 * Keeps a chosen index into a list of options, shows that option in a caption text and image, and
 * on a click builds a temporary list of buttons under the root canvas. Show creates the blocker,
 * the list and one row per option; a row's click runs Pick, which calls SetValue and then Hide,
 * while a click on the blocker goes straight to Hide. list_ doubles as the open flag. The setters
 * end in RefreshShownValue, so code that writes options or value directly has to call it too.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

void Dropdown::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("options", options);
  v("value", value);
  v("captionText", captionText);
  v("captionImage", captionImage);
  v("onValueChanged", onValueChanged);
  v("itemHeight", itemHeight);
  v("listColor", listColor);
  v("itemColor", itemColor);
  v("selectedItemColor", selectedItemColor);
  v("itemTextColor", itemTextColor);
  v("maxVisibleItems", maxVisibleItems);
}

// The fields may have been filled without the setters, so the caption is brought into line once
// here.
void Dropdown::Start() { RefreshShownValue(); }

// The list and its blocker hang under the root canvas, not under this object, so disabling it
// would leave them on screen without the Hide.
void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

std::vector<Object*> Dropdown::items() const {
  std::vector<Object*> out;
  for (const auto& r : items_)
    if (r) out.push_back(r.get());
  return out;
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

// With 5 options, 9 becomes 4 and -2 becomes 0. The empty case is handled apart because std::clamp
// needs its upper bound, here n - 1, not to lie below the lower one.
void Dropdown::SetValueWithoutNotify(int v) {
  int n = static_cast<int>(options.size());
  value = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  RefreshShownValue();
}

// Compares after clamping: with 5 options and value 4, SetValue(9) leaves 4 and fires nothing.
void Dropdown::SetValue(int v) {
  int before = value;
  SetValueWithoutNotify(v);
  if (value != before) onValueChanged.Invoke(value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value = 0;
  RefreshShownValue();
}

// value is a public field and can be out of range, or 0 with no options; the caption text and
// image are then blanked.
void Dropdown::RefreshShownValue() {
  bool in = value >= 0 && value < static_cast<int>(options.size());
  if (Text* t = captionText.get()) t->text = in ? options[static_cast<size_t>(value)].text : "";
  if (UiImage* img = captionImage.get()) {
    img->sprite = in ? options[static_cast<size_t>(value)].image : Asset<Sprite>();
  }
}

namespace {

RectTransform* NewRect(const std::string& name, Object* parent) {
  Object* o = Object::Create(name, &parent->transform);
  return RectTransform::Of(o);
}

}  // namespace

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled()) return;
  RectTransform* self = gameObject()->GetComponent<RectTransform>();
  Canvas* canvas = self ? self->rootCanvas() : nullptr;
  if (!canvas) return;
  Object* root = canvas->gameObject();
  Rect me = self->canvasRect();
  Rect whole = root->GetComponent<RectTransform>()->rect();
  float rowH = itemHeight > 0 ? itemHeight : std::max(me.height, 1.0f);
  int n = static_cast<int>(options.size());
  // At least one row high, so an empty option list still opens as a visible box.
  int shown = std::max(1, std::min(n, std::max(1, maxVisibleItems)));
  float listH = rowH * static_cast<float>(shown);

  // A press anywhere else closes the list.
  RectTransform* blocker = NewRect("Blocker", root);
  blocker->Stretch();
  // The hit test looks at graphics only, so the blocker needs an image to receive presses; the
  // clear colour keeps the canvas visible through it.
  auto* shade = blocker->gameObject()->AddComponent<UiImage>();
  shade->color = Color::Clear();
  auto* close = blocker->gameObject()->AddComponent<Button>();
  close->transition = Transition::None;
  close->onClick.AddListener([this] { Hide(); });
  blocker_ = blocker->gameObject();

  RectTransform* list = NewRect("Dropdown List", root);
  list->anchorMin = list->anchorMax = {0, 0};
  list->sizeDelta = {me.width, listH};
  // Below is also the choice when neither side has room. The pivot is the corner that touches the
  // control: the list's top-left when below, its bottom-left when above.
  bool below = me.y - listH >= 0 || me.yMax() + listH > whole.height;
  list->pivot = below ? Vec2(0, 1) : Vec2(0, 0);
  list->anchoredPosition = below ? Vec2(me.x, me.y) : Vec2(me.x, me.yMax());
  list->gameObject()->AddComponent<UiImage>()->color = listColor;
  list_ = list->gameObject();

  // Rows live in a content rectangle that scrolls when there are more than fit.
  RectTransform* content = NewRect("Content", list->gameObject());
  // Anchored to the list's top edge at full width, so a positive y moves the content up and
  // reveals later rows.
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, rowH * static_cast<float>(n)};
  if (n > shown) {
    list->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Keep the chosen option in view.
    float top =
        std::clamp(static_cast<float>(value) * rowH, 0.0f, rowH * static_cast<float>(n - shown));
    // With 10 options, 6 shown, rows 30 high and value 8, 240 is clamped to 120: the last six rows
    // show and no gap opens below them.
    content->anchoredPosition = {0, top};
  }

  items_.clear();
  Text* caption = captionText.get();
  for (int i = 0; i < n; ++i) {
    RectTransform* item = NewRect("Item " + std::to_string(i), content->gameObject());
    item->anchorMin = {0, 1};
    item->anchorMax = {1, 1};
    item->pivot = {0.5f, 1};
    item->sizeDelta = {0, rowH};
    // Row i hangs i row heights below the content's top, hence the minus sign.
    item->anchoredPosition = {0, -rowH * static_cast<float>(i)};
    auto* bg = item->gameObject()->AddComponent<UiImage>();
    bg->color = i == value ? selectedItemColor : itemColor;
    auto* b = item->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([this, i] { Pick(i); });

    RectTransform* label = NewRect("Item Label", item->gameObject());
    label->Stretch();
    label->SetOffsetMin({10, 0});
    label->SetOffsetMax({-10, 0});
    auto* t = label->gameObject()->AddComponent<Text>();
    t->text = options[static_cast<size_t>(i)].text;
    t->color = itemTextColor;
    // Leaves the row's own image as the object that is hit.
    t->raycastTarget = false;
    t->alignment = TextAnchor::MiddleLeft;
    if (caption) {
      t->font = caption->font;
      t->fontSize = caption->fontSize;
      t->fontStyle = caption->fontStyle;
      t->alignment = caption->alignment;
      t->resizeTextForBestFit = caption->resizeTextForBestFit;
      t->resizeTextMinSize = caption->resizeTextMinSize;
      t->resizeTextMaxSize = caption->resizeTextMaxSize;
    } else {
      t->fontSize = std::max(10, static_cast<int>(rowH * 0.5f));
    }
    items_.push_back(item->gameObject());
  }
}

// Does nothing harmful when closed. Clearing the references makes IsExpanded false at once,
// whenever Destroy takes effect.
void Dropdown::Hide() {
  if (Object* l = list_.get()) Object::Destroy(l);
  if (Object* b = blocker_.get()) Object::Destroy(b);
  list_.reset();
  blocker_.reset();
  items_.clear();
}

// Listeners of onValueChanged run while the list is still open.
void Dropdown::Pick(int index) {
  SetValue(index);
  Hide();
}

}  // namespace engine::ui
