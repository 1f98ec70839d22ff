/*
 * Fills a bar in proportion to a count and ends its display with a timed sequence that deactivates
 * the object. Show sets the maximum before the progress, since the fill and the text are both
 * computed from it. Hide stores its sequence so that a later Show can cancel the deactivation.
 */
#include "game/ui/progress_bar.h"

#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/items/item.h"

namespace {
constexpr float Check_Land_Seconds = 0.5f;
constexpr float Blink_Seconds = 0.1f;  // each half of a blink
constexpr int Blink_Steps = 6;         // out, in, three times
constexpr float Hide_After = 1.5f;

// A tween of an image's whole colour, from its colour when the tween starts to `goal`.
Engine::Tween Tween_Color(Engine::Tween_Manager& tweens, Engine::Image& image, Engine::Color goal, float duration) {
  // Shared by both lambdas: the first saves the starting colour here and returns 0, the second
  // uses the value running from 0 to 1 to mix from that colour towards `goal`.
  auto start = std::make_shared<Engine::Color>();
  Engine::Ref<Engine::Image> target(&image);
  return tweens.Tween_Float(
      image,
      [target, start] {
        if (target) *start = target->Color;
        return 0.0f;
      },
      [target, start, goal](float t) {
        if (target)
          target->Color = {Engine::Lerp(start->r, goal.r, t), Engine::Lerp(start->g, goal.g, t),
                           Engine::Lerp(start->b, goal.b, t), Engine::Lerp(start->a, goal.a, t)};
      },
      1, duration);
}
}  // namespace

void Progress_Bar::Show(Item_Kind item_type, int item_max) {
  Object().Set_Active(true);
  Set_Item(item_type, item_max);
  Set_Progress(0);
  if (Check_Image) Check_Image->Object().Set_Active(false);
  // Without this, the callback of an earlier Hide could still deactivate the bar just shown.
  Anim_Seq_Hide.Kill();
}

void Progress_Bar::Set_Item(Item_Kind item_type, int item_max) {
  if (Item_Icon) Item_Icon->Sprite = Item::Get_Item_Icon(item_type);
  Item_Max = item_max;
}

// The cast keeps the fraction: 3 of 4 fills 0.75, where integer division would give 0.
void Progress_Bar::Set_Progress(int count) {
  // A bar without a maximum shows nothing filled rather than a fill of no number.
  if (Progress_Fill) Progress_Fill->Fill_Amount = Item_Max > 0 ? static_cast<float>(count) / Item_Max : 0;
  if (Progress_Text) Progress_Text->Text = std::to_string(count) + "/" + std::to_string(Item_Max);
}

void Progress_Bar::Hide() {
  Engine::Tween_Manager& tweens = Engine::Tween_Manager::Of(World());
  Engine::Sequence sequence = tweens.Sequence();
  if (Engine::Image* check = Check_Image.Get()) {
    check->Object().Set_Active(true);
    check->Transform().Set_Local_Scale({2, 2, 2});
    sequence.Insert(0, tweens.Scale(check->Object(), {1, 1, 1}, Check_Land_Seconds));
  }
  if (Engine::Image* fill = Progress_Fill.Get())
    for (int step = 0; step < Blink_Steps; ++step) {
      // Even steps fade out and odd ones fade in, so the sixth, from 0.5 to 0.6 s, leaves the fill
      // opaque white.
      float alpha = step % 2 == 0 ? 0.0f : 1.0f;
      sequence.Insert(step * Blink_Seconds, Tween_Color(tweens, *fill, {1, 1, 1, alpha}, Blink_Seconds));
    }
  Engine::Ref<Engine::Scene_Object> bar(&Object());
  // Timed from the start of the sequence, so the bar stays for about 0.9 s after the last blink.
  sequence.Insert_Callback(Hide_After, Engine::Callback<>::From_Function([bar] {
                             if (bar) bar->Set_Active(false);
                           }));
  Anim_Seq_Hide = sequence;
}
