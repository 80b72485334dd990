// Test support of the stitch supply: a processor double put in the place of
// the registry's processor for its scope, a recording user callback, a
// stitch manager double with utility patterns, and stitches made in one line.
//
// The double answers what a test queues: the commands `getNextCommand` hands
// out in turn, the list a history request or an update fills in, the list
// a compilation appends; it records the trees it is asked to compile and
// the control-link values it is sent. Its processed flag, control inputs
// and machine inputs are set by the test.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/processor/rez/command_list.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/rez_stitch_manager.h"
#include "stitchprogram/supply/rez/swc_cmd_supplier_strategy.h"
#include "stitchprogram/supply/rez/swc_command_generator.h"
#include "stitchprogram/supply/rez/swc_command_supplier.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"

namespace supplytest {

// A dual-layered stitch of the processor, in an X range wide enough that
// copies keep its values.
inline REZ::RcCommandPtr stitch(double absoluteX, double xDistance, double ffy, double ffx = 0.0,
                                std::int32_t type = REZ::eSewDualLayered) {
  return REZ::CCommand::create(type, absoluteX, xDistance, ffy, -100.0, 100.0, ffx);
}

// An element position fixed by the test.
class CFixedPosition final : public REZ::IElementPosition {
 public:
  std::int32_t isBreakEP(std::int32_t, bool) const override { return 0; }
  std::int32_t getPosition(std::int32_t& p, std::int32_t& s, std::int32_t& a) const override {
    p = pattern;
    s = segment;
    a = action;
    return action;
  }
  bool isFirstAction() const override { return false; }
  bool isLastAction(bool, bool) const override { return false; }
  bool isFirstPattern() const override { return false; }
  bool isLastPattern() const override { return false; }
  bool isFirstSegment() const override { return false; }
  bool isLastSegment(bool) const override { return false; }
  bool isSecondAction() const override { return false; }

  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
};

class CProcessorDouble final : public REZ::IProcessor {
 public:
  CProcessorDouble() { REZ::detail::setSupplyProcessor(this); }
  ~CProcessorDouble() override { REZ::detail::setSupplyProcessor(nullptr); }
  CProcessorDouble(const CProcessorDouble&) = delete;
  CProcessorDouble& operator=(const CProcessorDouble&) = delete;

  // ---- what the stitch supply uses ----
  bool isProcessed() const override { return processed; }
  REZ::RcCommandPtr getNextCommand(bool silent) override {
    silentFetches.push_back(silent);
    if (nextCommands.empty()) return {};
    REZ::RcCommandPtr command = nextCommands.front();
    nextCommands.pop_front();
    return command;
  }
  PARI::TParameterConstPtr getControlInput(std::int32_t id, bool) override {
    if (id == PARI::SEW_ELEMENT_PATTERN_INDEX && patternIndexLink) {
      // The link's range follows the combination, as the processor's does.
      return PARI::TParameterConstPtr(new PARI::CParameter(
          id, new PARI::CVariant(std::int32_t{0}), new PARI::CVariant(std::int32_t{0}),
          new PARI::CVariant(getLastPatternIndex())));
    }
    const auto found = controlInputs.find(id);
    return found == controlInputs.end() ? PARI::TParameterConstPtr() : found->second;
  }
  bool setControlLinkValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                           bool notifyLink, bool force, std::int32_t layer) override {
    sentValues.push_back(parameter);
    sentFlags.push_back({notifyObservers, notifyLink, force, layer});
    return acceptValues;
  }
  bool getDualLayeredCommandUpdate(REZ::CCommandList& commands, std::int32_t unused,
                                   bool flag) override {
    updateRequests.push_back({unused, flag ? 1 : 0});
    commands.clear();
    for (const REZ::RcCommandPtr& command : update) commands.append(command);
    return !update.empty();
  }
  bool getDualLayeredHistoryCommandList(REZ::CCommandList& commands, std::int32_t count,
                                        std::int32_t pattern, std::int32_t segment,
                                        std::int32_t offset) override {
    historyRequests.push_back({count, pattern, segment, offset});
    if (!processed) return false;
    commands.clear();
    for (const REZ::RcCommandPtr& command : history) commands.append(command);
    return true;
  }
  bool compileToDualLayeredCommands(const REZ::TElementPtr& combination,
                                    REZ::CCommandList& commands) override {
    compiled.push_back(combination);
    for (const REZ::RcCommandPtr& command : compilation) {
      commands.append(REZ::RcCommandPtr(REZ::CCommand::clone(command.get())));
    }
    return true;
  }
  REZ::IElementPosition* getCurrentPosition() override { return &position; }

