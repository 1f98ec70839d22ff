/*
 * Draws a frame's mesh batches with instancing, through one program for lit surfaces and one for
 * shadow depth. Init must succeed first. Each frame, Upload copies the instances of the three
 * lists into one buffer and notes where each list starts; the draw methods then walk the same
 * lists in the same order, moving a byte offset along. The Draw_List must not change between
 * Upload and the draws, and the shadow map has to be filled before lit surfaces sample it.
 */
#include "app/render/mesh_pass.h"

using namespace Gl;

namespace {

// Locations 0 to 7 must match those set up in Gpu_Mesh_Cache. The inverse transpose keeps normals
// perpendicular under uneven scaling. A plate from -0.5 to 0.5 scaled to 8 m gets coordinates from
// -2 to 2, four repeats.
const char* const Lit_Vertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in mat4 i_Model;
layout(location = 7) in vec4 i_Tint;
uniform mat4 u_View_Projection;
uniform mat4 u_Sun_Matrix;
uniform float u_Shadow_Normal_Offset;
uniform vec2 u_Texture_Offset;
out vec3 v_World;
out vec3 v_Normal;
out vec4 v_Color;
out vec4 v_Sun_Position;
out vec2 v_Uv;
void main() {
  vec4 world = i_Model * vec4(a_Position, 1.0);
  vec3 normal = normalize(transpose(inverse(mat3(i_Model))) * a_Normal);
  v_World = world.xyz;
  v_Normal = normal;
  v_Color = a_Color * i_Tint;
  // The texture lies in the object's own x-z plane, two metres a repeat at any scale.
  v_Uv = a_Position.xz * vec2(length(i_Model[0].xyz), length(i_Model[2].xyz)) * 0.5 + u_Texture_Offset;
  // Sampling the shadow a little off the surface keeps lit faces free of speckles.
  v_Sun_Position = u_Sun_Matrix * vec4(world.xyz + normal * u_Shadow_Normal_Offset, 1.0);
  gl_Position = u_View_Projection * world;
}
)";

// Needs Lighting_Glsl in front for Sun_Shadow, Lighting, Fog and the camera and sky uniforms. The
// rim adds nothing where a surface faces the eye and 0.18 of the sky colour where it is seen edge
// on.
const char* const Lit_Fragment = R"(
in vec3 v_World;
in vec3 v_Normal;
in vec4 v_Color;
in vec4 v_Sun_Position;
in vec2 v_Uv;
uniform sampler2D u_Texture;
uniform float u_Textured;
uniform float u_Receive_Shadows;
out vec4 o_Color;
void main() {
  vec3 n = normalize(v_Normal);
  vec4 base = v_Color;
  if (u_Textured > 0.0) base.rgb *= texture(u_Texture, v_Uv).rgb;
  float shadow = mix(1.0, Sun_Shadow(v_Sun_Position), u_Receive_Shadows);
  vec3 color = base.rgb * Lighting(n, shadow);
  // A soft rim of sky light lifts silhouettes off the ground.
  vec3 to_eye = normalize(u_Camera_Position - v_World);
  color += u_Sky_Ambient * pow(1.0 - max(dot(n, to_eye), 0.0), 3.0) * 0.18;
  o_Color = vec4(Fog(color, v_World), base.a);
}
)";

const char* const Depth_Vertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 3) in mat4 i_Model;
uniform mat4 u_View_Projection;
void main() { gl_Position = u_View_Projection * i_Model * vec4(a_Position, 1.0); }
)";

// Depth is written without any fragment output, so the body can be empty.
const char* const Depth_Fragment = R"(
void main() {}
)";

// GLSL wants #version ahead of all other code, so it is added here and the shader texts leave it
// out.
std::string Glsl(const char* body, bool lit) {
  return std::string("#version 330 core\n") + (lit ? Lighting_Glsl : "") + body;
}

}  // namespace

Mesh_Pass::~Mesh_Pass() {
  // Init returns before making the buffer when a shader fails, hence the test.
  if (Instance_Buffer_) glDeleteBuffers(1, &Instance_Buffer_);
}

bool Mesh_Pass::Init(std::string& error) {
  if (!Lit_.Build("mesh", Glsl(Lit_Vertex, false).c_str(), Glsl(Lit_Fragment, true).c_str(), error)) return false;
  if (!Depth_.Build("shadow", Glsl(Depth_Vertex, false).c_str(), Glsl(Depth_Fragment, false).c_str(), error))
    return false;
  glGenBuffers(1, &Instance_Buffer_);
  return true;
}

