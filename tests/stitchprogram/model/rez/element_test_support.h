// Test support of the element tree: small test-only containers for the three
// container levels, and a test-only element factory that the element classes
// and the element vector use while it lives.
//
// The containers stand in for the combination, pattern and segment until
// those levels exist: each is an `AAdvancedElement` of its level that stores
// its title, its properties and its children, validates itself with every
// installer of links and resets with every remover. The root container
// (`CTestCombination`) keeps the combination's key sets as the combination
// does.
//
// `CRecordingNotifier` stands in for the processor's parameter notifier and
// records what the elements hand it.
//
// The factory makes "Action" (the real action), "Segment", "Pattern" and
// "Combination" (the containers above; the real segment for "Segment" when
// asked to), "PatternReference" (the real one), "ParameterSet" and
// "OperandMap" by class name, and registers
// itself with `AElement::setElementFactory` and
// `CElementVector::setElementFactory` for its scope. Its typed segments and
// patterns (those copies are made of) are real ones.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "parameters/pari/param_id_key_set.h"
#include "parameters/pari/parameter_set.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/advanced_element.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_vector.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/pattern_reference.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "stitchprogram/processor/rez/operand_map.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"

namespace reztest {

// A container of one level (1 to 3) under a class name.
class CTestContainer : public REZ::AAdvancedElement {
 public:
  CTestContainer(std::int32_t level, const char* className)
      : AAdvancedElement(0.0F, 0.0F, titleOf(level)), level_(level), className_(className) {}

  // ---- the complex type: "Title", "Property", "Child" ----
  const char* getClassName() const override { return className_; }
  void describe(SERI::ISerContext& context) override {
    std::string title;
    copyTitle(title);
    SERI::CSimpleAttribute<std::string> attribute("Title", &title);
    context.addSimple(attribute);
    setTitle(title);
    describeProperties(context);
    describeChildren(context);
  }
  // Combination and pattern keep an object id; the pattern a version.
  std::uint16_t getObjectId() const override {
    return level_ <= 2 ? objectId_ : AAdvancedElement::getObjectId();
  }
  void setObjectId(std::uint16_t id) override {
    if (level_ > 2) AAdvancedElement::setObjectId(id);
    objectId_ = id;
  }
  std::int32_t getVersion() const override {
    return level_ <= 2 ? version_ : AAdvancedElement::getVersion();
  }
  void setVersion(std::int32_t version) override {
    if (level_ != 2) AAdvancedElement::setVersion(version);
    version_ = version;
  }

  // ---- the level's operations ----
  std::int32_t getLevel() const override { return level_; }
  bool isMirroredVertically(bool withParents) const override {
    const bool parents = withParents && getParent() != nullptr &&
                         getParent()->isMirroredVertically(true);
    return mirrored != parents;
  }
  std::int32_t getRepeatCount() const override { return 0; }
  std::int32_t getRepeatRemainder() const override { return 0; }
  bool hasDesignRange() const override { return designRange; }
  REZ::TElementPtr makeDeepCopy() const override {
    REZ::TElementPtr copy(new CTestContainer(level_, className_));
    if (getProperties() != nullptr) copy->setProperties(*getProperties());
    for (REZ::AElement* child : children_) copy->addChild(child->makeDeepCopy());
    return copy;
  }
  // A segment needs two actions, a pattern a segment (errors 9 and 10).
  bool checkStructure() override {
    ++structureChecks;
    if (level_ == 3 && getChildCount() < 2) return report(9);
    if (level_ == 2 && getChildCount() == 0) return report(10);
    return structureAnswer;
  }
  bool checkValidated() override { return checkValidatedAs(className_); }
  // Every installer, in the order of the table, then the scope sets.
  bool validate() override {
    ++validations;
    return checkStructure() && installBalanceLinks() && installElongationLinks() &&
           installBreakAtEndLink() && installPermanentReverseLink() &&
           installPresserFootPressureLink() && installSnapshotSegmentLengthLink() &&
           installMaxSpeedLink() && installTemporaryReverseLink() &&
           installThreadTensionLinks() && installBalanceUpperYLink() && updateLinkScopeSets();
  }
  // Every remover, then the scope sets.
  bool resetLinks() override {
    ++linkResets;
    bool all = removeBalanceLinks();
    all = removeElongationLinks() && all;
    all = removeBreakAtEndLink() && all;
    all = removePermanentReverseLink() && all;
    all = removePresserFootPressureLink() && all;
    all = removeSnapshotSegmentLengthLink() && all;
    all = removeMaxSpeedLink() && all;
    all = removeTemporaryReverseLink() && all;
    all = removeThreadTensionLinks() && all;
    all = removeBalanceUpperYLink() && all;
    return clearScopeSetsStep() && all;
  }
  bool resetState(bool /*keep*/) override {
    ++stateResets;
    return stateAnswer;
  }
  // The extremes the pattern and the segment find among their stitches.
  void findCoordinateExtremaX(double& a, double& b, double& c, double& d, std::int32_t from,
                              std::int32_t index) const override {
    extremaAsked = {from, index};
    a = extrema[0];
    b = extrema[1];
    c = extrema[2];
    d = extrema[3];
  }
  void findCoordinateExtremaY(double& a, double& b, double& c, double& d, std::int32_t from,
                              std::int32_t index) const override {
    findCoordinateExtremaX(a, b, c, d, from, index);
  }
  bool isConsistent() override {
    ++consistencyChecks;
    return true;
  }

