// `AAdvancedElement`: the base of the three container levels of a stitch
// program's tree (combination, pattern, segment).
//
// A container keeps its children (the next level down) in an element vector,
// its title, the three geometry operands through which the processor scales
// and moves its stitches (X scaler, Y scaler, X translator), the summary
// values that each level computes from its children, and its repeat
// conditions. Most of its operations apply an element operation to itself
// and then to each child, so that a call on the combination reaches the whole
// tree.
//
// Children. A child must be of the container's level plus one (2 to 4); any
// other is an assertion failure, none is ignored. Adding makes the container
// the child's parent and takes a reference; removing clears the parent and
// releases it; a child that outlives its container (held elsewhere) is left
// without a parent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_vector.h"
#include "stitchprogram/model/rez/float_point.h"
#include "stitchprogram/processor/rez/float_rect.h"
#include "system/tcsi/assertion.h"

namespace REZ {

class AAdvancedElement : public AElement {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/aadvancedelement";
  // The largest value of the speed limit: no limit.
  static constexpr std::int32_t kNoSpeedLimit = 2147483647;

  // Releases the children (and the other members).
  ~AAdvancedElement() override;

  // ---- the element operations that containers give, in table order ----
  // The own links' ids, and when asked the children's, all the way down.
  void acquireControlInputKeys(PARI::CParamIdKeySet& keys, bool withChildren) const override;
  void acquireStateOutputKeys(PARI::CParamIdKeySet& keys, bool withChildren) const override;
  // Appends the child (see the top of the file).
  void addChild(const TElementPtr& child) override;
  // Releases every child.
  void clearChildren() override;
  // Each child's actions, in tree order.
  bool collectActions(CElementVector& actions) override;
  // The element itself, or one of its direct children.
  TElementPtr findElement(const AElement* sought) override;
  // Every child is asked; true when any child answered true.
  bool resolveElementPointer(const CElementPointer& target, CElementPointer& referrer) override;
  CFloatRect getDesignBounds() const override { return designBounds_; }
  TElementPtr getChild(std::int32_t index) const override { return children_.at(index); }
  AElement* getChildElement(std::int32_t index) const noexcept override {
    return children_.elementAt(index);
  }
  std::int32_t getChildCount() const override {
    return static_cast<std::int32_t>(children_.size());
  }
  std::int32_t getDescendantCount() const override;
  std::int32_t getChildIndex(const AElement* child) const override {
    return children_.indexOf(child);
  }
  CElementVector* getChildren() override { return &children_; }
  // 1, plus 1 for each direct child when asked.
  std::int32_t getElementCount(bool withChildren) const override;
  // No container answers these: a programming error.
  bool getCurrentLength(double& length) const override;
  bool getCurrentWidth(double& width) const override;
  // The summary values, as the level computed them.
  double getMinX() const override { return minX_; }
  // Negative until the extents are computed.
  double getMaxStepX() const override { return maxStepX_; }
  double getMaxX() const override { return maxX_; }
  // The sums of the children's advances; y is the nominal length.
  CFloatPoint getEndPoint() const override { return endPoint_; }
  bool containsSkip() const override { return containsSkip_; }
  std::int32_t getMaxSpeed() const override { return maxSpeed_; }
  double getMinFeedX() const override { return minFeedX_; }
  double getFeedXRange() const override { return feedXRange_; }
  double getMaxFeedX() const override { return maxFeedX_; }
  double getMinStepY() const override { return minStepY_; }
  double getMaxStepChangeY() const override { return maxStepChangeY_; }
  double getMaxStepY() const override { return maxStepY_; }
  TRepeatConditionPtr getMyRepeatCondition() const override { return repeatCondition_; }
  // The first child's advance.
  CFloatPoint getStartPoint() const override { return startPoint_; }
  // The segment alone answers these: a programming error.
  bool getScaledExtendY(double& length, double step) const override;
  bool getScaledExtendY(double& length) const override;
  TOperandPtr getScalerX() const override { return scalerX_; }
  TOperandPtr getScalerY() const override { return scalerY_; }
  const char* getTitle() const override { return title_.c_str(); }
  const char* getTitleText(std::int32_t /*which*/) const override { return title_.c_str(); }
  void copyTitle(std::string& title) const override { title = title_; }
  TOperandPtr getTranslatorX() const override { return translatorX_; }
  // `connectReferences`, then each child is made a child of this element and
  // goes on down.
  void connectTree() override;
  // As `addChild`, before the child at the index; at the count, at the end.
  // Beyond the count nothing is inserted and the child stays as it was.
  void insertChild(const TElementPtr& child, std::int32_t index) override;
  // A repeat condition that is not yet fulfilled.
  bool isRepeatPending() const override;
  // Whether one more repetition still fits: the condition, asked at the
  // distance the nominal length scaled by the Y scaler covers, is not
  // fulfilled then. False without a condition.
  bool checkRepeatCondition() const override;
  bool isRepeatable() const override { return !repeatCondition_.isNull(); }
  // Before every child `isAccepted`, then every child's `checkTree`, then
  // every child's `isConsistent` (each round stops at the first false);
  // the own `isValid` before or after them. Without the children, the own
  // `isValid` alone.
  bool checkTree(bool force, bool withChildren, bool childrenFirst) override;
  // False when it is no direct child; else it leaves without a parent.
  bool removeChild(const TElementPtr& child) override;
  // Clears `validated`, drops the repeat condition, then `resetLinks` and,
  // when asked, every child's `invalidate` (all of them run).
  bool invalidate(bool withChildren, bool childrenFirst) override;
  // The condition's reset; true.
  bool resetRepeatCondition() override;
  // Every child is asked; true when all answered true.
  bool resolvePositions(const CElementPointer& pointer, std::int32_t flag) override;
  bool resolveReferences() override;
  void reverseChildren(bool withLevelsBelow) override;
  // `resetState` (keep) and, when asked, every child's `resetStates` (all
  // of them run), in the order asked for.
  bool resetStates(bool withChildren, bool childrenFirst, bool keep) override;
  void setMaxStepX(float value) override { maxStepX_ = value; }
  // Stored, and handed to every child.
  void setParameterObserver(IParameterNotifier* observer) override;
  void setTitle(const std::string& title) override { title_ = title; }
  // Advances the repeat condition after a pass; when it moved, the level's
  // `resetRepeatRemainder` and true, else false. True without a condition.
  bool updateRepeatState() override;
  // The children, in order, each with its `checkStructureDeep`; the first
  // failure ends it.
  bool checkChildrenStructure(bool withChildren, bool childrenFirst) override;
  // Every child's `checkValidatedDeep`; true when all were.
  bool checkChildrenValidated(bool withChildren, bool childrenFirst) override;

