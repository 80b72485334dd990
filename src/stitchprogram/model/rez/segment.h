// `CSegment`: the third level of a stitch program's tree (level 3), the
// smallest unit that is repeated, scaled, mirrored and length-controlled on
// its own. A segment holds its actions (one stitch step each), a copy of the
// actions as they were read or copied (the design actions the sewing editors
// start from), its properties, and its references to other elements.
//
// References. A segment may tie its geometry to another element through
// three reference operands (X offset, X extent, Y extent), and any of its
// properties through a reference property: a property operation that reads
// the same property of another element (reference_operations.h). Reference
// properties live in an operand map made on first need and deleted with the
// last one; a property lookup on the segment reaches them after its own
// properties. The reference operands address their elements by position, so
// the tree hands the segment its passes after an edit (`connectReferences`,
// `resolvePositions`, `resolveReferences`).
//
// Stored form, class "Segment": "Title", the reference operands "RefOffX",
// "RefExtX", "RefExtY" (made by the operand factory), the reference
// properties "RefProperty" (an operand map of property operations only: any
// other stored operand refuses the read), "Property" and the actions
// "Child". Describing the segment, for writing and for reading alike, also
// derives the actions' stream values (title "ActionIndex  ", `npx`, `ffx`,
// `ffy`).
//
// Geometry (segment_extents.cpp). The statistics of the actions are computed
// once (`calculateExtents`) in single precision and answered in double
// precision; width, height and the scaled Y extent come from the operands that
// processing builds.
//
// Processing (segment_processing.cpp). Before it is sewn a segment makes the
// default parameters it lacks, ties its scale, offset, counter and length
// parameters to control links (kept as control inputs or state outputs),
// computes its scale factors and limits (segment_scaling.cpp), builds its
// scaler, translator and extent operands and chooses the condition that
// ends it (segment_length_control.cpp); the first step that fails ends the
// processing. Release takes all of it away again. The segment observes some
// links of its ancestors and the machine: it stops observing them in the
// release step that matches, and at the latest when it is destroyed, since
// links hold their observers as plain pointers.
//
// While sewing it reacts to the links it observes (counters, the operator's
// segment change, changed scale and offset settings, which it carries into
// its own settings: segment_propagation.cpp) and writes values back to the
// processor through the tree's parameter notifier. Notifications are
// synchronous and may come back into the segment.
//
// Segments come from a paged pool of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/mmu/pooled.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/advanced_element.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/element_vector.h"

namespace REZ {

class CSegment final : public AAdvancedElement, public MMU::CPagePooled<CSegment, "CSegment"> {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/csegment";
  // Any size but a segment's is an assertion failure.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  CSegment(float x, float y);
  // Deletes the reference properties and releases the design actions.
  ~CSegment() override;

  // ---- the complex type ----
  // Reads the attributes; then the reference operands are held and the
  // design actions become copies of the actions read.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return "Segment"; }
  void describe(SERI::ISerContext& context) override;

  // ---- the element operations a segment gives ----
  // The ids of the parameters the reference properties refer to.
  void acquireRefProperties(PARI::CParamIdKeySet& keys) const override;
  // Keeps the link the segment has for the id: the first one stays.
  void addControlInputLink(std::int32_t id, const TOperandPtr& link) override;
  // Whether a reference operand or reference property of the segment refers
  // to the target from elsewhere; the referring segment's address goes to
  // the referrer. Every operand is asked.
  bool resolveElementPointer(const CElementPointer& target, CElementPointer& referrer) override;
  double getSegmentValue() const override { return segmentValue_; }
  // The design action at the index (none beyond them), and their number.
  TElementPtr getReferencedElement(std::int32_t index) const override;
  std::int32_t getReferencedElementCount() const override;
  // The own property, else the parameter of the reference property.
  PARI::TParameterPtr getProperty(std::int32_t id) const override;
  PARI::TParameterConstPtr getConstProperty(std::int32_t id) const override;
  // The factor the elongation editor last applied (1 at first).
  std::int32_t getEditorTag() const override { return editFactor_; }
  TOperandPtr getRefExtX() const override { return refExtX_; }
  TOperandPtr getRefExtY() const override { return refExtY_; }
  TOperandPtr getRefOffX() const override { return refOffX_; }
  TOperandPtr getRefProperty(std::int32_t id) const override;
  std::int32_t getRefPropertyCount() const override;
  COperandMap* getRefPropertyMap() const override { return refProperties_; }
  // How many passes the segment makes, and how many are still to go, as far
  // as they can be told beforehand; 9999 for unknown or unlimited.
  std::int32_t getRepeatCount() const override;
  std::int32_t getRepeatRemainder() const override;
  // How many times a snapshot shows the segment; the passes it covers (a
  // fraction where the last one is cut) go to the output.
  std::int32_t getRepeatCountSnapshot(double& passes) const override;
  std::int32_t getLevel() const override { return 3; }
  // The own mirror setting, with the parents' combined by exclusive or.
  bool isMirroredVertically(bool withParents) const override;
  // An own property with a USER value, else an action with user settings.
  bool hasUserSettings() const override;
  // Whether an X reference operand (offset or extent) is set.
  bool hasDesignRange() const override { return !refOffX_.isNull() || !refExtX_.isNull(); }
  bool hasProperty(std::int32_t id) const override;
  bool hasRefProperty(std::int32_t id) const override;
  // A new segment with copies of the properties, the title, the base
  // elongation size factor, the actions and the design actions; references,
  // links and computed values are rebuilt by processing.
  TElementPtr makeDeepCopy() const override;
  // False without it; the last one deletes the map.
  bool removeRefProperty(std::int32_t id) override;
  // The reference operands and reference properties, each asked for its
  // insertion pass with the segment's own address as owner; true when none
  // failed.
  bool resolvePositions(const CElementPointer& changed, std::int32_t inserted) override;
  // The reverse pass over the same operands; true when none failed.
  bool resolveReferences() override;
  void setSegmentValue(double value) override { segmentValue_ = value; }
  void setEditorTag(std::int32_t tag) override { editFactor_ = tag; }
  void setRefExtX(const TOperandPtr& link) override { refExtX_ = link; }
  void setRefExtY(const TOperandPtr& link) override { refExtY_ = link; }
  void setRefOffX(const TOperandPtr& link) override { refOffX_ = link; }
  // Takes a property operation that finds its parameter; false (nothing
  // changes) for anything else.
  bool setRefProperty(std::int32_t id, const TOperandPtr& link) override;
  // Shares the entries of a map that is not empty; none for an empty one.
  COperandMap* setRefPropertyMap(const COperandMap& map) override;
  // At least two actions; else error 9.
  bool checkStructure() override;
  // Error 34 when not processed; else the segment's scale and offset reach
  // the generic settings' TEMP values.
  bool checkValidated() override;
  // Makes the segment the owner of its reference operands and properties.
  void connectReferences() override;
  // ---- processing and release (segment_processing.cpp) ----
  // The processing steps in their order; the first that fails ends it.
  bool validate() override;
  // Every release step, in its order; true when none failed.
  bool resetLinks() override;
  // After the tree check: the reference properties are linked again, and
  // outside combination mode the X scaler is built and the sewable range
  // observed.
  bool isConsistent() override;
  // The tree is ready to be sewn: the stitch counter starts; true.
  bool resetState(bool keep) override;
  // A changed control input or state output the segment observes.
  void onControlLinkChanged(std::uint32_t parameterId) override;

  // ---- reactions while sewing (segment_length_control.cpp) ----
  // After a pass: the recorded stitch count, then the remainder's observers.
  void resetRepeatRemainder() override;
  // After the operator's segment change: the end of a recording.
  bool updateRepeatRemainder() override;
  // The walk leaves the segment: a pending length-control restart, and the
  // function chain of a sibling pattern is switched off.
  void prepareRun() override;
  // The millimetre counter and the accumulated length start at 0 again.
  void resetCounters() override;
  // The measured length's TEMP value goes.
  void resetLengthMeasurement() override;
  // Restarts a measuring length control; false without a measured length.
  bool updateAfterLengthMeasurement() override;
  // Tells the processor that the recording of the pattern is finished.
  void publishRecordingFinished() override;
  // The X offset changes its sign (segment and generic setting).
  void invertOffsetX() override;

  // ---- vertical mirror (segment_scaling.cpp) ----
  // Reverses the order in which the actions are sewn, starting at the X the
  // pattern hands over (negated unless `regularStart`); the second and fourth
  // arguments are not used.
  void mirrorVertical(float startX, float second, std::int32_t regularStart,
                      std::int32_t fourth) override;

  // ---- tapering (segment_propagation.cpp) ----
  // The parent's geometry follows a changed Y scale (the pattern's does
  // nothing).
  void updateGeometry() override;
  // A new tapering angle or centre line, then the tapered length.
  void updateTaperingAngle(float angle) override;
  void updateTaperingCenterLine(float position) override;
  // The segment length from the width, the angle and the centre line.
  void updateTaperingFactors() override;

  // ---- geometry (segment_extents.cpp) ----
  // Runs once, until the largest X step is set negative again.
  bool calculateExtents() override;
  void findCoordinateExtremaX(double& largestNegative, double& smallestPositive,
                              double& smallestNegative, double& largestPositive,
                              std::int32_t ignored, std::int32_t index) const override;
  void findCoordinateExtremaY(double& largestNegative, double& smallestPositive,
                              double& smallestNegative, double& largestPositive,
                              std::int32_t ignored, std::int32_t index) const override;
  bool getCurrentWidth(double& width) const override;
  // The own bounds with an X reference, else the pattern's (with two lines).
  void getDesignRange(double& min, double& max) const override;
  double getFirstAbsoluteX() const override;
  double getFirstAbsoluteY() const override;
  bool getHeight(double& height) const override;
  double getLastAbsoluteX() const override;
  double getLastAbsoluteY() const override;
  bool getScaledExtendY(double& length, double step) const override;
  bool getScaledExtendY(double& length) const override;
  bool getWidth(double& width) const override;
  void getXAdjustedAccordingPatternSpaceSymmetry(double& x) const override;
  bool needsFillGapY(double& step, bool flag) override;

  // ---- the segment's own ----
  std::int32_t getDesignActionCount() const { return getReferencedElementCount(); }
  // A new copy of what `getProperty` finds; none for nothing.
  PARI::TParameterPtr getPropertyCopy(std::int32_t id) const;
  // Both X references are set.
  bool hasRefOperandsXY() const { return !refOffX_.isNull() && !refExtX_.isNull(); }
  // The operand (control link) the owner of the id's reference property has
  // for the id; none without the reference, and error 32 when its owner is
  // not found.
  TOperandPtr getRefPropertyOwnerOperand(std::int32_t id) const;
  TOperandPtr getRefPropertyOwnerControlLink(std::int32_t id) const;
  // Whether the id can be linked: an own property needs its control input,
  // a reference property its owner's (else error 33).
  bool isRefPropertyResolvable(std::int32_t id) const;
  // Builds the width, height and pass-length operands (a processing step).
  virtual bool processExtentOperands();
  virtual bool needsFillGapYForLength(double& step, bool flag);
  virtual bool needsFillGapYForMmCounter(double& step, bool flag);
  virtual bool computeFillGapY(double& step, bool flag, double& target, double& measured);
  TOperandPtr getWidthOperand() const { return widthOperand_; }
  TOperandPtr getHeightOperand() const { return heightOperand_; }
  TOperandPtr getPassLengthOperand() const { return passLengthOperand_; }
  std::int32_t getFillGapCount() const noexcept { return fillGapCount_; }
  // Set by the length measurement's repeat processing.
  void setLmsRepeatOperand(const TOperandPtr& operand) { lmsRepeatOperand_ = operand; }
  TOperandPtr getLmsRepeatOperand() const { return lmsRepeatOperand_; }
  using AAdvancedElement::setScalerX;
  using AAdvancedElement::setScalerY;

  // ---- processing steps (segment_processing.cpp) ----
  bool checkActionCount() { return checkStructure(); }
  bool processScaling();
  bool processLms();
  bool processCounters();
  bool processDynamicFeedRange();
  bool processTapering();
  bool processRepeat();
  bool processNothing() { return true; }
  bool processSelectiveBalance();
  bool processRefProperties();
  bool releaseCounters();
  bool releaseExtentOperands();
  bool releaseScaling();
  bool releaseNothing() { return true; }
  bool releaseLms();
  bool releaseRefProperties();
  bool releaseRepeat();
  bool releaseSelectiveBalance();
  bool releaseTapering();
  // The segment's dynamic feed range: Y is then scaled by the feed range.
  bool isLmsFillGapNeeded() const { return hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE); }

  // ---- control links and default parameters (segment_processing.cpp) ----
  void createDefaultScaleParameters();
  void linkScaleParameters();
  void createSettingOperands();
  void linkCounterAmount();
  void createCounterTemps();
  void linkLmsParameters();
  void createLmsLengthTemp();
  // One programming sequence less; true when none is left.
  bool decrementCounterSequences();

  // ---- scaling (segment_scaling.cpp) ----
  // `configureScaleX`, then `configureScaleY`; true when both are.
  bool configureScaling();
  bool configureScaleX();
  bool configureScaleY();
  bool restrictScaleFactorRanges();
  void buildScalerX();
  void buildScalerY();
  void buildTranslatorX();
  // Adds the Y step of every action (nothing without a parent).
  void addActionHeights(double& sum) const;
  double getScaleFactorX() const noexcept { return scaleFactorX_; }
  double getScaleFactorY() const noexcept { return scaleFactorY_; }

  // ---- length control and repeat (segment_length_control.cpp) ----
  // Chooses the condition that ends the segment and keeps it.
  void buildLengthControlCondition();
  // The builders; those that need the nominal length keep it as the pass
  // length.
  TRepeatConditionPtr makeLmsCondition();
  TRepeatConditionPtr makeStitchCounterCondition();
  TRepeatConditionPtr makeMmCounterCondition();
  TRepeatConditionPtr makeSegmentLengthCondition();
  TRepeatConditionPtr makeManualCondition();
  TRepeatConditionPtr makeSegmentChangeCondition();
  TRepeatConditionPtr makeRepeatCountCondition();
  TRepeatConditionPtr makeRepeatOrChangeCondition();
  TRepeatConditionPtr getLengthControlRepeatCondition() const {
    return getLengthControlCondition();
  }
  std::int32_t estimateLmsRepeatCount() const;
  std::int32_t estimateLmsRemainingRepeats() const;
  std::int32_t estimateStitchCounterRepeatCount() const;
  std::int32_t estimateStitchCounterRemainingRepeats() const;
  // The passes a measured length takes; the ratio goes to the output.
  std::int32_t getLengthRatio(double& ratio) const;
  void onSegmentChangeRequested();
  void finishRecordingOnSegmentChange() { updateRepeatRemainder(); }
  void onRepeatCountChanged();
  void onLengthControlModeChanged();
  void onLmsLengthChanged();
  void onAccumulatedLengthChanged();
  void startStitchCounter();
  void updateStitchCounterAmount();
  float computeLmsLength() const;
  float getMmCounterTemp() const;
  bool hasFewProgrammingSequences() const;
  // Whether the segment is in a recording mode of an enabled length control
  // (the mode read from its control input found up the tree).
  bool isRecording() const;
  bool isLengthControlRestartPending() const noexcept { return lengthControlRestartPending_; }
  // Shared by every segment: a recording stitch counter starts again.
  static bool getStitchCounterRestart() noexcept { return stitchCounterRestart_; }
  static void setStitchCounterRestart(bool restart) noexcept { stitchCounterRestart_ = restart; }