  // What a test sets up that the real levels compute.
  using AAdvancedElement::setMyRepeatCondition;
  using AAdvancedElement::setScalerY;
  void setEndPoint(const REZ::CFloatPoint& point) { endPoint_ = point; }
  void setDesignBounds(const REZ::CFloatRect& bounds) { designBounds_ = bounds; }
  // What the segments ask their pattern to recompute.
  void updateTapering(std::int32_t mode) override { taperings.push_back(mode); }
  void updateTaperingFactors() override { ++taperingFactorUpdates; }
  void updateGeometry() override { ++geometryUpdates; }
  std::vector<std::int32_t> taperings;
  int taperingFactorUpdates = 0;
  int geometryUpdates = 0;

  std::array<double, 4> extrema{};
  mutable std::array<std::int32_t, 2> extremaAsked{};
  bool mirrored = false;
  bool designRange = false;
  bool structureAnswer = true;
  bool stateAnswer = true;
  int structureChecks = 0;
  int validations = 0;
  int linkResets = 0;
  int stateResets = 0;
  int consistencyChecks = 0;

 private:
  static const char* titleOf(std::int32_t level) {
    return level == 1 ? "(combination)" : level == 2 ? "(pattern)" : "(segment)";
  }
  bool report(std::int32_t code) const {
    if (REZ::AElement::getErrorManager() != nullptr) {
      REZ::AElement::getErrorManager()->error(code, className_);
    }
    return false;
  }

  std::int32_t level_;
  const char* className_;
  std::uint16_t objectId_ = 0;
  std::int32_t version_ = 0;
};

// The root of a test tree: keeps the combination's key sets itself.
class CTestCombination final : public CTestContainer {
 public:
  CTestCombination() : CTestContainer(1, "Combination") {}

  void getCombinationControlInputKeys(PARI::CParamIdKeySet& keys) const override {
    keys.clear();
    keys.fromIdList(controlInputKeys_);
  }
  void getCombinationStateOutputKeys(PARI::CParamIdKeySet& keys) const override {
    keys.clear();
    keys.fromIdList(stateOutputKeys_);
  }
  void setCombinationControlInputKeys(const TLinks& links) override {
    controlInputKeys_ = idsOf(links);
  }
  void setCombinationStateOutputKeys(const TLinks& links) override {
    stateOutputKeys_ = idsOf(links);
  }

 private:
  static TIdList idsOf(const TLinks& links) {
    TIdList ids;
    for (const TLink& link : links) ids.push_back(link.first);
    return ids;
  }

