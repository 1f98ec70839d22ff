#include "engine/render/character_pose.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"

namespace Engine {

namespace {

using Keys = std::initializer_list<std::pair<float, float>>;

float Ease(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

// A value keyed over a state's progress, eased between the keys and held past the ends.
float Curve(float t, Keys keys) {
  const auto* k = keys.begin();
  if (t <= k->first) return k->second;
  for (const auto* next = k + 1; next != keys.end(); k = next, ++next)
    if (t <= next->first) return Lerp(k->second, next->second, Ease((t - k->first) / (next->first - k->first)));
  return k->second;
}

float Fraction(float t) { return t - std::floor(t); }

// Arms and legs hang down their joint's -y: turning by a negative x angle swings them
// forwards. The body stands up its +y: a positive x angle leans it forwards.
Vector3 Swing(float forward_degrees) { return {-forward_degrees, 0, 0}; }

bool Is_Arm(e_Limb limb) { return limb == e_Limb::Arm_L || limb == e_Limb::Arm_R; }
bool Is_Leg(e_Limb limb) { return limb == e_Limb::Leg_L || limb == e_Limb::Leg_R; }
// +1 for the right side, -1 for the left.
float Side(e_Limb limb) { return limb == e_Limb::Arm_R || limb == e_Limb::Leg_R ? 1.0f : -1.0f; }

// `slump` bows the body and head, in degrees.
Limb_Pose Idle_Pose(e_Limb limb, float t, float slump) {
  float breath = std::sin(2 * Pi * Fraction(t));
  switch (limb) {
    case e_Limb::Body: return {{slump * 0.5f, 0, 0}, {0, 0.012f * breath, 0}};
    case e_Limb::Head: return {{2 * breath + slump, 0, 0}, {0, 0.004f * breath, 0}};
    case e_Limb::Arm_L:
    case e_Limb::Arm_R: return {{0, 0, Side(limb) * (4 + 2 * breath)}, {}};
    default: return {};
  }
}

Limb_Pose Walk_Pose(e_Limb limb, float t, float walk_speed) {
  float amp = std::clamp(walk_speed, 0.6f, 1.5f);
  float s = std::sin(2 * Pi * Fraction(t));
  if (Is_Leg(limb)) return {Swing(Side(limb) * 35 * amp * s), {}};
  if (Is_Arm(limb)) return {Swing(-Side(limb) * 30 * amp * s) + Vector3{0, 0, Side(limb) * 5}, {}};
  if (limb == e_Limb::Body) return {{6 * amp, 4 * s, 0}, {}};
  if (limb == e_Limb::Head) return {{-3 * amp, -3 * s, 0}, {}};
  return {};
}

Limb_Pose Attack_Pose(e_Limb limb, std::string_view tool, float t) {
  if (tool == "Axe" || tool == "Pickaxe") {
    bool overhead = tool == "Pickaxe";
    if (limb == e_Limb::Arm_R || limb == e_Limb::Arm_L) {
      float raise = overhead ? 175 : 155;
      float arm = Curve(t, {{0, 0}, {0.35f, raise}, {0.52f, 35}, {0.7f, 45}, {1, 0}});
      return {Swing(limb == e_Limb::Arm_R ? arm : arm * 0.5f), {}};
    }
    if (limb == e_Limb::Body)
      return {{Curve(t, {{0, 0}, {0.35f, -6}, {0.52f, overhead ? 18.0f : 12.0f}, {1, 0}}),
               overhead ? 0 : Curve(t, {{0, 0}, {0.35f, -25}, {0.52f, 15}, {1, 0}}), 0},
              {}};
    return {};
  }
  if (tool == "Sickle") {
    if (limb == e_Limb::Arm_R)
      return {Swing(Curve(t, {{0, 0}, {0.2f, 70}, {0.8f, 70}, {1, 0}})) +
                  Vector3{0, Curve(t, {{0, 0}, {0.35f, 45}, {0.6f, -60}, {1, 0}}), 0},
              {}};
    if (limb == e_Limb::Body)
      return {{8 * Curve(t, {{0, 0}, {0.4f, 1}, {1, 0}}), Curve(t, {{0, 0}, {0.35f, 20}, {0.6f, -25}, {1, 0}}), 0}, {}};
    return {};
  }
  if (tool == "Spear") {
    if (limb == e_Limb::Arm_R)
      return {Swing(Curve(t, {{0, 0}, {0.3f, 70}, {0.45f, 95}, {0.65f, 90}, {1, 0}})),
              {0, 0, Curve(t, {{0, 0}, {0.3f, -0.08f}, {0.45f, 0.18f}, {0.7f, 0.1f}, {1, 0}})}};
    if (limb == e_Limb::Body) return {{Curve(t, {{0, 0}, {0.3f, -4}, {0.45f, 10}, {1, 0}}), 0, 0}, {}};
    return {};
  }
  if (tool == "Water") {
    if (Is_Arm(limb)) return {Swing(Curve(t, {{0, 0}, {0.4f, 70}, {0.7f, 60}, {1, 0}})), {}};
    if (limb == e_Limb::Body) return {{Curve(t, {{0, 0}, {0.4f, 30}, {0.7f, 30}, {1, 0}}), 0, 0}, {}};
    return {};
  }
  if (tool == "Watering_Can") {
    if (limb == e_Limb::Arm_R) return {Swing(Curve(t, {{0, 0}, {0.25f, 65}, {0.8f, 65}, {1, 0}})), {}};
    if (limb == e_Limb::Tool_Hand) return {{Curve(t, {{0, 0}, {0.3f, 35}, {0.75f, 35}, {1, 0}}), 0, 0}, {}};
    if (limb == e_Limb::Body) return {{Curve(t, {{0, 0}, {0.3f, 8}, {0.75f, 8}, {1, 0}}), 0, 0}, {}};
    return {};
  }
  // The hand, and any tool without a swing of its own: a quick reach forwards.
  if (limb == e_Limb::Arm_R) return {Swing(Curve(t, {{0, 0}, {0.3f, 40}, {0.45f, 100}, {0.7f, 80}, {1, 0}})), {}};
  if (limb == e_Limb::Arm_L) return {Swing(Curve(t, {{0, 0}, {0.45f, 25}, {1, 0}})), {}};
  if (limb == e_Limb::Body) return {{Curve(t, {{0, 0}, {0.45f, 8}, {1, 0}}), 0, 0}, {}};
  return {};
}

Limb_Pose Cheer_Pose(e_Limb limb, float t) {
  float in = Curve(t, {{0, 0}, {0.15f, 1}, {0.85f, 1}, {1, 0}});
  if (Is_Arm(limb)) {
    float wave = 12 * std::sin(4 * Pi * t);
    return {Swing(165 * in) + Vector3{0, 0, Side(limb) * (25 + wave) * in}, {}};
  }
  if (limb == e_Limb::Head) return {{-12 * in, 0, 0}, {}};
  return {};
}

Limb_Pose Intro_Pose(e_Limb limb, float t) {
  if (Is_Arm(limb))
    return {Swing(Curve(t, {{0, 10}, {0.15f, -20}, {0.3f, 150}, {0.45f, 40}, {0.65f, 10}})) +
                Vector3{0, 0, Side(limb) * Curve(t, {{0, 0}, {0.3f, 30}, {0.6f, 0}})},
            {}};
  if (Is_Leg(limb)) return {Swing(Side(limb) * Curve(t, {{0.15f, 0}, {0.3f, 20}, {0.45f, 0}})), {}};
  if (limb == e_Limb::Body) return {{Curve(t, {{0, 0}, {0.15f, 12}, {0.3f, -6}, {0.5f, 0}}), 0, 0}, {}};
  return {};
}

Limb_Pose Working_Pose(e_Limb limb, float t) {
  float f = Fraction(t);
  if (limb == e_Limb::Arm_R) return {Swing(Curve(f, {{0, 20}, {0.4f, 120}, {0.55f, 30}, {1, 20}})), {}};
  if (limb == e_Limb::Arm_L) return {Swing(35), {}};
  if (limb == e_Limb::Body) return {{Curve(f, {{0, 4}, {0.4f, -2}, {0.55f, 10}, {1, 4}}), 0, 0}, {}};
  if (limb == e_Limb::Head) return {{Curve(f, {{0, 10}, {0.55f, 16}, {1, 10}}), 0, 0}, {}};
  return {};
}

Limb_Pose Sad_Pose(e_Limb limb, float t) {
  Limb_Pose pose = Idle_Pose(limb, t, 10);
  if (limb == e_Limb::Head) pose.Angles.x += 18;
  if (Is_Arm(limb)) pose.Angles.z = -Side(limb) * 2;
  return pose;
}

Limb_Pose Lerp(const Limb_Pose& a, const Limb_Pose& b, float t) {
  return {Engine::Lerp(a.Angles, b.Angles, t), Engine::Lerp(a.Offset, b.Offset, t)};
}

float Walk_Speed_Of(const Animator& animator) {
  for (const auto& p : animator.Parameters())
    if (p.Name == "Walk_Speed") return animator.Get_Float("Walk_Speed");
  return 1;
}

template <class F>
auto Blended(const Animator& animator, F&& pose_of) {
  float speed = Walk_Speed_Of(animator);
  auto current = pose_of(Rig_Motion{animator.Current_State_Name(0), animator.Normalized_Time(0), speed});
  const std::string& previous = animator.Previous_State_Name(0);
  if (previous.empty()) return current;
  auto before = pose_of(Rig_Motion{previous, animator.Previous_Normalized_Time(0), speed});
  return Lerp(before, current, animator.Transition_Progress(0));
}

}  // namespace

e_Limb Limb_Named(std::string_view name) {
  static constexpr std::pair<std::string_view, e_Limb> names[] = {
      {"Body", e_Limb::Body},   {"Head", e_Limb::Head},   {"Arm_L", e_Limb::Arm_L},         {"Arm_R", e_Limb::Arm_R},
      {"Leg_L", e_Limb::Leg_L}, {"Leg_R", e_Limb::Leg_R}, {"Tool_Hand", e_Limb::Tool_Hand}, {"Lid", e_Limb::Lid}};
  for (const auto& [text, limb] : names)
    if (text == name) return limb;
  return e_Limb::None;
}

Limb_Pose Pose_Limb(e_Limb limb, const Rig_Motion& m) {
  std::string_view state = m.State;
  float t = m.Normalized_Time;
  if (state == "Walk") return Walk_Pose(limb, t, m.Walk_Speed);
  if (state.starts_with("Attack_")) return Attack_Pose(limb, state.substr(7), Clamp01(t));
  if (state == "Cheer") return Cheer_Pose(limb, Clamp01(t));
  if (state == "Intro") return Intro_Pose(limb, Clamp01(t));
  if (state == "Working") return Working_Pose(limb, t);
  if (state == "Sad") return Sad_Pose(limb, t);
  if (state == "Open") return limb == e_Limb::Lid ? Limb_Pose{{-110 * Ease(t), 0, 0}, {}} : Limb_Pose{};
  if (state == "Idle") return Idle_Pose(limb, t, 0);
  return {};
}

Vector3 Figure_Offset(const Rig_Motion& m) {
  float t = m.Normalized_Time;
  if (m.State == "Walk")
    return {0, 0.05f * std::clamp(m.Walk_Speed, 0.6f, 1.5f) * std::fabs(std::sin(2 * Pi * Fraction(t))), 0};
  if (m.State == "Cheer") {
    float c = Clamp01(t);
    return {0, 0.16f * std::fabs(std::sin(3 * Pi * c)) * Curve(c, {{0, 0}, {0.15f, 1}, {0.85f, 1}, {1, 0}}), 0};
  }
  if (m.State == "Intro")
    return {0, Curve(Clamp01(t), {{0, 0}, {0.15f, -0.06f}, {0.3f, 0.45f}, {0.45f, 0}, {0.55f, -0.04f}, {0.65f, 0}}), 0};
  return {};
}

Limb_Pose Animator_Limb_Pose(const Animator& animator, e_Limb limb) {
  return Blended(animator, [limb](const Rig_Motion& m) { return Pose_Limb(limb, m); });
}

Vector3 Animator_Figure_Offset(const Animator& animator) {
  return Blended(animator, [](const Rig_Motion& m) { return Figure_Offset(m); });
}

Matrix4 Posed_Local_To_World(const Scene_Object& object) {
  constexpr int Max_Depth = 64;
  const Scene_Object* chain[Max_Depth];
  int depth = 0;
  bool any_limb = false;
  for (const Scene_Object* o = &object; o && depth < Max_Depth; o = o->Parent()) {
    chain[depth++] = o;
    any_limb = any_limb || Limb_Named(o->Name()) != e_Limb::None;
  }
  if (!any_limb || depth == Max_Depth) return object.Transform().Local_To_World();

  Matrix4 world;
  const Animator* rig = nullptr;
  bool figure_moved = false;
  for (int i = depth - 1; i >= 0; --i) {
    const Scene_Object& o = *chain[i];
    const Engine::Transform& t = o.Transform();
    Matrix4 local = Matrix4::TRS(t.Local_Position(), t.Local_Rotation(), t.Local_Scale());
    e_Limb limb = rig ? Limb_Named(o.Name()) : e_Limb::None;
    if (limb != e_Limb::None) {
      Limb_Pose pose = Animator_Limb_Pose(*rig, limb);
      Matrix4 turn = Matrix4::TRS(pose.Offset, Quaternion::Euler(pose.Angles), Vector3::One());
      Matrix4 carried = local * turn;
      const Scene_Object* parent = o.Parent();
      if (limb == e_Limb::Tool_Hand && parent && parent->Name() != "Arm_R")
        if (const Scene_Object* arm = parent->Find_Child("Arm_R")) {
          const Engine::Transform& a = arm->Transform();
          Matrix4 joint = Matrix4::TRS(a.Local_Position(), a.Local_Rotation(), a.Local_Scale());
          Limb_Pose arm_pose = Animator_Limb_Pose(*rig, e_Limb::Arm_R);
          Matrix4 arm_turn = Matrix4::TRS(arm_pose.Offset, Quaternion::Euler(arm_pose.Angles), Vector3::One());
          carried = joint * arm_turn * joint.Inverse() * carried;
        }
      if (!figure_moved) {
        figure_moved = true;
        carried = Matrix4::TRS(Animator_Figure_Offset(*rig), Quaternion::Identity(), Vector3::One()) * carried;
      }
      local = carried;
    }
    world = world * local;
    if (const Animator* a = o.Get_Component<Animator>(); a && a->Is_Live() && a->Controller()) {
      rig = a;
      figure_moved = false;
    }
  }
  return world;
}

}  // namespace Engine
