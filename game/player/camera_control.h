// The real camera takes over, every late tick, the pose and lens of a chosen target
// camera (home, game, or an external one a game action names), blending over a
// transition; the game camera rides a follow rig and blends between three presets.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace Engine {
class Camera;
}
class Game_Camera_Control;

class Camera_Control : public Engine::Component {
 public:
  Engine::Ref<Engine::Camera> Camera;                      // the real camera that renders
  Engine::Ref<Engine::Camera> Home_Camera;                 // target on the home screen
  Engine::Ref<::Game_Camera_Control> Game_Camera_Control;  // the game camera's follow rig
  Engine::Ref<Engine::Camera> Game_Camera;                 // target during play, a child of the rig
  Engine::Ref<Engine::Camera> Camera_Default;              // preset for normal play (values only)
  Engine::Ref<Engine::Camera> Camera_Close;                // preset while quest and trade popups are open
  Engine::Ref<Engine::Camera> Camera_Station;              // preset while drop-off popups are open
  Engine::Ref<Engine::Camera> Target_Camera;               // the camera being followed
  Engine::Vector3 Transition_Start_Pos;
  Engine::Quaternion Transition_Start_Rot;
  float Transition_Start_Fov = 60;
  float Transition_Duration = 0;         // seconds of the current switch
  float Transition_Smooth_Velocity = 0;  // spring state, kept across switches
  float Transition_Ratio = 0;            // 0..1

  void On_Late_Update(float delta_seconds) override;

  void Set_Home_Camera();
  // Switches to the game camera over 1 s and makes its rig follow the player.
  void Set_Game_Camera();
  // Puts the rig over the player, the game camera at its default preset and the real
  // camera on the game camera, at once: after a restore, the first picture shows the
  // player where the save left them, and the switch to the game camera has no way to go.
  void Place_Game_Camera();
  void Set_External_Camera(Engine::Camera* cam, float transition);
  void Unset_External_Camera(float transition);
  void Set_Game_Camera_Default();
  void Set_Game_Camera_Quest();
  void Set_Game_Camera_Station_Drop();

  static void Describe(Engine::Class_Builder<Camera_Control>& c);

 private:
  void Set_Camera(Engine::Camera* target, float transition);
  void Blend_Game_Camera_To(Engine::Camera* preset);
};

// The follow rig: trails its target with a little look-ahead in the direction of travel.
// Late ticks run in scene order: author the rig before the camera control, so that the
// real camera copies the rig's pose of the same frame.
class Game_Camera_Control : public Engine::Component {
 public:
  Engine::Ref<Engine::Scene_Object> Camera_Target;  // what the rig follows
  float Follow_Speed = 0.2f;                        // smoothing time of the follow, seconds
  Engine::Vector3 Follow_Pos_D;                     // the follow spring's state
  Engine::Quaternion Follow_Rot_D;                  // held, unused
  Engine::Vector3 Prev_Pos;                         // the target at the previous late tick
  float Look_Forward_Speed = 0.75f;                 // scale of the look-ahead
  Engine::Vector3 Look_Forward_Pos_D;               // held, unused
  Engine::Vector3 Look_Forward_Position;            // offset added to the target's position

  void On_Late_Update(float delta_seconds) override;
  // Starts following `target` from where the rig is.
  void Set_Target(Engine::Scene_Object* target);
  // Stands the rig at rest over `target` (no look-ahead, no follow speed).
  void Place_Over(const Engine::Scene_Object& target);

  static void Describe(Engine::Class_Builder<Game_Camera_Control>& c) {
    c.Field("Camera_Target", &Game_Camera_Control::Camera_Target)
        .Field("Follow_Speed", &Game_Camera_Control::Follow_Speed)
        .Field("Look_Forward_Speed", &Game_Camera_Control::Look_Forward_Speed);
  }
};
