/*
 * Walks from an element up through its parents, folding every enabled canvas group into one
 * effect.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"

namespace Engine {

void Group_Effect::Add_Groups_Of(const Scene_Object& object) {
  for (size_t i = 0; i < object.Component_Count(); ++i) {
    auto* group = dynamic_cast<const Canvas_Group*>(object.Component_At(i));
    if (!group || !group->Enabled()) continue;
    // Order does not matter: two groups at 0.5 give 0.25, and no group can undo another's false.
    Alpha *= Clamp01(group->Alpha);
    Interactable = Interactable && group->Interactable;
    Blocks_Raycasts = Blocks_Raycasts && group->Blocks_Raycasts;
  }
}

Group_Effect Group_Effect::At(const Scene_Object& object) {
  Group_Effect effect;
  for (const Scene_Object* o = &object; o; o = o->Parent()) effect.Add_Groups_Of(*o);
  return effect;
}

}  // namespace Engine