void Mesh_Pass::Upload(const Draw_List& list) {
  Staging_.clear();
  auto append = [&](const std::vector<::Draw_Batch>& batches) {
    // Taken before the copy, so it is where this list begins. With 10 opaque and 3 transparent
    // instances, the lists start at records 0, 10 and 13.
    size_t offset = Staging_.size() * sizeof(Mesh_Instance);
    for (const auto& b : batches) Staging_.insert(Staging_.end(), b.Instances.begin(), b.Instances.end());
    return offset;
  };
  Opaque_Offset_ = append(list.Opaque);
  Transparent_Offset_ = append(list.Transparent);
  Shadow_Offset_ = append(list.Shadow_Casters);
  glBindBuffer(GL_ARRAY_BUFFER, Instance_Buffer_);
  // A fresh store each frame, so the GPU never waits on last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Staging_.size() * sizeof(Mesh_Instance)), Staging_.data(),
               GL_STREAM_DRAW);
}

void Mesh_Pass::Draw_Batch(const ::Draw_Batch& batch, size_t byte_offset, const Gpu_Mesh& mesh, Render_Stats& stats) {
  glBindVertexArray(mesh.Vertex_Array);
  // Must come before Point_Instances, whose pointer calls capture the bound buffer into the vertex
  // array bound above.
  glBindBuffer(GL_ARRAY_BUFFER, Instance_Buffer_);
  Gpu_Mesh_Cache::Point_Instances(byte_offset);
  auto count = static_cast<GLsizei>(batch.Instances.size());
  // The null pointer means byte 0 of the index buffer recorded in the vertex array.
  glDrawElementsInstanced(GL_TRIANGLES, mesh.Index_Count, GL_UNSIGNED_INT, nullptr, count);
  ++stats.Draw_Calls;
  // 36 indices are 12 triangles, so 10 instances add 120. A batch drawn depth first is counted
  // twice, as it is drawn twice.
  stats.Triangles += static_cast<size_t>(mesh.Index_Count / 3) * batch.Instances.size();
}

void Mesh_Pass::Draw_Shadow_Casters(const Draw_List& list, Gpu_Mesh_Cache& meshes, const Frame_Context& frame,
                                    Render_Stats& stats) {
  Depth_.Use();
  Depth_.Set("u_View_Projection", frame.Sun_View_Projection);
  // Pushing depth back a little in the map, with the normal offset, keeps lit faces clean.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The first value grows with the surface's slope and the second is a constant step. It is
  // switched off again below so that other passes keep their true depth.
  glPolygonOffset(1.5f, 2.0f);
  // Batches lie in the buffer in list order, so each one starts where the instances of the one
  // before end.
  size_t offset = Shadow_Offset_;
  for (const auto& batch : list.Shadow_Casters) {
    Draw_Batch(batch, offset, meshes.Get(batch.Mesh), stats);
    offset += batch.Instances.size() * sizeof(Mesh_Instance);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Mesh_Pass::Draw_Lit(const std::vector<::Draw_Batch>& batches, size_t offset, Gpu_Mesh_Cache& meshes,
                         Texture_Cache& textures, const Frame_Context& frame, Render_Stats& stats, bool depth_first) {
  Lit_.Use();
  Lit_.Set("u_View_Projection", frame.View_Projection);
  Apply_Lighting(Lit_, frame);
  // Apply_Lighting leaves unit 0 active, so the binds in the loop land there and the shadow map
  // stays on unit 1.
  Lit_.Set("u_Texture", 0);
  for (const auto& batch : batches) {
    // Texture 0 stands for none; u_Textured then makes the shader skip the sample.
    GLuint texture = batch.Material.Texture.empty() ? 0 : textures.Get(batch.Material.Texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    Lit_.Set("u_Textured", texture ? 1.0f : 0.0f);
    Lit_.Set("u_Texture_Offset", batch.Material.Texture_Offset);
    Lit_.Set("u_Receive_Shadows", batch.Material.Receive_Shadows ? 1.0f : 0.0f);
    const Gpu_Mesh& mesh = meshes.Get(batch.Mesh);
    // Lays down depth without colour first, so the second draw blends only the nearest surface and
    // the mesh's far side doesn't show through. That draw meets equal depths, so the depth test in
    // force must let equal values pass.
    if (depth_first) {
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_TRUE);
      Draw_Batch(batch, offset, mesh, stats);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      // Still off when the loop ends, so depth writes must be turned on again before depth is next
      // cleared or written.
      glDepthMask(GL_FALSE);
    }
    Draw_Batch(batch, offset, mesh, stats);
    offset += batch.Instances.size() * sizeof(Mesh_Instance);
  }
}

void Mesh_Pass::Draw_Opaque(const Draw_List& list, Gpu_Mesh_Cache& meshes, Texture_Cache& textures,
                            const Frame_Context& frame, Render_Stats& stats) {
  Draw_Lit(list.Opaque, Opaque_Offset_, meshes, textures, frame, stats, false);
}

void Mesh_Pass::Draw_Transparent(const Draw_List& list, Gpu_Mesh_Cache& meshes, Texture_Cache& textures,
                                 const Frame_Context& frame, Render_Stats& stats) {
  // Batches blend in list order and write depth, so a near one placed ahead of a far one would
  // hide it.
  Draw_Lit(list.Transparent, Transparent_Offset_, meshes, textures, frame, stats, true);
}
