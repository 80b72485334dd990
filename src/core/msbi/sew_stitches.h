// The sewn stitches of the current combination, nested as the stitch program
// is: a combination holds patterns, a pattern holds segments, a segment holds
// stitches. The stitch processor fills them, the sewing controller keeps,
// stretches and measures one, and the sewing UI draws from its copy.
//
// Ownership: combinations, patterns and segments are counted in the object
// (16-bit, under the OS services' lock) and delete themselves at 0; a
// combination holds counted references to its patterns, a pattern to its
// segments; stitches belong to their segment. Copies share patterns (a
// stretch gives the stretched pattern a copy of its own first). A
// pattern keeps a read-only copy of the parameter set it was built with;
// the copy shares the set's parameters, which like the stitches must stay
// unchanged once the combination has been handed over.
// Threads: no lock of their own. Build one, then hand it over and leave it
// unchanged: only the counts may change on several threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/pooled.h"
#include "core/mmu/rc_ptr.h"
#include "parameters/pari/parameter_set.h"

namespace MSBI {

class CSewStitch final : public MMU::CPagePooled<CSewStitch, "CSewStitch"> {
 public:
  CSewStitch(std::int32_t relativeX, std::int32_t relativeY, std::int16_t balanceX,
             std::int16_t balanceY, bool skip, bool inRangeX)
      : skip(skip), inRangeX(inRangeX), balanceX(balanceX), relativeX(relativeX),
        balanceY(balanceY), relativeY(relativeY) {}

  bool skip;
  bool inRangeX;
  std::int16_t balanceX;
  std::int32_t relativeX;
  std::int16_t balanceY;
  std::int32_t relativeY;
};

// The counting all three containers share.
class CSewCounted {
 public:
  void addRef();
  void release();

 protected:
  CSewCounted() = default;
  virtual ~CSewCounted() = default;