  // ---- propagation and tapering (segment_propagation.cpp) ----
  void propagateSegmentOffset();
  void propagateSegmentScale();
  bool applySegmentOffsetToTemp();
  bool applySegmentScaleToTemp();
  void onOffsetXChanged();
  void onScaleXChanged();
  void onScaleYChanged();
  void updateSiblingTapering();
  void forwardToParent() { updateGeometry(); }
  void setTaperingAngle(float angle) { updateTaperingAngle(angle); }
  void setTaperingCenterLine(float position) { updateTaperingCenterLine(position); }
  void updateTaperedLength() { updateTaperingFactors(); }
  // The actions' stream values from their steps; true.
  static bool chainActionPositions(CElementVector& actions);
  bool getLengthControlFlag() const noexcept { return lengthControlFlag_; }
  void setLengthControlFlag(bool value) noexcept { lengthControlFlag_ = value; }

 private:
  // The nominal length: the end point's Y times the segment's Y scaler (the
  // parent's when asked and the segment has none).
  TOperandPtr nominalLength(bool parentScalerToo) const;
  // The TEMP value of the length-control mode's control input found up the
  // tree; none without the input or its value.
  std::optional<std::int32_t> lengthControlMode() const;
  // A recording that the sewing restarts ends: the pattern is told.
  void restartLengthControl();

 private:
  // The extrema of the actions' X (or Y) steps over the related segments.
  void findCoordinateExtrema(bool inX, double& largestNegative, double& smallestPositive,
                             double& smallestNegative, double& largestPositive,
                             std::int32_t index) const;
  // The owner element of the id's reference property, with error 32 when
  // the reference has none.
  AElement* findRefPropertyOwner(std::int32_t id, const TOperandPtr& reference) const;
  // A copy of the pointer set to the segment's own address (as its parents
  // give it now).
  CElementPointer ownAddress(const CElementPointer& like) const;
  // The reference operands that are set, then the reference properties.
  template <class Visit>
  bool forEachReference(Visit visit) const;
  void ensureRefPropertyMap();
  void deleteRefPropertyMap();
  // The actions' stream values, derived from their steps.
  void annotateActions();
  // Hands the parameter's value to the notifier as a state output (and
  // tells its observers); nothing without a notifier.
  void publishStateOutput(const PARI::TParameterPtr& parameter);
  // The segment's notifier; a missing one is an assertion failure.
  IParameterNotifier& notifier() const;
  // Refuses a stored reference-property map that holds anything but
  // property operations.
  bool acceptStoredRefProperties();

  TOperandPtr heightOperand_;
  TOperandPtr passLengthOperand_;
  TOperandPtr refExtX_;
  TOperandPtr refExtY_;
  TOperandPtr refOffX_;
  TOperandPtr widthOperand_;
  double segmentValue_ = 0.0;
  std::int32_t fillGapCount_ = 0;
  CElementVector designActions_;
  std::int32_t editFactor_ = 1;
  TOperandPtr lmsRepeatOperand_;
  // What the stored form reads into and writes from.
  SERI::IComplexType* refExtXShadow_ = nullptr;
  SERI::IComplexType* refExtYShadow_ = nullptr;
  SERI::IComplexType* refOffXShadow_ = nullptr;
  COperandMap* refProperties_ = nullptr;
  PARI::TParameterPtr repeatCountReference_;
  double scaleFactorX_ = 1.0;
  double scaleFactorY_ = 1.0;
  bool lengthControlRestartPending_ = false;
  bool lengthControlFlag_ = false;

  static inline bool stitchCounterRestart_ = false;
};

}  // namespace REZ
