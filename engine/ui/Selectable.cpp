/*
 * Implements the pointer-driven controls: a tinted base, and the button, toggle with its group,
 * and slider built on it. Pointer handlers update the pressed and inside flags, currentState ranks
 * them together with interactability, and UpdateAll fades the target graphic towards the matching
 * colour. The derived controls call the base handler before adding their own events. Toggles and
 * groups hold raw pointers to each other, which registration and both destructors keep consistent.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {
// Holds the constructed controls, awake or not. The constructor adds and the destructor removes,
// so no pointer outlives its object here; UpdateAll picks the active ones.
std::vector<Selectable*>& All() {
  static std::vector<Selectable*> all;
  return all;
}
}  // namespace

void ColorBlock::Fields(FieldVisitor& v) {
  v("normalColor", normalColor);
  v("highlightedColor", highlightedColor);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
  v("colorMultiplier", colorMultiplier);
  v("fadeDuration", fadeDuration);
}

Selectable::Selectable() { All().push_back(this); }

Selectable::~Selectable() { std::erase(All(), this); }

void Selectable::Awake() {
  RectTransform::Of(gameObject());
  // A graphic assigned beforehand is kept; otherwise the one on the same object is tinted.
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Flags are cleared before the tint is applied, so a control disabled under the pointer does not
  // come back still highlighted. The change is instant because UpdateAll skips disabled controls
  // and would not finish a fade.
  pointerDown_ = false;
  pointerInside_ = false;
  UpdateTint(0, true);
}

void Selectable::Fields(FieldVisitor& v) {
  v("interactable", interactable);
  v("transition", transition);
  v("targetGraphic", targetGraphic);
  v("colors", colors);
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // One enabled group that is not interactable blocks the control, from any level above or on the
  // object itself. A group that ignores its parents ends the search, but after its own flag was
  // checked.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    auto* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

Selectable::State Selectable::currentState() const {
  // The order is the priority: disabled hides a press, and a press hides the highlight.
  if (!IsInteractable()) return State::Disabled;
  if (IsPressed()) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }

void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::UpdateTint(float dt, bool instant) {
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  Color want;
  switch (currentState()) {
    case State::Normal:
      want = colors.normalColor;
      break;
    case State::Highlighted:
      want = colors.highlightedColor;
      break;
    case State::Pressed:
      want = colors.pressedColor;
      break;
    case State::Disabled:
      want = colors.disabledColor;
      break;
  }
  float k = colors.colorMultiplier;
  // The multiplier applies to alpha as well, and channels are capped at 1.
  want = {std::min(want.r * k, 1.0f), std::min(want.g * k, 1.0f), std::min(want.b * k, 1.0f),
          std::min(want.a * k, 1.0f)};
  if (!tintStarted_ || !(want == tintTo_)) {
    // A new goal starts from the tint now shown, so a fade interrupted halfway turns without a
    // jump. The very first goal starts from itself and appears at once. With a fadeDuration of
    // 0.1, a step of 0.05 gives the halfway colour.
    tintFrom_ = tintStarted_ ? g->tint() : want;
    tintTo_ = want;
    tintTime_ = 0;
    tintStarted_ = true;
  }
  tintTime_ += dt;
  float t =
      instant || colors.fadeDuration <= 0 ? 1.0f : std::min(1.0f, tintTime_ / colors.fadeDuration);
  g->SetTint(Lerp(tintFrom_, tintTo_, t));
}

void Selectable::UpdateAll(float dt) {
  // Iterates over a copy, so the loop does not depend on the registry staying unchanged.
  auto list = All();
  for (Selectable* s : list)
    if (s->isActiveAndEnabled()) s->UpdateTint(dt, false);
}

// Button.

void Button::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("onClick", onClick);
  v("onPressed", onPressed);
  v("onReleased", onReleased);
}

void Button::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (pointerDown_) onPressed.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
  // Saved first because the base call clears the flag. A release therefore counts only after an
  // accepted press, and only if the button is still interactable.
  bool was = pointerDown_;
  Selectable::OnPointerUp(e);
  if (was && IsInteractable()) onReleased.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

// Toggle.

void Toggle::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("isOn", isOn);
  v("graphic", graphic);
  v("group", group);
  v("onValueChanged", onValueChanged);
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnEnable() {
  // The group reference can be filled from loaded fields without any registration, so membership
  // is made up for here. registeredIn_ is the actual membership, and the check avoids registering
  // again on later enables.
  if (group && registeredIn_ != group.get()) SetGroup(group.get());
  ShowGraphic();
}

// Destructors rather than OnDestroy: a component that never woke is destroyed without it.
Toggle::~Toggle() {
  // Takes this toggle out of the group's list, which would otherwise keep a dangling pointer.
  if (registeredIn_) registeredIn_->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (registeredIn_) registeredIn_->Unregister(this);
  registeredIn_ = nullptr;
  group = g;
  if (!g) return;
  g->Register(this);
  registeredIn_ = g;
  // A toggle that joins while on turns the other members off, with their events. If several
  // members start on, the last to join stays on.
  if (isOn) g->NotifyToggleOn(this, true);
}

// Refreshed in every update, so a direct write to isOn shows up too, though without events or
// group rules.
void Toggle::LateUpdate() { ShowGraphic(); }

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetFadeAlpha(isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn == on) return;
  ToggleGroup* g = registeredIn_;
  if (!on && g && !g->allowSwitchOff && g->isActiveAndEnabled()) {
    // The group keeps one toggle on: this one stays on unless another is.
    bool other = false;
    for (Toggle* t : g->toggles())
      if (t != this && t->isOn) other = true;
    if (!other) return;
  }
  // Must be set before the group is told: the others may switch off only if they find another
  // member on, and this is the one they find. Their events come before this toggle's own. The
  // early return for an unchanged value keeps the calls from going round in circles.
  isOn = on;
  ShowGraphic();
  if (on && g) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn);
}

void ToggleGroup::Fields(FieldVisitor& v) { v("allowSwitchOff", allowSwitchOff); }

ToggleGroup::~ToggleGroup() {
  // Clears the back pointers, so toggles that outlive the group do not unregister from a destroyed
  // object.
  for (Toggle* t : toggles_) t->registeredIn_ = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // A copy, since listeners called during the loop may add or remove members.
  auto list = toggles_;
  for (Toggle* t : list) {
    if (t == on || !t->isOn) continue;
    if (notify)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn; });
}

// Slider.

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("fillRect", fillRect);
  v("handleRect", handleRect);
  v("direction", direction);
  v("minValue", minValue);
  v("maxValue", maxValue);
  v("wholeNumbers", wholeNumbers);
  v("value", value);
  v("onValueChanged", onValueChanged);
}

float Slider::Clamped(float v) const {
  // std::clamp needs ordered limits, and minValue may be larger than maxValue.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Listeners hear about real changes only: a value that clamps or rounds to the current one returns
// early.
void Slider::SetValue(float v) {
  float nv = Clamped(v);
  if (nv == value) return;
  value = nv;
  UpdateVisuals();
  onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamped(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero for an empty range. Inverted ranges work: from 10 to 0, a value of 2.5
  // gives 0.75.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

void Slider::UpdateVisuals() {
  int axis = vertical() ? 1 : 0;
  float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    // The fill is sized through its anchors along one axis. At t of 0.25 it spans 0 to 0.25, or
    // 0.75 to 1 when reversed, and the handle sits at 0.25 or 0.75.
    f->anchorMin[axis] = reversed() ? 1 - t : 0;
    f->anchorMax[axis] = reversed() ? 1 : t;
  }
  if (RectTransform* h = handleRect.get())
    h->anchorMin[axis] = h->anchorMax[axis] = reversed() ? 1 - t : t;
}

void Slider::LateUpdate() {
  // Catches direct writes to value or the limits; it corrects them without raising onValueChanged.
  value = Clamped(value);
  UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 screen) {
  RectTransform* area = nullptr;
  // The handle's and fill's anchors are fractions of their parent's rectangle, so the pointer is
  // measured in that same rectangle. The handle's parent is preferred, then the fill's, then the
  // slider itself.
  for (RectTransform* r : {handleRect.get(), fillRect.get()})
    if (!area && r && r->transform().parent())
      area = r->transform().parent()->gameObject()->GetComponent<RectTransform>();
  if (!area) area = gameObject()->GetComponent<RectTransform>();
  Vec2 local;
  if (!area || !area->ScreenToLocal(screen, local)) return;
  // Current because ScreenToLocal has just laid the area out.
  Rect r = area->laidOutRect();
  int axis = vertical() ? 1 : 0;
  float size = r.size()[axis];
  if (size <= 0) return;
  // In an area from -100 to 100, a pointer at 50 gives 0.75, or 0.25 once reversed. Pointers
  // beyond the ends stop at the limits.
  float t = std::clamp((local[axis] - r.min()[axis]) / size, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

// Without the threshold the handle follows the pointer from the first movement, after the press
// has already set the value.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine::ui
