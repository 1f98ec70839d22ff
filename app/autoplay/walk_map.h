// Where the player's body can go, on a coarse grid over the ground: the footprints of the
// static solid colliders that the body bumps into, widened by the body's radius, and the
// way between two points round them (A* over the grid's cells, eight neighbours).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace Engine {
class Scene_Object;
class World;
}  // namespace Engine

// The walking body: its radius, the heights its sides span (world y), its layer.
struct Walk_Body {
  float Radius = 0.4f;
  float Bottom = 0, Top = 2;
  int Layer = 0;
};

// A point on the ground plane: x, and z as y.
using Ground_Point = Engine::Vector2;

class Walk_Map {
 public:
  static constexpr float Cell = 0.5f;  // metres a side

  // Maps the box [min, max) of the ground (at most 200 m a side; a point on its far edge
  // is outside) with the footprints of the static solid colliders below `root` that
  // `body` would bump into; moving bodies, triggers and the ground do not block.
  void Build(Engine::World& world, const Engine::Scene_Object& root, const Walk_Body& body, Ground_Point min,
             Ground_Point max);
  // Outside the box counts as blocked.
  bool Blocked(Ground_Point p) const;
  // Marks the cell at `p` blocked (something stopped the body there).
  void Block(Ground_Point p);
  // Whether a body can walk straight from `a` to `b`.
  bool Clear_Line(Ground_Point a, Ground_Point b) const;
  // Cell centres from `from` to the nearest free point within `reach` of `goal`, or of
  // the free cell nearest `goal` when `goal` stands in a footprint (a tree, a station);
  // the first point is the next one to walk to. Empty when no way leads there.
  std::vector<Ground_Point> Find_Path(Ground_Point from, Ground_Point goal, float reach) const;
  // The free cell centre nearest to `p` (p itself when free), searching `max_rings` cells out.
  bool Nearest_Free(Ground_Point p, int max_rings, Ground_Point& out) const;

 private:
  bool Cell_Of(Ground_Point p, int& column, int& row) const;
  Ground_Point Centre(int column, int row) const;
  bool Blocked_Cell(int column, int row) const;
  void Block_Disc(Ground_Point centre, float radius);
  template <class Inside>
  void Block_Where(Ground_Point min, Ground_Point max, Inside inside);

  Ground_Point Origin_;  // the corner of cell (0, 0)
  int Columns_ = 0, Rows_ = 0;
  std::vector<uint8_t> Blocked_;  // row * Columns_ + column
};
