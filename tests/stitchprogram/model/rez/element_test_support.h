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

// A container of one level (1 to 3) under a class name. Its members, like
// those of the other doubles here, are compiled once, in
// element_test_support.cpp (the test-support library vyx_test_elements).
class CTestContainer : public REZ::AAdvancedElement {
 public:
  CTestContainer(std::int32_t level, const char* className);

  // ---- the complex type: "Title", "Property", "Child" ----
  const char* getClassName() const override;
  void describe(SERI::ISerContext& context) override;
  // Combination and pattern keep an object id; the pattern a version.
  std::uint16_t getObjectId() const override;
  void setObjectId(std::uint16_t id) override;
  std::int32_t getVersion() const override;
  void setVersion(std::int32_t version) override;

  // ---- the level's operations ----
  std::int32_t getLevel() const override;
  bool isMirroredVertically(bool withParents) const override;
  std::int32_t getRepeatCount() const override;
  std::int32_t getRepeatRemainder() const override;
  bool hasDesignRange() const override;
  REZ::TElementPtr makeDeepCopy() const override;
  // A segment needs two actions, a pattern a segment (errors 9 and 10).
  bool checkStructure() override;
  bool checkValidated() override;
  // Every installer, in the order of the table, then the scope sets.
  bool validate() override;
  // Every remover, then the scope sets.
  bool resetLinks() override;
  bool resetState(bool keep) override;
  // The extremes the pattern and the segment find among their stitches.
  void findCoordinateExtremaX(double& a, double& b, double& c, double& d, std::int32_t from,
                              std::int32_t index) const override;
  void findCoordinateExtremaY(double& a, double& b, double& c, double& d, std::int32_t from,
                              std::int32_t index) const override;
  bool isConsistent() override;

  // What a test sets up that the real levels compute.
  using AAdvancedElement::setMyRepeatCondition;
  using AAdvancedElement::setScalerY;
  void setEndPoint(const REZ::CFloatPoint& point) { endPoint_ = point; }
  void setDesignBounds(const REZ::CFloatRect& bounds) { designBounds_ = bounds; }
  // What the segments ask their pattern to recompute.
  void updateTapering(std::int32_t mode) override;
  void updateTaperingFactors() override;
  void updateGeometry() override;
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
  bool report(std::int32_t code) const;

  std::int32_t level_;
  const char* className_;
  std::uint16_t objectId_ = 0;
  std::int32_t version_ = 0;
};

// The root of a test tree: keeps the combination's key sets itself.
class CTestCombination final : public CTestContainer {
 public:
  CTestCombination();

  void getCombinationControlInputKeys(PARI::CParamIdKeySet& keys) const override;
  void getCombinationStateOutputKeys(PARI::CParamIdKeySet& keys) const override;
  void setCombinationControlInputKeys(const TLinks& links) override;
  void setCombinationStateOutputKeys(const TLinks& links) override;

 private:
  static TIdList idsOf(const TLinks& links);

  TIdList controlInputKeys_;
  TIdList stateOutputKeys_;
};

REZ::TElementPtr newCombination();
REZ::TElementPtr newPattern();
REZ::TElementPtr newSegment();
REZ::TElementPtr newAction(float x = 0.0F, float y = 0.0F, std::int32_t flag = 0);
CTestContainer& container(const REZ::TElementPtr& element);

// The error manager of the process, registered with the element classes for
// the recorder's scope, handing every report to the recorder: "error 34
// Segment", "warning 2 ...".
class CErrorRecorder final : public REZ::IErrorHandler {
 public:
  CErrorRecorder();
  ~CErrorRecorder() override;
  CErrorRecorder(const CErrorRecorder&) = delete;
  CErrorRecorder& operator=(const CErrorRecorder&) = delete;

  void error(std::int32_t code, const char* info) override;
  void error(std::int32_t code, std::int32_t, const char* info) override;
  void error(std::int32_t code, std::int32_t) override;
  void error(std::int32_t code, const PARI::TParameterPtr&) override;
  void error(std::int32_t code) override;
  void warning(std::int32_t code, const char* info) override;
  void warning(std::int32_t code, std::int32_t, const char* info) override;
  void warning(std::int32_t code, std::int32_t) override;
  void warning(std::int32_t code, const PARI::TParameterPtr&) override;
  void warning(std::int32_t code) override;

  std::vector<std::string> reports;

 private:
  void add(const char* kind, std::int32_t code, const char* info);

  REZ::CErrorManager* manager_;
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
                               std::int32_t, std::int32_t, std::int32_t) override;
  bool setControlLinkRange(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                           std::int32_t, std::int32_t) override;
  bool setControlLinkValue(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                           std::int32_t, std::int32_t, std::int32_t layer) override;
  bool setStateOutput(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                      std::int32_t, std::int32_t) override;
  bool updateStateOutput(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                         std::int32_t, std::int32_t) override;
  void notifyParameterChanged(std::int32_t id) override;

  // "operation id" of every call, in order.
  std::vector<std::string> summary() const;
  // The last call of the operation for the id; none when there was none.
  const SCall* last(const std::string& operation, std::int32_t id) const;

  std::vector<SCall> calls;
  // Where the state-output values are applied, as the processor does (the
  // link of the id found from the element up); none records only.
  REZ::AElement* applyStateOutputsOn = nullptr;

 private:
  bool record(const char* operation, const PARI::TParameterPtr& parameter, bool a, bool b,
              std::int32_t layer);
};

// A chain down the four levels: a combination holding a pattern holding a
// segment holding an action (each held by its parent and by this record).
struct STree {
  REZ::TElementPtr combination = newCombination();
  REZ::TElementPtr pattern = newPattern();
  REZ::TElementPtr segment = newSegment();
  REZ::TElementPtr action = newAction();
  STree();
};

// The test-only element factory, registered with the element classes and the
// element vector while it lives.
class CTestElementFactory final : public REZ::IElementFactory {
 public:
  CTestElementFactory();
  ~CTestElementFactory() override;
  CTestElementFactory(const CTestElementFactory&) = delete;
  CTestElementFactory& operator=(const CTestElementFactory&) = delete;

  SERI::IComplexType* create(const std::string& className) override;
  REZ::CAction* createAction() override;
  REZ::CCombination* createCombination() override;
  REZ::CPattern* createPattern() override;
  REZ::CPatternReference* createPatternReference() override;
  REZ::CSegment* createSegment() override;
  SERI::IComplexTypeFactory* getOperandFactory() const override;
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
