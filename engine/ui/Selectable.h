#pragma once
// Controls the pointer can operate: the Selectable base (interactable flag, colour tint of a
// target graphic while hovered or pressed), Button, Toggle (with ToggleGroup) and Slider.
// Tints fade on unscaled time, so controls keep working while Time::timeScale is 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // unscaled seconds
  void Fields(FieldVisitor& v);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // none: the graphic on this object
  ColorBlock colors;

  Selectable();
  ~Selectable() override;
  void Awake() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

  // interactable, and no CanvasGroup above forbids it.
  bool IsInteractable() const;
  bool IsPressed() const { return pointerDown_ && pointerInside_; }
  State currentState() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  // Advances every selectable's tint fade (the UI pass, unscaled time).
  static void UpdateAll(float unscaledDelta);

 protected:
  bool pointerDown_ = false;
  bool pointerInside_ = false;

 private:
  void UpdateTint(float dt, bool instant);
  Color tintFrom_{1, 1, 1, 1}, tintTo_{1, 1, 1, 1};
  float tintTime_ = 0;
  bool tintStarted_ = false;
};

// Press, release and click events. onClick fires when the press and the release both land on
// the button; onPressed at the press, onReleased at the release wherever it lands.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  UiEvent<> onPressed;
  UiEvent<> onReleased;

  void Fields(FieldVisitor& v) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

// An on/off control. Clicking flips isOn (a toggle of a group without allowSwitchOff stays on).
// graphic (the checkmark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  UiEvent<bool> onValueChanged;

  ~Toggle() override;
  void Awake() override;
  void OnEnable() override;
  void Fields(FieldVisitor& v) override;
  void LateUpdate() override;
  void OnPointerClick(PointerEventData& e) override;

  // Sets isOn; onValueChanged fires when it changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* g);

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();
  friend class ToggleGroup;
  ToggleGroup* registeredIn_ = nullptr;
};

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  ~ToggleGroup() override;
  void Fields(FieldVisitor& v) override;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  // Another toggle of the group turned on.
  void NotifyToggleOn(Toggle* t, bool notify);
  bool AnyTogglesOn() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  std::vector<Toggle*> toggles_;
};

// A value between minValue and maxValue set by pressing or dragging along the slider. fillRect
// spans from the start to the value; handleRect sits at the value.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  UiEvent<float> onValueChanged;

  void Fields(FieldVisitor& v) override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  // Clamped (and rounded with wholeNumbers); onValueChanged fires when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  // Places fillRect and handleRect for the current value (also done each frame).
  void UpdateVisuals();

 private:
  float Clamped(float v) const;
  void SetFromPointer(Vec2 screen);
  bool vertical() const {
    return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  }
  bool reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }
};

}  // namespace engine::ui
