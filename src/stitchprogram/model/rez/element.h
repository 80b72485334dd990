// `AElement`: the base of every element of a stitch program's tree.
//
// The tree. A combination (level 1) holds patterns (2), a pattern segments
// (3), a segment actions (4, single stitch steps). The containers derive
// from `AAdvancedElement` (advanced_element.h), which keeps the children;
// the action derives from `AElement` directly. All work on a tree goes
// through the virtual operations declared here, in one fixed table order.
// Each has a default: a neutral answer, a plain action that every level
// shares, a pure operation that every concrete class gives, or a fatal
// default for an operation that only one level may receive. The fatal
// default writes its error line (the operation, and the level it belongs to)
// to the trace source "REZ" and fails an assertion: a call on the wrong level
// is a programming error, never answered with a default.
//
// Properties. An element owns its own parameter set (its properties), made
// when the first property is set and deleted with the last one. A lookup up
// the tree (`findProperty`) asks the element, then each ancestor.
//
// Links. Through control links (`CControlLink`, control_link.h) the
// processor feeds values into an element (control inputs) and the element
// publishes values (state outputs). An element keeps both kinds in two lists
// of (parameter id, link), in insertion order, at most one link per id, and
// nothing but plain control links. It installs its links when it is
// validated and removes them when its links are reset; an element that
// observes a link stops doing so when the link leaves its lists. From the
// links and the combination's key sets it computes its scope sets: the ids
// whose values change inside the combination's scope, and those entered and
// left with the element.
//
// Validation. `isValid` validates an element once and remembers the answer
// (`validated`) until it is forced, cleared or the element is invalidated.
//
// Counting. An element keeps its own 16-bit reference count (a plain
// counter: a tree belongs to one thread) and is held through
// `TElementPtr`; the last release deletes it, and a destroyed element's count
// reads 0xFFFF. A container holds one reference on each child; the child's
// parent pointer is plain.
//
// Class-wide registrations: the element factory (through which elements are
// read and copied), the error manager (to which they report) and the operand
// factory (through which stored operands are made). None is owned.
#pragma once

#include <atomic>
#include <cstdint>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "parameters/pari/param_id_key_set.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "serialization/seri/complex_type.h"
#include "stitchprogram/model/rez/float_point.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "stitchprogram/processor/rez/float_rect.h"
#include "stitchprogram/processor/rez/operand.h"
#include "stitchprogram/processor/rez/repeat_condition.h"

namespace REZ {

class CElementPointer;
class CElementVector;
class COperandMap;
class IElementFactory;
class IErrorManager;
class IParameterNotifier;

class AElement : public SERI::IComplexType, public IControlLinkObserver {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/aelement";
  // The count of a destroyed element.
  static constexpr std::uint16_t kDestroyed = 0xFFFF;

  // One link with the id it is kept under.
  using TLink = std::pair<std::int32_t, TOperandPtr>;
  using TLinks = std::vector<TLink>;
  using TIdList = std::vector<std::int32_t>;
  // The two link lists.
  enum ELinkList : std::uint8_t { eControlInputs, eStateOutputs };

  AElement(const AElement&) = delete;
  AElement& operator=(const AElement&) = delete;

  // ---- the virtual operations, in table order ----

  // A count other than 0 is an assertion failure; then the count reads
  // 0xFFFF, both link lists are emptied and the properties deleted.
  ~AElement() override;

  // ---- the complex type (read and write: context, describe, end) ----
  // Combination and pattern only.
  std::uint16_t getObjectId() const override;
  std::int32_t getVersion() const override;
  void setObjectId(std::uint16_t id) override;
  // Pattern only.
  virtual void setVersion(std::int32_t version);
  // A reader's header: the levels that keep an id (a version) take it; the
  // others take only 0 and refuse any other value, so that stored input never
  // reaches their fatal setters.
  bool setReadObjectId(std::uint16_t id) final;
  bool setReadVersion(std::int32_t version) final;

