#include "bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::int64_t> Allocations{0};
}  // namespace

std::int64_t Allocation_Count() { return Allocations.load(std::memory_order_relaxed); }

// Counting replacements of the global allocation functions; the array and nothrow forms
// forward to these by default. Kept out of line: inlined into the benchmark registrations,
// g++ 12 mistakes the free() below for a mismatch with this operator new.
[[gnu::noinline]] void* operator new(std::size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
