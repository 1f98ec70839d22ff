#include "engine/ui/button.h"

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_dispatch.h"

namespace Engine {

bool Button::Is_Interactable() const { return Interactable && Is_Live() && Group_Effect::At(Object()).Interactable; }

void Button::Click() {
  if (!Is_Interactable()) return;
  Invoke_Listeners(On_Click);
  Invoke_Listeners(Click_Listeners);
}

void Button::On_Pointer_Down(const Pointer_Event&) {
  if (!Is_Interactable() || Press_Punch == Vector3::Zero()) return;
  // A press during the last punch restarts it from the button's resting scale.
  Press_Tween_.Kill(true);
  Press_Tween_ = World().Tweens().Punch_Scale(Object(), Press_Punch, Press_Punch_Duration);
}

void Button::On_Pointer_Click(const Pointer_Event&) { Click(); }

void Button::On_Disable() { Press_Tween_.Kill(true); }

bool Button::Is_Pressed() const {
  const Scene_Object* held = World().Pointers().Pressed_Element();
  return held && held->Is_Under(Object()) && Is_Interactable();
}

}  // namespace Engine
