#pragma once

// Storage for the cells of the loaders' tables. A table grows by whole rows or runs of rows
// that the loader writes at once; a plain std::vector would first fill every new cell with zeros
// (a long double one element at a time), and a file's table would be written twice. A CellVector
// leaves new elements of resize(n) unwritten: the table empties (zeroes) exactly the cells that no
// record fills, and every cell it hands out for reading has been written.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kovir {

template <typename T>
class UnwrittenOnResize : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = UnwrittenOnResize<U>;
  };

  UnwrittenOnResize() = default;
  template <typename U>
  UnwrittenOnResize(const UnwrittenOnResize<U>&) noexcept {}

  // resize(n) and the growth of a vector construct their new elements with no arguments: a
  // trivial type is left as it is.
  template <typename U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const UnwrittenOnResize&, const UnwrittenOnResize&) { return true; }
};

template <typename T>
using CellVector = std::vector<T, UnwrittenOnResize<T>>;

}  // namespace kovir
