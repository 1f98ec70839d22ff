#include "engine/physics/bullet_blocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/core/block_lists.h"

namespace Engine {

namespace {

// Each block starts with a header that names its class, so a free needs no size; the
// per-thread lists of freed blocks (engine/core/block_lists.h) keep, for each class of
// Granule bytes (header included) up to Largest_Cached, at most Kept_Bytes_Per_Class of
// them. Larger blocks, and blocks beyond what a list keeps, go back to the heap.
void Release_Block(void* block) { std::free(block); }

constexpr std::size_t Granule = 32;
constexpr std::size_t Class_Count = 64;
using Lists = Block_Lists<Granule, Class_Count, Release_Block>;
constexpr std::size_t Largest_Cached = Lists::Class_Bytes(Class_Count - 1);  // 2 KiB
constexpr std::size_t Kept_Bytes_Per_Class = 64 * 1024;
constexpr std::uint32_t Uncached = UINT32_MAX;

void* With_Header(void* block, std::uint32_t block_class) {
  if (!block) throw std::bad_alloc();
  *static_cast<std::uint32_t*>(block) = block_class;
  return static_cast<char*>(block) + Lists::Header;
}

void* Allocate(std::size_t size) {
  const std::size_t total = size + Lists::Header;
  if (total > Largest_Cached) return With_Header(std::malloc(total), Uncached);
  const std::size_t c = Lists::Class_Of(total);
  void* block = Lists::Take(c);
  if (!block) block = std::malloc(Lists::Class_Bytes(c));
  return With_Header(block, static_cast<std::uint32_t>(c));
}

void Free(void* memory) {
  if (!memory) return;
  void* block = static_cast<char*>(memory) - Lists::Header;
  const std::uint32_t c = *static_cast<std::uint32_t*>(block);
  if (c == Uncached || !Lists::Keep(block, c, Kept_Bytes_Per_Class / Lists::Class_Bytes(c))) std::free(block);
}

}  // namespace

void Cache_Bullet_Blocks() {
  static const bool installed = (btAlignedAllocSetCustom(Allocate, Free), true);
  (void)installed;
}

}  // namespace Engine
