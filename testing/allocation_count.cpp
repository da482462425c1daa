/*
 * Replaces the global operator new and delete with malloc and free, and adds the size of each
 * request to the counter registered for the calling thread, if there is one.
 */
#include "testing/allocation_count.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace kovir::testing {
namespace {

thread_local AllocationCount* active = nullptr;

}  // namespace

AllocationCount::AllocationCount() { active = this; }
AllocationCount::~AllocationCount() { active = nullptr; }

void AllocationCount::Count(std::size_t bytes) {
  AllocationCount* count = active;
  if (count == nullptr) return;
  ++count->allocations_;
  count->bytes_ += bytes;
  count->largest_ = std::max(count->largest_, bytes);
}

}  // namespace kovir::testing

// The replaced global allocation functions; the array, sized and nothrow forms come to these.
void* operator new(std::size_t bytes) {
  kovir::testing::AllocationCount::Count(bytes);
  // malloc(0) may return null, which would read here as out of memory, so an empty request asks
  // for one byte.
  if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
