#include "bench/allocation_counter.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<std::int64_t> Allocations{0};
void Count() { Allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

std::int64_t Allocation_Count() { return Allocations.load(std::memory_order_relaxed); }

// Every allocation goes through the C allocator (operator new included), so counting
// its entry points counts all: malloc, calloc, realloc and the aligned forms.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVAR_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KELVAR_ADDRESS_SANITIZER)
// The sanitizer owns the allocator: its hook hears every allocation.
#include <sanitizer/allocator_interface.h>

namespace {
void On_Allocate(const volatile void*, std::size_t) { Count(); }
[[maybe_unused]] const int Installed = __sanitizer_install_malloc_and_free_hooks(On_Allocate, nullptr);
}  // namespace
#else
// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
  Count();
  return __libc_realloc(memory, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  void* memory = memalign(alignment, size);
  if (!memory) return 12;  // ENOMEM
  *out = memory;
  return 0;
}
}
#endif
