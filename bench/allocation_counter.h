// Counts every heap allocation of the benchmark program, so a benchmark can report the
// allocations of the work it measures.
#pragma once

#include <cstdint>

// Allocations made so far by the whole program.
std::int64_t Allocation_Count();
