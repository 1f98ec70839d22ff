// The coroutine frames of routines, from lists of freed frames kept by each thread
// (engine/core/block_lists.h): frames up to Largest_Cached bytes are handed out by size
// class behind a header of their own, and a freed one waits on its class's list (up to
// Kept_Per_Class of them) for the next routine of that class. Larger frames, and frames
// beyond what a list keeps, come from and go back to the heap. Under AddressSanitizer a
// kept frame is poisoned past its header, so a routine used after its end is still
// caught.
#include <new>

#include "engine/core/block_lists.h"
#include "engine/core/routine.h"

namespace Engine {

namespace {

void Release_Frame(void* block) { ::operator delete(block); }

constexpr std::size_t Granule = 64;
constexpr std::size_t Class_Count = 32;
using Frame_Lists = Block_Lists<Granule, Class_Count, Release_Frame>;
constexpr std::size_t Largest_Cached = Frame_Lists::Class_Bytes(Class_Count - 1) - Frame_Lists::Header;  // ~2 KiB
constexpr std::size_t Kept_Per_Class = 64;

std::size_t Class_Of(std::size_t size) { return Frame_Lists::Class_Of(size + Frame_Lists::Header); }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (size > Largest_Cached) return ::operator new(size);
  const std::size_t c = Class_Of(size);
  void* block = Frame_Lists::Take(c);
  if (!block) block = ::operator new(Frame_Lists::Class_Bytes(c));
  return static_cast<char*>(block) + Frame_Lists::Header;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (size > Largest_Cached) return ::operator delete(frame);
  char* block = static_cast<char*>(frame) - Frame_Lists::Header;
  if (!Frame_Lists::Keep(block, Class_Of(size), Kept_Per_Class)) ::operator delete(block);
}

}  // namespace Engine
