/*
 * Builds one triangle mesh from a JSON list of parts. Build_Mesh reads the fields, validates every
 * part, and only if no error was raised lets Append_Part add each part's triangles to the shared
 * output. A part is either a generated shape or a copy of another mesh, and may be followed by its
 * mirror image. Vertices and indices are only ever appended, so each step offsets its indices by
 * the vertices already there. Bounds are computed last, over everything.
 */
#include "engine/render/mesh_file.h"

#include <algorithm>

namespace Engine {

void Mesh_Data::Update_Bounds() {
  if (Vertices.empty()) {
    Bounds = {};
    return;
  }
  // Starting from a real vertex instead of zero keeps the origin out of the box: vertices from x =
  // 2 to 5 must give Min.x 2, not 0.
  Bounds.Min = Bounds.Max = Vertices.front().Position;
  for (const Mesh_Vertex& v : Vertices) {
    Bounds.Min = {std::min(Bounds.Min.x, v.Position.x), std::min(Bounds.Min.y, v.Position.y),
                  std::min(Bounds.Min.z, v.Position.z)};
    Bounds.Max = {std::max(Bounds.Max.x, v.Position.x), std::max(Bounds.Max.y, v.Position.y),
                  std::max(Bounds.Max.z, v.Position.z)};
  }
}

namespace {

Color Modulate(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Brightened(Color c, float factor) {
  return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
          std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

void Validate(const Mesh_Part& part, const Json& json, Read_Context& context) {
  // This asks the JSON, not the record, because Shape defaults to Box and would always look given.
  context.Check(!json.contains("Mesh") || !json.contains("Shape"), "a part has a \"Shape\" or a \"Mesh\", not both");
  // Append_Part takes an empty name to mean a shape, so an empty "Mesh" would quietly become a
  // box.
  context.Check(!json.contains("Mesh") || !part.Mesh.empty(), "Mesh", "names no mesh");
  context.Check(part.Scale.x > 0 && part.Scale.y > 0 && part.Scale.z > 0, "Scale",
                "must be above 0 on every axis (turn or mirror the part instead)");
  context.Check(part.Segments >= 1 && part.Segments <= 64, "Segments", "must be 1 to 64");
  context.Check(part.Rings >= 2 && part.Rings <= 32, "Rings", "must be 2 to 32");
  context.Check(part.Radius >= 0, "Radius", "must not be negative");
  context.Check(part.Taper >= 0 && part.Taper <= 4, "Taper", "must be 0 to 4");
  context.Check(part.Noise >= 0, "Noise", "must not be negative");
  context.Check(part.Noise_Axes.x >= 0 && part.Noise_Axes.y >= 0 && part.Noise_Axes.z >= 0, "Noise_Axes",
                "must not be negative");
  context.Check(part.Seed >= 0, "Seed", "must not be negative");
  context.Check(part.Color_Jitter >= 0 && part.Color_Jitter <= 1, "Color_Jitter", "must be 0 to 1");
}

// Averages face normals into shared vertices, after noise has bent the surface.
void Smooth_Normals(Shape_Geometry& g) {
  std::fill(g.Normals.begin(), g.Normals.end(), Vector3{});
  for (size_t t = 0; t + 2 < g.Indices.size(); t += 3) {
    uint32_t a = g.Indices[t], b = g.Indices[t + 1], c = g.Indices[t + 2];
    // The cross product is left at its full length, twice the triangle's area, so large faces
    // weigh more in the sum than small ones. Only the sum is brought to unit length.
    Vector3 face = Cross(g.Positions[b] - g.Positions[a], g.Positions[c] - g.Positions[a]);
    g.Normals[a] += face;
    g.Normals[b] += face;
    g.Normals[c] += face;
  }
  for (Vector3& n : g.Normals) n = n.Normalized();
}

void Append_Shape(const Mesh_Part& part, bool smooth, Mesh_Data& out) {
  Shape_Params params{part.Shape, part.Scale, part.Segments, part.Rings, part.Radius, part.Taper};
  Shape_Geometry g = Build_Shape(params);
  if (part.Noise > 0) {
    // The noise cell follows the part's largest side, so the bumps keep their proportion to it: a
    // Scale of (2, 1, 4) gives 4 * 0.35 = 1.4.
    float cell = std::max({part.Scale.x, part.Scale.y, part.Scale.z}) * 0.35f;
    Apply_Noise(g, part.Noise, part.Noise_Axes, cell, static_cast<uint32_t>(part.Seed));
    // Flat shading needs no such step, since it takes its normals from the bent triangles further
    // down.
    if (smooth) Smooth_Normals(g);
  }
  Quaternion rotation = Quaternion::Euler(part.Rotation);
  // The brightness varies by place, so that vertices in one place (a pole, a seam) agree.
  auto jitter = [&](Vector3 at) {
    if (part.Color_Jitter <= 0) return part.Color;
    // Positions are rounded to steps of 1/50, so tiny differences do not split a shared place:
    // 0.099 and 0.101 both give 5.
    auto cell = [](float v) { return static_cast<int>(std::lround(v * 50.0f)); };
    float h = Lattice_Hash(cell(at.x), cell(at.y), cell(at.z), static_cast<uint32_t>(part.Seed));
    // An h of 0.5 leaves the colour as it is; 0.75 with a Color_Jitter of 0.08 gives 1 + 0.5 *
    // 0.08 = 1.04.
    return Brightened(part.Color, 1 + (h * 2 - 1) * part.Color_Jitter);
  };
  // The shape counts its vertices from 0, so with 40 vertices already in the output its index 3
  // becomes 43.
  auto base = static_cast<uint32_t>(out.Vertices.size());
  if (smooth) {
    for (size_t i = 0; i < g.Positions.size(); ++i)
      out.Vertices.push_back(
          {rotation * g.Positions[i] + part.Position, rotation * g.Normals[i], jitter(g.Positions[i])});
    for (uint32_t index : g.Indices) out.Indices.push_back(base + index);
    return;
  }
  // Flat triangles share no vertices, because each corner must carry its own face's normal and
  // colour. The jitter is taken at the placed centre, so moving a flat part can change its shades;
  // a smooth part uses its unplaced positions and keeps them.
  for (size_t t = 0; t + 2 < g.Indices.size(); t += 3) {
    Vector3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = rotation * g.Positions[g.Indices[t + k]] + part.Position;
    Vector3 normal = Cross(p[1] - p[0], p[2] - p[0]).Normalized();
    Color color = jitter((p[0] + p[1] + p[2]) / 3);
    for (int k = 0; k < 3; ++k) {
      out.Indices.push_back(static_cast<uint32_t>(out.Vertices.size()));
      out.Vertices.push_back({p[k], normal, color});
    }
  }
}

void Append_Mesh(const Mesh_Part& part, const Mesh_Data& mesh, Mesh_Data& out) {
  Quaternion rotation = Quaternion::Euler(part.Rotation);
  auto base = static_cast<uint32_t>(out.Vertices.size());
  for (const Mesh_Vertex& v : mesh.Vertices) {
    // Normals are divided by the scale where positions are multiplied, or they would lean off a
    // stretched surface: at Scale (2, 1, 1) the normal (0.6, 0.8, 0) becomes (0.3, 0.8, 0) before
    // it is normalized. Validate has refused a scale of 0.
    Vector3 normal{v.Normal.x / part.Scale.x, v.Normal.y / part.Scale.y, v.Normal.z / part.Scale.z};
    out.Vertices.push_back({rotation * Scale(v.Position, part.Scale) + part.Position, (rotation * normal).Normalized(),
                            Modulate(v.Color, part.Color)});
  }
  for (uint32_t index : mesh.Indices) out.Indices.push_back(base + index);
}

// Adds the mirror image across x = 0 of the vertices and triangles from the marks on.
void Append_Mirror(Mesh_Data& out, size_t first_vertex, size_t first_index) {
  // The ends are fixed before anything is added, or the loops would run on into their own copies.
  size_t vertex_end = out.Vertices.size(), index_end = out.Indices.size();
  // The distance from a vertex to its copy: with vertices 10 to 33 it is 24, so 10 is copied to 34
  // and triangle (10, 11, 12) becomes (34, 36, 35).
  auto offset = static_cast<uint32_t>(vertex_end - first_vertex);
  for (size_t i = first_vertex; i < vertex_end; ++i) {
    Mesh_Vertex v = out.Vertices[i];
    v.Position.x = -v.Position.x;
    v.Normal.x = -v.Normal.x;
    out.Vertices.push_back(v);
  }
  // A mirror image turns the order round, so each triangle is written backwards.
  for (size_t t = first_index; t + 2 < index_end; t += 3)
    out.Indices.insert(out.Indices.end(),
                       {out.Indices[t] + offset, out.Indices[t + 2] + offset, out.Indices[t + 1] + offset});
}

// Adds one checked part: its shape, or the mesh it includes, and its mirror image.
void Append_Part(const Mesh_Part& part, e_Mesh_Shading file_shading, const Mesh_Include& include, Mesh_Data& out,
                 Read_Context& context) {
  size_t first_vertex = out.Vertices.size(), first_index = out.Indices.size();
  if (!part.Mesh.empty()) {
    std::string why;
    const Mesh_Data* included = include ? include(part.Mesh, why) : nullptr;
    if (!included) {
      Field_Scope field(context, "Mesh");
      context.Error(why.empty() ? "mesh \"" + part.Mesh + "\" cannot be included here" : why);
      return;
    }
    Append_Mesh(part, *included, out);
  } else {
    // Build_Mesh refuses Inherit for the file itself, so this ends as Flat or Smooth.
    e_Mesh_Shading own = part.Shading == e_Mesh_Shading::Inherit ? file_shading : part.Shading;
    Append_Shape(part, own == e_Mesh_Shading::Smooth, out);
  }
  // The mirror plane is that of the whole mesh, not the part's centre: a part at x = 2 gets its
  // copy at x = -2.
  if (part.Mirror_X) Append_Mirror(out, first_vertex, first_index);
}

// A whole file as authored.
struct Mesh_File {
  std::string Comment;
  e_Mesh_Shading Shading = e_Mesh_Shading::Flat;
  std::vector<Mesh_Part> Parts;

  static void Describe(Record_Builder<Mesh_File>& r) {
    r.Field("Comment", &Mesh_File::Comment).Field("Shading", &Mesh_File::Shading).Field("Parts", &Mesh_File::Parts);
  }
};

}  // namespace

bool Build_Mesh(const Json& file, std::string_view file_label, const Mesh_Include& include, Mesh_Data& out,
                std::string& error) {
  out = {};
  Read_Context context;
  context.File = std::string(file_label);
  if (!context.Check(file.is_object(), "expected an object with \"Parts\"")) {
    error = context.Errors_Text();
    return false;
  }
  Mesh_File authored;
  Read_Fields(Record_Fields<Mesh_File>(), &authored, file, context);
  // The checks below read the JSON alongside the records, so they need its shape right.
  if (!context.Failed()) {
    context.Check(authored.Shading != e_Mesh_Shading::Inherit, "Shading", "must be \"Flat\" or \"Smooth\"");
    context.Check(!authored.Parts.empty(), "\"Parts\" must be an array of at least one part");
    Field_Scope list(context, "Parts");
    for (size_t i = 0; i < authored.Parts.size(); ++i) {
      Field_Scope item(context, i);
      Validate(authored.Parts[i], file["Parts"][i], context);
    }
  }
  if (!context.Failed()) {
    Field_Scope list(context, "Parts");
    for (size_t i = 0; i < authored.Parts.size(); ++i) {
      Field_Scope item(context, i);
      Append_Part(authored.Parts[i], authored.Shading, include, out, context);
    }
  }

  if (context.Failed()) {
    error = context.Errors_Text();
    // Parts added before a failing include are dropped too.
    out = {};
    return false;
  }
  out.Update_Bounds();
  return true;
}

}  // namespace Engine
