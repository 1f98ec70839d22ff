/*
 * Adds the audio module's two component types to a class registry, each under its own type name.
 */
#include "engine/audio/audio_classes.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_registry.h"

namespace Engine {

void Register_Audio_Classes(Class_Registry& registry) {
  registry.Add<Audio_Source>("Audio_Source");
  registry.Add<Audio_Listener>("Audio_Listener");
}

}  // namespace Engine
