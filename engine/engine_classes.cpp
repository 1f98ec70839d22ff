/*
 * Forwards the one registry to each subsystem's own registration function, so a new component
 * class is added in its subsystem's function and not here.
 */
#include "engine/engine_classes.h"

#include "engine/animation/animation_classes.h"
#include "engine/audio/audio_classes.h"
#include "engine/physics/physics_classes.h"
#include "engine/render/render_classes.h"
#include "engine/ui/ui_classes.h"

namespace Engine {

void Register_Engine_Classes(Class_Registry& registry) {
  Register_Physics_Classes(registry);
  Register_Ui_Classes(registry);
  Register_Animation_Classes(registry);
  Register_Render_Classes(registry);
  Register_Audio_Classes(registry);
}

}  // namespace Engine