  // ---- the element's own operations ----
  // A hook: nothing.
  virtual void acceptValue(std::int32_t value);
  // Adds the id of every own control-input link; containers then ask their
  // children when asked to.
  virtual void acquireControlInputKeys(PARI::CParamIdKeySet& keys, bool withChildren) const;
  // Segment only.
  virtual void acquireRefProperties(PARI::CParamIdKeySet& keys) const;
  virtual void acquireStateOutputKeys(PARI::CParamIdKeySet& keys, bool withChildren) const;
  // Containers only.
  virtual void addChild(const TElementPtr& child);
  // Keeps a link of operand type 2 under the id, in place of (and after
  // the others than) the id's link so far; none or another type is ignored.
  virtual void addControlInputLink(std::int32_t id, const TOperandPtr& link);
  // After the element has been read: nothing.
  virtual void completeRead();
  // Before the element is inserted into a combination: nothing.
  virtual void prepareForInsertion();
  // When the parameter is set and has a value (TEMP, inherited) and both
  // limits: the limits as doubles, and true; else false and the outputs
  // untouched.
  virtual bool getParameterLimits(double& min, double& max,
                                  const PARI::TParameterConstPtr& parameter) const;
  // The levels compute their summary values here; true.
  virtual bool calculateExtents();
  // Containers: release every child.
  virtual void clearChildren();
  // Appends every action below the element to the vector (an action
  // itself); true when every one was taken.
  virtual bool collectActions(CElementVector& actions) = 0;
  virtual void publishSecuringStitches();
  // The element itself when it is the one sought, else none; containers
  // also find their direct children.
  virtual TElementPtr findElement(const AElement* sought);
  // Pattern and segment only.
  virtual void findCoordinateExtremaX(double& a, double& b, double& c, double& d,
                                      std::int32_t from, std::int32_t index) const;
  virtual void findCoordinateExtremaY(double& a, double& b, double& c, double& d,
                                      std::int32_t from, std::int32_t index) const;
  // Whether an operand below refers to the target element from elsewhere
  // (the referring element's address goes to the referrer): false.
  virtual bool resolveElementPointer(const CElementPointer& target, CElementPointer& referrer);
  // Pattern only.
  virtual double getAscender() const;
  virtual double getBaselinePosition() const;
  // All zero; containers keep theirs.
  virtual CFloatRect getDesignBounds() const;
  // Containers: the child at the index; none outside the children.
  virtual TElementPtr getChild(std::int32_t index) const;
  // The same child uncounted (the element holds it): for walks down the
  // tree that keep no reference.
  virtual AElement* getChildElement(std::int32_t /*index*/) const noexcept { return nullptr; }
  virtual std::int32_t getChildCount() const;
  // Containers: the sum over the children of their count plus one.
  virtual std::int32_t getDescendantCount() const;
  // Containers: the index of the child; -1 when it is none or no child.
  virtual std::int32_t getChildIndex(const AElement* child) const;
  // Containers: their children; none here.
  virtual CElementVector* getChildren();
  // 1; containers add 1 for each child when asked to.
  virtual std::int32_t getElementCount(bool withChildren) const;
  // Pattern only (no line is traced).
  virtual double getCurrentScale() const;
  // The id's own control-input link, or none.
  virtual TOperandPtr getControlInputLink(std::int32_t id) const;
  // The same link where the element keeps it, uncounted, or none: for the
  // walk up the parents, which counts only the link it finds.
  virtual const TOperandPtr* peekControlInputLink(std::int32_t id) const;
  // No level answers these two here.
  virtual bool getCurrentLength(double& length) const;
  virtual bool getCurrentWidth(double& width) const;
  // Pattern only.
  virtual double getDescender() const;
  // Both 0.
  virtual void getDesignRange(double& min, double& max) const;
  // The first form: the pattern's and the segment's first absolute X; the
  // second: the segment's value beside it (what the pattern takes for the X
  // jump between segments). Both are pattern or segment only.
  virtual double getFirstAbsoluteX() const;
  virtual double getFirstAbsoluteY() const;
  // Segment only.
  virtual bool getHeight(double& height) const;
  // As the first forms: the last absolute X and the segment's value beside it.
  virtual double getLastAbsoluteX() const;
  virtual double getLastAbsoluteY() const;
  // The root's key sets (a root that is no combination has none).
  virtual void getCombinationControlInputKeys(PARI::CParamIdKeySet& keys) const;
  virtual void getCombinationStateOutputKeys(PARI::CParamIdKeySet& keys) const;
  // The summary values of the stitches below a container; 0 here.
  virtual double getMinX() const;
  virtual double getMaxStepX() const;
  virtual double getMaxX() const;
  virtual CFloatPoint getEndPoint() const = 0;
  virtual bool containsSkip() const;
  virtual double getSegmentValue() const;
  // -1 here.
  virtual std::int32_t getMaxSpeed() const;
  // A hook: false.
  virtual bool isExcluded() const;
  virtual TElementPtr getReferencedElement(std::int32_t index) const;
  virtual std::int32_t getReferencedElementCount() const;
  virtual double getMinFeedX() const;
  virtual double getFeedXRange() const;
  virtual double getMaxFeedX() const;
  virtual double getMinStepY() const;
  virtual double getMaxStepChangeY() const;
  virtual double getMaxStepY() const;
  // Containers; here an information line and none.
  virtual TRepeatConditionPtr getMyRepeatCondition() const;
  virtual CFloatPoint getStartPoint() const = 0;
  // The own parameter of the id; none without a set or such a parameter.
  virtual PARI::TParameterPtr getProperty(std::int32_t id) const;
  virtual PARI::TParameterConstPtr getConstProperty(std::int32_t id) const;
  // The value the elongation editor stored on a segment; 0 here.
  virtual std::int32_t getEditorTag() const;
  // The segment's reference operands; none here.
  virtual TOperandPtr getRefExtX() const;
  virtual TOperandPtr getRefExtY() const;
  virtual TOperandPtr getRefOffX() const;
  virtual TOperandPtr getRefProperty(std::int32_t id) const;
  // Segment only.
  virtual std::int32_t getRefPropertyCount() const;
  virtual COperandMap* getRefPropertyMap() const;
  virtual std::int32_t getRepeatCount() const = 0;
  virtual std::int32_t getRepeatRemainder() const = 0;
  // Pattern and segment only.
  // How many times a snapshot shows the element; the passes to the output.
  virtual std::int32_t getRepeatCountSnapshot(double& passes) const;
  // Segment only; the containers repeat the refusal under their own name.
  virtual bool getScaledExtendY(double& length, double step) const;
  virtual bool getScaledExtendY(double& length) const;
  // Pattern and segment only.
  virtual TOperandPtr getScalerX() const;
  virtual TOperandPtr getScalerY() const;
  // The id's own state-output link, or none.
  virtual TOperandPtr getStateOutputLink(std::int32_t id) const;
  // The same link in place, uncounted, or none.
  virtual const TOperandPtr* peekStateOutputLink(std::int32_t id) const;
  virtual const char* getTitle() const = 0;
  virtual const char* getTitleText(std::int32_t which) const = 0;
  virtual void copyTitle(std::string& title) const = 0;
  // Pattern and segment only.
  virtual TOperandPtr getTranslatorX() const;
  // 1 combination, 2 pattern, 3 segment, 4 action.
  virtual std::int32_t getLevel() const = 0;
  virtual bool isMirroredVertically(bool withParents) const = 0;
  // Segment only.
  virtual bool getWidth(double& width) const;
  virtual void getXAdjustedAccordingPatternSpaceSymmetry(double& x) const;
  virtual bool hasUserSettings() const;
  virtual bool hasDesignRange() const;
  // The own set holds the id; false without a set.
  virtual bool hasProperty(std::int32_t id) const;
  // Segment only.
  virtual bool hasRefProperty(std::int32_t id) const;
  // After reading: `connectReferences`; containers then make themselves the
  // parent of each child and go down the tree.
  virtual void connectTree();
  // Containers only.
  virtual void insertChild(const TElementPtr& child, std::int32_t index);
  virtual void invertOffsetX();
  virtual bool hasActionFlag() const;
  // Containers: a repeat condition that is not fulfilled.
  virtual bool isRepeatPending() const;
  // Containers: whether one more repetition still fits.
  virtual bool checkRepeatCondition() const;
  // Containers: whether they hold a repeat condition.
  virtual bool isRepeatable() const;
  // A new element of the same class with copies of what it stores.
  virtual TElementPtr makeDeepCopy() const = 0;
  virtual void mirrorVertical(float x, float second, std::int32_t firstPenetration,
                              std::int32_t fourth);
  // Segment only.
  virtual bool needsFillGapY(double& step, bool flag);
  virtual void publishRecordingFinished();
  // Asked of every child after it has been checked in a tree check: true.
  virtual bool isConsistent();
  // Asked of every child before a tree check: true.
  virtual bool isAccepted() const;
  virtual void prepareRun();
  // `isValid` (force); containers also check their children.
  virtual bool checkTree(bool force, bool withChildren, bool childrenFirst);
  // Containers only.
  virtual bool removeChild(const TElementPtr& child);
  // Segment only.
  virtual bool removeRefProperty(std::int32_t id);
  // Clears `validated` and resets the links; containers also drop their
  // repeat condition and, when asked, go down the tree.
  virtual bool invalidate(bool withChildren, bool childrenFirst);
  virtual void resetCounters();
  virtual void resetLengthMeasurement();
  // Containers restart their repeat condition; true.
  virtual bool resetRepeatCondition();
  // The reference passes over the tree: true here.
  virtual bool resolvePositions(const CElementPointer& pointer, std::int32_t flag);
  virtual bool resolveReferences();
  // Containers reverse the order of their children (and, when asked, of the
  // levels below).
  virtual void reverseChildren(bool withLevelsBelow);
  // `resetState` (false); containers go down the tree.
  virtual bool resetStates(bool withChildren, bool childrenFirst, bool keep);
  // Pattern only (no line is traced).
  virtual void setCurrentScale(double scale);
  // Pattern only.
  virtual void setFirstAbsoluteX(float x);
  virtual void setLastAbsoluteX(float x);
  // The program-wide links by id, handed to the root; the combination keeps
  // them.
  virtual void setCombinationControlInputKeys(const TLinks& links);
  virtual void setCombinationStateOutputKeys(const TLinks& links);
  virtual void setMaxStepX(float value);
  virtual void setSegmentValue(double value);
  // A hook: nothing.
  virtual void setOption(std::int32_t option);
  virtual void setEditorTag(std::int32_t tag);
  // Where state outputs are published; containers hand it down the tree.
  virtual void setParameterObserver(IParameterNotifier* observer);
  // Segment only.
  virtual void setRefExtX(const TOperandPtr& link);
  virtual void setRefExtY(const TOperandPtr& link);
  virtual void setRefOffX(const TOperandPtr& link);
  virtual bool setRefProperty(std::int32_t id, const TOperandPtr& link);
  virtual COperandMap* setRefPropertyMap(const COperandMap& map);
  virtual void setTitle(const std::string& title) = 0;
  virtual bool updateAfterLengthMeasurement();
  virtual bool updateUserSettingsFlag();
  virtual void updateTapering(std::int32_t mode);
  // The pattern and the segment end a recording here: true.
  virtual bool updateRepeatRemainder();
  // Containers advance their repeat condition: true.
  virtual bool updateRepeatState();
  virtual void updateGeometry();
  virtual void updateTaperingAngle(float angle);
  virtual void updateTaperingCenterLine(float position);
  virtual void updateTaperingFactors();
  virtual void updateTaperingLength();
  // The scope sets of the control inputs (state outputs); true.
  virtual bool updateControlInputScopeSets();
  // How far the element may be scaled in X (Y) before a stitch step leaves
  // the step limits found up the tree; asked of patterns and segments.
  virtual void getScaleLimitsX(double& minScale, double& maxScale) const;
  virtual void getScaleLimitsY(double& minScale, double& maxScale) const;
  virtual bool updateStateOutputScopeSets();
  // The level's check of its number of children.
  virtual bool checkStructure() = 0;
  // True when validated; else error 34 with the class name, and false.
  virtual bool checkValidated() = 0;
  // The segment makes itself the owner of its reference operands.
  virtual void connectReferences();
  // After the element was repeated once more: the remainder's observers.
  virtual void resetRepeatRemainder();

