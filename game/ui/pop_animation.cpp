/*
 * Grows a widget to its resting size and shrinks it away again with tween sequences; the stored
 * pop-out handle tells Pop_In whether a visible widget is on its way out.
 */
#include "game/ui/pop_animation.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace {
constexpr float Pop_Seconds = 0.25f;
constexpr float Shown_Scale = 0.7f;
// The deactivation comes just after the shrink has ended.
constexpr float Deactivate_At = 0.26f;
}  // namespace

void Pop_Animation::Pop_In(Engine::Scene_Object& widget) {
  // A pop-out under way would deactivate the widget just shown: call it off.
  bool leaving = Pop_Out_.Active();
  // Has to come after the Active() check above, which must see the pop-out still running.
  Pop_Out_.Kill();
  if (widget.Active_Self() && !leaving) return;
  // A widget caught in mid-shrink skips this block, so it grows from the size it has reached
  // instead of jumping to zero.
  if (!widget.Active_Self()) {
    widget.Set_Active(true);
    widget.Transform().Set_Local_Scale({0, 0, 0});
  }
  Engine::Tween_Manager& tweens = Engine::Tween_Manager::Of(widget.World());
  tweens.Sequence().Insert(0, tweens.Scale(widget, {Shown_Scale, Shown_Scale, Shown_Scale}, Pop_Seconds));
}

void Pop_Animation::Pop_Out(Engine::Scene_Object& widget) {
  if (!widget.Active_Self() || Pop_Out_.Active()) return;
  Engine::Tween_Manager& tweens = Engine::Tween_Manager::Of(widget.World());
  // Held as a Ref so that the callback, 0.26 s later, can test whether the widget still exists.
  Engine::Ref<Engine::Scene_Object> target(&widget);
  Pop_Out_ = tweens.Sequence()
                 .Insert(0, tweens.Scale(widget, {0, 0, 0}, Pop_Seconds))
                 .Insert_Callback(Deactivate_At, Engine::Callback<>::From_Function([target] {
                                    if (target) target->Set_Active(false);
                                  }));
}
