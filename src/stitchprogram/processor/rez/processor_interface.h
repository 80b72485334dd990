// `IProcessor`: the interface of the stitch program processor, the one
// interpreter of stitch programs.
//
// The stitch supply hands it a combination, lets it process the tree and
// fetches stitch commands one at a time; the sewing controller writes control
// inputs and reads state outputs through it; the screens ask it for display
// stitches. Parameters (control inputs and state outputs) are found from the
// element at the current position up through its ancestors and end in the
// processor's machine tables. Element indexes are pattern, segment and action
// numbers; -1 stands for the whole parent element.
//
// Refused requests are reported to the error manager with a context text and
// answered false; nothing here throws. All calls come from one thread at a
// time (the thread that drives the sewing processor).
#pragma once

#include <cstdint>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/param_id_key_set.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/processor/rez/command_list.h"
#include "stitchprogram/processor/rez/element_position.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

class IStitchListener;
class IUniversalSewingProcessorParameterObserver;

class IProcessor {
 public:
  virtual ~IProcessor() = default;

  // ---- in slot order ----
  // Fills the keys with the control-input ids of the whole tree.
  virtual bool acquireControlInputKeys(PARI::CParamIdKeySet& keys) = 0;
  // Fills the keys with the ids of the machine tables.
  virtual void acquireMachineControlInputKeys(PARI::CParamIdKeySet& keys) = 0;
  virtual void acquireMachineStateOutputKeys(PARI::CParamIdKeySet& keys) = 0;
  virtual bool acquireStateOutputKeys(PARI::CParamIdKeySet& keys) = 0;
  // Held once: a second registration moves the observer to the end.
  virtual void addControlInputObserver(IUniversalSewingProcessorParameterObserver* observer) = 0;
  virtual void addStateOutputObserver(IUniversalSewingProcessorParameterObserver* observer) = 0;
  // Every registration is kept.
  virtual void addStitchListener(IStitchListener* listener) = 0;
  virtual bool clearParameterLayer(std::int32_t pattern, std::int32_t segment,
                                   std::int32_t layer, std::int32_t scope) = 0;
  virtual bool compileToDualLayeredCommands(const TElementPtr& combination,
                                            CCommandList& commands) = 0;
  virtual bool compileToSecuringData(const TElementPtr& combination) = 0;
  virtual TElementPtr getCombination() const = 0;
  // The current (or, when saved, the saved) parameter of the control input
  // in force at the current position; none without one.
  virtual PARI::TParameterConstPtr getControlInput(std::int32_t id, bool saved) = 0;
  // The same from the addressed element's own control input only.
  virtual PARI::TParameterConstPtr getControlInput(std::int32_t id, std::int32_t pattern,
                                                   std::int32_t segment, std::int32_t action,
                                                   bool saved) = 0;
  virtual IElementPosition* getCurrentPosition() = 0;
  // Left untouched without a current segment.
  virtual void getCurrentSegmentScaledExtendY(double* extent) = 0;
  // The previous and the current command again, after a parameter change.
  virtual bool getDualLayeredCommandUpdate(CCommandList& commands, std::int32_t unused,
                                           bool flag) = 0;
  virtual bool getDualLayeredHistoryCommandList(CCommandList& commands, std::int32_t count,
                                                std::int32_t pattern, std::int32_t segment,
                                                std::int32_t offset) = 0;
  virtual PARI::TParameterConstPtr getMachineControlInput(std::int32_t id) = 0;
  virtual PARI::TParameterConstPtr getMachineStateOutput(std::int32_t id) = 0;
  // The raw command stream with break codes.
  virtual RcCommandPtr getNextCommand() = 0;
  // The assembled, split command stream, with history.
  virtual RcCommandPtr getNextCommand(bool silent) = 0;
  // Always false.
  virtual bool getSewCommand(std::int32_t first, std::int32_t second, std::int32_t third) = 0;
  // Withdrawn: an assertion failure.
  virtual void getSewCommandUpdate() = 0;
  virtual PARI::TParameterPtr getStateOutput(std::int32_t id) = 0;
  virtual PARI::TParameterPtr getStateOutput(std::int32_t id, std::int32_t pattern,
                                             std::int32_t segment, std::int32_t action) = 0;
  // The number of patterns minus 1; -1 without a combination.
  virtual std::int32_t getLastPatternIndex() const = 0;
  // Display stitches of the combination, of one pattern or of one segment.
  // The range's TEMP value is a vector of X bound pairs; the in-range flag
  // is ANDed with every range test.
  virtual bool getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment,
                                       MSBI::CSewCombinationStitches& stitches,
                                       const PARI::TParameterConstPtr& range,
                                       bool& inRange) = 0;
  virtual bool isBreakObservationActive() const = 0;
  virtual bool isCombinationMode() const = 0;
  virtual bool isInSnapshotMode() const = 0;
  virtual bool isInitialized() const = 0;
  // After a securing pattern or a loop marker: the pattern sewing goes on
  // with.
  virtual bool findNextOrdinaryPattern(std::int32_t* pattern, std::int32_t* segment,
                                       std::int32_t* action) = 0;
  virtual bool isProcessed() const = 0;
  virtual bool isSetUp() const = 0;
  virtual bool isSidewayMotionIncluded() = 0;
  virtual bool isStitchGeometryModified() = 0;
  virtual bool process(bool fromStart) = 0;
  virtual void removeControlInputObserver(IUniversalSewingProcessorParameterObserver* observer) = 0;
  virtual void removeStateOutputObserver(IUniversalSewingProcessorParameterObserver* observer) = 0;
  virtual void removeStitchListener(IStitchListener* listener) = 0;
  virtual void reset() = 0;
  virtual void resetControlInputs() = 0;
  virtual void resetStateOutputs() = 0;
  virtual bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                      bool silent) = 0;
  virtual bool saveParameterLayerTempToUser() = 0;
  virtual bool setCombination(const TElementPtr& combination) = 0;
  // The parameter carries the id, the type and the new limits.
  virtual bool setControlLinkRange(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                   bool notifyLink, bool force) = 0;
  virtual bool setControlLinkRange(const PARI::TParameterPtr& parameter, std::int32_t pattern,
                                   std::int32_t segment, std::int32_t action,
                                   bool notifyObservers, bool notifyLink, bool force) = 0;
  // The parameter carries the id, the type and the new value.
  virtual bool setControlLinkValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                   bool notifyLink, bool force, std::int32_t layer) = 0;
  virtual bool setControlLinkValue(const PARI::TParameterPtr& parameter, std::int32_t pattern,
                                   std::int32_t segment, std::int32_t action,
                                   bool notifyObservers, bool notifyLink, bool force,
                                   std::int32_t layer) = 0;
  virtual void setPatternTypeSwitch(bool on) = 0;
  virtual void setUp(bool observeBreakLinks) = 0;
  virtual void setUseSimpleScopeChange(bool simple) = 0;
};

}  // namespace REZ
