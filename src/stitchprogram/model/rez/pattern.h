// `CPattern`: the second level of a stitch program's tree (level 2), one
// stitch pattern as the sewer selects it (a decorative stitch, a buttonhole,
// a letter). It holds its segments in sewing order, its title and its
// properties, and turns the machine-wide settings that reach it through
// control links (size, offset, mirroring, repetition, tapering, counters)
// into the state its segments and the processor read.
//
// Life. A pattern is made empty (by the element factory or by reading a
// stored program) and gets its segments with `addChild`. Before it is sewn
// `isValid` runs `validate` (pattern_links.cpp): the structure check, the
// summary values, the completion of missing properties, then the link
// installers in a fixed order; `resetLinks` removes exactly what they filed
// and ends every observation they registered (links hold their observers as
// plain pointers). The first failing step ends a validation; what was filed
// before it stays until the next `resetLinks`.
//
// Scaling (pattern_scaling.cpp). The user's relative size and offset inputs
// (`SEW_SCALE_X`, `SEW_SCALE_Y`, `SEW_OFFSET_X`) become the pattern's
// absolute properties; their state outputs feed the scaler and translator
// operands that the processor applies to every coordinate. The summary values
// are computed once, while the largest X step is negative.
//
// Mirroring, repetition and tapering (pattern_mirroring.cpp). Observers are
// synchronous: a change the pattern hands to the parameter notifier may come
// back into the pattern before the call returns.
//
// Patterns come from a paged pool of their own.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/pooled.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/advanced_element.h"

namespace REZ {

class CPattern final : public AAdvancedElement, public MMU::CPagePooled<CPattern, "CPattern"> {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cpattern";
  // What the repeat queries answer for an endless count.
  static constexpr std::int32_t kEndlessRepeats = 9999;

  // Any size but a pattern's is an assertion failure.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  CPattern(float x, float y);
  // Releases the remembered repeat count.
  ~CPattern() override;

