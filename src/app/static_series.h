// The program's start-up series: its pools, channels and trace sources built
// before `main` in one fixed order, package by package.
//
// Why. Built on first use alone, statics would come into being in whatever
// order the program happens to touch them, and go at exit in the reverse of
// that. The series fixes the order instead: one static initialiser of the
// program, run before every other one, calls each package's build function
// in the order of the lists in static_series.cpp: the first series, package
// after package in the order of the package codes, then the second series.
// Each function calls its package's first-use accessors in its source order
// (a message class: its pool, then its channel), so the exit list destroys
// everything in exactly the reverse order after `main` returns.
//
// Rules:
// - A build function only builds: it takes no block from a pool, sends
//   nothing and starts no thread; only one thread runs when it is called.
// - The first-use accessors stay the only way to a static and the safe path
//   for anything that needs one earlier; the series only decides who calls
//   them first, and building twice is impossible.
// - A new package adds its function (`<PKG>::buildStatics`, in its own
//   folder) to the first series at the place of its package code, and the
//   expected names to the order test; a package with statics that come after
//   the others adds a second function to the second series.
//
// Linking: the series sits in the application library, which forces its
// object file into every program that links the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace VYX {

using TBuildStatics = void (*)();

// The two series, in the order they run.
std::span<const TBuildStatics> getFirstStaticSeries() noexcept;
std::span<const TBuildStatics> getSecondStaticSeries() noexcept;

// What the run before `main` did: the construction record's entries
// [firstEntry, endEntry) are the series's, and the counted bytes in use
// before and after it.
struct SStaticSeriesFigures {
  bool ran = false;
  std::size_t firstEntry = 0;
  std::size_t endEntry = 0;
  std::uint32_t bytesBefore = 0;
  std::uint32_t bytesAfter = 0;
};
const SStaticSeriesFigures& getStaticSeriesFigures() noexcept;

}  // namespace VYX