  TIdList controlInputKeys_;
  TIdList stateOutputKeys_;
};

inline REZ::TElementPtr newCombination() { return REZ::TElementPtr(new CTestCombination); }
inline REZ::TElementPtr newPattern() { return REZ::TElementPtr(new CTestContainer(2, "Pattern")); }
inline REZ::TElementPtr newSegment() { return REZ::TElementPtr(new CTestContainer(3, "Segment")); }
inline REZ::TElementPtr newAction(float x = 0.0F, float y = 0.0F, std::int32_t flag = 0) {
  return REZ::TElementPtr(new REZ::CAction(x, y, flag));
}
inline CTestContainer& container(const REZ::TElementPtr& element) {
  return dynamic_cast<CTestContainer&>(*element);
}

// The error manager of the process, registered with the element classes for
// the recorder's scope, handing every report to the recorder: "error 34
// Segment", "warning 2 ...".
class CErrorRecorder final : public REZ::IErrorHandler {
 public:
  CErrorRecorder() {
    manager_->setErrorHandler(this);
    REZ::AElement::setErrorManager(manager_);
  }
  ~CErrorRecorder() override {
    REZ::AElement::setErrorManager(nullptr);
    REZ::CErrorManager::destroyInstance();
  }
  CErrorRecorder(const CErrorRecorder&) = delete;
  CErrorRecorder& operator=(const CErrorRecorder&) = delete;

  void error(std::int32_t code, const char* info) override { add("error", code, info); }
  void error(std::int32_t code, std::int32_t, const char* info) override {
    add("error", code, info);
  }
  void error(std::int32_t code, std::int32_t) override { add("error", code, ""); }
  void error(std::int32_t code, const PARI::TParameterPtr&) override { add("error", code, ""); }
  void error(std::int32_t code) override { add("error", code, ""); }
  void warning(std::int32_t code, const char* info) override { add("warning", code, info); }
  void warning(std::int32_t code, std::int32_t, const char* info) override {
    add("warning", code, info);
  }
  void warning(std::int32_t code, std::int32_t) override { add("warning", code, ""); }
  void warning(std::int32_t code, const PARI::TParameterPtr&) override {
    add("warning", code, "");
  }
  void warning(std::int32_t code) override { add("warning", code, ""); }

  std::vector<std::string> reports;

 private:
  void add(const char* kind, std::int32_t code, const char* info) {
    reports.push_back(std::string(kind) + " " + std::to_string(code) + " " +
                      (info != nullptr ? info : ""));
  }

  REZ::CErrorManager* manager_ = REZ::CErrorManager::createInstance();
};

// The processor's notifier as a test double: records every call, in order,
// with the parameter's id, its effective TEMP value and its limits (NaN
// where it has none), and answers true.
class CRecordingNotifier final : public REZ::IParameterNotifier {
 public:
  struct SCall {
    std::string operation;
    std::int32_t id = -1;
    double value = std::nan("");
    double minimum = std::nan("");
    double maximum = std::nan("");
    bool notifyObservers = false;
    bool notifyLink = false;
    std::int32_t layer = -1;
  };

  bool setControlLinkTempValue(const PARI::TParameterPtr& parameter, bool a, bool b,
                               std::int32_t, std::int32_t, std::int32_t) override {
    return record("setControlLinkTempValue", parameter, a, b, -1);
  }
  bool setControlLinkRange(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                           std::int32_t, std::int32_t) override {
    return record("setControlLinkRange", parameter, a, b, -1);
  }
  bool setControlLinkValue(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                           std::int32_t, std::int32_t, std::int32_t layer) override {
    return record("setControlLinkValue", parameter, a, b, layer);
  }
  bool setStateOutput(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                      std::int32_t, std::int32_t) override {
    return record("setStateOutput", parameter, a, b, -1);
  }
  bool updateStateOutput(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                         std::int32_t, std::int32_t) override {
    if (applyStateOutputsOn != nullptr && !parameter.isNull()) {
      const REZ::TOperandPtr link = applyStateOutputsOn->findStateOutputLink(parameter->getId());
      if (!link.isNull() && !link->getParameter().isNull()) {
        link->getParameter()->setTemp(parameter->getValue(PARI::TEMP, true)->clone());
      }
    }
    return record("updateStateOutput", parameter, a, b, -1);
  }
  void notifyParameterChanged(std::int32_t id) override {
    SCall call;
    call.operation = "notifyParameterChanged";
    call.id = id;
    calls.push_back(call);
  }

