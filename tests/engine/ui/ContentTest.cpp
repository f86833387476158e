// Interface objects described in a document, as scenes and templates describe them.
#include "engine/content/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class Counter : public Component {
 public:
  int clicks = 0;
  // Adds its argument instead of counting calls, so the final total also proves that the argument
  // arrived.
  void Add(int n) { clicks += n; }
};

TEST_F(UiTest, DocumentsBuildInterfacesWithTheirFieldNames) {
  // Two registrations are needed: this one lets an event binding find Add by name, and the next
  // lets the document create the component.
  UiMethods::Register<Counter>("Counter", "Add", &Counter::Add);
  TypeRegistry::Register<Counter>("Counter");
  // Objects refer to each other by id: "parent" builds the hierarchy, and the button's "ref"
  // points at the canvas object, which carries the Counter. Enum fields are written as numbers,
  // with image type 1 read as Sliced and alignment 4 as MiddleCenter.
  const char* doc = R"({"objects": [
    {"id": 1, "name": "Canvas", "components": [
      {"type": "Canvas", "fields": {"sortingOrder": 2, "matchWidthOrHeight": 1}},
      {"type": "Counter"}]},
    {"id": 2, "name": "Play", "parent": 1, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [100, 50], "sizeDelta": [300, 120]}},
      {"type": "Image", "fields": {"color": "#3366FFFF", "sprite": "Shapes/RoundedRect",
        "type": 1, "fillAmount": 0.5, "raycastTarget": true}},
      {"type": "Button", "fields": {"onClick": [
        {"target": {"ref": 1}, "component": "Counter", "method": "Add", "argument": "2"}],
        "colors": {"pressedColor": "#808080FF"}}}]},
    {"id": 3, "name": "Label", "parent": 2, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, 0]}},
      {"type": "Text", "fields": {"text": "Play", "font": "AssetFont/GUAVA CANDY",
        "fontSize": 30, "alignment": 4, "resizeTextForBestFit": true, "resizeTextMaxSize": 60,
        "color": "#FFFFFFFF", "raycastTarget": false}}]}]})";
  std::string error;
  // Parsing reports trouble through error, whereas a failed Instantiate returns null and leaves
  // its message in the log.
  auto t = Template::Parse("ui/Menu", doc, error);
  ASSERT_NE(t, nullptr) << error;
  Object* root = Instantiate(t.get());
  ASSERT_NE(root, nullptr) << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 2);
  Object* play = root->transform.Find("Play")->gameObject();
  auto* img = play->GetComponent<UiImage>();
  EXPECT_EQ(img->type, UiImage::Type::Sliced);
  // The green byte 0x66 is 102, and 102 / 255 = 0.4.
  EXPECT_NEAR(img->color.g, 0.4f, 1e-3f);
  auto* label = play->transform.Find("Label")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(label->resolvedFont()->name(), "AssetFont/GUAVA CANDY");

  // With anchors and pivot at zero, anchoredPosition is the rectangle's lower left corner, so it
  // starts at x = 100.
  Rect r = play->GetComponent<RectTransform>()->canvasRect();
  EXPECT_NEAR(r.x, 100, 0.01f);
  EXPECT_NEAR(r.width, 300, 0.01f);
  // Best fit may grow the text past its fontSize of 30, up to the maximum of 60.
  EXPECT_GT(label->cachedFontSize(), 30);

  // The scene's binding runs the counter's method with its argument.
  Press({200, 100});
  Release({200, 100});
  // One click calls Add once, with the text "2" converted to an int.
  EXPECT_EQ(root->GetComponent<Counter>()->clicks, 2);
  EXPECT_FALSE(Draw().quads.empty());
}

TEST_F(UiTest, DocumentErrorsNameTheField) {
  // Image has no field called fillAmmount. The document still parses, since field names are
  // checked against the component when it is instantiated.
  const char* doc = R"({"objects": [{"id": 1, "name": "Bad", "components": [
      {"type": "Image", "fields": {"fillAmmount": 0.5}}]}]})";
  std::string error;
  auto t = Template::Parse("ui/Bad", doc, error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(Instantiate(t.get()), nullptr);
  EXPECT_TRUE(log.Contains("fillAmmount"));
}

}  // namespace
}  // namespace ui_test
