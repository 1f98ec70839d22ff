// The order a mesh's triangles are drawn in. The game's camera looks down on the
// island, so what lies higher is mostly nearer: drawn first, it lets the depth test skip
// the shading of the layers under it (a ground's patches over its grass over its sand),
// which software OpenGL would otherwise shade and then paint over.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/mesh_data.h"

// `mesh`'s indices with its triangles ordered by the height of their centres, highest
// first; triangles at one height keep their order, so of two that meet in one plane the
// same one is seen.
std::vector<uint32_t> Highest_First_Indices(const Engine::Mesh_Data& mesh);
