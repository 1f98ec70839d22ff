// Keeps its object in sight: the props that stand between the main camera and it turn
// see-through while they cover it, and fade back once they no longer do.
//
// A prop covers the object when a sight line from the camera to one of a few points on
// the object (feet, middle and head, and as many Clearance to either side) crosses the
// prop's mesh: its box first, then its triangles, so the empty corners of a crown's box
// do not count. Only mesh renderers on the authored Layers fade, so the ground, the
// sea and the object's own parts never do. The fade moves at a steady pace, Fade_Seconds
// from opaque to Fade_Alpha, through each renderer's Fade, never its authored colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_data.h"

namespace Engine {

class Mesh_Renderer;

// Whether the segment from `from` to `to` passes through the box `bounds` placed in the
// world by `local_to_world`.
bool Segment_Meets_Box(Vector3 from, Vector3 to, const Mesh_Bounds& bounds, const Matrix4& local_to_world);
// Whether the segment crosses one of the triangles of `mesh` placed by `local_to_world`.
bool Segment_Meets_Mesh(Vector3 from, Vector3 to, const Mesh_Data& mesh, const Matrix4& local_to_world);

class See_Through_Fader : public Component {
 public:
  static void Describe(Class_Builder<See_Through_Fader>& c) {
    c.Field("Layers", &See_Through_Fader::Layers)
        .Field("Fade_Alpha", &See_Through_Fader::Fade_Alpha)
        .Field("Fade_Seconds", &See_Through_Fader::Fade_Seconds)
        .Field("Height", &See_Through_Fader::Height)
        .Field("Clearance", &See_Through_Fader::Clearance);
  }

  std::vector<std::string> Layers;  // names of the layers whose props may fade
  float Fade_Alpha = 0.3f;          // how opaque a covering prop becomes
  float Fade_Seconds = 0.25f;       // from opaque to Fade_Alpha, and back
  float Height = 1.8f;              // metres of the object above its origin to keep in sight
  float Clearance = 0.3f;           // metres to either side of the object kept in sight too

  // Whether `renderer` covers the object as seen from `eye` now.
  bool Covers(const Mesh_Renderer& renderer, Vector3 eye) const;

  // Fades after the frame has moved the camera and the object.
  // Prepares every mesh while the scene loads: a prop first crossing the sight line, or
  // a part shown when its object changes, then reads no file in a frame of play.
  void On_Create() override;
  void On_Late_Update(float delta_seconds) override;
  // Gives back every prop's full opacity.
  void On_Disable() override;

 private:
  // Bit i set when the physics layer of index i is one of Layers: read once a frame,
  // so the test of each renderer compares no names.
  uint32_t Fading_Layer_Mask() const;
  bool Covers(const Mesh_Renderer& renderer, Vector3 eye, uint32_t fading_layers) const;
  // The renderer's mesh, looked up in the library only when its name has changed (the
  // library keeps every mesh it built for the world's life).
  const Mesh_Data& Shape_Of(const Mesh_Renderer& renderer) const;

  std::vector<Ref<Mesh_Renderer>> Faded_;  // renderers whose Fade is below 1
  std::vector<Mesh_Renderer*> Covering_;   // this frame's, kept to spare allocations
};

}  // namespace Engine
