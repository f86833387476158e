#include "game/services/ads/AdVideo.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/localization/GameMultiLang.h"

namespace game::ads {

using namespace engine;
using namespace engine::ui;

namespace {

struct VideoState {
  bool playing = false;
  std::string network;
  float remaining = 0;
  std::function<void(bool)> closed;
  Ref<Object> overlay;
  Ref<Object> closeButton;
  Ref<Text> countdown;
};

VideoState& V() {
  static VideoState v;
  return v;
}

// Rounds up, so 4.2 seconds left show as "5" and 0.3 as "1"; a negative rest shows as "0".
std::string Count(float remaining) {
  return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, remaining))));
}

// A key without a translation gives an empty label. The label ignores raycasts, so it doesn't
// catch clicks.
Text* AddText(Object* parent, const char* name, const std::string& key, int size, Vec2 anchor,
              Vec2 position, Vec2 box) {
  Object* o = Object::Create(name, &parent->transform);
  RectTransform* r = RectTransform::Of(o);
  r->anchorMin = r->anchorMax = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = box;
  auto* t = o->AddComponent<Text>();
  t->text = GameMultiLang::Traduction(key).value_or("");
  t->SetFont(GameMultiLang::CurrentFont());
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color(1, 1, 1, 0.85f);
  t->raycastTarget = false;
  return t;
}

// The state is cleared and the callback moved to a local before it runs. The callback may
// therefore start the next video with Play, and nothing here overwrites that video's state
// afterwards.
void Finish(bool watched) {
  auto& v = V();
  v.playing = false;
  v.network.clear();
  v.remaining = 0;
  if (v.overlay) Object::Destroy(v.overlay.get());
  v.overlay.reset();
  auto closed = std::move(v.closed);
  v.closed = nullptr;
  if (closed) closed(watched);
}

// Reads v.remaining for the first countdown text, so Play must set it beforehand.
void Build() {
  auto& v = V();
  // Above every game canvas and toast, and surviving a scene change while it plays.
  Object* root = Object::Create("RewardedVideoOverlay");
  Object::DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = 1000;
  RectTransform::Of(root);
  v.overlay = root;

  Object* back = Object::Create("Video", &root->transform);
  RectTransform::Of(back)->Stretch();
  // The game shows faintly through, as behind a phone's video player.
  back->AddComponent<UiImage>()->color = Color(0.05f, 0.06f, 0.09f, 0.9f);

  Object* play = Object::Create("PlayIcon", &back->transform);
  RectTransform* pr = RectTransform::Of(play);
  pr->anchorMin = pr->anchorMax = {0.5f, 0.5f};
  pr->anchoredPosition = {0, 60};
  pr->sizeDelta = {260, 260};
  auto* ring = play->AddComponent<UiImage>();
  ring->SetSprite(Sprite::Generate("Ring"));
  ring->color = Color(1, 1, 1, 0.85f);
  ring->raycastTarget = false;

  // The services report finds this text by the path Video/PlayIcon/Countdown; renaming one of
  // these objects empties its countdown entry.
  Object* count = Object::Create("Countdown", &play->transform);
  RectTransform::Of(count)->Stretch();
  auto* text = count->AddComponent<Text>();
  text->fontSize = 120;
  text->alignment = TextAnchor::MiddleCenter;
  text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  text->raycastTarget = false;
  text->text = Count(v.remaining);
  v.countdown = text;

  AddText(back, "Title", "ads_video_title", 64, {0.5f, 0.5f}, {0, 300}, {1400, 90});
  AddText(back, "Hint", "ads_video_hint", 44, {0.5f, 0.5f}, {0, -200}, {1400, 80});

  Object* close = Object::Create("Close", &back->transform);
  RectTransform* cr = RectTransform::Of(close);
  cr->anchorMin = cr->anchorMax = {1, 1};
  cr->anchoredPosition = {-90, -90};
  cr->sizeDelta = {110, 110};
  auto* circle = close->AddComponent<UiImage>();
  circle->SetSprite(Sprite::Generate("Circle"));
  circle->color = Color(1, 1, 1, 0.25f);
  auto* button = close->AddComponent<Button>();
  button->onClick.AddListener([] { AdVideo::Close(); });
  v.closeButton = close;
  Object* x = Object::Create("X", &close->transform);
  RectTransform::Of(x)->Stretch();
  auto* xt = x->AddComponent<Text>();
  xt->text = "X";
  xt->fontSize = 64;
  xt->alignment = TextAnchor::MiddleCenter;
  xt->raycastTarget = false;
}

}  // namespace

// When it returns false, the running video goes on and the new callback is dropped without being
// called.
bool AdVideo::Play(const std::string& network, float seconds, std::function<void(bool)> closed) {
  auto& v = V();
  if (v.playing) return false;
  v.playing = true;
  v.network = network;
  v.remaining = seconds;
  v.closed = std::move(closed);
  Build();
  // A video of no length ends as watched at once, so the callback runs before Play returns.
  if (v.remaining <= 0) Finish(true);
  return true;
}

bool AdVideo::Playing() { return V().playing; }
const std::string& AdVideo::Network() { return V().network; }
float AdVideo::Remaining() { return V().playing ? V().remaining : 0; }
Object* AdVideo::Overlay() { return V().overlay.get(); }
Object* AdVideo::CloseButton() { return V().playing ? V().closeButton.get() : nullptr; }

void AdVideo::Close() {
  if (!V().playing) return;
  // Tick finishes a video as soon as its time is up, so a close during the countdown reports
  // false.
  Finish(V().remaining <= 0);
}

void AdVideo::Tick(float seconds) {
  auto& v = V();
  if (!v.playing) return;
  v.remaining -= seconds;
  // With 5 seconds and ticks of 2, the rest goes 3, 1, -1 and the third tick finishes. The return
  // keeps the line below from touching a countdown whose overlay was just destroyed.
  if (v.remaining <= 0) {
    Finish(true);
    return;
  }
  if (v.countdown) v.countdown->text = Count(v.remaining);
}

// Unlike Finish, this never runs the callback. The overlay is destroyed first because the
// assignment drops the reference to it.
void AdVideo::Reset() {
  auto& v = V();
  if (v.overlay) Object::Destroy(v.overlay.get());
  v = VideoState{};
}

}  // namespace game::ads
