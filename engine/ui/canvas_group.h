// A switch over a UI subtree: fades it, and stops its buttons or its pointer catching.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/tween/fade_target.h"

namespace Engine {

class Canvas_Group : public Component, public Fade_Target {
 public:
  float Alpha = 1;              // 0..1, multiplies the alpha of everything below
  bool Interactable = true;     // false: buttons below do not click
  bool Blocks_Raycasts = true;  // false: nothing below catches the pointer

  float Fade_Alpha() const override { return Alpha; }
  void Set_Fade_Alpha(float alpha) override { Alpha = alpha; }

  static void Describe(Class_Builder<Canvas_Group>& c) {
    c.Field("Alpha", &Canvas_Group::Alpha)
        .Field("Interactable", &Canvas_Group::Interactable)
        .Field("Blocks_Raycasts", &Canvas_Group::Blocks_Raycasts);
  }
};

// What the canvas groups above an element (and on it) do to it together.
struct Group_Effect {
  float Alpha = 1;
  bool Interactable = true;
  bool Blocks_Raycasts = true;

  // Adds the groups on `object` (enabled ones only): the one rule for combining groups.
  void Add_Groups_Of(const Scene_Object& object);
  // The effect of the groups on `object` and all its ancestors.
  static Group_Effect At(const Scene_Object& object);
};

}  // namespace Engine
