// `CCommand`: one step of a stitch program as the processor hands it out (an
// origin, a stitch, a move, the ends of a skipped run), with the needle's
// absolute X and its distance to the next one, the fabric feeds, angle,
// balance, break code and marks.
//
// Values. Lengths are millimetres. The setters of absolute X, X distance and
// the two feeds round to a multiple of 0.001 (halves away from zero); absolute
// X is then kept inside the command's X range [min X, max X] and the X
// distance inside [min X - max X, max X - min X]. The constructor stores what
// it is given as it is: only a setter rounds and clamps, so a copy (which is
// made through the setters) may differ from a command built by hand.
//
// Sharing. Commands live in one paged pool of their own and are shared
// through `RcCommandPtr`, which counts in the command (a plain 32-bit
// counter: commands are made and used on the sewing processor's thread).
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "core/mmu/rc_ptr.h"
#include "parameters/pari/parameter.h"

namespace PARI {
class CRwParamSet;
}

namespace REZ {

// The kind of a step; the names are also the texts that traces print.
enum CommandType : std::int32_t {
  eCombinationOrigin = 1,
  ePatternOrigin = 2,
  eSegmentOrigin = 3,
  eSew = 4,
  eMove = 5,
  eStartSkip = 6,
  eStopSkip = 7,
  eStopSkipMove = 8,
  eSewOrigin = 9,
  eSewDualLayered = 10,
  eMoveDualLayered = 11,
  eAlsoInvalidCommandType = 999,
};

class CCommand;
using RcCommandPtr = MMU::CRcPtr<CCommand>;

class CCommand : public MMU::CPagePooled<CCommand, "CCommand"> {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/ccommand";
  // Feeds beyond this (in either direction) are refused by the constructor.
  static constexpr double kFeedLimit = 1000.0;
  // The step to which the rounding setters round.
  static constexpr double kLengthStep = 0.001;

  // A new pooled command. Mind the order of the doubles: absolute X, X
  // distance, FFY, the X range, FFX.
  static RcCommandPtr create(std::int32_t type, double absoluteX, double xDistanceToNextAbsX,
                             double ffy, double minX, double maxX, double ffx);

  // Stores every argument as given. A feed outside [-1000, 1000] is reported
  // as a warning and becomes 0; a type of 0 or below is reported as an error
  // and is an assertion failure.
  CCommand(std::int32_t type, double absoluteX, double xDistanceToNextAbsX, double ffy,
           double minX, double maxX, double ffx);
  // Asserts that no reference is left; deletes the properties.
  virtual ~CCommand();
  CCommand(const CCommand&) = delete;
  CCommand& operator=(const CCommand&) = delete;

  // A new pooled copy (no reference yet) made field by field through the
  // setters, so the copy's values are rounded and clamped; the properties
  // are copied into a set of the copy's own. None is reported as a warning
  // and is an assertion failure.
  static CCommand* clone(const CCommand* source);

  void addRef();
  // Drops a reference; the last one destroys the command.
  void release();
  std::uint32_t getRefCount() const noexcept { return refCount_; }

  // ---- properties: parameters a caller attaches to a command ----
  // The parameter of that id; none without a set or without the id.
  virtual PARI::TParameterPtr getProperty(std::int32_t id) const;
  virtual bool hasProperty(std::int32_t id) const;
  // Adds (a copy of) the parameter, making the set on first use; false for
  // none.
  bool addProperty(const PARI::TParameterPtr& parameter);

  // Folds the other command into this one (nothing for none): X distance,
  // feeds and balances are summed, absolute X and the type are the other's,
  // and the break code is this command's when it has one (the fading flag
  // then becomes either's), else the other's (the fading flag cleared).
  void incrementValues(const RcCommandPtr& other);

  // The enumerator name of the type; "eInvalidCommandType" for a value that
  // names none.
  const char* getTypeAsString() const noexcept { return typeName(myType); }
  static const char* typeName(std::int32_t type) noexcept;

