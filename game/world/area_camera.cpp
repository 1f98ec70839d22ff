/*
 * Sets the camera's position from the area first, then aims it from there.
 */
#include "game/world/area_camera.h"

#include "engine/core/scene_object.h"

void Area_Camera::Frame_Area() {
  Engine::Scene_Object* area = Area.Get();
  if (!area) return;
  Engine::Vector3 centre = area->Transform().Position();
  Transform().Set_Position(centre + Offset);
  Transform().Look_At(centre);
}