  // ---- the rest: neutral answers ----
  bool acquireControlInputKeys(PARI::CParamIdKeySet&) override { return false; }
  void acquireMachineControlInputKeys(PARI::CParamIdKeySet&) override {}
  void acquireMachineStateOutputKeys(PARI::CParamIdKeySet&) override {}
  bool acquireStateOutputKeys(PARI::CParamIdKeySet&) override { return false; }
  void addControlInputObserver(REZ::IUniversalSewingProcessorParameterObserver*) override {}
  void addStateOutputObserver(REZ::IUniversalSewingProcessorParameterObserver*) override {}
  void addStitchListener(REZ::IStitchListener*) override {}
  bool clearParameterLayer(std::int32_t pattern, std::int32_t segment, std::int32_t layer,
                           std::int32_t mask) override {
    clears.push_back({pattern, segment, layer, mask});
    return true;
  }
  bool compileToSecuringData(const REZ::TElementPtr& combination) override {
    securingData.push_back(combination);
    return true;
  }
  REZ::TElementPtr getCombination() const override { return combination; }
  PARI::TParameterConstPtr getControlInput(std::int32_t id, std::int32_t pattern, std::int32_t,
                                           std::int32_t, bool) override {
    const auto found = patternInputs.find({id, pattern});
    return found == patternInputs.end() ? PARI::TParameterConstPtr() : found->second;
  }
  void getCurrentSegmentScaledExtendY(double*) override {}
  PARI::TParameterConstPtr getMachineControlInput(std::int32_t id) override {
    const auto found = machineInputs.find(id);
    return found == machineInputs.end() ? PARI::TParameterConstPtr() : found->second;
  }
  PARI::TParameterConstPtr getMachineStateOutput(std::int32_t) override { return {}; }
  REZ::RcCommandPtr getNextCommand() override { return {}; }
  bool getSewCommand(std::int32_t, std::int32_t, std::int32_t) override { return false; }
  void getSewCommandUpdate() override {}
  PARI::TParameterPtr getStateOutput(std::int32_t) override { return {}; }
  PARI::TParameterPtr getStateOutput(std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t) override {
    return {};
  }
  std::int32_t getLastPatternIndex() const override {
    return combination.isNull() ? -1 : combination->getChildCount() - 1;
  }
  bool getVisualStitchSnapshot(std::int32_t, std::int32_t, MSBI::CSewCombinationStitches&,
                               const PARI::TParameterConstPtr&, bool&) override {
    return false;
  }
  bool isBreakObservationActive() const override { return false; }
  bool isCombinationMode() const override { return combinationMode; }
  bool isInSnapshotMode() const override { return false; }
  bool isInitialized() const override { return processed; }
  bool findNextOrdinaryPattern(std::int32_t*, std::int32_t*, std::int32_t*) override {
    return false;
  }
  bool isSetUp() const override { return true; }
  bool isSidewayMotionIncluded() override { return false; }
  bool isStitchGeometryModified() override { return false; }
  bool process(bool) override {
    ++processes;
    return false;
  }
  void removeControlInputObserver(REZ::IUniversalSewingProcessorParameterObserver*) override {}
  void removeStateOutputObserver(REZ::IUniversalSewingProcessorParameterObserver*) override {}
  void removeStitchListener(REZ::IStitchListener*) override {}
  void reset() override { ++resets; }
  void resetControlInputs() override {}
  void resetStateOutputs() override {}
  bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool) override {
    rewinds.push_back({pattern, segment, action});
    return false;
  }
  bool saveParameterLayerTempToUser() override { return false; }
  bool setCombination(const REZ::TElementPtr& given) override {
    combination = given;
    combinationsSet.push_back(given);
    return acceptCombination;
  }
  bool setControlLinkRange(const PARI::TParameterPtr&, bool, bool, bool) override { return false; }
  bool setControlLinkRange(const PARI::TParameterPtr&, std::int32_t, std::int32_t, std::int32_t,
                           bool, bool, bool) override {
    return false;
  }
  bool setControlLinkValue(const PARI::TParameterPtr&, std::int32_t, std::int32_t, std::int32_t,
                           bool, bool, bool, std::int32_t) override {
    return false;
  }
  void setPatternTypeSwitch(bool) override {}
  void setUp(bool) override {}
  void setUseSimpleScopeChange(bool) override {}

  // ---- the test's side ----
  void setControlInput(const PARI::TParameterPtr& parameter) {
    controlInputs[parameter->getId()] = parameter;
  }

  bool processed = true;
  bool acceptValues = true;
  // What `setCombination` answers; the combination is taken either way.
  bool acceptCombination = true;
  // Whether it answers `SEW_ELEMENT_PATTERN_INDEX` ranging over the
  // patterns of its combination.
  bool patternIndexLink = false;
  std::vector<REZ::TElementPtr> combinationsSet;
  std::int32_t processes = 0;
  std::int32_t resets = 0;
  bool combinationMode = false;
  REZ::TElementPtr combination;
  // The layer clears (pattern, segment, layer, mask) and rewinds (pattern,
  // segment, action) asked for.
  std::vector<std::vector<std::int32_t>> clears;
  std::vector<std::vector<std::int32_t>> rewinds;
  // The control inputs of patterns, by id and pattern index.
  std::map<std::pair<std::int32_t, std::int32_t>, PARI::TParameterConstPtr> patternInputs;
  std::deque<REZ::RcCommandPtr> nextCommands;
  std::vector<bool> silentFetches;
  std::map<std::int32_t, PARI::TParameterConstPtr> controlInputs;
  std::map<std::int32_t, PARI::TParameterConstPtr> machineInputs;
  std::vector<PARI::TParameterPtr> sentValues;
  struct SFlags {
    bool notifyObservers;
    bool notifyLink;
    bool force;
    std::int32_t layer;
  };
  std::vector<SFlags> sentFlags;
  REZ::CCommandList update;
  std::vector<std::vector<std::int32_t>> updateRequests;
  REZ::CCommandList history;
  std::vector<std::vector<std::int32_t>> historyRequests;
  REZ::CCommandList compilation;
  std::vector<REZ::TElementPtr> compiled;
  // What it was given as securing data, in order (none included).
  std::vector<REZ::TElementPtr> securingData;
  CFixedPosition position;
};

