// The camera's projection, GPU-free: where world points land on the screen in the
// engine's left-handed frame, and the rays back through screen points.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/render/render_registry.h"

namespace {

// A portrait screen, so the middle is (270, 480) in the checks below.
constexpr Engine::Vector2 Screen{540, 960};

class Camera_Projection : public ::testing::Test {
 protected:
  Engine::Camera& Make_Camera(Engine::Vector3 position, Engine::Vector3 euler) {
    auto& o = World.Create_Object("Camera");
    o.Transform().Set_Position(position);
    o.Transform().Set_Euler_Angles(euler);
    return o.Add_Component<Engine::Camera>();
  }
  Engine::Runtime World;
};

TEST_F(Camera_Projection, A_Point_Straight_Ahead_Lands_In_The_Middle) {
  Engine::Camera& camera = Make_Camera({0, 0, 0}, {0, 0, 0});
  Engine::Vector3 p = camera.World_To_Screen({0, 0, 10}, Screen);
  EXPECT_NEAR(p.x, 270, 0.01);
  EXPECT_NEAR(p.y, 480, 0.01);
  // The third component is the depth along the view direction in world units, not a value squeezed
  // into 0 to 1.
  EXPECT_NEAR(p.z, 10, 1e-4);
}

TEST_F(Camera_Projection, Right_Up_And_Behind_Land_Where_They_Should) {
  // Looking down at the ground from behind, as the game's camera does.
  Engine::Camera& camera = Make_Camera({0, 14, -11}, {50, 0, 0});
  // Any point on the forward axis projects to the middle. Pitched down by 50 degrees, forward is
  // about (0, -0.77, 0.64), which puts the focus near (0, 2.5, -1.4).
  Engine::Vector3 focus = camera.Transform().Position() + camera.Transform().Forward() * 15;
  Engine::Vector3 center = camera.World_To_Screen(focus, Screen);
  EXPECT_NEAR(center.x, 270, 0.01);
  EXPECT_NEAR(center.y, 480, 0.01);
  EXPECT_GT(camera.World_To_Screen(focus + Engine::Vector3{1, 0, 0}, Screen).x, 270) << "world +x is screen right";
  // The camera's up is about (0, 0.64, 0.77), so a step along world z or along world y both climb
  // the screen.
  EXPECT_GT(camera.World_To_Screen(focus + Engine::Vector3{0, 0, 1}, Screen).y, 480)
      << "further forward is higher on the screen";
  EXPECT_GT(camera.World_To_Screen(focus + Engine::Vector3{0, 1, 0}, Screen).y, 480) << "world up is screen up";
  // The point is 9 behind the camera along z, which gives a depth of about -9 * 0.64 = -5.8. The
  // sign of z is what tells a caller that a point is behind.
  EXPECT_LT(camera.World_To_Screen({0, 14, -20}, Screen).z, 0) << "behind the camera";
}

TEST_F(Camera_Projection, The_Ray_Through_A_Projected_Point_Passes_Through_It) {
  Engine::Camera& camera = Make_Camera({3, 8, -6}, {35, -20, 0});
  for (Engine::Vector3 point : {Engine::Vector3{0, 0, 0}, Engine::Vector3{-4, 1, 5}, Engine::Vector3{6, -2, 9}}) {
    Engine::Vector3 s = camera.World_To_Screen(point, Screen);
    Engine::Ray ray = camera.Screen_Point_To_Ray({s.x, s.y}, Screen);
    Engine::Vector3 to_point = point - ray.Origin;
    // The projection onto the ray gives its closest point to the target, so the distance below is
    // how far the ray misses. This needs a direction of length 1, which is checked last, and it
    // holds wherever along the ray the origin lies.
    float along = Engine::Dot(to_point, ray.Direction);
    EXPECT_NEAR(Engine::Distance(ray.Point_At(along), point), 0, 1e-3);
    EXPECT_NEAR(ray.Direction.Magnitude(), 1, 1e-5);
  }
}

TEST_F(Camera_Projection, The_Live_Camera_Of_Highest_Priority_Renders) {
  Engine::Camera& low = Make_Camera({}, {});
  Engine::Camera& high = Make_Camera({}, {});
  low.Priority = 1;
  high.Priority = 5;
  auto& registry = Engine::Render_Registry::Of(World);
  EXPECT_EQ(registry.Main_Camera(), &high);
  // The inactive camera still exists with priority 5 but no longer counts, so the choice falls to
  // the one with priority 1.
  high.Object().Set_Active(false);
  EXPECT_EQ(registry.Main_Camera(), &low);
  World.Destroy(low.Object());
  // Destruction takes effect as the frame is stepped, so the registry is asked only afterwards.
  // With one camera inactive and the other gone, the answer is null.
  World.Step_Frame(1 / 60.f);
  EXPECT_EQ(registry.Main_Camera(), nullptr);
}

}  // namespace
