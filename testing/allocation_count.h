#pragma once

#include <cstddef>

namespace kovir::testing {

// Counts what operator new hands out on this thread while the object lives, to show that a step
// takes no memory in step with its data. Only a test binary that compiles allocation_count.cpp
// in (it replaces the global operator new) can use it; one count at a time.
class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  std::size_t Allocations() const { return allocations_; }
  std::size_t Bytes() const { return bytes_; }
  std::size_t LargestBytes() const { return largest_; }

  // Called by operator new.
  static void Count(std::size_t bytes);

 private:
  std::size_t allocations_ = 0;
  std::size_t bytes_ = 0;
  std::size_t largest_ = 0;
};

}  // namespace kovir::testing
