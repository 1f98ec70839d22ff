// Small self-running motions for decorative objects: a bob along local z, a pulse of
// the scale, position and rotation shakes, and a steady spin. Each works from its own
// first-frame and frame hooks on its own node, on the world's clock (t: game seconds
// since the start; sine arguments in radians).
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

// Bobs the node along its local z axis (signs and markers lying in the model's x-y plane).
class Animate_PosY : public Engine::Component {
 public:
  float Animate_Speed = 3;       // radians per second
  float Animate_Amount = 0.25f;  // world units either side of the start

  void On_Start() override;
  void On_Update(float delta_seconds) override;

  static void Describe(Engine::Class_Builder<Animate_PosY>& c) {
    c.Field("Animate_Speed", &Animate_PosY::Animate_Speed).Field("Animate_Amount", &Animate_PosY::Animate_Amount);
  }

 private:
  Engine::Vector3 Base_Pos;  // the local position at the first frame
};

// Pulses the node's scale by the same amount on all three axes.
class Animate_Scale : public Engine::Component {
 public:
  float Animate_Speed = 3;       // radians per second
  float Animate_Amount = 0.25f;  // added to each axis at the crest

  void On_Start() override;
  void On_Update(float delta_seconds) override;

  static void Describe(Engine::Class_Builder<Animate_Scale>& c) {
    c.Field("Animate_Speed", &Animate_Scale::Animate_Speed).Field("Animate_Amount", &Animate_Scale::Animate_Amount);
  }

 private:
  Engine::Vector3 Base_Scale;  // the local scale at the first frame
};

// Wobbles the node's local position, each axis by its own amount, in step.
class Object_Position_Shaker : public Engine::Component {
 public:
  float Animate_Speed = 8;                              // radians per second
  Engine::Vector3 Animate_Amount{0.05f, 0.05f, 0.05f};  // world units per axis

  void On_Start() override;
  void On_Update(float delta_seconds) override;

  static void Describe(Engine::Class_Builder<Object_Position_Shaker>& c) {
    c.Field("Animate_Speed", &Object_Position_Shaker::Animate_Speed)
        .Field("Animate_Amount", &Object_Position_Shaker::Animate_Amount);
  }

 private:
  Engine::Vector3 Base_Position;  // the local position at the first frame
};

// Wobbles the node's local Euler angles; a node switched off stops straight.
class Object_Rotate_Shaker : public Engine::Component {
 public:
  float Animate_Speed = 8;                              // radians per second
  Engine::Vector3 Animate_Amount{0.05f, 0.05f, 0.05f};  // degrees per axis

  void On_Start() override;
  void On_Update(float delta_seconds) override;
  void On_Disable() override;

  static void Describe(Engine::Class_Builder<Object_Rotate_Shaker>& c) {
    c.Field("Animate_Speed", &Object_Rotate_Shaker::Animate_Speed)
        .Field("Animate_Amount", &Object_Rotate_Shaker::Animate_Amount);
  }

 private:
  Engine::Vector3 Base_Rotation;  // the local Euler angles at the first frame
  bool Started_ = false;          // Base_Rotation holds the start
};

// Spins the node steadily (pick-ups, windmill sails).
class Object_Rotator : public Engine::Component {
 public:
  Engine::Vector3 Rotation;  // degrees per second, per Euler axis

  void On_Update(float delta_seconds) override;

  static void Describe(Engine::Class_Builder<Object_Rotator>& c) { c.Field("Rotation", &Object_Rotator::Rotation); }
};