  // The link families (each answers true; see the table in element_links.cpp).
  virtual bool installBalanceLinks();
  virtual bool installElongationLinks();
  virtual bool installBreakAtEndLink();
  virtual bool installPermanentReverseLink();
  virtual bool installPresserFootPressureLink();
  // The level's checks and installers, the scope sets last; true when all
  // succeeded.
  virtual bool validate() = 0;
  // When forced or not validated: `resetLinks`, then `validate`, kept as
  // `validated`. Answers `validated`.
  virtual bool isValid(bool force);
  virtual bool installSnapshotSegmentLengthLink();
  virtual bool installMaxSpeedLink();
  virtual bool installTemporaryReverseLink();
  virtual bool installThreadTensionLinks();
  virtual bool installBalanceUpperYLink();
  virtual bool removeBalanceLinks();
  virtual bool removeElongationLinks();
  virtual bool removeBreakAtEndLink();
  virtual bool removePermanentReverseLink();
  virtual bool removePresserFootPressureLink();
  // The level's removers and the clearing of the scope sets; true when all
  // succeeded.
  virtual bool resetLinks() = 0;
  virtual bool removeSnapshotSegmentLengthLink();
  virtual bool removeMaxSpeedLink();
  virtual bool removeTemporaryReverseLink();
  virtual bool removeThreadTensionLinks();
  virtual bool removeBalanceUpperYLink();
  // Nothing for none; else both rounded to a multiple of 0.001 (halves away
  // from zero) become the parameter's limits.
  virtual void setParameterLimits(float min, float max, PARI::TParameterPtr parameter);
  // Nothing without the property; else the requested limits, kept within
  // the property's limits so far, become its limits.
  virtual void narrowPropertyLimits(float min, float max, std::int32_t id);
  virtual bool resetState(bool keep) = 0;
  // Asked of every child after a tree check: true.
  virtual bool isReady() const;
  // Containers apply the deep checks to their children: true here.
  virtual bool checkChildrenStructure(bool withChildren, bool childrenFirst);
  virtual bool checkChildrenValidated(bool withChildren, bool childrenFirst);