  // ---- fields ----
  std::int32_t getType() const noexcept { return myType; }
  void setType(std::int32_t type) noexcept { myType = type; }
  double getMyAbsoluteX() const noexcept { return myAbsoluteX; }
  // Rounded, then clamped into [min X, max X].
  void setMyAbsoluteX(double value) noexcept;
  double getMyXDistanceToNextAbsX() const noexcept { return myXDistanceToNextAbsX; }
  // Rounded, then clamped into [min X - max X, max X - min X].
  void setMyXDistanceToNextAbsX(double value) noexcept;
  double getMyFFX() const noexcept { return myFFX; }
  // Rounded.
  void setMyFFX(double value) noexcept;
  double getMyFFY() const noexcept { return myFFY; }
  // Rounded.
  void setMyFFY(double value) noexcept;
  double getMyAngle() const noexcept { return myAngle; }
  void setMyAngle(double value) noexcept { myAngle = value; }
  float getMyBalanceX() const noexcept { return myBalanceX; }
  void setMyBalanceX(float value) noexcept { myBalanceX = value; }
  float getMyBalanceY() const noexcept { return myBalanceY; }
  void setMyBalanceY(float value) noexcept { myBalanceY = value; }
  std::int32_t getMyBreakAtEnd() const noexcept { return myBreakAtEnd; }
  void setMyBreakAtEnd(std::int32_t value) noexcept { myBreakAtEnd = value; }
  bool getMyIsFadingToBreak() const noexcept { return myIsFadingToBreak; }
  void setMyIsFadingToBreak(bool value) noexcept { myIsFadingToBreak = value; }
  bool getMyIsConcatenationStitch() const noexcept { return myIsConcatenationStitch; }
  void setMyIsConcatenationStitch(bool value) noexcept { myIsConcatenationStitch = value; }
  bool getMyIsConnectingStitch() const noexcept { return myIsConnectingStitch; }
  void setMyIsConnectingStitch(bool value) noexcept { myIsConnectingStitch = value; }
  bool getMyIsSecuringStitch() const noexcept { return myIsSecuringStitch; }
  void setMyIsSecuringStitch(bool value) noexcept { myIsSecuringStitch = value; }
  // The X range is fixed when the command is made; its setters serve copies.
  double getMyMinX() const noexcept { return myMinX; }
  void setMyMinX(double value) noexcept { myMinX = value; }
  double getMyMaxX() const noexcept { return myMaxX; }
  void setMyMaxX(double value) noexcept { myMaxX = value; }
  // -1 while no thread tension is set.
  float getMyThreadTension() const noexcept { return myThreadTension; }
  void setMyThreadTension(float value) noexcept { myThreadTension = value; }

 // Within [-1000, 1000] (NaN is not).
  static bool isFeedInRange(double feed) noexcept {
    return feed >= -kFeedLimit && feed <= kFeedLimit;
  }
  // A type of 0 or below is reported as an error and is an assertion failure
  // in the given source. Every record of a stitch checks its type so.
  static void checkType(std::int32_t type, const char* assertSource);
  // The feed when it is in range, else 0 after a warning of the kind: the
  // text, the feed and the tail. Every record of a stitch checks its feeds so.
  static double checkedFeed(double feed, std::int32_t kind, const char* text, const char* tail);

 private:

  PARI::CRwParamSet* myProperties = nullptr;
  std::int32_t myType;
  double myAbsoluteX;
  double myAngle = 0.0;
  float myBalanceX = 0.0F;
  float myBalanceY = 0.0F;
  std::int32_t myBreakAtEnd = 0;
  double myFFX;
  double myFFY;
  bool myIsFadingToBreak = false;
  bool myIsConcatenationStitch = false;
  bool myIsConnectingStitch = false;
  bool myIsSecuringStitch = false;
  double myMinX;
  double myMaxX;
  float myThreadTension = -1.0F;
  double myXDistanceToNextAbsX;
  std::uint32_t refCount_ = 0;
};

}  // namespace REZ
