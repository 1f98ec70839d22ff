/*
 * Reads, shapes and writes the value that a tween record drives. Start_Tween_Value has to run
 * before Write_Tween_Value, because it captures Start and End and resets the shake state that
 * later writes build on. Each write turns progress into a value for the record's shape and hands
 * it to the matching setter. Only shakes carry state from one write to the next: the current leg,
 * its two ends and the last direction stay in the record.
 */
#include "engine/tween/tween_record.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace Engine {

namespace {

// The cast is unchecked, so the target must be a Scene_Object. Float tweens, whose target may be
// any Ref_Target, go through Getter and Setter instead.
Transform& Transform_Of(Ref_Target& target) { return static_cast<Scene_Object&>(target).Transform(); }

Vector3 Read_Value(const Tween_Record& r, Ref_Target& target) {
  switch (r.Property) {
    case e_Tween_Property::Position: return Transform_Of(target).Position();
    case e_Tween_Property::Local_Position: return Transform_Of(target).Local_Position();
    case e_Tween_Property::Local_Scale: return Transform_Of(target).Local_Scale();
    case e_Tween_Property::Rotation: return Transform_Of(target).Euler_Angles();
    case e_Tween_Property::Local_Rotation: return Transform_Of(target).Local_Euler_Angles();
    case e_Tween_Property::Float: break;
  }
  return {r.Getter(), 0, 0};
}

void Write_Value(const Tween_Record& r, Ref_Target& target, Vector3 v) {
  switch (r.Property) {
    case e_Tween_Property::Position: Transform_Of(target).Set_Position(v); return;
    case e_Tween_Property::Local_Position: Transform_Of(target).Set_Local_Position(v); return;
    case e_Tween_Property::Local_Scale: Transform_Of(target).Set_Local_Scale(v); return;
    case e_Tween_Property::Rotation: Transform_Of(target).Set_Euler_Angles(v); return;
    case e_Tween_Property::Local_Rotation: Transform_Of(target).Set_Local_Euler_Angles(v); return;
    case e_Tween_Property::Float: r.Setter(v.x); return;
  }
}

bool Is_Rotation(e_Tween_Property p) {
  return p == e_Tween_Property::Rotation || p == e_Tween_Property::Local_Rotation;
}

// The same angle in [-180, 180].
float Wrap_Degrees(float degrees) { return degrees - 360.0f * std::round(degrees / 360.0f); }

Vector3 Random_Direction(Random& random) {
  Vector3 d = random.Inside_Unit_Sphere().Normalized();
  return d == Vector3::Zero() ? Vector3::Right() : d;
}

// Keeps only the axes the shake has strength on, so that a flat shake uses its full reach.
Vector3 Onto_Shaken_Axes(Vector3 d, Vector3 strength) {
  // With strength (5, 5, 0), a direction (0.6, 0, 0.8) becomes (1, 0, 0), so the offset reaches 5
  // on x instead of 3.
  return Vector3{strength.x != 0 ? d.x : 0, strength.y != 0 ? d.y : 0, strength.z != 0 ? d.z : 0}.Normalized();
}

// The shake path is a chain of legs between offsets; each new offset heads back roughly
// opposite to the last one, strays by up to Randomness degrees, and shrinks towards the
// end. `point` is the index of the leg end (1 .. leg count - 1).
Vector3 Next_Shake_Offset(Tween_Record& r, int point, int legs, Random& random) {
  Vector3 direction;
  if (r.Shake_Direction == Vector3::Zero()) {
    direction = Random_Direction(random);
  } else {
    direction = -r.Shake_Direction;
    // The axis is at right angles to the direction, so the turn strays by exactly the drawn angle.
    // Parallel vectors give no axis, and the plain reversal is kept.
    Vector3 axis = Cross(direction, Random_Direction(random)).Normalized();
    float angle = random.Range(-r.Randomness, r.Randomness);
    if (axis != Vector3::Zero()) direction = Quaternion::Angle_Axis(angle, axis) * direction;
  }
  direction = Onto_Shaken_Axes(direction, r.Goal);
  r.Shake_Direction = direction;
  // With 4 legs, points 1 to 3 fade to 0.75, 0.5 and 0.25; Shake_Offset ends the last leg at zero.
  float fade = 1.0f - static_cast<float>(point) / static_cast<float>(legs);
  return Scale(direction, r.Goal) * fade;
}

Vector3 Shake_Offset(Tween_Record& r, float t, Random& random) {
  // Vibrato 10 over 0.5 s gives 5 legs; t = 0.5 falls halfway along leg 2. At t = 1 the leg is
  // capped at 4, whose end is zero.
  int legs = std::max(1, static_cast<int>(std::lround(r.Vibrato * r.Duration)));
  int leg = std::min(legs - 1, static_cast<int>(t * static_cast<float>(legs)));
  if (leg < r.Shake_Leg) {  // played backwards (a yoyo or a restart): a fresh path
    r.Shake_Leg = -1;
    r.Shake_To = Vector3::Zero();
    r.Shake_Direction = Vector3::Zero();
  }
  // A long step still builds each leg it skips, since every offset depends on the direction before
  // it.
  while (r.Shake_Leg < leg) {
    ++r.Shake_Leg;
    r.Shake_From = r.Shake_To;
    int point = r.Shake_Leg + 1;
    r.Shake_To = point >= legs ? Vector3::Zero() : Next_Shake_Offset(r, point, legs, random);
  }
  float along = std::clamp(t * static_cast<float>(legs) - static_cast<float>(leg), 0.0f, 1.0f);
  return Lerp(r.Shake_From, r.Shake_To, along);
}

}  // namespace

float Punch_Curve(float t, float oscillations, float elasticity) {
  // The sine is zero at t = 0 and the decay factor at t = 1, so even a fractional number of
  // oscillations ends at rest.
  float swing = std::sin(2.0f * Pi * oscillations * t);
  if (swing < 0) swing *= elasticity;
  return swing * (1.0f - t);
}

void Start_Tween_Value(Tween_Record& r, Ref_Target& target) {
  r.Start = Read_Value(r, target);
  r.Started = true;
  if (r.Shape != e_Tween_Shape::To) {
    r.End = r.Start;
    r.Shake_Leg = -1;
    r.Shake_To = Vector3::Zero();
    r.Shake_Direction = Vector3::Zero();
  } else if (Is_Rotation(r.Property)) {
    // From 350 to 10 degrees the turn of -340 wraps to 20, so End is 370 and the plain Lerp goes
    // the short way.
    Vector3 turn = r.Goal - r.Start;
    r.End = r.Start + Vector3{Wrap_Degrees(turn.x), Wrap_Degrees(turn.y), Wrap_Degrees(turn.z)};
  } else {
    r.End = r.Goal;
  }
}

void Write_Tween_Value(Tween_Record& r, Ref_Target& target, float t, Random& random) {
  Vector3 v = r.End;
  switch (r.Shape) {
    case e_Tween_Shape::To:
      // At t = 1 the ease is skipped, so the tween lands exactly on End.
      if (t < 1) v = Lerp(r.Start, r.End, Evaluate_Ease(r.Ease, t));
      break;
    case e_Tween_Shape::Punch: {
      float oscillations = std::max(0.5f, static_cast<float>(r.Vibrato) * r.Duration);
      v = r.Start + r.Goal * Punch_Curve(t, oscillations, r.Elasticity);
      break;
    }
    case e_Tween_Shape::Shake: v = r.Start + Shake_Offset(r, t, random); break;
  }
  Write_Value(r, target, v);
}

}  // namespace Engine
