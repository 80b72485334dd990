// The pool capacity table is checked here, once for the whole build: a
// doubled or impossible row stops the core library from compiling.
#include "core/mmu/pool_capacities.h"

namespace MMU {

static_assert(detail::poolCapacityRowsAreSound(),
              "pool capacity table: a name listed twice, or a row of the default or of an "
              "impossible capacity");

}  // namespace MMU
