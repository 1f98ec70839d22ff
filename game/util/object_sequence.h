// An authoring aid: lines up the children of its node at equal distances along a
// polyline, each turned to face along the path. Nothing in the running game calls it;
// tools (and tests) call Align_Objects.
#pragma once

#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

class Object_Sequence : public Engine::Component {
 public:
  float Distance = 1;                       // spacing of consecutive children along the path
  Engine::Vector3 Forward_Vector{0, 0, 1};  // the child's local direction that points along the path
  Engine::Vector3 Up_Vector{0, 1, 0};       // up when turning a child
  std::vector<Engine::Vector3> Points;      // the polyline, in the node's local space

  // Places and turns every child; with no points nothing moves.
  void Align_Objects();
  // The point `distance` along the path; the last point beyond its end or with fewer
  // than two points.
  Engine::Vector3 Get_Target_Point(float distance) const;

  static void Describe(Engine::Class_Builder<Object_Sequence>& c) {
    c.Field("Distance", &Object_Sequence::Distance)
        .Field("Forward_Vector", &Object_Sequence::Forward_Vector)
        .Field("Up_Vector", &Object_Sequence::Up_Vector)
        .Field("Points", &Object_Sequence::Points)
        .Operation<&Object_Sequence::Align_Objects>("Align_Objects");
  }
};