// Records every call as one text: "onGeneratorFinished", "sendBool 319 0",
// "publish 347 1" (the parameter's id and its effective TEMP value as a long,
// -1 for none), "flushMsgBusClient" and the like.
// Serves as the sewing controller's callback and as a generator's owner.
class CRecordingCallbacks final : public USPI::IUniversalSewingProcessorUserCB,
                                  public REZ::CSwcCoordDistributorCB {
 public:
  void onGeneratorFinished() override { calls.emplace_back("onGeneratorFinished"); }
  void onBackSteppingActive() override { calls.emplace_back("onBackSteppingActive"); }
  void onRegularSewing() override { calls.emplace_back("onRegularSewing"); }
  void sendBoolParameter(std::int32_t id, bool value) override {
    calls.push_back("sendBool " + std::to_string(id) + " " + std::to_string(value ? 1 : 0));
  }
  void publishParameter(const PARI::TParameterConstPtr& parameter) override {
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    calls.push_back("publish " + std::to_string(parameter->getId()) + " " +
                    std::to_string(value == nullptr || value->isNull() ? -1 : value->getLong()));
  }
  void onCombinationDeselected() override { calls.emplace_back("onCombinationDeselected"); }
  void flushMsgBusClient() override { calls.emplace_back("flushMsgBusClient"); }
  std::int32_t startCombination() override {
    calls.emplace_back("startCombination");
    return 7;
  }
  std::int32_t restartCombination() override {
    calls.emplace_back("restartCombination");
    return 8;
  }
  bool getDragAndDropRegularSize(std::int32_t& size) override {
    if (dragAndDropRegularSize < 0) return false;
    size = dragAndDropRegularSize;
    return true;
  }

  std::vector<std::string> calls;
  // The configured drag-and-drop threshold; none while negative.
  std::int32_t dragAndDropRegularSize = -1;
};