  // ---- added by the containers ----
  // For the reverse-sewing bans (ids 28 and 29): false when the ban's state
  // output, found up the tree, holds true; true for every other id.
  virtual bool isReverseAllowed(std::int32_t id) const;
  // A value a level keeps for its own computations; 0 at first.
  virtual float getAuxiliaryExtent() const { return auxiliaryExtent_; }
  virtual void setAuxiliaryExtent(float value) { auxiliaryExtent_ = value; }

 protected:
  AAdvancedElement(float x, float y, const std::string& title);

  // The simple attribute "Title" (mandatory), for the level's `describe`.
  void describeTitle(SERI::ISerContext& context);
  // The children's collection "Child", for the level's `describe`: read, it
  // takes elements of the level below only.
  void describeChildren(SERI::ISerContext& context);

  // A new control link over the parameter.
  static TOperandPtr linkOver(const PARI::TParameterPtr& parameter);
  // A new float (long, bool) parameter of the id with its default and
  // limits.
  static PARI::TParameterPtr newFloatParameter(std::int32_t id, float value, float minimum,
                                               float maximum);
  static PARI::TParameterPtr newLongParameter(std::int32_t id, std::int32_t value,
                                              std::int32_t minimum, std::int32_t maximum);
  static PARI::TParameterPtr newBoolParameter(std::int32_t id, bool value);
  // Files a control input (state output) over the parameter under its id,
  // observed when asked; answers the link.
  TOperandPtr fileInput(const PARI::TParameterPtr& parameter, bool observed = false);
  TOperandPtr fileOutput(const PARI::TParameterPtr& parameter);
  // The same over the own property of the id, when there is one.
  TOperandPtr linkInput(std::int32_t id, bool observed = false);
  TOperandPtr linkOutput(std::int32_t id);
  // The repeat count filed as observed control input and a new remainder
  // (the count's default, 0 .. the count's maximum, starting at the count)
  // as state output; answers a copy of the count to remember.
  PARI::TParameterPtr fileRepeatLinks(const PARI::TParameterPtr& count, std::int32_t remainderId);
  // After the count changed: the remainder moved by the change, at least 1
  // and at most the new count (0 for the endless count), handed to the
  // notifier as a copy; the link's own parameter stays. `lastCount` becomes
  // the count now. False, with nothing done, without both links.
  bool publishFittedRemainder(const TOperandPtr& count, const TOperandPtr& remainder,
                              PARI::TParameterPtr& lastCount);
  // A new element of the level made by the element factory of the process
  // (there from start-up on; its absence is an assertion failure in the
  // source), with the object id, the properties, the title and the
  // children's deep copies of this one; nothing of the run state.
  template <class TLevel>
  TElementPtr makeContentCopy(TLevel* (IElementFactory::*create)(),
                              const char* assertSource) const {
    IElementFactory* const factory = getElementFactory();
    TCSI::assertThat(factory != nullptr, assertSource);
    AElement* const made = (factory->*create)();
    TCSI::assertThat(made != nullptr, assertSource);
    const TElementPtr copy(made);
    copyContentInto(*copy);
    return copy;
  }
  // The copy's object id, properties, title and children's deep copies.
  void copyContentInto(AElement& copy) const;
  // Observes the link (none is ignored) and keeps it until `stopObserving`
  // of its id: the link holds a plain pointer to the container. The
  // container's own links leave its care with its lists.
  void observe(std::int32_t id, const TOperandPtr& link);
  // Stops observing what `observe` kept under the id, and the control input
  // of the id found up the tree now.
  void stopObserving(std::int32_t id);
  // Stops observing the id's state output found up the tree now, and what
  // `observe` kept under the id.
  void stopObservingOutput(std::int32_t id);

