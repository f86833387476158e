/*
 * Connects the interface toolkit to the engine in one call. Component classes go into the type
 * registry under string names, some of their methods are registered for event binding, and the
 * sprite and font loaders are installed. From then on three engine hooks do the driving: one runs
 * the event system in the Input phase, one runs the UI system in the Render phase, and one clears
 * their state on Reset.
 */
#include "engine/ui/Module.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Font.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {
void InstallUi() {
  // The flag makes a repeated call a no-op. Without it the hooks would be added again, and
  // pointers would be processed twice in a frame. It is set before the work starts, so a nested
  // call returns at once too.
  static bool done = false;
  if (done) return;
  done = true;
  using namespace ui;
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<CanvasGroup>("CanvasGroup");
  TypeRegistry::Register<RectMask2D>("RectMask2D");
  TypeRegistry::Register<SafeAreaFitter>("SafeAreaFitter");
  // The string is the registered name and differs from the class name here, so renaming the class
  // must leave it alone.
  TypeRegistry::Register<UiImage>("Image");
  TypeRegistry::Register<Text>("Text");
  TypeRegistry::Register<UiGradient>("UiGradient");
  TypeRegistry::Register<Selectable>("Selectable");
  TypeRegistry::Register<Button>("Button");
  TypeRegistry::Register<Toggle>("Toggle");
  TypeRegistry::Register<ToggleGroup>("ToggleGroup");
  TypeRegistry::Register<Slider>("Slider");
  TypeRegistry::Register<Dropdown>("Dropdown");
  TypeRegistry::Register<ScrollRect>("ScrollRect");
  TypeRegistry::Register<FixedJoystick>("FixedJoystick");
  TypeRegistry::Register<LayoutElement>("LayoutElement");
  TypeRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  TypeRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  TypeRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  TypeRegistry::Register<ContentSizeFitter>("ContentSizeFitter");

  // Methods of the toolkit's own components that scenes may bind to events.
  UiMethods::Register<Toggle>("Toggle", "SetIsOn", &Toggle::SetIsOn);
  UiMethods::Register<Slider>("Slider", "SetValue", &Slider::SetValue);
  UiMethods::Register<Dropdown>("Dropdown", "SetValue", &Dropdown::SetValue);
  UiMethods::Register<Dropdown>("Dropdown", "Show", &Dropdown::Show);
  UiMethods::Register<Dropdown>("Dropdown", "Hide", &Dropdown::Hide);
  UiMethods::Register<ScrollRect>("ScrollRect", "SetHorizontalNormalizedPosition",
                                  &ScrollRect::SetHorizontalNormalizedPosition);
  UiMethods::Register<ScrollRect>("ScrollRect", "SetVerticalNormalizedPosition",
                                  &ScrollRect::SetVerticalNormalizedPosition);
  UiMethods::Register<FixedJoystick>("FixedJoystick", "ResetInput", &FixedJoystick::ResetInput);

  InstallSpriteLoader();
  InstallFontLoader();

  // Input is latched by an earlier Input hook; the pass sees this frame's pointers.
  Engine::AddHook(Engine::Phase::Input, [] { EventSystem::Process(); });
  Engine::AddHook(Engine::Phase::Render, [] { UiSystem::OnRenderPhase(); });
  // Safe-area data is dropped together with event and UI state, so nothing kept in these three
  // carries over a reset.
  Engine::AddHook(Engine::Phase::Reset, [] {
    EventSystem::Reset();
    UiSystem::Reset();
    SafeArea::Clear();
  });
}
}  // namespace engine