  // ---- the control-link observer: nothing here ----
  void onControlLinkChanged(std::uint32_t parameterId) override;

  // ---- counting ----
  // A destroyed element is an assertion failure.
  void addRef();
  // None, or a count of 0, is an assertion failure; the last reference
  // deletes the element.
  static void release(AElement* element);
  void release() { release(this); }
  std::uint16_t getRefCount() const noexcept { return refCount_; }

  // ---- the tree ----
  AElement* getParent() const noexcept { return parent_; }
  void setParent(AElement* parent) noexcept {
    parent_ = parent;
    noteTreeChanged();
  }
  // The topmost ancestor; the element itself without a parent.
  AElement* getRoot() const noexcept;
  bool isSameElement(const TElementPtr& element) const noexcept {
    return element.get() == this;
  }

  // ---- what lookups may keep ----
  // A count that moves on with every change of the shape of any tree (a
  // child added, removed or moved, a parent set, an element destroyed) and
  // of any element's link lists: what a lookup found, kept together with the
  // count, is still what the lookup finds while the count stays the same.
  static std::uint64_t getTreeGeneration() noexcept {
    return treeGeneration_.load(std::memory_order_relaxed);
  }
  static void noteTreeChanged() noexcept { treeGeneration_.fetch_add(1, std::memory_order_relaxed); }

