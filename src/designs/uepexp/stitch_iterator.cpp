/*
 * Walks the stitch entries of a design, a layer or a bare chain with one cursor, which reset
 * places and moveOn advances, and turns neighbouring entries into relative steps. The list
 * operations use that same cursor, so each rewinds it before and after its walk. Before nextStep
 * is used, splitLongStitches must have cut the moves to at most 127 units per axis;
 * transformEntries drops those hidden jumps, so the cutting has to be repeated after it.
 */
#include "designs/uepexp/stitch_iterator.h"

#include <cstdlib>

#include "designs/uepexp/layer_walk.h"
#include "designs/uepexp/point_bounds.h"
#include "system/tcsi/assertion.h"

namespace UEPExp {
namespace {

constexpr const char* kSource = "uepexp/defaultconfig/cstitchiterator";

using internal::whole;

// An automatic stop needs the first three stitches after the jumps at least
// 6 mm away from the last stitch before them (squared, in 0.1 mm).
constexpr std::int64_t kMinimumTrimDistanceSquared = 3600;

std::int64_t squaredDistance(const CStitchCoord& from, const CStitchCoord& to) noexcept {
  const std::int64_t dx = whole(from.x - to.x);
  const std::int64_t dy = whole(from.y - to.y);
  return dx * dx + dy * dy;
}

bool isPlain(const CStitchCoord* entry) noexcept {
  return entry != nullptr && entry->kind == UEPI::eStitchKindStitch;
}

// Inserts hidden jumps between the two entries (the second follows the first
// in the walk) until no move is longer than the maximum. A refused entry
// leaves the pair as it is.
void splitPair(CStitchCoord* from, CStitchCoord* to, std::int32_t maximumStep) {
  // Halves the move and recurses on both halves: with a maximum of 127, a move of 300 becomes two
  // of 150 and then four of 75, with three jumps between them. The maximum must be at least 1,
  // because a difference of 1 halves to 0 and the second half would stay as long as before.
  const std::int32_t dx = whole(to->x) - whole(from->x);
  const std::int32_t dy = whole(to->y) - whole(from->y);
  if (std::abs(dx) <= maximumStep && std::abs(dy) <= maximumStep) return;
  CStitchCoord* const middle = CStitchCoord::allocate();
  if (middle == nullptr) return;
  middle->makeHiddenJump(from->x + static_cast<float>(dx / 2), from->y + static_cast<float>(dy / 2));
  // When the pair spans two layers, the first entry ends its chain and its next is null, so the
  // jumps are appended to the earlier layer.
  middle->next = from->next;
  from->next = middle;
  splitPair(from, middle, maximumStep);
  splitPair(middle, to, maximumStep);
}

}  // namespace

CStitchIterator::CStitchIterator(CDesign* startDesign) : startDesign_(startDesign) { reset(); }
CStitchIterator::CStitchIterator(CStopLayer* startLayer) : startLayer_(startLayer) { reset(); }
CStitchIterator::CStitchIterator(CStitchCoord* startEntry) : startEntry_(startEntry) { reset(); }

void CStitchIterator::reset() {
  currentDesign_ = nullptr;
  currentLayer_ = nullptr;
  currentEntry_ = nullptr;
  if (startDesign_ != nullptr) {
    currentDesign_ = startDesign_;
    currentLayer_ = internal::firstLayerFrom(currentDesign_);
  } else if (startLayer_ != nullptr) {
    currentLayer_ = startLayer_;
  } else {
    // A bare chain has no current layer, which makes moveOn end the walk with the chain.
    currentEntry_ = startEntry_;
    return;
  }
  if (currentLayer_ != nullptr) currentEntry_ = currentLayer_->getFirstEntry();
  if (currentEntry_ == nullptr) setEnd();
}

void CStitchIterator::setEnd() noexcept {
  currentDesign_ = nullptr;
  currentLayer_ = nullptr;
  currentEntry_ = nullptr;
}

bool CStitchIterator::moveOn() noexcept {
  if (currentEntry_ == nullptr) return false;
  if (currentEntry_->next != nullptr) {
    currentEntry_ = currentEntry_->next;
    return false;
  }
  if (currentLayer_ != nullptr) {
    CDesign* design = currentDesign_;
    // The search works on a local design pointer; the cursor changes layer only once the layer
    // found has entries.
    CStopLayer* const layer = internal::nextLayer(design, currentLayer_);
    if (layer != nullptr && layer->getFirstEntry() != nullptr) {
      currentDesign_ = design;
      currentLayer_ = layer;
      currentEntry_ = layer->getFirstEntry();
      return true;
    }
  }
  setEnd();
  return false;
}

std::int32_t CStitchIterator::getCount() {
  CStitchIterator walker = *this;
  walker.reset();
  std::int32_t count = 0;
  while (walker.currentEntry_ != nullptr) {
    ++count;
    walker.moveOn();
  }
  return count;
}

UEPI::IStitchCoord* CStitchIterator::current() {
  if (currentEntry_ == nullptr) return nullptr;
  // One wrapper serves every call, so a coordinate handed out earlier shows this entry from now
  // on.
  wrapper_.setEntry(currentEntry_);
  return &wrapper_;
}

UEPI::IStitchCoord* CStitchIterator::next() {
  UEPI::IStitchCoord* const coord = current();
  moveOn();
  return coord;
}

// Pairs the current entry with the one after it, so three entries yield two moves, then eStepEnd
// with a zero move, then false.
bool CStitchIterator::nextStep(std::int8_t& dx, std::int8_t& dy, std::int32_t& code) {
  CStitchCoord* const from = currentEntry_;
  const bool crossed = moveOn();
  if (from == nullptr) return false;
  CStitchCoord* const to = currentEntry_;
  if (to == nullptr) {
    dx = 0;
    dy = 0;
    code = UEPI::eStepEnd;
    return true;
  }
  if (crossed) {
    code = UEPI::eStepThreadChange;
  } else {
    // A hidden entry goes out as a jump, whatever its kind.
    code = to->isVisible() ? std::int32_t{to->kind} : std::int32_t{UEPI::eStitchKindJump};
  }
  TCSI::assertThat(from->kind != UEPI::eStepEnd, kSource);
  const std::int32_t stepX = whole(to->x) - whole(from->x);
  const std::int32_t stepY = whole(to->y) - whole(from->y);
  TCSI::assertThat(stepX >= -127 && stepX <= 127 && stepY >= -127 && stepY <= 127, kSource);
  dx = static_cast<std::int8_t>(stepX);
  dy = static_cast<std::int8_t>(stepY);
  return true;
}

CStitchCoord* CStitchIterator::getLastEntry() const {
  CStitchIterator walker = *this;
  walker.reset();
  CStitchCoord* last = nullptr;
  while (walker.currentEntry_ != nullptr) {
    last = walker.currentEntry_;
    walker.moveOn();
  }
  return last;
}

void CStitchIterator::splitLongStitches(std::int32_t maximumStep, bool jumpAtLayerStart) {
  reset();
  if (jumpAtLayerStart) {
    CStitchCoord* previous = nullptr;
    while (CStitchCoord* const entry = currentEntry_) {
      CStopLayer* const layer = currentLayer_;
      // True at a layer's first entry when the entry walked before it ended its own chain at
      // another position. If one layer ends at (100, 0) and the next starts at (400, 0), the new
      // layer gets a jump at (100, 0), and the second pass cuts the 300 units inside that layer.
      if (previous != nullptr && layer != nullptr && layer->getFirstEntry() == entry &&
          previous->next == nullptr && (previous->x != entry->x || previous->y != entry->y)) {
        CStitchCoord* const jump = CStitchCoord::allocate();
        if (jump == nullptr) {
          reset();
          return;
        }
        jump->makeHiddenJump(previous->x, previous->y);
        jump->next = entry;
        layer->setFirstEntry(jump);
      }
      previous = entry;
      moveOn();
    }
    reset();
  }
  CStitchCoord* previous = currentEntry_;
  moveOn();
  while (CStitchCoord* const entry = currentEntry_) {
    // New jumps land behind the cursor, so the walk does not meet them.
    splitPair(previous, entry, maximumStep);
    previous = entry;
    moveOn();
  }
  reset();
}

void CStitchIterator::removeHiddenEntries() {
  reset();
  CStopLayer* layer = currentLayer_;
  CStitchCoord* previousVisible = nullptr;
  while (CStitchCoord* const entry = currentEntry_) {
    CStopLayer* const entryLayer = currentLayer_;
    if (entryLayer != layer) {
      layer = entryLayer;
      // Forgetting the previous layer's visible entry makes hidden entries at the start of this
      // layer come off through its own head, not through the other chain.
      previousVisible = nullptr;
    }
    // The cursor must leave the entry before the delete, since moveOn reads its next.
    moveOn();
    if (entry->isVisible()) {
      previousVisible = entry;
      continue;
    }
    if (previousVisible != nullptr) {
      previousVisible->next = entry->next;
    } else {
      // Nothing visible before it: it must be the first of its layer.
      TCSI::assertThat(entryLayer != nullptr && entryLayer->getFirstEntry() == entry, kSource);
      entryLayer->setFirstEntry(entry->next);
    }
    delete entry;
  }
  reset();
}

void CStitchIterator::markTrims(bool mark) {
  reset();
  if (!mark) {
    for (CStitchCoord* entry = currentEntry_; entry != nullptr; entry = currentEntry_) {
      if (entry->kind == UEPI::eStitchKindTrim) entry->kind = UEPI::eStitchKindStitch;
      moveOn();
    }
    reset();
    return;
  }
  CStitchCoord* p1 = nullptr;
  CStitchCoord* p2 = nullptr;
  CStitchCoord* p3 = nullptr;
  // The last stitch before a run of jumps, and whether stitches followed.
  CStitchCoord* candidate = nullptr;
  bool seen = false;
  while (CStitchCoord* const entry = currentEntry_) {
    // A run may be a single jump, but it gives a candidate only after three plain stitches. Jumps
    // that return before three plain stitches have followed drop the candidate.
    if (entry->kind == UEPI::eStitchKindJump) {
      if (candidate == nullptr && isPlain(p1) && isPlain(p2) && isPlain(p3)) {
        candidate = p1;
      } else if (seen) {
        candidate = nullptr;
        seen = false;
      }
    } else if (candidate != nullptr) {
      seen = true;
    }
    p3 = p2;
    p2 = p1;
    p1 = entry;
    moveOn();
    // These are the three newest entries, and a jump among them is not plain, so here all three
    // lie after the run. With the candidate at (0, 0), stitches at 60, 70 and 80 along x pass the
    // distance test; a first one at 50 gives 2500 and fails it.
    if (candidate != nullptr && seen && isPlain(p1) && isPlain(p2) && isPlain(p3)) {
      if (squaredDistance(*candidate, *p1) >= kMinimumTrimDistanceSquared &&
          squaredDistance(*candidate, *p2) >= kMinimumTrimDistanceSquared &&
          squaredDistance(*candidate, *p3) >= kMinimumTrimDistanceSquared &&
          candidate->next != nullptr) {
        // A candidate that ends its layer is left unmarked, as a thread change follows it anyway.
        candidate->kind = UEPI::eStitchKindTrim;
      }
      candidate = nullptr;
      seen = false;
    }
  }
  reset();
}

void CStitchIterator::transformEntries(const UEPI::CDesignTransformation& transformation) {
  TCSI::assertThat(transformation.getScaleX() > 0.0 && transformation.getScaleY() > 0.0, kSource);
  reset();
  removeHiddenEntries();
  const auto m11 = static_cast<float>(transformation.getM11());
  const auto m12 = static_cast<float>(transformation.getM12());
  const auto m21 = static_cast<float>(transformation.getM21());
  const auto m22 = static_cast<float>(transformation.getM22());
  const auto dx = static_cast<float>(transformation.getDx());
  const auto dy = static_cast<float>(transformation.getDy());
  const bool moveOnly = transformation.hasIdentityLinearPart();
  for (CStitchCoord* entry = currentEntry_; entry != nullptr; entry = currentEntry_) {
    if (moveOnly) {
      entry->x += dx;
      entry->y += dy;
    } else {
      // Both old coordinates are kept because the second row needs the old x. A quarter turn with
      // rows (0, -1) and (1, 0) takes (10, 0) to (0, 10); with x already overwritten, y would come
      // out as 0.
      const float x = entry->x;
      const float y = entry->y;
      entry->x = dx + (m11 * x + m12 * y);
      entry->y = dy + (m21 * x + m22 * y);
    }
    moveOn();
  }
  reset();
}

}  // namespace UEPExp
