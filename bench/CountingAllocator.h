#pragma once

// Replaces the global allocator with one that counts, so a benchmark can report allocations per
// iteration. Include it in exactly one source file of a benchmark program.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<size_t> allocations{0};
}

void* operator new(std::size_t size)
{
    ++bench::allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// GCC flags free() on memory from a replaced operator new; that pairing is exactly what is meant here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop
