// The tie-up and the add-on generator: they replay a stored list of stitches
// (a compiled utility pattern) relative to the running needle position.
//
// Each stored stitch advances X by its own X distance, starting from the
// absolute X of the last stitch the generator returned. When the list is
// exhausted the generator reports that it has finished and hands out its
// anchor, the stitch at which the run was started, so sewing resumes where
// it left off:
// - the tie-up generator keeps a copy of its anchor and hands out that copy
//   itself at every end; the next request starts the list again;
// - the add-on generator shares its anchor with the caller, hands out a copy
//   of it once and then forgets it. Without an anchor it hands out nothing.
//
// The generators keep copies of the lists they are given. Each exists once in
// the process (`getInstance`); tests make their own.
#pragma once

#include <cstdint>

#include "stitchprogram/supply/rez/swc_command_generator.h"

namespace REZ {

// What both generators share: the list, the replay position and the anchor.
class AUtilityStitchGenerator : public ISwcCommandGenerator {
 public:
  AUtilityStitchGenerator();

  using ISwcCommandGenerator::getNextCommand;
  RcCommandPtr getNextCommand() override;
  bool getUpdatedCommands(CCommandList& list, bool shifted, const RcCommandPtr& command,
                          std::int32_t parameterId, bool flag) override;
  bool hasCommands() const override { return !myCommands.empty(); }
  bool hasAnchorCommand() const override { return !myAnchor.isNull(); }
  // Back to the first stitch.
  void restart(std::int32_t value) override;

  // A copy of every command of the list (none stays none); then reset.
  void setCommandList(const CCommandList& list);
  bool isActive() const noexcept { return myActive != 0; }
  void setActive(std::int32_t active) noexcept { myActive = active; }
  RcCommandPtr getAnchorCommand() const { return myAnchor; }
  double getLastAbsoluteX() const noexcept { return myLastAbsoluteX; }

 protected:
  // Inactive, back to the first stitch, nothing returned yet.
  virtual void reset();
  // What the exhausted list hands out.
  virtual RcCommandPtr finishRun() = 0;
  // How an update of the stitch in progress becomes the new anchor.
  virtual void adoptUpdatedAnchor(const RcCommandPtr& first, const RcCommandPtr& current) = 0;
  // A sew stitch over the stored one at the given absolute X and X distance.
  RcCommandPtr makeStitch(const CCommand& stored, double absoluteX, double xDistance) const;

  CCommandList myCommands;
  CCommandList::const_iterator myNext;
  std::int32_t myActive = 0;
  CCommandList::const_iterator myPrevious;
  double myLastAbsoluteX = 0.0;
  RcCommandPtr myAnchor;

 private:
  // Next and previous move on by one (previous from the list end to the
  // first stitch).
  void advance();
  virtual const char* emptyUpdateWarning() const = 0;
};

class CSwcCommandSupplierTieUpStitches final : public AUtilityStitchGenerator {
 public:
  static CSwcCommandSupplierTieUpStitches& getInstance();

  std::int32_t getGeneratorType() const override { return eTieUpGenerator; }
  // A copy of the command; none is ignored.
  void setAnchorCommand(const RcCommandPtr& command) override;
  // The two values the supplier reads back when it stops a run.
  void getEndValues(float& first, float& second) const noexcept {
    first = myEndValue1;
    second = myEndValue2;
  }

 private:
  RcCommandPtr finishRun() override;
  void adoptUpdatedAnchor(const RcCommandPtr& first, const RcCommandPtr& current) override;
  const char* emptyUpdateWarning() const override;

  float myEndValue1 = 0.0F;
  float myEndValue2 = 0.0F;
};

class CSwcCommandSupplierAddOnStitches final : public AUtilityStitchGenerator {
 public:
  static CSwcCommandSupplierAddOnStitches& getInstance();

  // The command itself; none is ignored.
  void setAnchorCommand(const RcCommandPtr& command) override;
  // Kept; no stitch depends on it.
  virtual void setAuxiliaryCommand(const RcCommandPtr& command) { myAuxiliaryCommand = command; }

 private:
  void reset() override;
  RcCommandPtr finishRun() override;
  void adoptUpdatedAnchor(const RcCommandPtr& first, const RcCommandPtr& current) override;
  const char* emptyUpdateWarning() const override;

  RcCommandPtr myAuxiliaryCommand;
};

}  // namespace REZ
