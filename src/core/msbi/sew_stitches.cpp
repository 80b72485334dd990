/*
 * Holds sewn stitches as a tree: a combination owns patterns, a pattern owns segments and a
 * segment owns single stitches, each stored as a move relative to the one before. Positions,
 * extents and sums come from adding up these moves on a walk through the tree. The walks use plain
 * indexes as iterators, fetched first and advanced by the next functions. Patterns and segments
 * are reference-counted and may be shared between combinations, so a pattern is cloned before it
 * is stretched.
 */
#include "core/msbi/sew_stitches.h"

#include <algorithm>

#include "core/helpers/helpers.h"
#include "core/ossi/os_service_mgr.h"
#include "parameters/pari/param_ids.h"

namespace MSBI {

// Changes the count by a locked operation, so holders in different threads can take and drop
// references at the same time.
void CSewCounted::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

// The last release deletes the object, so it must have been created with new, and the caller must
// not touch it afterwards.
void CSewCounted::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

// ---------------------------------------------------------------- segment

CSewSegmentStitches::CSewSegmentStitches(std::uint16_t segmentNumber, std::uint16_t repetitions,
                                         const std::string& name)
    : segmentNumber_(segmentNumber), repetitions_(repetitions), name_(name) {
  // Spares the first 30 stitches a reallocation; it is no limit, and longer segments grow the
  // vector.
  stitches_.reserve(30);
}

// The vector holds plain pointers, so the stitches have to be deleted by hand.
CSewSegmentStitches::~CSewSegmentStitches() {
  for (CSewStitch* stitch : stitches_) delete stitch;
}

void CSewSegmentStitches::addStitch(std::int32_t relativeX, std::int32_t relativeY,
                                    std::int16_t balanceX, std::int16_t balanceY, bool skip,
                                    bool inRangeX) {
  stitches_.push_back(new CSewStitch(relativeX, relativeY, balanceX, balanceY, skip, inRangeX));
  // Kept in step with the vector: getExtent() recognises the last stitch by this count.
  ++stitchCount_;
}

// Null marks the end. The index is not moved on then, so asking again gives null again.
const CSewStitch* CSewSegmentStitches::nextStitch(TIterator& it) const {
  return it < stitches_.size() ? stitches_[it++] : nullptr;
}

// Scales the moves, not the positions, and cuts each result to a whole number: a move of 5 at
// ratio 1.5 becomes 7, not 7.5. What is cut off is lost, so scaling 7 back by 1.5 gives 4.
bool CSewSegmentStitches::scaleY(double ratio) {
  for (CSewStitch* stitch : stitches_) {
    stitch->relativeY = helpers::truncateToInt32(stitch->relativeY * ratio);
  }
  return true;
}

// Makes a deep copy with stitches of its own, which the caller has to take over. Adding them
// through addStitch() also brings the count up to date.
CSewSegmentStitches* CSewSegmentStitches::clone() const {
  auto* copy = new CSewSegmentStitches(segmentNumber_, repetitions_, name_);
  for (const CSewStitch* stitch : stitches_) {
    copy->addStitch(stitch->relativeX, stitch->relativeY, stitch->balanceX, stitch->balanceY,
                    stitch->skip, stitch->inRangeX);
  }
  return copy;
}

// Overwrites x and y with the net move of one pass; the repetitions are not multiplied in.
void CSewSegmentStitches::sumMoves(std::int32_t& x, std::int32_t& y) const {
  x = 0;
  y = 0;
  for (const CSewStitch* stitch : stitches_) {
    x += stitch->relativeX;
    y += stitch->relativeY;
  }
}

// ---------------------------------------------------------------- pattern

CSewPatternStitches::CSewPatternStitches(std::uint16_t patternNumber, std::uint16_t secondValue,
                                         const PARI::IParameterSet& parameters,
                                         const std::string& name)
    : patternNumber_(patternNumber), secondValue_(secondValue), name_(name) {
  parameters_ = parameters;
}

// Answers pattern type 4 when the parameter is missing, has no value or holds something that is
// not a number, so callers always get a usable number.
std::int32_t CSewPatternStitches::getParameterValue() const {
  constexpr std::int32_t kDefaultPatternType = 4;
  const PARI::TParameterConstPtr type = parameters_.getParameterById(PARI::SEW_PATTERN_TYPE);
  if (type.isNull()) return kDefaultPatternType;
  const PARI::CVariant* value = type->getValue(PARI::TEMP, true);
  if (value == nullptr || !value->isNumeric()) return kDefaultPatternType;
  return value->getLong();
}

// Returns the new segment for the caller to fill with stitches. The reference stays good when more
// segments are added, because the vector holds pointers and only those move.
CSewSegmentStitches& CSewPatternStitches::addSegment(std::uint16_t segmentNumber,
                                                     std::uint16_t repetitions,
                                                     const std::string& name) {
  if (segments_.empty()) segments_.reserve(8);
  auto* segment = new CSewSegmentStitches(segmentNumber, repetitions, name);
  segments_.emplace_back(segment);
  ++segmentCount_;
  return *segment;
}

// At the end it returns false and leaves the segment pointer as it was, so callers must go by the
// return value.
bool CSewPatternStitches::nextSegment(TIterator& it, TSewSegmentPtr& segment) const {
  if (it >= segments_.size()) return false;
  segment = segments_[it++];
  return true;
}

// Changes the segments in place and thereby for every holder of this pattern; stretchPattern()
// calls it on a fresh clone for that reason. False means there was nothing to scale.
bool CSewPatternStitches::scaleSegmentsY(double ratio) {
  if (segments_.empty()) return false;
  for (const TSewSegmentPtr& segment : segments_) segment->scaleY(ratio);
  return true;
}

CSewPatternStitches* CSewPatternStitches::clone() const {
  auto* copy = new CSewPatternStitches(patternNumber_, secondValue_, parameters_, name_);
  copy->segments_.reserve(segments_.size());
  for (const TSewSegmentPtr& segment : segments_) copy->segments_.emplace_back(segment->clone());
  // The clones went straight into the vector and not through addSegment(), so the count has to be
  // copied.
  copy->segmentCount_ = segmentCount_;
  return copy;
}

// Follows the needle path with all repetitions and measures the range it covers. With one segment
// sewn once and the moves (0,0), (10,5), (-4,5), (2,2), the last is left out and the positions are
// (0,0), (10,5) and (6,10), which gives a width of 10 and a height of 10.
void CSewPatternStitches::getExtent(std::int32_t& width, std::int32_t& height) const {
  bool first = true;
  std::int32_t x = 0, y = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (std::size_t s = 0; s < segments_.size(); ++s) {
    const CSewSegmentStitches& segment = *segments_[s];
    const bool lastSegment = s + 1 == segments_.size();
    for (std::uint16_t r = 0; r < segment.getRepetitions(); ++r) {
      CSewSegmentStitches::TIterator it = segment.getFirstStitch();
      std::uint16_t n = 0;
      while (const CSewStitch* stitch = segment.nextStitch(it)) {
        // The last stitch of the last segment is where the next pattern
        // starts, not a part of this one.
        if (lastSegment && ++n == segment.getStitchCount()) break;
        // The first stitch sets the limits itself. Starting them at 0 would draw the origin into
        // the extent even if the pattern lies away from it.
        if (first) {
          x = stitch->relativeX;
          y = stitch->relativeY;
          minX = maxX = x;
          minY = maxY = y;
          first = false;
          continue;
        }
        x += stitch->relativeX;
        y += stitch->relativeY;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  // Without a counted stitch the limits are still 0, and so are width and height.
  width = maxX - minX;
  height = maxY - minY;
}

// Adds up the net moves of the segments, each taken once as in the segment's own sum.
void CSewPatternStitches::sumMoves(std::int32_t& x, std::int32_t& y) const {
  x = 0;
  y = 0;
  for (const TSewSegmentPtr& segment : segments_) {
    std::int32_t sx = 0, sy = 0;
    segment->sumMoves(sx, sy);
    x += sx;
    y += sy;
  }
}

// ---------------------------------------------------------------- combination

CSewPatternStitches& CSewCombinationStitches::addPattern(std::uint16_t patternNumber,
                                                         std::uint16_t secondValue,
                                                         const PARI::IParameterSet& parameters,
                                                         const std::string& name) {
  // Done for the first pattern only; a combination that was cleared keeps its capacity, and the
  // call then has no effect.
  if (patterns_.empty()) patterns_.reserve(8);
  auto* pattern = new CSewPatternStitches(patternNumber, secondValue, parameters, name);
  patterns_.emplace_back(pattern);
  ++patternCount_;
  return *pattern;
}

bool CSewCombinationStitches::nextPattern(TIterator& it, TSewPatternPtr& pattern) const {
  if (it >= patterns_.size()) return false;
  pattern = patterns_[it++];
  return true;
}

// Drops this combination's references; patterns also held by a copy live on there. Origin and
// stretch factor are left as they are.
void CSewCombinationStitches::clear() {
  patterns_.clear();
  patternCount_ = 0;
}

void CSewCombinationStitches::copyTo(CSewCombinationStitches& target) const {
  // Clearing the target first would leave nothing to copy.
  if (&target == this) return;
  target.clear();
  target.patternCount_ = patternCount_;
  target.wholeCombination_ = wholeCombination_;
  target.stretchFactor_ = stretchFactor_;
  target.originX_ = originX_;
  target.originY_ = originY_;
  // Shares the patterns by copying the pointers, which is quick and keeps them alive after the
  // source is cleared.
  target.patterns_ = patterns_;
}

void CSewCombinationStitches::moveTo(CSewCombinationStitches& target) {
  // Needed in addition to the test in copyTo(): that one would just return, and clear() would then
  // throw the patterns away.
  if (&target == this) return;
  copyTo(target);
  clear();
}

// The factor is absolute, while the stitches already carry the previous one, so they are scaled by
// the quotient. Going from 2.0 to 3.0 gives a ratio of 1.5, and a move of 10 becomes 15. If the
// stored factor is not positive, the ratio stays 1 and the factor is not replaced, which also
// avoids a division by zero.
bool CSewCombinationStitches::stretchPattern(std::int32_t patternIndex, double factor) {
  if (!stretchable_ || patterns_.empty()) return false;
  double ratio = 1.0;
  if (stretchFactor_ > 0.0) {
    ratio = factor / stretchFactor_;
    stretchFactor_ = factor;
  }
  if (patternIndex < 0 || static_cast<std::size_t>(patternIndex) >= patterns_.size()) return false;
  TSewPatternPtr& pattern = patterns_[static_cast<std::size_t>(patternIndex)];
  // Others may hold the pattern (a copy sent on the bus and read there).
  pattern = TSewPatternPtr(pattern->clone());
  return pattern->scaleSegmentsY(ratio);
}

// Adds the moves up from the origin, so the box is in absolute coordinates and includes the origin
// even without stitches. From (0,0) the moves (5,-3) and (-8,1) lead to (5,-3) and (-3,-2): x runs
// from -3 to 5 and y from -3 to 0. Unlike getExtent(), it passes each segment once and counts the
// last stitch as well.
void CSewCombinationStitches::getBoundingBox(std::int32_t& minX, std::int32_t& minY,
                                             std::int32_t& maxX, std::int32_t& maxY) const {
  std::int32_t x = originX_, y = originY_;
  minX = maxX = originX_;
  minY = maxY = originY_;
  for (const TSewPatternPtr& pattern : patterns_) {
    CSewPatternStitches::TIterator ps = pattern->getFirstSegment();
    TSewSegmentPtr segment;
    while (pattern->nextSegment(ps, segment)) {
      CSewSegmentStitches::TIterator it = segment->getFirstStitch();
      while (const CSewStitch* stitch = segment->nextStitch(it)) {
        x += stitch->relativeX;
        y += stitch->relativeY;
        // One test excludes the other because the minimum never exceeds the maximum.
        if (x < minX) {
          minX = x;
        } else if (x > maxX) {
          maxX = x;
        }
        if (y < minY) {
          minY = y;
        } else if (y > maxY) {
          maxY = y;
        }
      }
    }
  }
}

// Null for an index outside the combination or the pattern; a negative segment index simply never
// matches. The result is a plain pointer without a reference of its own, valid only while the
// pattern keeps the segment.
const CSewSegmentStitches* CSewCombinationStitches::segmentAt(std::int32_t patternIndex,
                                                              std::int32_t segmentIndex) const {
  if (patternIndex < 0 || static_cast<std::size_t>(patternIndex) >= patterns_.size()) return nullptr;
  const CSewPatternStitches& pattern = *patterns_[static_cast<std::size_t>(patternIndex)];
  CSewPatternStitches::TIterator it = pattern.getFirstSegment();
  TSewSegmentPtr segment;
  for (std::int32_t i = 0; pattern.nextSegment(it, segment); ++i) {
    if (i == segmentIndex) return segment.get();
  }
  return nullptr;
}

// A missing segment and one without stitches both give 0.
std::uint16_t CSewCombinationStitches::getStitchCountAt(std::int32_t patternIndex,
                                                        std::int32_t segmentIndex) const {
  const CSewSegmentStitches* segment = segmentAt(patternIndex, segmentIndex);
  return segment != nullptr ? segment->getStitchCount() : 0;
}

std::uint16_t CSewCombinationStitches::getRepetitionsAt(std::int32_t patternIndex,
                                                        std::int32_t segmentIndex) const {
  const CSewSegmentStitches* segment = segmentAt(patternIndex, segmentIndex);
  return segment != nullptr ? segment->getRepetitions() : 0;
}

// The net move from the start of the combination to its end, without the origin; an empty
// combination gives 0 for both.
void CSewCombinationStitches::sumMoves(std::int32_t& x, std::int32_t& y) const {
  x = 0;
  y = 0;
  for (const TSewPatternPtr& pattern : patterns_) {
    std::int32_t px = 0, py = 0;
    pattern->sumMoves(px, py);
    x += px;
    y += py;
  }
}

}  // namespace MSBI
