// What the stitch program fuzz targets count to see that an input leaves
// nothing behind: the live objects of the pools that elements, their
// parameter sets, parameters and values come from. Pooled objects stay
// reachable through their pools, so a lost one is no leak to the sanitizer;
// a count that differs after an input is.
#pragma once

#include <array>
#include <cstddef>

#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"

namespace fuzzlive {

inline std::array<std::size_t, 7> liveObjects() {
  return {REZ::CCombination::getPool().getUsedCount(),
          REZ::CPattern::getPool().getUsedCount(),
          REZ::CSegment::getPool().getUsedCount(),
          REZ::CAction::getPool().getUsedCount(),
          PARI::CRwParamSet::getPool().getUsedCount(),
          static_cast<std::size_t>(PARI::CParameter::getPool().getUsedCount()),
          static_cast<std::size_t>(PARI::CVariant::getPool().getUsedCount())};
}

}  // namespace fuzzlive