  // "operation id" of every call, in order.
  std::vector<std::string> summary() const {
    std::vector<std::string> lines;
    for (const SCall& call : calls) lines.push_back(call.operation + " " + std::to_string(call.id));
    return lines;
  }
  // The last call of the operation for the id; none when there was none.
  const SCall* last(const std::string& operation, std::int32_t id) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->operation == operation && it->id == id) return &*it;
    }
    return nullptr;
  }

  std::vector<SCall> calls;
  // Where the state-output values are applied, as the processor does (the
  // link of the id found from the element up); none records only.
  REZ::AElement* applyStateOutputsOn = nullptr;

 private:
  static double numberOr(const PARI::CVariant* value) {
    return value != nullptr && (value->isNumeric() || value->isBool()) ? value->getDouble()
                                                                       : std::nan("");
  }
  bool record(const char* operation, const PARI::TParameterPtr& parameter, bool a, bool b,
              std::int32_t layer) {
    SCall call;
    call.operation = operation;
    call.notifyObservers = a;
    call.notifyLink = b;
    call.layer = layer;
    if (!parameter.isNull()) {
      call.id = parameter->getId();
      call.value = numberOr(parameter->getValue(PARI::TEMP, true));
      call.minimum = numberOr(parameter->getMin());
      call.maximum = numberOr(parameter->getMax());
    }
    calls.push_back(call);
    return true;
  }
};

// A chain down the four levels: a combination holding a pattern holding a
// segment holding an action (each held by its parent and by this record).
struct STree {
  REZ::TElementPtr combination = newCombination();
  REZ::TElementPtr pattern = newPattern();
  REZ::TElementPtr segment = newSegment();
  REZ::TElementPtr action = newAction();
  STree() {
    combination->addChild(pattern);
    pattern->addChild(segment);
    segment->addChild(action);
  }
};

// The test-only element factory, registered with the element classes and the
// element vector while it lives.
class CTestElementFactory final : public REZ::IElementFactory {
 public:
  CTestElementFactory() {
    REZ::AElement::setElementFactory(this);
    REZ::CElementVector::setElementFactory(this);
  }
  ~CTestElementFactory() override {
    REZ::AElement::setElementFactory(nullptr);
    REZ::CElementVector::setElementFactory(nullptr);
  }
  CTestElementFactory(const CTestElementFactory&) = delete;
  CTestElementFactory& operator=(const CTestElementFactory&) = delete;

  SERI::IComplexType* create(const std::string& className) override {
    if (className == "Action") return createAction();
    if (className == "Segment") {
      if (realSegments) return createSegment();
      return new CTestContainer(3, "Segment");
    }
    if (className == "Pattern") {
      if (realPatterns) return createPattern();
      return new CTestContainer(2, "Pattern");
    }
    if (className == "Combination") return new CTestCombination;
    if (className == "PatternReference") return createPatternReference();
    if (className == "ParameterSet") return new PARI::CRwParamSet;
    if (className == "OperandMap") {
      auto* map = new REZ::COperandMap;
      map->setFactory(operandFactory_);
      return map;
    }
    return nullptr;
  }
  REZ::CAction* createAction() override {
    ++actionsMade;
    return new REZ::CAction(0.0F, 0.0F, 0);
  }
  REZ::CCombination* createCombination() override {
    ++combinationsMade;
    return new REZ::CCombination(0.0F, 0.0F);
  }
  REZ::CPattern* createPattern() override {
    ++patternsMade;
    return new REZ::CPattern(0.0F, 0.0F);
  }
  REZ::CPatternReference* createPatternReference() override {
    auto* const reference = new REZ::CPatternReference;
    reference->setElementFactory(this);
    return reference;
  }
  REZ::CSegment* createSegment() override {
    ++segmentsMade;
    return new REZ::CSegment(0.0F, 0.0F);
  }
  SERI::IComplexTypeFactory* getOperandFactory() const override { return operandFactory_; }
  void setOperandFactory(SERI::IComplexTypeFactory* factory) { operandFactory_ = factory; }

  int actionsMade = 0;
  int combinationsMade = 0;
  int segmentsMade = 0;
  int patternsMade = 0;
  // Stored segments (patterns) are read as real ones.
  bool realSegments = false;
  bool realPatterns = false;

 private:
  SERI::IComplexTypeFactory* operandFactory_ = nullptr;
};

}  // namespace reztest
