// The reference count that the objects of the stitch program keep in
// themselves (operands, repeat conditions, commands, and later elements,
// arguments and edit commands): a plain unsigned counter, not an atomic one,
// since a stitch program is used on the sewing processor's thread only.
//
// Counting past the counter's largest value and dropping a reference at 0
// are impossible states: the object's own source fails an assertion. The
// counted pointer (core/mmu/rc_ptr.h) is the only caller; it never counts a
// null object.
#pragma once

#include <concepts>
#include <limits>

#include "system/tcsi/assertion.h"

namespace REZ {

// One reference more; the count stays as it was when it would wrap to 0.
template <std::unsigned_integral T>
void countReference(T& count, const char* assertSource) {
  TCSI::assertThat(count != std::numeric_limits<T>::max(), assertSource);
  ++count;
}

// One reference less; answers true when it was the last one, so that the
// caller deletes the object.
template <std::unsigned_integral T>
[[nodiscard]] bool dropReference(T& count, const char* assertSource) {
  TCSI::assertThat(count != 0, assertSource);
  --count;
  return count == 0;
}

}  // namespace REZ
