// The sun's shadow box, GPU-free: it holds what the camera sees nearby.
#include "app/render/sun_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

TEST(Sun_View, The_Sun_Box_Holds_What_The_Camera_Sees_Nearby) {
  Engine::World world;
  auto& o = world.Create_Object("Camera");
  o.Transform().Set_Position({0, 14, -11});
  o.Transform().Set_Euler_Angles({50, 0, 0});
  Engine::Camera& camera = o.Add_Component<Engine::Camera>();
  Engine::Vector3 sun = Engine::Vector3{-0.4f, -0.8f, 0.45f}.Normalized();
  Sun_View view = Fit_Sun_View(camera, {540, 960}, sun, 45, 2048);
  // A point 18 units ahead of the camera, which from this height and tilt lies close to the ground
  // near the origin.
  Engine::Vector3 focus = camera.Transform().Position() + camera.Transform().Forward() * 18;
  // The light travels along sun, so the last offset goes 30 units back towards its source, about
  // 24 of them upwards.
  for (Engine::Vector3 offset : {Engine::Vector3{}, Engine::Vector3{6, 0, 6}, Engine::Vector3{-6, 0, -4},
                                 Engine::Vector3{0, 3, 0}, sun * -30.0f}) {
    // After the transform, the box reaches from -1 to 1 on each axis, whatever its size in the
    // world.
    Engine::Vector3 p = view.View_Projection.Transform_Point(focus + offset);
    EXPECT_LT(std::fabs(p.x), 1);
    EXPECT_LT(std::fabs(p.y), 1);
    EXPECT_LT(std::fabs(p.z), 1) << "a caster up to 30 m towards the sun still casts";
  }
  EXPECT_GT(view.Texel_Size, 0);
  EXPECT_LT(view.Texel_Size, 0.1f);
}

}  // namespace
