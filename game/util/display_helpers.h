// Display helpers that run by themselves: sprites that face the camera, frame-by-frame
// image animation, a scrolling river texture, a UI element that follows a world object
// on screen, and a text element that only catches touches.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"

namespace Engine {
class Camera;
class Image;
class Rect_Transform;
}  // namespace Engine

// Turns the node every frame to face the same way as the main camera's view plane.
class Billboard_Rotator : public Engine::Component {
 public:
  void On_Start() override;
  void On_Update(float delta_seconds) override;

  static void Describe(Engine::Class_Builder<Billboard_Rotator>&) {}

 private:
  Engine::Ref<Engine::Scene_Object> Camera_Trasform;  // the main camera's node
};

// Cycles the picture of the image on the same object through Sprites.
class Frame_Animator : public Engine::Component {
 public:
  std::vector<std::string> Sprites;  // picture names, shown in order
  float changeInterval = 0.33f;      // seconds each picture shows

  void On_Start() override;
  void On_Update(float delta_seconds) override;

  static void Describe(Engine::Class_Builder<Frame_Animator>& c) {
    c.Field("Sprites", &Frame_Animator::Sprites, Engine::Names_File_In("icons"))
        .Field("changeInterval", &Frame_Animator::changeInterval);
  }

 private:
  Engine::Ref<Engine::Image> Image;  // on the same object
};

// Scrolls a river's texture by a quarter of its height per second.
class River_Animate : public Engine::Component {
 public:
  // The renderer whose texture (its base map, the one texture it has) scrolls.
  Engine::Ref<Engine::Mesh_Renderer> River_Material;

  void On_Update(float delta_seconds) override;

  static void Describe(Engine::Class_Builder<River_Animate>& c) {
    c.Field("River_Material", &River_Animate::River_Material);
  }
};

// Keeps its UI element over a world object: after all frame ticks, the element's pivot
// goes to where the camera sees the target.
class Object_Canvas_Follower : public Engine::Component {
 public:
  Engine::Ref<Engine::Scene_Object> Target;  // may be unset: the element then stays

  void On_Create() override;
  void On_Late_Update(float delta_seconds) override;
  void Set_Target(Engine::Scene_Object* target) { Target = target; }

  static void Describe(Engine::Class_Builder<Object_Canvas_Follower>& c) {
    c.Field("Target", &Object_Canvas_Follower::Target);
  }

 private:
  Engine::Ref<Engine::Camera> Camera;  // the main camera, found when first needed
};

// A text element with no behaviour of its own: an invisible or labelled touch area.
class Touchable : public Engine::Text {
 public:
  static void Describe(Engine::Class_Builder<Touchable>& c) { Engine::Text::Describe(c); }
};

// Moves `rect` so that its pivot lies on the screen point `pixels` (x right, y up from
// the lower left corner), whatever its anchors and its parents' layout.
void Place_On_Screen(Engine::Rect_Transform& rect, Engine::Vector2 pixels);
