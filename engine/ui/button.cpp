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
  Press_Tween_ = Tween_Manager::Of(World()).Punch_Scale(Object(), Press_Punch, Press_Punch_Seconds);
}

void Button::On_Pointer_Click(const Pointer_Event&) {
  if (!Is_Interactable()) return;
  // Told after the click, so that feedback follows what it changed (a sound switched on
  // answers with its click); the world outlives a button that its click destroys.
  Engine::World& world = World();
  Click();
  Invoke_Listeners(Button_Clicks::Of(world).Listeners);
}

Button_Clicks& Button_Clicks::Of(World& world) {
  if (Button_Clicks* clicks = world.Service<Button_Clicks>()) return *clicks;
  world.Set_Service(std::make_unique<Button_Clicks>());
  return *world.Service<Button_Clicks>();
}

void Button::On_Disable() { Press_Tween_.Kill(true); }

bool Button::Is_Pressed() const {
  const Scene_Object* held = Pointer_Dispatch::Of(World()).Pressed_Element();
  return held && held->Is_Under(Object()) && Is_Interactable();
}

}  // namespace Engine