  // ---- properties ----
  // The own property, else the nearest ancestor's; none when nobody has it.
  PARI::TParameterPtr findProperty(std::int32_t id) const;
  bool hasPropertyInHierarchy(std::int32_t id) const;
  std::int32_t getPropertyCount() const;
  // Empties the keys, then adds the id of every property.
  void getPropertyKeys(PARI::CParamIdKeySet& keys) const;
  // The parameter itself (not a copy) in place of the property of its id;
  // false for none.
  bool setProperty(const PARI::TParameterPtr& parameter);
  // Copies of the set's parameters in place of the properties; nothing for
  // an empty set.
  void setProperties(const PARI::IParameterSet& parameters);
  // False without the property; the last one deletes the set.
  bool removeProperty(std::int32_t id);
  void ensureParameterSet();
  void deleteParameterSet();
  // The own set, or none.
  PARI::CRwParamSet* getProperties() const noexcept { return properties_; }
  // Clears the layer of the properties of the id (every one for -1) and
  // then of the links' parameters of the id, adding each parameter that
  // lost a value to the report (when given). Without properties nothing at
  // all is done, not even on the links.
  void clearPropertyLayer(std::int32_t layer, PARI::CReadParamSet* report, std::int32_t onlyId);
  // The effective TEMP value of every property and every link's parameter
  // that has one becomes its USER value. Without properties nothing is done.
  void saveTempToUser();

