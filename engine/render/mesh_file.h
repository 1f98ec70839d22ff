// The mesh files of content/meshes/: a low-poly model composed of primitive parts.
//
//   { "Shading": "Flat",                  default for the parts: "Flat" or "Smooth"
//     "Parts": [
//       { "Shape": "Cylinder",            see mesh_shapes.h (default "Box")
//         "Position": [0, 0.6, 0],        metres
//         "Rotation": [0, 0, 10],         Euler degrees
//         "Scale": [0.3, 1.2, 0.3],       the part's size in metres on each axis
//         "Color": "#8a5a3a",
//         "Shading": "Smooth",            overrides the file's
//         "Segments": 8, "Rings": 6,      divisions of round shapes (1..64, 2..32)
//         "Radius": 0.1,                  rounding of Rounded_Box and Rounded_Cylinder
//         "Taper": 0.6,                   top size relative to the bottom (Box, Cylinder)
//         "Noise": 0.05, "Seed": 3,       pushes vertices in and out (rocks, foliage)
//         "Noise_Axes": [1, 0, 1],        how much of the push each axis takes (a flat
//                                         disc whose edge wobbles: [1, 0, 1])
//         "Color_Jitter": 0.08,           varies the brightness face by face
//         "Mirror_X": true },             adds a copy mirrored across x = 0
//       { "Mesh": "Bush", "Position": [...], "Scale": [...], "Color": "#ffffff" }
//                                         a whole other mesh, scaled, its colours
//                                         multiplied by Color
//     ] }
//
// "Comment" keys are allowed in the file and in any part, and ignored. Any other unknown key, a bad value
// or an included mesh that cannot be built refuses the whole file, with a message
// naming the file, the part and the field.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_shapes.h"

namespace Engine {

enum class e_Mesh_Shading { Inherit, Flat, Smooth };

template <>
struct Enum_Names<e_Mesh_Shading> {
  static constexpr std::string_view Names[] = {"Inherit", "Flat", "Smooth"};
};

// One part of a mesh file.
struct Mesh_Part {
  std::string Comment;
  e_Mesh_Shape Shape = e_Mesh_Shape::Box;
  std::string Mesh;  // another mesh to include instead of a shape
  Vector3 Position;
  Vector3 Rotation;  // Euler degrees
  Vector3 Scale{1, 1, 1};
  Engine::Color Color = Engine::Color::White();
  e_Mesh_Shading Shading = e_Mesh_Shading::Inherit;
  int Segments = 12;
  int Rings = 6;
  float Radius = 0.1f;
  float Taper = 1;
  float Noise = 0;
  Vector3 Noise_Axes{1, 1, 1};
  int Seed = 0;
  float Color_Jitter = 0;
  bool Mirror_X = false;

  static void Describe(Record_Builder<Mesh_Part>& r) {
    r.Field("Comment", &Mesh_Part::Comment)
        .Field("Shape", &Mesh_Part::Shape)
        .Field("Mesh", &Mesh_Part::Mesh)
        .Field("Position", &Mesh_Part::Position)
        .Field("Rotation", &Mesh_Part::Rotation)
        .Field("Scale", &Mesh_Part::Scale)
        .Field("Color", &Mesh_Part::Color)
        .Field("Shading", &Mesh_Part::Shading)
        .Field("Segments", &Mesh_Part::Segments)
        .Field("Rings", &Mesh_Part::Rings)
        .Field("Radius", &Mesh_Part::Radius)
        .Field("Taper", &Mesh_Part::Taper)
        .Field("Noise", &Mesh_Part::Noise)
        .Field("Noise_Axes", &Mesh_Part::Noise_Axes)
        .Field("Seed", &Mesh_Part::Seed)
        .Field("Color_Jitter", &Mesh_Part::Color_Jitter)
        .Field("Mirror_X", &Mesh_Part::Mirror_X);
  }
};

// Finds an included mesh by name: the built mesh, or null with the reason in `error`.
using Mesh_Include = std::function<const Mesh_Data*(std::string_view name, std::string& error)>;

// Builds the mesh a file's JSON describes. `file_label` starts every message. On
// failure returns false with the first problem and how many more were found in `error`.
bool Build_Mesh(const Json& file, std::string_view file_label, const Mesh_Include& include, Mesh_Data& out,
                std::string& error);

}  // namespace Engine
