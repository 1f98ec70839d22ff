// Bullet's heap blocks from a cache of freed blocks kept by each thread.
//
// Bullet allocates and frees small blocks whenever a pair of objects starts to overlap
// (the compound algorithm's child list, its node stack and manifold list), a contact
// test runs, or a body comes and goes: in a steady frame, every few steps. Once the
// cache is in use, such a block comes from the blocks of its size freed before, and the
// frame takes nothing from the heap for it. Shared by the physics sources only.
#pragma once

namespace Engine {

// Routes Bullet's allocations through the cache. Called once, before any Bullet object
// exists (a block must be freed by the allocator that made it); later calls do nothing.
void Cache_Bullet_Blocks();

}  // namespace Engine