  // ---- the complex type: "Title", "Property", "Child" ----
  // Reads the attributes, then completes the properties (`completeRead`).
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return "Pattern"; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  std::int32_t getVersion() const override { return version_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  void setVersion(std::int32_t version) override { version_ = version; }

  // ---- the element operations a pattern gives, in table order ----
  // The change offsets a stored pattern of its type lacks.
  void completeRead() override;
  // The same completion, for the type the pattern has when it is inserted.
  void prepareForInsertion() override;
  bool calculateExtents() override;
  // Switches the securing stitches off through the notifier.
  void publishSecuringStitches() override;
  void findCoordinateExtremaX(double& a, double& b, double& c, double& d, std::int32_t from,
                              std::int32_t index) const override;
  void findCoordinateExtremaY(double& a, double& b, double& c, double& d, std::int32_t from,
                              std::int32_t index) const override;
  double getAscender() const override;
  // Fatal: callers use the ascender and the descender.
  double getBaselinePosition() const override;
  double getCurrentScale() const override { return currentScale_; }
  double getDescender() const override;
  void getDesignRange(double& min, double& max) const override;
  double getFirstAbsoluteX() const override { return firstAbsoluteX_; }
  double getLastAbsoluteX() const override { return lastAbsoluteX_; }
  // 9999 for an endless count; 0 without the property.
  std::int32_t getRepeatCount() const override;
  std::int32_t getRepeatRemainder() const override;
  // Leaves the output untouched.
  std::int32_t getRepeatCountSnapshot(double& passes) const override;
  std::int32_t getLevel() const override { return 2; }
  // The own mirror setting, XOR the ancestors' when asked.
  bool isMirroredVertically(bool withParents) const override;
  // A USER value of the pattern's, else of a segment's.
  bool hasUserSettings() const override;
  bool hasDesignRange() const override;
  void invertOffsetX() override;
  // Title, properties and segment copies; nothing of the run state.
  TElementPtr makeDeepCopy() const override;
  // Ignores its arguments: each segment is mirrored about the start of the
  // one that follows it in the order taken (see pattern_mirroring.cpp).
  void mirrorVertical(float x, float second, std::int32_t firstPenetration,
                      std::int32_t fourth) override;
  bool isConsistent() override;
  void prepareRun() override;
  void resetCounters() override;
  void resetLengthMeasurement() override;
  void setCurrentScale(double scale) override { currentScale_ = scale; }
  void setFirstAbsoluteX(float x) override { firstAbsoluteX_ = x; }
  void setLastAbsoluteX(float x) override { lastAbsoluteX_ = x; }
  // Where the stitch that closes the pattern ends (its start, or its last
  // point when it is not finalized), as the sewing left it.
  void setConcatenationStitchX(double x) { concatenationStitchX_ = x; }
  double getConcatenationStitchX() const { return concatenationStitchX_; }
  // The length control of the whole tapering pattern.
  void updateTapering(std::int32_t mode) override;
  bool updateRepeatRemainder() override;
  // Nothing: a pattern's geometry follows its segments at validation.
  void updateGeometry() override {}
  void updateTaperingFactors() override { updateTaperingLength(); }
  void updateTaperingLength() override;
  // At least one segment; else error 10.
  bool checkStructure() override;
  // Error 34 when not validated; else the user inputs are refreshed from
  // the pattern's properties (not for an adjustable pattern).
  bool checkValidated() override;
  void resetRepeatRemainder() override;
  bool validate() override;
  bool resetLinks() override;
  bool resetState(bool keep) override;
  void onControlLinkChanged(std::uint32_t parameterId) override;

  // ---- added by the pattern, in table order ----
  virtual bool installCounterLinks();
  virtual bool installGeometryLinks();
  virtual bool installSkipStitchesLink();
  virtual bool installInfoLinks();
  virtual bool installAccessoryLinks();
  virtual bool installManualLink();
  virtual bool installLengthLinks();
  virtual bool installRepeatLinks();
  virtual bool installSecuringLinks();
  virtual bool installTaperingLinks();
  virtual bool removeCounterLinks();
  virtual bool removeGeometryLinks();
  virtual bool removeInfoLinks();
  virtual bool removeAccessoryLinks();
  virtual bool removeManualLink();
  virtual bool removeLengthLinks();
  virtual bool removeRepeatLinks();
  virtual bool removeSecuringLinks();
  virtual bool removeTaperingLinks();
  virtual void createRepeatCondition();

  // ---- validation (pattern_links.cpp) ----
  // A connecting stitch (type 44) needs the two balance offsets, every other
  // pattern (also one without a type) the X and Y offsets: the missing ones
  // are added as longs 0 in -1000000 .. 1000000.
  void completeTypeOffsets();
  void completePatternProperties();
  // The segments with a segment change and a stitch or millimetre counter.
  std::int32_t countCounterSegments() const;
  bool isAdjustable() const noexcept { return adjustable_; }

  // ---- scaling (pattern_scaling.cpp) ----
  void installPatternScaleOutputs();
  void installUserScaleLinks();
  bool checkScaleLimits();
  bool updateScaleRanges() { return updateScaleRangeX() && updateScaleRangeY(); }
  bool updateScaleRangeX();
  bool updateScaleRangeY();
  void initUserScale();
  void initUserOffset();
  void buildScalerX();
  void buildScalerY();
  void buildTranslatorX();
  void updatePatternScaleX();
  void updatePatternScaleY();
  void onUserOffsetChanged();
  bool refreshUserScale();
  bool refreshUserOffset();
  double getScaleFactorX() const noexcept { return scaleFactorX_; }
  double getScaleFactorY() const noexcept { return scaleFactorY_; }

  // ---- mirroring, repetition, tapering (pattern_mirroring.cpp) ----
  bool isMirrored() const noexcept { return mirroredVertically_; }
  void onRepeatCountChanged();
  void onCounterSequencesChanged();
  void onTaperingCenterLineChanged();
  void onTaperingAngleChanged();
  // Fits the length to whole periods; true when one period was added.
  static bool fitToPeriod(double& length, double& period, double& remainder, bool roundUp);

 private:
  // The parameter the property's value comes from: the property with a
  // value (TEMP, inherited), else none.
  PARI::TParameterPtr valuedProperty(std::int32_t id) const;
  // A missing property made and added, with warning 2 and the path text.
  void addMissingProperty(const PARI::TParameterPtr& parameter);
  // Hands the parameter to the notifier as a state-output change (nothing
  // without a notifier).
  void publishStateOutput(const PARI::TParameterPtr& parameter, bool notifyListeners);
  // Hands a copy with the TEMP value to the notifier as a control-input
  // value change at the TEMP layer; the notifier's answer (true without one).
  bool publishControlInput(const PARI::TParameterPtr& parameter);
  // The recording-finished state published.
  void publishRecordingState(bool finished);
  // A segment's SEW_SEGMENT_LENGTH fitted up to whole periods; 0 without
  // the input or its value.
  double fittedEndLength(std::int32_t index) const;
  // The user's scale times the factor into the pattern's scale (its state
  // output through the notifier, and the property), unless they hold it
  // already; the scale published, or -1 when the output did not change.
  double carryUserScale(std::int32_t userId, double factor, std::int32_t patternId);
  // Every segment's extremes in X (or Y) folded into the caller's.
  void findExtrema(bool inX, double& a, double& b, double& c, double& d, std::int32_t from,
                   std::int32_t index) const;
  // The middle segment's length link for tapering.
  TOperandPtr middleLengthLink() const;

  float firstAbsoluteX_ = 0.0F;
  bool adjustable_ = false;
  float lastAbsoluteX_ = 0.0F;
  double concatenationStitchX_ = 0.0;
  std::uint16_t objectId_ = 0;
  double scaleFactorX_ = 1.0;
  double scaleFactorY_ = 1.0;
  std::int32_t version_ = 2;
  double currentScale_ = 0.0;
  bool mirroredVertically_ = false;
  PARI::TParameterPtr lastRepeatCount_;
};

}  // namespace REZ
