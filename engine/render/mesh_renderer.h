// Draws one mesh of content/meshes/ at its object, tinted, optionally textured.
#pragma once

#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace Engine {

struct Mesh_Data;

class Mesh_Renderer : public Render_Component<Mesh_Renderer, &Render_Registry::Meshes> {
 public:
  static void Describe(Class_Builder<Mesh_Renderer>& c) {
    c.Field("Mesh", &Mesh_Renderer::Mesh, Names_File_In("meshes"))
        .Field("Color", &Mesh_Renderer::Color)
        .Field("Texture", &Mesh_Renderer::Texture)
        .Field("Texture_Offset", &Mesh_Renderer::Texture_Offset)
        .Field("Cast_Shadows", &Mesh_Renderer::Cast_Shadows)
        .Field("Receive_Shadows", &Mesh_Renderer::Receive_Shadows);
  }

  std::string Mesh;                              // name of content/meshes/<Mesh>.json
  Engine::Color Color = Engine::Color::White();  // multiplies the mesh's own colours; alpha below 1 blends
  std::string Texture;                           // a procedural texture's name, or empty
  Vector2 Texture_Offset;                        // shifts the texture (scrolling water)
  bool Cast_Shadows = true;
  bool Receive_Shadows = true;
  // Set while it runs, never authored: multiplies Color's alpha so that a prop can turn
  // see-through (See_Through_Fader) and back without touching its authored colour.
  float Fade = 1;

  // The alpha it is drawn with.
  float Drawn_Alpha() const { return Color.a * Fade; }

 private:
  friend class See_Through_Fader;
  // The shape the see-through fader read for Mesh, and the name it was read for: looked
  // up again only when Mesh changes.
  mutable std::string Shape_Name_;
  mutable const Mesh_Data* Shape_ = nullptr;
};

}  // namespace Engine