  // ---- the predicates of the tree (a property found up the tree) ----
  bool hasLengthControlMode() const;
  bool hasLmsActive() const;
  bool hasManualActive() const;
  bool hasMmCounterActive() const;
  bool hasStitchCounterActive() const;
  bool hasTaperingActive() const;
  // The length-control mode and the pattern's initial width are both found.
  bool hasLengthControlAndInitialWidth() const;
  // The value of the combination-mode control input found up the tree.
  bool isCombinationMode() const;
  // Length-control mode 4 (through its control input) with the manual
  // property found.
  bool isManualLengthMode() const;
  // The length-control mode property's value names a counter whose
  // property is found: 5 measuring, 2 stitch counter, 6 millimetre counter.
  bool isLengthCounterMode() const;

  // ---- validation ----
  bool isValidated() const noexcept { return validated_; }
  void clearValidated() noexcept { validated_ = false; }
  // `checkStructure`, and with the children `checkChildrenStructure`, in
  // the order asked for, stopping at the first failure.
  bool checkStructureDeep(bool withChildren, bool childrenFirst);
  // The same with `checkValidated`; both always run, so both may report.
  bool checkValidatedDeep(bool withChildren, bool childrenFirst);

  // ---- links ----
  // Not virtual: the same at every level.
  void addStateOutputLink(std::int32_t id, const TOperandPtr& link);
  // Remove the id's links, keeping the order of the others.
  void removeControlInputLink(std::int32_t id);
  void removeStateOutputLink(std::int32_t id);
  // The element's own link, else the nearest ancestor's; none at the root.
  TOperandPtr findControlInputLink(std::int32_t id) const;
  TOperandPtr findStateOutputLink(std::int32_t id) const;
  const TLinks& getControlInputLinks() const noexcept { return controlInputLinks_; }
  const TLinks& getStateOutputLinks() const noexcept { return stateOutputLinks_; }

  // ---- scope sets (ascending ids) ----
  void updateScopeSets();
  // `updateScopeSets`, answering true: the last step of a `validate`.
  bool updateLinkScopeSets();
  void clearScopeSets();
  // `clearScopeSets`, answering true: a step of a `resetLinks`.
  bool clearScopeSetsStep();
  const TIdList& getControlInputChangeSet() const noexcept { return controlInputChangeSet_; }
  const TIdList& getControlInputEnterExitSet() const noexcept {
    return controlInputEnterExitSet_;
  }
  const TIdList& getStateOutputChangeSet() const noexcept { return stateOutputChangeSet_; }
  const TIdList& getStateOutputEnterExitSet() const noexcept { return stateOutputEnterExitSet_; }

