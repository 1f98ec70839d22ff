// The coroutine frames of routines, from a cache kept by each thread.
//
// Frames are handed out in classes of Granule bytes up to Largest_Cached, each behind a
// header of its own; a freed frame goes onto its class's list (up to Kept_Per_Class of
// them), linked through its header, and the next routine of that class takes it back.
// Larger frames, and frames beyond what a list keeps, come from and go back to the
// heap. A thread's lists are touched by that thread alone: a frame freed on another
// thread than the one that made it simply joins the freeing thread's cache. Under
// AddressSanitizer a cached frame is poisoned past its header, so a routine used after
// its end is still caught (the links stay readable, so the leak check finds every
// cached frame).
#include <new>

#include "engine/core/routine.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVAR_ROUTINE_FRAMES_POISONED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KELVAR_ROUTINE_FRAMES_POISONED)
#include <sanitizer/asan_interface.h>
#define KELVAR_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define KELVAR_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define KELVAR_POISON(block, size) ((void)(block), (void)(size))
#define KELVAR_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace Engine {

namespace {

constexpr std::size_t Header = 16;  // keeps the frame at the alignment operator new gives
constexpr std::size_t Granule = 64;
constexpr std::size_t Class_Count = 32;
constexpr std::size_t Largest_Cached = Granule * Class_Count - Header;  // about 2 KiB
constexpr int Kept_Per_Class = 64;

struct Free_Frame {
  Free_Frame* Next;
};
static_assert(sizeof(Free_Frame) <= Header);

// Class c holds blocks of (c + 1) * Granule bytes, header included.
std::size_t Class_Of(std::size_t size) { return (size + Header + Granule - 1) / Granule - 1; }
std::size_t Class_Bytes(std::size_t c) { return (c + 1) * Granule; }

struct Frame_Cache {
  Free_Frame* Heads[Class_Count] = {};
  int Counts[Class_Count] = {};

  ~Frame_Cache();
};

thread_local Frame_Cache Cache;
// Set when the thread's cache has been destroyed (routines of objects destroyed later in
// the thread's exit go straight back to the heap). A plain flag outlives the cache.
thread_local bool Cache_Gone = false;

Frame_Cache::~Frame_Cache() {
  for (std::size_t c = 0; c < Class_Count; ++c)
    while (Free_Frame* block = Heads[c]) {
      Heads[c] = block->Next;
      KELVAR_UNPOISON(block, Class_Bytes(c));
      ::operator delete(block);
    }
  Cache_Gone = true;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (size > Largest_Cached) return ::operator new(size);
  const std::size_t c = Class_Of(size);
  Free_Frame* block = Cache_Gone ? nullptr : Cache.Heads[c];
  if (!block) return static_cast<char*>(::operator new(Class_Bytes(c))) + Header;
  Cache.Heads[c] = block->Next;
  --Cache.Counts[c];
  KELVAR_UNPOISON(block, Class_Bytes(c));
  return reinterpret_cast<char*>(block) + Header;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (size > Largest_Cached) return ::operator delete(frame);
  char* block = static_cast<char*>(frame) - Header;
  const std::size_t c = Class_Of(size);
  if (Cache_Gone || Cache.Counts[c] >= Kept_Per_Class) return ::operator delete(block);
  Cache.Heads[c] = ::new (block) Free_Frame{Cache.Heads[c]};
  ++Cache.Counts[c];
  KELVAR_POISON(block + Header, Class_Bytes(c) - Header);
}

}  // namespace Engine
