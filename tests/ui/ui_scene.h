// A world with the UI classes registered and one canvas, and helpers that build UI
// elements in code, for the UI tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_classes.h"

namespace Ui_Test {

class Ui_Scene : public testing::Test {
 protected:
  Ui_Scene() {
    Engine::Register_Ui_Classes(World.Classes());
    Canvas = &Add<Engine::Canvas>(Canvas_Object);
  }

  template <class T>
  T& Add(Engine::Scene_Object& object) {
    return object.Add_Component<T>();
  }

  // An element whose rectangle is [x, x + w] × [y, y + h] in its parent's canvas units.
  Engine::Scene_Object& Box(const char* name, Engine::Scene_Object& parent, float x, float y, float w, float h) {
    Engine::Scene_Object& o = World.Create_Object(name, &parent);
    auto& rect = Add<Engine::Rect_Transform>(o);
    rect.Anchor_Min = rect.Anchor_Max = rect.Pivot = {0, 0};
    rect.Anchored_Position = {x, y};
    rect.Size_Delta = {w, h};
    return o;
  }
  // A box with an image that catches the pointer.
  Engine::Scene_Object& Image_Box(const char* name, Engine::Scene_Object& parent, float x, float y, float w, float h) {
    Engine::Scene_Object& o = Box(name, parent, x, y, w, h);
    Add<Engine::Image>(o);
    return o;
  }

  void Pointer(Engine::e_Pointer_Phase phase, Engine::Vector2 at, Engine::Vector2 delta = {}) {
    World.Pointers().Queue({phase, at, delta});
    World.Step_Frame(1.0f / 60);
  }
  void Press(Engine::Vector2 down, Engine::Vector2 up) {
    Pointer(Engine::e_Pointer_Phase::Down, down);
    Pointer(Engine::e_Pointer_Phase::Drag, up, up - down);
    Pointer(Engine::e_Pointer_Phase::Up, up);
  }

  Engine::Runtime World;
  Engine::Scene_Object& Canvas_Object = World.Create_Object("Canvas");
  Engine::Canvas* Canvas = nullptr;
};

}  // namespace Ui_Test
