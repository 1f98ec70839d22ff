#include "engine/physics/bullet_blocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVAR_BULLET_BLOCKS_POISONED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KELVAR_BULLET_BLOCKS_POISONED)
#include <sanitizer/asan_interface.h>
#define KELVAR_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define KELVAR_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define KELVAR_POISON(block, size) ((void)(block), (void)(size))
#define KELVAR_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace Engine {

namespace {

// Each block starts with a header that names its class, so a free needs no size; a
// cached block keeps its link to the next one there, and the rest of it is poisoned
// under AddressSanitizer, so Bullet memory used after its free is still caught (the
// link stays readable, so the leak check finds every cached block). Blocks are handed
// out in classes of Granule bytes (header included) up to Largest_Cached; each class's
// list keeps at most Kept_Bytes_Per_Class of freed blocks. Larger blocks, and blocks
// beyond what a list keeps, go back to the heap. A thread's lists are touched by that
// thread alone: a block freed on another thread than the one that made it joins the
// freeing thread's cache.
constexpr std::size_t Header = 16;  // keeps Bullet's own alignment of what follows
constexpr std::size_t Granule = 32;
constexpr std::size_t Class_Count = 64;
constexpr std::size_t Largest_Cached = Granule * Class_Count;  // 2 KiB
constexpr std::size_t Kept_Bytes_Per_Class = 64 * 1024;
constexpr std::uint32_t Uncached = UINT32_MAX;

std::size_t Class_Bytes(std::size_t c) { return (c + 1) * Granule; }

struct Free_Block {
  Free_Block* Next;
};
static_assert(sizeof(Free_Block) <= Header);

struct Block_Cache {
  Free_Block* Heads[Class_Count] = {};
  std::size_t Counts[Class_Count] = {};

  ~Block_Cache();
};

thread_local Block_Cache Cache;
// Set when the thread's cache has been destroyed: what is freed later in the thread's
// exit goes straight back to the heap. A plain flag outlives the cache.
thread_local bool Cache_Gone = false;

Block_Cache::~Block_Cache() {
  for (std::size_t c = 0; c < Class_Count; ++c)
    while (Free_Block* block = Heads[c]) {
      Heads[c] = block->Next;
      KELVAR_UNPOISON(block, Class_Bytes(c));
      std::free(block);
    }
  Cache_Gone = true;
}

void* With_Header(void* block, std::uint32_t block_class) {
  if (!block) throw std::bad_alloc();
  *static_cast<std::uint32_t*>(block) = block_class;
  return static_cast<char*>(block) + Header;
}

void* Allocate(std::size_t size) {
  const std::size_t total = size + Header;
  if (total > Largest_Cached) return With_Header(std::malloc(total), Uncached);
  const std::size_t c = (total + Granule - 1) / Granule - 1;
  Free_Block* block = Cache_Gone ? nullptr : Cache.Heads[c];
  if (!block) return With_Header(std::malloc(Class_Bytes(c)), static_cast<std::uint32_t>(c));
  Cache.Heads[c] = block->Next;
  --Cache.Counts[c];
  KELVAR_UNPOISON(block, Class_Bytes(c));
  return With_Header(block, static_cast<std::uint32_t>(c));
}

void Free(void* memory) {
  if (!memory) return;
  void* block = static_cast<char*>(memory) - Header;
  const std::uint32_t c = *static_cast<std::uint32_t*>(block);
  if (c == Uncached || Cache_Gone || (Cache.Counts[c] + 1) * Class_Bytes(c) > Kept_Bytes_Per_Class)
    return std::free(block);
  Cache.Heads[c] = ::new (block) Free_Block{Cache.Heads[c]};
  ++Cache.Counts[c];
  KELVAR_POISON(static_cast<char*>(block) + Header, Class_Bytes(c) - Header);
}

}  // namespace

void Cache_Bullet_Blocks() {
  static const bool installed = (btAlignedAllocSetCustom(Allocate, Free), true);
  (void)installed;
}

}  // namespace Engine
