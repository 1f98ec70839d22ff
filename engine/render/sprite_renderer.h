// A picture in the world (a marker over a door, a speech bubble): a quad of the
// icon atlas at its object, facing the camera or lying in the object's x-y plane.
#pragma once

#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace Engine {

class Sprite_Renderer : public Render_Component<Sprite_Renderer, &Render_Registry::Sprites> {
 public:
  static void Describe(Class_Builder<Sprite_Renderer>& c) {
    c.Field("Sprite", &Sprite_Renderer::Sprite, Names_File_In("icons"))
        .Field("Color", &Sprite_Renderer::Color)
        .Field("Size", &Sprite_Renderer::Size)
        .Field("Billboard", &Sprite_Renderer::Billboard);
  }

  std::string Sprite;                            // an icon's name (content/icons/)
  Engine::Color Color = Engine::Color::White();  // tint and transparency
  Vector2 Size{1, 1};                            // metres, before the object's scale
  bool Billboard = true;                         // always faces the camera
};

}  // namespace Engine
