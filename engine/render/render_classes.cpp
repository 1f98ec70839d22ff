/*
 * Ties each render component class to its name in the registry. The class is a template argument
 * and the name a separate string, so renaming one leaves the other as it was; a new component
 * needs its header and a line here.
 */
#include "engine/render/render_classes.h"

#include "engine/core/class_registry.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/see_through_fader.h"
#include "engine/render/sprite_renderer.h"

namespace Engine {

void Register_Render_Classes(Class_Registry& registry) {
  registry.Add<Camera>("Camera");
  registry.Add<Mesh_Renderer>("Mesh_Renderer");
  registry.Add<Sprite_Renderer>("Sprite_Renderer");
  registry.Add<Particle_System>("Particle_System");
  registry.Add<Directional_Light>("Directional_Light");
  registry.Add<Environment>("Environment");
  registry.Add<See_Through_Fader>("See_Through_Fader");
}

}  // namespace Engine