 private:
  std::int16_t refCount_ = 0;
};

class CSewSegmentStitches final
    : public CSewCounted,
      public MMU::CPagePooled<CSewSegmentStitches, "CSewSegmentStitches"> {
 public:
  using TIterator = std::size_t;

  CSewSegmentStitches(std::uint16_t segmentNumber, std::uint16_t repetitions,
                      const std::string& name = "(undefined)");
  ~CSewSegmentStitches() override;

  void addStitch(std::int32_t relativeX, std::int32_t relativeY, std::int16_t balanceX,
                 std::int16_t balanceY, bool skip, bool inRangeX);
  TIterator getFirstStitch() const noexcept { return 0; }
  // The stitch at the iterator, which moves on; null at the end.
  const CSewStitch* nextStitch(TIterator& it) const;

  std::uint16_t getSegmentNumber() const noexcept { return segmentNumber_; }
  std::uint16_t getRepetitions() const noexcept { return repetitions_; }
  std::uint16_t getStitchCount() const noexcept { return stitchCount_; }
  const std::string& getName() const noexcept { return name_; }
  void setName(const std::string& name) { name_ = name; }
  // Every Y move times the ratio, cut toward zero.
  bool scaleY(double ratio);
  // A new segment with copies of the stitches, without a reference.
  CSewSegmentStitches* clone() const;
  void sumMoves(std::int32_t& x, std::int32_t& y) const;

 private:
  std::uint16_t segmentNumber_;
  std::uint16_t repetitions_;
  std::uint16_t stitchCount_ = 0;
  std::string name_;
  std::vector<CSewStitch*> stitches_;
};

using TSewSegmentPtr = MMU::CRcPtr<CSewSegmentStitches>;

class CSewPatternStitches final
    : public CSewCounted,
      public MMU::CPagePooled<CSewPatternStitches, "CSewPatternStitches"> {
 public:
  using TIterator = std::size_t;

  // Keeps a copy of the parameter set the pattern was built with; the copy
  // shares the set's parameters.
  CSewPatternStitches(std::uint16_t patternNumber, std::uint16_t secondValue,
                      const PARI::IParameterSet& parameters,
                      const std::string& name = "(undefined)");

  CSewSegmentStitches& addSegment(std::uint16_t segmentNumber, std::uint16_t repetitions,
                                  const std::string& name = "(undefined)");
  TIterator getFirstSegment() const noexcept { return 0; }
  bool nextSegment(TIterator& it, TSewSegmentPtr& segment) const;

  std::uint16_t getPatternNumber() const noexcept { return patternNumber_; }
  std::uint16_t getSecondValue() const noexcept { return secondValue_; }
  const std::string& getName() const noexcept { return name_; }
  void setName(const std::string& name) { name_ = name; }
  std::int32_t getSegmentCount() const noexcept { return segmentCount_; }
  void setSegmentCount(std::int32_t count) noexcept { segmentCount_ = count; }
  // The pattern's type (`SEW_PATTERN_TYPE`) in effect, read with fall-back
  // to the lower layers; 4, the type a pattern has unless its set says
  // otherwise, when the set has no numeric value for it.
  std::int32_t getParameterValue() const;
  // The parameter set the pattern was built with, read only.
  const PARI::CReadParamSet& getParameters() const noexcept { return parameters_; }
  // False for a pattern without segments.
  bool scaleSegmentsY(double ratio);
  // A new pattern with copies of the segments and stitches, sharing the
  // parameter set; without a reference.
  CSewPatternStitches* clone() const;
  // Width and height of the pattern as it is sewn (repetitions applied).
  void getExtent(std::int32_t& width, std::int32_t& height) const;
  void sumMoves(std::int32_t& x, std::int32_t& y) const;

 private:
  PARI::CReadParamSet parameters_;
  std::uint16_t patternNumber_;
  std::uint16_t secondValue_;
  std::int32_t segmentCount_ = 0;
  std::vector<TSewSegmentPtr> segments_;
  std::string name_;
};

using TSewPatternPtr = MMU::CRcPtr<CSewPatternStitches>;

class CSewCombinationStitches final
    : public CSewCounted,
      public MMU::CPagePooled<CSewCombinationStitches, "CSewCombinationStitches"> {
 public:
  using TIterator = std::size_t;

  CSewCombinationStitches() = default;

  CSewPatternStitches& addPattern(std::uint16_t patternNumber, std::uint16_t secondValue,
                                  const PARI::IParameterSet& parameters,
                                  const std::string& name = "(undefined)");
  TIterator getFirstPattern() const noexcept { return 0; }
  bool nextPattern(TIterator& it, TSewPatternPtr& pattern) const;
  void clear();
  // The target shares this combination's patterns and takes its count,
  // whole-combination flag, stretch factor and origin; it keeps its own name
  // and stretchable flag.
  void copyTo(CSewCombinationStitches& target) const;
  void moveTo(CSewCombinationStitches& target);
  // Stretches the Y moves of one pattern to the new factor. The stretched
  // pattern is a copy of its own from then on: copies of this combination
  // made before (a snapshot already sent) keep the moves they had.
  bool stretchPattern(std::int32_t patternIndex, double factor);

  double getStretchFactor() const noexcept { return stretchFactor_; }
  void setStretchFactor(double factor) noexcept { stretchFactor_ = factor; }
  bool isStretchable() const noexcept { return stretchable_; }
  void setStretchable(bool stretchable) noexcept { stretchable_ = stretchable; }
  // Whether the stitches are those of the whole combination (not of one
  // pattern or segment of it).
  bool isWholeCombination() const noexcept { return wholeCombination_; }
  void setWholeCombination(bool whole) noexcept { wholeCombination_ = whole; }
  std::int32_t getPatternCount() const noexcept { return patternCount_; }
  const std::string& getName() const noexcept { return name_; }
  void setName(const std::string& name) { name_ = name; }
  void getOrigin(std::int32_t& x, std::int32_t& y) const noexcept {
    x = originX_;
    y = originY_;
  }
  void setOrigin(std::int32_t x, std::int32_t y) noexcept {
    originX_ = x;
    originY_ = y;
  }
  void getBoundingBox(std::int32_t& minX, std::int32_t& minY, std::int32_t& maxX,
                      std::int32_t& maxY) const;
  std::uint16_t getStitchCountAt(std::int32_t patternIndex, std::int32_t segmentIndex) const;
  std::uint16_t getRepetitionsAt(std::int32_t patternIndex, std::int32_t segmentIndex) const;
  void sumMoves(std::int32_t& x, std::int32_t& y) const;

 private:
  const CSewSegmentStitches* segmentAt(std::int32_t patternIndex, std::int32_t segmentIndex) const;

  bool stretchable_ = true;
  bool wholeCombination_ = false;
  double stretchFactor_ = 1.0;
  std::int32_t patternCount_ = 0;
  std::vector<TSewPatternPtr> patterns_;
  std::string name_ = "(undefined)";
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
};

using TSewCombinationPtr = MMU::CRcPtr<CSewCombinationStitches>;

}  // namespace MSBI