// The sewing controller's callback for the stitch manager's own questions:
// whether connecting stitches are sewn, and the stitch snapshot (noting
// whether the whole combination was asked for); the rest does nothing.
class CAnsweringCallbacks final : public USPI::IUniversalSewingProcessorUserCB {
 public:
  void onGeneratorFinished() override {}
  void onBackSteppingActive() override {}
  void onRegularSewing() override {}
  void sendBoolParameter(std::int32_t, bool) override {}
  void publishParameter(const PARI::TParameterConstPtr&) override {}
  bool usesConnectingStitches() override { return usesConnecting; }
  MSBI::TSewCombinationPtr getStitchSnapShot(bool whole) override {
    wholeAsked = whole;
    return snapshot;
  }

  bool usesConnecting = false;
  MSBI::TSewCombinationPtr snapshot;
  bool wholeAsked = false;
};

// The utility patterns a test gives; records the restarts.
class CStitchManagerDouble final : public REZ::IRezStitchManager {
 public:
  void restartCombination() override { ++restarts; }
  void reselectCombination() override { ++reselections; }
  std::int32_t getLoadedPatternIndex() const override { return loadedPatternIndex; }
  REZ::TElementPtr getSecuringInLine() override { return securingInLine; }
  REZ::TElementPtr getSecuringOnPosition() override { return securingOnPosition; }
  REZ::TElementPtr getTieUpRegular() override { return tieUps[0]; }
  REZ::TElementPtr getTieUpStepStitch() override { return tieUps[1]; }
  REZ::TElementPtr getTieUpDecorative() override { return tieUps[2]; }
  REZ::TElementPtr getTieUpButtonhole() override { return tieUps[3]; }

  std::int32_t restarts = 0;
  std::int32_t reselections = 0;
  std::int32_t loadedPatternIndex = -1;
  REZ::TElementPtr securingInLine;
  REZ::TElementPtr securingOnPosition;
  REZ::TElementPtr tieUps[4];
};

// Class-wide state of the strategies and last published values, fresh for
// the scope of a test.
class CFreshSupplyState {
 public:
  CFreshSupplyState() { reset(); }
  ~CFreshSupplyState() { reset(); }
  CFreshSupplyState(const CFreshSupplyState&) = delete;
  CFreshSupplyState& operator=(const CFreshSupplyState&) = delete;

 private:
  static void reset() {
    REZ::ISwcCmdSupplierStrategy::resetSharedState();
    REZ::CSwcCommandSupplier::resetMisplacedRestoringCount();
    PARI::detail::forgetLastParameterValues();
  }
};

// Publishes a parameter as a delivered notification would.
inline void publish(const PARI::TParameterPtr& parameter) {
  PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
}

}  // namespace supplytest