  // The summary values start again from zero (the bounds too, so they
  // always hold the origin); the speed limit from SEW_MAX_SPEED when that
  // has a value.
  void resetSummaryValues();
  // One axis of the scale limits: the actuator restriction (the step limits
  // found up the tree) within the fixed design range 0 .. 100 becomes the
  // limits of the multiplier (its state output's parameter, else the
  // property). An inverted actuator restriction reports the first error, an
  // empty overlap the second; both answer false.
  struct SScaleAxis {
    bool inX;
    std::int32_t actionsError;
    const char* actionsText;
    std::int32_t targetError;
    const char* targetText;
    std::int32_t multiplierId;
  };
  bool restrictScaleLimits(const SScaleAxis& axis);
  // The user's setting gets the range: a copy goes to the notifier as a
  // range change first, then the link's own parameter takes it.
  void publishSettingRange(const TOperandPtr& setting, double minimum, double maximum);
  // The Y scaler: the multiplier (1 without one), negated while a reverse
  // switch found up the tree is on and reversing is allowed.
  void buildReversingScalerY(const TOperandPtr& multiplier);

  void setScalerX(const TOperandPtr& scaler) { scalerX_ = scaler; }
  void setScalerY(const TOperandPtr& scaler) { scalerY_ = scaler; }
  void setTranslatorX(const TOperandPtr& translator) { translatorX_ = translator; }
  void setMyRepeatCondition(const TRepeatConditionPtr& condition) { repeatCondition_ = condition; }
  const TRepeatConditionPtr& getLengthControlCondition() const { return lengthControlCondition_; }
  void setLengthControlCondition(const TRepeatConditionPtr& condition) {
    lengthControlCondition_ = condition;
  }

  // What the levels compute from their children.
  CElementVector children_;
  CFloatRect designBounds_;
  float minX_ = 0.0F;
  float maxStepX_ = -1.0F;
  float maxX_ = 0.0F;
  CFloatPoint endPoint_;
  bool containsSkip_ = false;
  std::int32_t maxSpeed_ = kNoSpeedLimit;
  float minFeedX_ = 0.0F;
  float feedXRange_ = -1.0F;
  float maxFeedX_ = 0.0F;
  float minStepY_ = 0.0F;
  float maxStepChangeY_ = -1.0F;
  float maxStepY_ = 0.0F;
  CFloatPoint startPoint_;

 private:
  // The checks of a new child's level.
  void checkChildLevel(const AElement& child) const;
  // A container's call that only the segment answers.
  [[noreturn]] static void failContainerOperation(const char* name, double value);

  TOperandPtr scalerX_;
  TOperandPtr scalerY_;
  std::string title_;
  TOperandPtr translatorX_;
  float auxiliaryExtent_ = 0.0F;
  TRepeatConditionPtr repeatCondition_;
  TRepeatConditionPtr lengthControlCondition_;
  // The links observed, by the id they are observed for.
  std::vector<TLink> observed_;
};

}  // namespace REZ
