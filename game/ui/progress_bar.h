// A progress bar for one item kind: its icon, "count/max", a fill, and a check mark
// that lands while the fill blinks when the bar hides. No game flow drives it; it is a
// component in its own right.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/items/item_type.h"

class Progress_Bar : public Engine::Component {
 public:
  Engine::Ref<Engine::Image> Item_Icon;
  Engine::Ref<Engine::Text> Progress_Text;   // "count/max"
  Engine::Ref<Engine::Image> Progress_Fill;  // filled to count / max
  int Item_Max = 1;                          // above 0 before Set_Progress
  Engine::Ref<Engine::Image> Check_Image;
  Engine::Sequence Anim_Seq_Hide;  // the running hide, if any

  // Shows the bar at 0 of `item_max`, calling off a hide under way.
  void Show(Item_Kind item_type, int item_max);
  void Set_Item(Item_Kind item_type, int item_max);
  void Set_Progress(int count);
  // The check mark lands, the fill blinks three times, and the bar goes 1.5 s later.
  void Hide();

  static void Describe(Engine::Class_Builder<Progress_Bar>& c) {
    c.Field("Item_Icon", &Progress_Bar::Item_Icon)
        .Field("Progress_Text", &Progress_Bar::Progress_Text)
        .Field("Progress_Fill", &Progress_Bar::Progress_Fill)
        .Field("Item_Max", &Progress_Bar::Item_Max)
        .Field("Check_Image", &Progress_Bar::Check_Image)
        .Operation<&Progress_Bar::Hide>("Hide");
  }
};
