// Heap accounting for a benchmark program: the global operator new and
// delete replaced by ones that count what malloc gives out. Include it in
// one file of a program only, since it defines those operators.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free themselves; GCC cannot tell
// through inlining and warns at every delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace bench_heap {

// The bytes in use now, and the most in use since a benchmark last set it.
inline std::atomic<long long> g_heapNow{0};
inline std::atomic<long long> g_heapPeak{0};

// Also handed to libraries that take allocation functions (pugixml).
inline void* CountedAlloc(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) return nullptr;
  const long long now = g_heapNow += static_cast<long long>(malloc_usable_size(p));
  long long peak = g_heapPeak.load();
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

inline void CountedFree(void* p) {
  if (!p) return;
  g_heapNow -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace bench_heap

void* operator new(std::size_t n) {
  if (void* p = bench_heap::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return bench_heap::CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return bench_heap::CountedAlloc(n);
}
void operator delete(void* p) noexcept { bench_heap::CountedFree(p); }
void operator delete[](void* p) noexcept { bench_heap::CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { bench_heap::CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { bench_heap::CountedFree(p); }