  IParameterNotifier* getParameterObserver() const noexcept { return parameterObserver_; }

  // ---- addressing and diagnostics ----
  // The titles of the root, of each ancestor and of the element, joined by
  // " || ": how reports name an element.
  void getPathText(std::string& text) const;
  // The path text in front of what the text holds (joined by " || ").
  void appendPathText(std::string& text) const;
  // The element's index within its pattern, segment and action level; -1
  // where it lies above that level. False, with the outputs untouched, for
  // a destroyed parent (traced) or a tree deeper than four levels.
  bool getElementIndexes(std::int32_t& patternIndex, std::int32_t& segmentIndex,
                         std::int32_t& actionIndex) const;
  // The repeat state and the scope sets, traced at level 4 (nothing below).
  void dumpProperties() const;
  void dumpScopeSets() const;

  // ---- ranges ----
  // The link's range found up the tree; without a link a warning and
  // -10000 .. 10000. False (after an error) when the maximum is below the
  // minimum; the outputs then hold the inverted range.
  bool getMachineRangeX(double& min, double& max) const;
  bool getMachineRangeY(double& min, double& max) const;
  bool getRestrictedRangeX(double& min, double& max) const;
  bool getRangeSewable(double& min, double& max) const;
  // The limits of the own restriction property; 0 .. 100 without it.
  void getScaleXRestriction(double& min, double& max) const;
  void getScaleYRestriction(double& min, double& max) const;
  // The last published vertical scale measure, when it has a value; the
  // output is left as it was otherwise.
  void getScaleMeasureY(double& value) const;

  // ---- the coordinates (meaningful for actions) ----
  float getX() const noexcept { return X_; }
  void setX(float value) noexcept { X_ = value; }
  float getFFX() const noexcept { return FFX_; }
  void setFFX(float value) noexcept { FFX_ = value; }
  float getY() const noexcept { return Y_; }
  void setY(float value) noexcept { Y_ = value; }
  // The values the segment derives for its actions: the next action's FFX
  // and Y, the absolute needle X; `npy` is set by no level.
  float getFfx() const noexcept { return ffx_; }
  void setFfx(float value) noexcept { ffx_ = value; }
  float getFfy() const noexcept { return ffy_; }
  void setFfy(float value) noexcept { ffy_ = value; }
  float getNpx() const noexcept { return npx_; }
  void setNpx(float value) noexcept { npx_ = value; }
  float getNpy() const noexcept { return npy_; }
  void setNpy(float value) noexcept { npy_ = value; }

  // ---- the factors of the sewing editors ----
  double getElongationSizeFactor() const noexcept { return elongationSizeFactor_; }
  void setElongationSizeFactor(double value) noexcept { elongationSizeFactor_ = value; }
  double getBaseElongationSizeFactor() const noexcept { return baseElongationSizeFactor_; }
  void setBaseElongationSizeFactor(double value) noexcept { baseElongationSizeFactor_ = value; }
  double getStitchDensity() const noexcept { return stitchDensity_; }
  void setStitchDensity(double value) noexcept { stitchDensity_ = value; }

  // ---- the class-wide registrations ----
  static IElementFactory* getElementFactory() noexcept { return elementFactory_; }
  static void setElementFactory(IElementFactory* factory) noexcept { elementFactory_ = factory; }
  static IErrorManager* getErrorManager() noexcept { return errorManager_; }
  static void setErrorManager(IErrorManager* manager) noexcept { errorManager_ = manager; }
  static SERI::IComplexTypeFactory* getOperandFactory() noexcept { return operandFactory_; }
  static void setOperandFactory(SERI::IComplexTypeFactory* factory) noexcept {
    operandFactory_ = factory;
  }

