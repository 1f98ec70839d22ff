/*
 * Implements small screen components that pass a trigger on to particles, callbacks or the ad
 * service.
 */
#include "game/shell/small_components.h"

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "game/services/ad_service.h"

void Confetti_Control::Describe(Engine::Class_Builder<Confetti_Control>& c) {
  c.Field("Confetti_Particles", &Confetti_Control::Confetti_Particles)
      .Operation<&Confetti_Control::Play_Confetti>("Play_Confetti");
}

void Confetti_Control::Play_Confetti() {
  if (Engine::Particle_System* particles = Confetti_Particles.Get()) {
    // Clearing first removes particles left from an earlier burst.
    particles->Clear();
    particles->Play();
  }
}

void Tap_Button::On_Pointer_Down(const Engine::Pointer_Event&) {
  Engine::World& world = World();
  // The index and the size are checked anew on each pass, because a callback may change the list.
  for (size_t i = 0; i < Button_Event.size(); ++i) Button_Event[i]();
  Invoke_Listeners(Engine::Button_Clicks::Of(world).Listeners);
}

void Settings_Button::Settings_Button_Clicked() {
  if (Ad_Service* ads = World().Service<Ad_Service>()) ads->Show_Settings_Panel();
}
