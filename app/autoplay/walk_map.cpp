/*
 * Rasterises collider footprints onto a grid of square cells and searches that grid for walking
 * routes. Build sizes the grid and clears it, then turns the colliders that pass its filter into
 * marked cells through Block_Where, with the body's radius already added, so the later queries can
 * treat the body as a point. Block adds single cells afterwards, until the next Build wipes them.
 * Find_Path first moves a blocked goal to a free cell with Nearest_Free, then runs A* over the
 * same cells. Cells outside the grid read as blocked, and before the first Build that is the whole
 * plane.
 */
#include "app/autoplay/walk_map.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"

namespace {

// With cells of 0.5 m this is 200 m a side and at most 160,000 cells. Ground past the cap falls
// outside the grid and so counts as blocked.
constexpr int Max_Cells_A_Side = 400;
// Stepping into a blocked cell is allowed only out of one (the body stands at the edge of
// a footprint it was pushed into), and costs this much more than a free step.
constexpr float Escape_Cost = 8;
// A collider whose top is this little above the body's feet is stepped over.
constexpr float Step_Height = 0.2f;

Ground_Point Flat(Engine::Vector3 p) { return {p.x, p.z}; }

float Max_Axis(Engine::Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// The distance from `p` to the segment a-b.
float Segment_Distance(Ground_Point p, Ground_Point a, Ground_Point b) {
  Ground_Point ab = b - a;
  float length = ab.Sqr_Magnitude();
  // `length` is the squared length, which is what the projection has to be divided by. A segment
  // of no length, such as an upright capsule seen from above, takes t = 0 and gives the distance
  // to `a`.
  float t = length > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Magnitude();
}

// The world box of a few points.
struct Box3 {
  // Starts inside out, so that the first point added sets both corners.
  Engine::Vector3 Min{1e30f, 1e30f, 1e30f}, Max{-1e30f, -1e30f, -1e30f};
  void Add(Engine::Vector3 p, float pad = 0) {
    Min = {std::min(Min.x, p.x - pad), std::min(Min.y, p.y - pad), std::min(Min.z, p.z - pad)};
    Max = {std::max(Max.x, p.x + pad), std::max(Max.y, p.y + pad), std::max(Max.z, p.z + pad)};
  }
};

}  // namespace

// Column and row are filled in even when the answer is false: Block_Where clamps them and
// Nearest_Free searches outward from them. The floor keeps a point just before the origin in cell
// -1, where a plain cast would pull it into cell 0.
bool Walk_Map::Cell_Of(Ground_Point p, int& column, int& row) const {
  column = static_cast<int>(std::floor((p.x - Origin_.x) / Cell));
  row = static_cast<int>(std::floor((p.y - Origin_.y) / Cell));
  return column >= 0 && row >= 0 && column < Columns_ && row < Rows_;
}

Ground_Point Walk_Map::Centre(int column, int row) const {
  return {Origin_.x + (static_cast<float>(column) + 0.5f) * Cell, Origin_.y + (static_cast<float>(row) + 0.5f) * Cell};
}

// The range tests come first, so the array is never indexed outside the grid.
bool Walk_Map::Blocked_Cell(int column, int row) const {
  return column < 0 || row < 0 || column >= Columns_ || row >= Rows_ || Blocked_[row * Columns_ + column] != 0;
}

bool Walk_Map::Blocked(Ground_Point p) const {
  int column, row;
  Cell_Of(p, column, row);
  return Blocked_Cell(column, row);
}

void Walk_Map::Block(Ground_Point p) {
  int column, row;
  if (Cell_Of(p, column, row)) Blocked_[row * Columns_ + column] = 1;
}

template <class Inside>
void Walk_Map::Block_Where(Ground_Point min, Ground_Point max, Inside inside) {
  // The corners may lie outside the grid, since the loops clamp them to it. A cell is marked when
  // its centre passes `inside`; marks are added and none is cleared, so overlapping footprints
  // simply join.
  int c0, r0, c1, r1;
  Cell_Of(min, c0, r0);
  Cell_Of(max, c1, r1);
  for (int row = std::max(r0, 0); row <= std::min(r1, Rows_ - 1); ++row)
    for (int column = std::max(c0, 0); column <= std::min(c1, Columns_ - 1); ++column)
      if (inside(Centre(column, row))) Blocked_[row * Columns_ + column] = 1;
}

void Walk_Map::Build(Engine::World& world, const Engine::Scene_Object& root, const Walk_Body& body, Ground_Point min,
                     Ground_Point max) {
  Origin_ = min;
  // Rounded up so that a partial cell is still covered: 10.2 m gives 21 cells. An empty or
  // reversed box still gets one cell.
  Columns_ = std::clamp(static_cast<int>(std::ceil((max.x - min.x) / Cell)), 1, Max_Cells_A_Side);
  Rows_ = std::clamp(static_cast<int>(std::ceil((max.y - min.y) / Cell)), 1, Max_Cells_A_Side);
  Blocked_.assign(static_cast<size_t>(Columns_) * Rows_, 0);

  Engine::Physics_World& physics = Engine::Physics_World::Of(world);
  const float r = body.Radius;
  // Those on active objects below the root; the cells they block do not depend on order.
  for (Engine::Collider* collider : world.All<Engine::Collider>()) {
    const Engine::Scene_Object& object = collider->Object();
    if (!object.Active_In_Hierarchy() || !object.Is_Under(root) || !collider->Enabled() || collider->Is_Trigger() ||
        collider->Attached_Body() || !collider->Can_Ride_Body() || !physics.Layers_Collide(object.Layer(), body.Layer))
      continue;
    const Engine::Transform& t = object.Transform();
    const Engine::Vector3 scale = t.Lossy_Scale();
    // The collider's bounds in the world, used first to compare heights with the body and then to
    // limit the cells tested.
    Box3 box;
    if (auto* cube = dynamic_cast<Engine::Box_Collider*>(collider)) {
      const Engine::Vector3 half = cube->Size() * 0.5f, c = cube->Center();
      for (int corner = 0; corner < 8; ++corner)
        box.Add(t.Transform_Point({c.x + (corner & 1 ? half.x : -half.x), c.y + (corner & 2 ? half.y : -half.y),
                                   c.z + (corner & 4 ? half.z : -half.z)}));
      if (box.Max.y < body.Bottom + Step_Height || box.Min.y > body.Top) continue;
      // The middle of the heights that box and body share. A tilted box lies over different ground
      // at different heights, so its footprint is taken at this level.
      const float mid_y = (std::max(box.Min.y, body.Bottom) + std::min(box.Max.y, body.Top)) * 0.5f;
      // The cell's centre in the box's own space, the body's radius added to its sides.
      const Engine::Vector3 pad{r / std::max(std::fabs(scale.x), 1e-4f), 0, r / std::max(std::fabs(scale.z), 1e-4f)};
      Block_Where(Ground_Point{box.Min.x - r, box.Min.z - r}, Ground_Point{box.Max.x + r, box.Max.z + r},
                  [&](Ground_Point p) {
                    Engine::Vector3 local = t.Inverse_Transform_Point({p.x, mid_y, p.y}) - c;
                    return std::fabs(local.x) <= half.x + pad.x && std::fabs(local.z) <= half.z + pad.z;
                  });
    } else if (auto* ball = dynamic_cast<Engine::Sphere_Collider*>(collider)) {
      const Engine::Vector3 centre = t.Transform_Point(ball->Center());
      const float radius = ball->Radius() * Max_Axis(scale);
      box.Add(centre, radius);
      if (box.Max.y < body.Bottom + Step_Height || box.Min.y > body.Top) continue;
      Block_Disc(Flat(centre), radius + r);
    } else if (auto* capsule = dynamic_cast<Engine::Capsule_Collider*>(collider)) {
      const float radius = capsule->Radius() * Max_Axis(scale);
      // Half the capsule's core segment, without the round ends: height 2 and radius 0.5 give 0.5.
      // A capsule shorter than its two ends gives 0 and is treated as a sphere.
      const float half = std::max(capsule->Height() * 0.5f - capsule->Radius(), 0.0f);
      const int direction = capsule->Direction();
      const Engine::Vector3 axis{direction == 0 ? half : 0, direction == 1 ? half : 0, direction == 2 ? half : 0};
      const Engine::Vector3 a = t.Transform_Point(capsule->Center() - axis),
                            b = t.Transform_Point(capsule->Center() + axis);
      box.Add(a, radius);
      box.Add(b, radius);
      if (box.Max.y < body.Bottom + Step_Height || box.Min.y > body.Top) continue;
      Block_Where(Ground_Point{box.Min.x - r, box.Min.z - r}, Ground_Point{box.Max.x + r, box.Max.z + r},
                  [&](Ground_Point p) { return Segment_Distance(p, Flat(a), Flat(b)) <= radius + r; });
    }
  }
}

void Walk_Map::Block_Disc(Ground_Point centre, float radius) {
  Block_Where(centre - Ground_Point{radius, radius}, centre + Ground_Point{radius, radius},
              [&](Ground_Point p) { return (p - centre).Sqr_Magnitude() <= radius * radius; });
}

bool Walk_Map::Clear_Line(Ground_Point a, Ground_Point b) const {
  const float length = (b - a).Magnitude();
  // Samples lie at most half a cell apart: 1.1 m takes 5 steps of 0.22 m. The loop begins at 1, so
  // the cell of `a` itself is not tested and a body standing in a blocked cell can still get a
  // clear line out.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (Cell * 0.5f))));
  for (int i = 1; i <= steps; ++i)
    if (Blocked(a + (b - a) * (static_cast<float>(i) / steps))) return false;
  return true;
}

bool Walk_Map::Nearest_Free(Ground_Point p, int max_rings, Ground_Point& out) const {
  int column, row;
  Cell_Of(p, column, row);
  // Rings are square and grow from the cell of `p`. The first ring with a free cell ends the
  // search, with the centre closest to `p` among that ring's cells. When none is found `out` is
  // left as it was.
  for (int ring = 0; ring <= max_rings; ++ring) {
    float best = 1e30f;
    for (int dr = -ring; dr <= ring; ++dr)
      for (int dc = -ring; dc <= ring; ++dc) {
        if (std::max(std::abs(dr), std::abs(dc)) != ring || Blocked_Cell(column + dc, row + dr)) continue;
        const Ground_Point centre = Centre(column + dc, row + dr);
        const float distance = (centre - p).Sqr_Magnitude();
        if (distance < best) {
          best = distance;
          out = centre;
        }
      }
    if (best < 1e30f) return true;
  }
  return false;
}

std::vector<Ground_Point> Walk_Map::Find_Path(Ground_Point from, Ground_Point goal, float reach) const {
  std::vector<Ground_Point> path;
  int start_column, start_row;
  if (!Cell_Of(from, start_column, start_row)) return path;
  // A goal inside a footprint is reached from the free cells nearest to it.
  Ground_Point free_goal;
  if (!Nearest_Free(goal, 12, free_goal)) return path;
  // The arrival distance must take in the free cell just found, or the search could never end
  // there: with that cell 1 m from the goal and a reach of 0.5, it becomes 1.375.
  const float arrive = std::max(reach, (free_goal - goal).Magnitude() + Cell * 0.75f);

  const int cells = Columns_ * Rows_;
  std::vector<float> cost(static_cast<size_t>(cells), 1e30f);
  std::vector<int> came_from(static_cast<size_t>(cells), -1);
  using Entry = std::pair<float, int>;  // estimate, cell
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  auto estimate = [&](int cell) {
    // The straight distance still to go before arrival, never more than the real cost, which keeps
    // the found way the cheapest.
    return std::max(0.0f, (Centre(cell % Columns_, cell / Columns_) - goal).Magnitude() - arrive);
  };
  const int start = start_row * Columns_ + start_column;
  cost[start] = 0;
  open.push({estimate(start), start});
  int found = -1;
  while (!open.empty()) {
    auto [guess, cell] = open.top();
    open.pop();
    const int column = cell % Columns_, row = cell / Columns_;
    const bool blocked_here = Blocked_Cell(column, row);
    // A cell reached more cheaply is pushed again and its older entry stays in the queue; this
    // drops the old one. The margin allows for float rounding.
    if (guess > cost[cell] + estimate(cell) + 1e-4f) continue;  // a stale entry
    if (!blocked_here && (Centre(column, row) - goal).Magnitude() <= arrive) {
      found = cell;
      break;
    }
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        if (!dr && !dc) continue;
        const int c = column + dc, r = row + dr;
        if (c < 0 || r < 0 || c >= Columns_ || r >= Rows_) continue;
        const bool blocked_there = Blocked_Cell(c, r);
        // From a free cell the way never enters a blocked one. A start inside a footprint may
        // cross further blocked cells, at 4 m of cost for a straight 0.5 m step, until it comes
        // out.
        if (blocked_there && !blocked_here) continue;
        // No corner cutting between two blocked cells.
        if (dr && dc && !blocked_here && (Blocked_Cell(column + dc, row) || Blocked_Cell(column, row + dr))) continue;
        float step = (dr && dc ? 1.41421356f : 1.0f) * Cell * (blocked_there ? Escape_Cost : 1.0f);
        const int next = r * Columns_ + c;
        if (cost[cell] + step < cost[next]) {
          cost[next] = cost[cell] + step;
          came_from[next] = cell;
          open.push({cost[next] + estimate(next), next});
        }
      }
  }
  if (found < 0) return path;
  // Follows the links back from the end, leaving out the start cell, where the body already
  // stands.
  for (int cell = found; cell != start && cell >= 0; cell = came_from[cell])
    path.push_back(Centre(cell % Columns_, cell / Columns_));
  std::reverse(path.begin(), path.end());
  // The start already counts as arrived. Its own centre is returned, because an empty path means
  // that there is no way.
  if (path.empty()) path.push_back(Centre(start_column, start_row));
  return path;
}
