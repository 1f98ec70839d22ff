// The live drawables of one world. Render components add themselves while they are
// live, so the renderer (and the game, for the camera) visits only what can be drawn
// instead of walking the whole scene graph every frame.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

namespace Engine {

class World;
class Camera;
class Mesh_Renderer;
class Sprite_Renderer;
class Particle_System;
class Directional_Light;
class Environment;

// Members in the order they became live; removal keeps that order.
template <class T>
class Live_List {
 public:
  void Add(T* item) { Items_.push_back(item); }
  // From the back: what leaves is mostly what came last (a drop picked up, a stump
  // shown and hidden), so the search and the shift stay short in a long list.
  void Remove(T* item) {
    auto found = std::find(Items_.rbegin(), Items_.rend(), item);
    if (found != Items_.rend()) Items_.erase(std::next(found).base());
  }
  const std::vector<T*>& Items() const { return Items_; }

 private:
  std::vector<T*> Items_;
};

class Render_Registry {
 public:
  // The registry of `world`, made as a world service on first use.
  static Render_Registry& Of(World& world);

  Live_List<Camera> Cameras;
  Live_List<Mesh_Renderer> Meshes;
  Live_List<Sprite_Renderer> Sprites;
  Live_List<Particle_System> Particles;
  Live_List<Directional_Light> Lights;
  Live_List<Environment> Environments;

  // The live camera with the highest priority (the first of equals), or null.
  Camera* Main_Camera() const;
  // The first live directional light, or null.
  Directional_Light* Sun() const;
  // The first live environment, or null.
  Environment* Scene_Environment() const;
};

}  // namespace Engine
