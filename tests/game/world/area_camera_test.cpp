// The camera that frames a revealed area: placed at its offset from the area's world
// position, looking at it, whatever the area's parent does to its local position.
#include "game/world/area_camera.h"

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "support/game_world.h"

namespace {

TEST(Area_Camera, Stands_At_Its_Offset_From_The_Areas_World_Position_And_Looks_At_It) {
  auto world = Kelvar_Test::Make_Game_World({});
  auto& island = world->Create_Object("Island");
  island.Transform().Set_Local_Position({10, 0, -4});
  // The parent is both moved and turned, so the area's local position (2, 0, 0) differs from its
  // world position, and a camera that used the local one would stand in the wrong place.
  island.Transform().Set_Local_Rotation(Engine::Quaternion::Euler({0, 90, 0}));
  auto& area = world->Create_Object("Meadow", &island);
  area.Transform().Set_Local_Position({2, 0, 0});
  const Engine::Vector3 centre = area.Transform().Position();

  auto& camera_object = world->Create_Object("Camera");
  auto& camera = camera_object.Add_Component<Area_Camera>();
  camera.Area = &area;
  camera.Offset = {0, 6, -6};
  Kelvar_Test::Run(*world, Kelvar_Test::Frame);

  const Engine::Vector3 at = camera_object.Transform().Position();
  // The offset is added along the world's axes. If it turned with the island, (0, 6, -6) would
  // point elsewhere and this distance would not be 0.
  EXPECT_NEAR((at - (centre + camera.Offset)).Magnitude(), 0, 1e-4f);
  // Runs opposite to the offset: 6 down and 6 forward, at length 1 about (0, -0.707, 0.707).
  const Engine::Vector3 to_centre = (centre - at).Normalized();
  EXPECT_NEAR(Engine::Dot(camera_object.Transform().Forward(), to_centre), 1, 1e-4f);
}

TEST(Area_Camera, Without_An_Area_Stays_As_Authored) {
  auto world = Kelvar_Test::Make_Game_World({});
  auto& camera_object = world->Create_Object("Camera");
  camera_object.Transform().Set_Local_Position({1, 2, 3});
  camera_object.Add_Component<Area_Camera>();
  // A frame has to run, since placing the camera is the component's work and without an area it
  // must skip it.
  Kelvar_Test::Run(*world, Kelvar_Test::Frame);
  EXPECT_NEAR((camera_object.Transform().Position() - Engine::Vector3{1, 2, 3}).Magnitude(), 0, 1e-6f);
}

}  // namespace
