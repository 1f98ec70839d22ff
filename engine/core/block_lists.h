// Per-thread lists of freed blocks by size class, for allocators on a hot path (the
// routines' frames, Bullet's small blocks): a freed block goes onto its class's list and
// the next request of that class takes it back, so steady work takes nothing from the
// heap.
//
// A block of class c is Class_Bytes(c) long and begins with a header of Header bytes,
// where a kept block links to the next one; the rest of it is poisoned under
// AddressSanitizer, so memory used after its free is still caught (the links stay
// readable, so the leak check finds every kept block). A thread's lists are touched by
// that thread alone: a block freed on another thread joins the freeing thread's lists.
// When a thread ends, its lists hand their blocks to `Release`; blocks freed later in
// that thread's exit are not kept.
#pragma once

#include <cstddef>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCK_LISTS_POISONED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ENGINE_BLOCK_LISTS_POISONED)
#include <sanitizer/asan_interface.h>
#define ENGINE_POISON_BLOCK(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define ENGINE_UNPOISON_BLOCK(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define ENGINE_POISON_BLOCK(block, size) ((void)(block), (void)(size))
#define ENGINE_UNPOISON_BLOCK(block, size) ((void)(block), (void)(size))
#endif

namespace Engine {

template <std::size_t Granule, std::size_t Class_Count, void (*Release)(void*)>
class Block_Lists {
 public:
  static constexpr std::size_t Header = 16;  // keeps what follows at the heap's alignment
  static_assert(Granule > Header && Granule % Header == 0);

  static constexpr std::size_t Class_Bytes(std::size_t c) { return (c + 1) * Granule; }
  // The class of a block of `total` bytes, header included (below Class_Count when
  // `total` is at most Class_Bytes(Class_Count - 1)).
  static constexpr std::size_t Class_Of(std::size_t total) { return (total + Granule - 1) / Granule - 1; }

  // A kept block of class `c`, or null when its list is empty.
  static void* Take(std::size_t c) {
    if (Gone) return nullptr;
    Link* block = Mine.Heads[c];
    if (!block) return nullptr;
    Mine.Heads[c] = block->Next;
    --Mine.Counts[c];
    ENGINE_UNPOISON_BLOCK(block, Class_Bytes(c));
    return block;
  }
  // Keeps `block` of class `c` unless its list holds `most` blocks already; false when
  // it was not kept, and the caller gives it back to the heap.
  static bool Keep(void* block, std::size_t c, std::size_t most) {
    if (Gone || Mine.Counts[c] >= most) return false;
    Mine.Heads[c] = ::new (block) Link{Mine.Heads[c]};
    ++Mine.Counts[c];
    ENGINE_POISON_BLOCK(static_cast<char*>(block) + Header, Class_Bytes(c) - Header);
    return true;
  }

 private:
  struct Link {
    Link* Next;
  };
  static_assert(sizeof(Link) <= Header);

  struct Lists {
    Link* Heads[Class_Count] = {};
    std::size_t Counts[Class_Count] = {};

    ~Lists() {
      for (std::size_t c = 0; c < Class_Count; ++c)
        while (Link* block = Heads[c]) {
          Heads[c] = block->Next;
          ENGINE_UNPOISON_BLOCK(block, Class_Bytes(c));
          Release(block);
        }
      Gone = true;
    }
  };

  static inline thread_local Lists Mine;
  // Set when the thread's lists are gone; a plain flag outlives them.
  static inline thread_local bool Gone = false;
};

}  // namespace Engine