 protected:
  // The first link of the id in the list, uncounted; none when that link is
  // empty.
  // Inline: every lookup up the tree asks each level's lists, most of them
  // short or empty.
  static const TOperandPtr* peekLink(const TLinks& links, std::int32_t id) noexcept {
    for (const TLink& link : links) {
      if (link.first == id) return link.second.isNull() ? nullptr : &link.second;
    }
    return nullptr;
  }
  AElement(float x, float y);

  // Hands the properties to the context as the nullable complex attribute
  // "Property", made by the element factory when read. A stored "Property"
  // of any class but "ParameterSet" is refused with an error line and fails
  // the read.
  void describeProperties(SERI::ISerContext& context);
  // A new control link over the own property of the id (`getProperty`), kept
  // in the list under the id and answered; none without the property.
  TOperandPtr installPropertyLink(ELinkList list, std::int32_t id);
  void removeLink(ELinkList list, std::int32_t id);
  // Reports error 34 with the class name when the element is not validated.
  bool checkValidatedAs(const char* className);
  // The parameter's effective TEMP value (TEMP, else USER, else DEFAULT)
  // when it is a bool, long or float: a stored parameter may carry a value
  // of any type.
  static const PARI::CVariant* temporaryValueOf(const PARI::TParameterConstPtr& parameter);
  // An error for the registered error manager (a trace line without one).
  static void reportError(std::int32_t code, const char* info);
  static void reportError(std::int32_t code, std::int32_t parameterId, const char* info);
  static void reportWarning(std::int32_t code, std::int32_t parameterId, const char* info);
  // Either report about the parameter, to the error manager or traced.
  static void reportAbout(bool isError, std::int32_t code, std::int32_t parameterId,
                          const char* info);
  // A call that the level does not support: its error line and an
  // assertion failure.
  [[noreturn]] static void failLevelOperation(
      const char* line, std::source_location where = std::source_location::current());

  // The coordinates, for the levels that store them.
  float X_;
  float FFX_ = 0.0F;
  float Y_;

 private:
  // Takes the link out of the element's care: the element no longer
  // observes it.
  void letGoOfLink(const TOperandPtr& link);
  TLinks& linksOf(ELinkList list) noexcept {
    return list == eControlInputs ? controlInputLinks_ : stateOutputLinks_;
  }
  // Keeps a link of operand type 2 under the id in place of the id's links.
  void keepLink(ELinkList list, std::int32_t id, const TOperandPtr& link);
  // Removes the id's links; the one given stays observed.
  void removeLinks(TLinks& links, std::int32_t id, const IOperand* kept = nullptr);
  static TOperandPtr findLink(const TLinks& links, std::int32_t id);
  void updateScopeSet(bool controlInputs);
  void getScaleLimits(bool inX, double& minScale, double& maxScale) const;
  // One row of the range lookups: the link of the id found by the finder,
  // the warning without it, the error for an inverted range.
  bool getRange(std::int32_t id, bool stateOutput, std::int32_t warning, std::int32_t error,
                double& min, double& max) const;
  void getRestriction(std::int32_t id, double& min, double& max) const;

  static inline std::atomic<std::uint64_t> treeGeneration_{0};
  static inline IElementFactory* elementFactory_ = nullptr;
  static inline IErrorManager* errorManager_ = nullptr;
  static inline SERI::IComplexTypeFactory* operandFactory_ = nullptr;

  float ffx_ = 0.0F;
  float ffy_ = 0.0F;
  float npx_ = 0.0F;
  float npy_ = 0.0F;
  bool validated_ = false;
  std::uint16_t refCount_ = 0;
  AElement* parent_ = nullptr;
  TIdList controlInputChangeSet_;
  TLinks controlInputLinks_;
  TIdList controlInputEnterExitSet_;
  double elongationSizeFactor_ = 1.0;
  double baseElongationSizeFactor_ = 1.0;
  TIdList stateOutputChangeSet_;
  TLinks stateOutputLinks_;
  TIdList stateOutputEnterExitSet_;
  double stitchDensity_ = 0.3;
  IParameterNotifier* parameterObserver_ = nullptr;
  PARI::CRwParamSet* properties_ = nullptr;
};

}  // namespace REZ
