#pragma once
// A drop-down list: shows the chosen option's text in captionText; a click opens a list of the
// options below the control (above it when there is no room), over a full-canvas blocker. Picking
// an option sets value, fires onValueChanged (when it changed) and closes the list; a press on
// the blocker closes it unchanged.
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine::ui {

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    Asset<Sprite> image;
    void Fields(FieldVisitor& v) {
      v("text", text);
      v("image", image);
    }
  };

  std::vector<OptionData> options;
  int value = 0;
  Ref<Text> captionText;
  Ref<UiImage> captionImage;
  UiEvent<int> onValueChanged;
  // Look of the list built when it opens (canvas units and colours).
  float itemHeight = 0;  // 0: the control's own height
  Color listColor{1, 1, 1, 1};
  Color itemColor{1, 1, 1, 1};
  Color selectedItemColor{0.85f, 0.9f, 1, 1};
  Color itemTextColor{0.1f, 0.1f, 0.1f, 1};
  int maxVisibleItems = 6;  // more options scroll

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;

  // Clamped to the options; onValueChanged fires when it changes. Refreshes the caption.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list's option objects (empty when closed), in option order.
  std::vector<Object*> items() const;

 private:
  void Pick(int index);
  Ref<Object> list_;
  Ref<Object> blocker_;
  std::vector<Ref<Object>> items_;
};

}  // namespace engine::ui
