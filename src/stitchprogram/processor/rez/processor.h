// `CProcessor`: the one stitch program processor of the process.
//
// It holds the combination being sewn, walks it with its command iterator and
// hands out one stitch command at a time; around that it keeps the machine's
// own parameter tables (control inputs and state outputs), publishes where
// the walk stands, and tells three kinds of listeners what happens:
// - stitch listeners: every command of the forward stream and the life cycle
//   (set up, processed, rewound, reset);
// - control-input and state-output observers: values and ranges that change,
//   and parameters that come into or leave the scope of the current element.
//
// Life cycle, as flags rather than states: constructed → `setUp` (machine
// tables built) → `setCombination` (initialized) → `process` (processed) →
// commands are fetched → `rewind` keeps the state → `reset` ends the
// processing → `setCombination` with the next combination or none.
//
// Parameters. A control input or state output is looked up at the element of
// the current position, then up through its ancestors, and last in the
// machine tables. The combination keeps copies of the machine tables, so the
// tree's own inherited lookups reach the machine links too.
//
// Ownership. The processor owns its command iterator (which embeds the
// command creator and the current position), the history and mark copies of
// it, the command splitter and the parameter notifier that the tree writes
// back through; it shares the combination through its count. Observers,
// listeners, the error manager and the machine default factory are not owned.
//
// Threads: none of its own and no locks; every call runs on the caller's
// thread, which is always the one thread that drives the sewing processor.
// Observers and listeners are called synchronously, in registration order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/msbi/sew_stitches.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/processor/rez/command_list.h"
#include "stitchprogram/processor/rez/command_splitter.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "stitchprogram/processor/rez/link_lookup_memo.h"
#include "stitchprogram/processor/rez/link_table.h"
#include "stitchprogram/processor/rez/operand.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "stitchprogram/processor/rez/processor_interface.h"

namespace REZ {

class CElementPointer;
class IErrorManager;
class IMachineDefaultFactory;
class IStitchListener;
class IUniversalSewingProcessorParameterObserver;

class CProcessor final : public IProcessor, public IControlLinkObserver {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cprocessor";

  // Walks the tree in sewing order and makes the commands (its own header).
  class CCommandIterator;

  // What the tree writes back through: forwards to the processor.
  class CParameterNotifierAdapter final : public IParameterNotifier {
   public:
    explicit CParameterNotifierAdapter(CProcessor* processor) : myProcessor(processor) {}

    bool setControlLinkTempValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                 bool notifyLink, std::int32_t pattern, std::int32_t segment,
                                 std::int32_t action) override;
    bool setControlLinkRange(const PARI::TParameterPtr& parameter, bool notifyObservers,
                             bool notifyLink, std::int32_t pattern, std::int32_t segment,
                             std::int32_t action) override;
    bool setControlLinkValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                             bool notifyLink, std::int32_t pattern, std::int32_t segment,
                             std::int32_t action, std::int32_t layer) override;
    // An addressed element is not supported (assertion).
    bool setStateOutput(const PARI::TParameterPtr& parameter, bool notifyObservers,
                        bool notifyLink, std::int32_t pattern, std::int32_t segment,
                        std::int32_t action) override;
    bool updateStateOutput(const PARI::TParameterPtr& parameter, bool notifyObservers,
                           bool notifyLink, std::int32_t pattern, std::int32_t segment,
                           std::int32_t action) override;
    void notifyParameterChanged(std::int32_t id) override;

   private:
    CProcessor* myProcessor;
  };

  using TOperandMap = CLinkTable;
  // An owned iterator (the nested class is complete only in its own header,
  // after this one: the processor holds even its own iterator this way).
  using TIteratorPtr = std::unique_ptr<CCommandIterator, void (*)(CCommandIterator*)>;

  CProcessor();
  ~CProcessor() override;
  CProcessor(const CProcessor&) = delete;
  CProcessor& operator=(const CProcessor&) = delete;

  // ---- IProcessor, in slot order ----
  bool acquireControlInputKeys(PARI::CParamIdKeySet& keys) override;
  void acquireMachineControlInputKeys(PARI::CParamIdKeySet& keys) override;
  void acquireMachineStateOutputKeys(PARI::CParamIdKeySet& keys) override;
  bool acquireStateOutputKeys(PARI::CParamIdKeySet& keys) override;
  void addControlInputObserver(IUniversalSewingProcessorParameterObserver* observer) override;
  void addStateOutputObserver(IUniversalSewingProcessorParameterObserver* observer) override;
  void addStitchListener(IStitchListener* listener) override;
  bool clearParameterLayer(std::int32_t pattern, std::int32_t segment, std::int32_t layer,
                           std::int32_t scope) override;
  bool compileToDualLayeredCommands(const TElementPtr& combination,
                                    CCommandList& commands) override;
  bool compileToSecuringData(const TElementPtr& combination) override;
  TElementPtr getCombination() const override { return myCombination; }
  PARI::TParameterConstPtr getControlInput(std::int32_t id, bool saved) override;
  PARI::TParameterConstPtr getControlInput(std::int32_t id, std::int32_t pattern,
                                           std::int32_t segment, std::int32_t action,
                                           bool saved) override;
  IElementPosition* getCurrentPosition() override;
  void getCurrentSegmentScaledExtendY(double* extent) override;
  bool getDualLayeredCommandUpdate(CCommandList& commands, std::int32_t unused,
                                   bool flag) override;
  bool getDualLayeredHistoryCommandList(CCommandList& commands, std::int32_t count,
                                        std::int32_t pattern, std::int32_t segment,
                                        std::int32_t offset) override;
  PARI::TParameterConstPtr getMachineControlInput(std::int32_t id) override;
  PARI::TParameterConstPtr getMachineStateOutput(std::int32_t id) override;
  RcCommandPtr getNextCommand() override;
  RcCommandPtr getNextCommand(bool silent) override;
  bool getSewCommand(std::int32_t first, std::int32_t second, std::int32_t third) override;
  void getSewCommandUpdate() override;
  PARI::TParameterPtr getStateOutput(std::int32_t id) override;
  PARI::TParameterPtr getStateOutput(std::int32_t id, std::int32_t pattern, std::int32_t segment,
                                     std::int32_t action) override;
  std::int32_t getLastPatternIndex() const override;
  bool getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment,
                               MSBI::CSewCombinationStitches& stitches,
                               const PARI::TParameterConstPtr& range, bool& inRange) override;
  bool isBreakObservationActive() const override { return myObserveBreakLinks; }
  bool isCombinationMode() const override;
  bool isInSnapshotMode() const override;
  bool isInitialized() const override { return myIsInitialized; }
  bool findNextOrdinaryPattern(std::int32_t* pattern, std::int32_t* segment,
                               std::int32_t* action) override;
  bool isProcessed() const override { return myIsProcessed; }
  bool isSetUp() const override { return myIsSetUp; }
  bool isSidewayMotionIncluded() override;
  bool isStitchGeometryModified() override;
  bool process(bool fromStart) override;
  void removeControlInputObserver(IUniversalSewingProcessorParameterObserver* observer) override;
  void removeStateOutputObserver(IUniversalSewingProcessorParameterObserver* observer) override;
  void removeStitchListener(IStitchListener* listener) override;
  void reset() override;
  void resetControlInputs() override;
  void resetStateOutputs() override;
  bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action,
              bool silent) override;
  bool saveParameterLayerTempToUser() override;
  bool setCombination(const TElementPtr& combination) override;
  bool setControlLinkRange(const PARI::TParameterPtr& parameter, bool notifyObservers,
                           bool notifyLink, bool force) override;
  bool setControlLinkRange(const PARI::TParameterPtr& parameter, std::int32_t pattern,
                           std::int32_t segment, std::int32_t action, bool notifyObservers,
                           bool notifyLink, bool force) override;
  bool setControlLinkValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                           bool notifyLink, bool force, std::int32_t layer) override;
  bool setControlLinkValue(const PARI::TParameterPtr& parameter, std::int32_t pattern,
                           std::int32_t segment, std::int32_t action, bool notifyObservers,
                           bool notifyLink, bool force, std::int32_t layer) override;
  void setPatternTypeSwitch(bool on) override { myPatternTypeSwitch = on; }
  void setUp(bool observeBreakLinks) override;
  void setUseSimpleScopeChange(bool simple) override { mySimpleScopeChange = simple; }

  // ---- the processor's own, in slot order ----
  // The combination's plus the current pattern's orientation angle.
  virtual double getOrientationAngle();
  // The history lists from a fresh iterator: from an action on, and the
  // commands before an offset from the pattern's start (cyclically).
  virtual bool getDualLayeredHistoryCommandListAt(CCommandList& commands, std::int32_t count,
                                                  std::int32_t pattern, std::int32_t segment,
                                                  std::int32_t action);
  virtual bool getDualLayeredHistoryCommandListByOffset(CCommandList& commands,
                                                        std::int32_t count,
                                                        std::int32_t pattern,
                                                        std::int32_t unused,
                                                        std::int32_t offset);
  virtual bool isLastActionOfSegment();
  virtual bool isFirstStitchOfSegment();
  // One assembled command, with the history iterators moved on.
  virtual RcCommandPtr fetchCommand(bool silent);

  // ---- IControlLinkObserver ----
  void onControlLinkChanged(std::uint32_t parameterId) override;

  // ---- services of the iterator, the creator and the splitter ----
  // Each listener's `onCommand`, in order.
  void notifyStitchListeners(const RcCommandPtr& command);
  // The limits of `SEW_MACHINE_RANGE_X` when it has a TEMP value, else
  // -10000 and 10000.
  void getMachineRangeX(double& min, double& max) const;
  // Copies of the embedded iterator, made on the creator's request.
  void takeMarkIterator1();
  void takeMarkIterator2();
  // The element at the current position; none without one.
  AElement* getCurrentElement() const;
  // The processor-wide switch of the pattern types.
  static bool getPatternTypeSwitch() noexcept { return myPatternTypeSwitch; }
  // Forgets the command not yet fully handed out and the splitter's carry.
  void clearPendingCommand();
  // Tells the observers what leaves, enters and changes scope between two
  // positions, then publishes the element indexes.
  // False (after a trace line) when an id in scope on both sides had no
  // parameter on one side.
  bool notifyScopeChange(const CElementPointer& from, const CElementPointer& to);
  // The intersection of the machine and the restricted X range.
  void getSewableRange(double& min, double& max) const;

  // ---- parameter lookups and writers ----
  TOperandPtr findControlInput(std::int32_t id) const;
  TOperandPtr findStateOutput(std::int32_t id) const;
  TOperandPtr findMachineControlInput(std::int32_t id) const;
  TOperandPtr findMachineStateOutput(std::int32_t id) const;
  bool setStateOutput(const PARI::TParameterPtr& parameter, bool notifyObservers,
                      bool notifyLink);
  bool setStateOutputValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                           bool notifyLink);
  // `SEW_SNAPSHOT_MODE` on and the observers silent, and back.
  void enterSnapshotMode();
  void leaveSnapshotMode();
  IParameterNotifier* getParameterNotifier() const noexcept { return myParameterNotifier.get(); }

  // ---- plain accessors ----
  double getValueStep() const noexcept { return myValueStep; }
  void setValueStep(double step) noexcept { myValueStep = step; }
  IErrorManager* getErrorManager() const noexcept { return myErrorManager; }
  void setErrorManager(IErrorManager* manager) noexcept { myErrorManager = manager; }
  IMachineDefaultFactory* getMachineDefaultFactory() const noexcept {
    return myMachineDefaultFactory;
  }
  void setMachineDefaultFactory(IMachineDefaultFactory* factory) noexcept {
    myMachineDefaultFactory = factory;
  }
  // The machine tables, emptied by the package manager at shut-down.
  TOperandMap& getMachineControlInputs() noexcept { return myMachineControlInputs; }
  TOperandMap& getMachineStateOutputs() noexcept { return myMachineStateOutputs; }
  // The iterator that holds the current position.
  CCommandIterator& getCommandIterator() const noexcept { return *myCommandIterator; }
  const CCommandSplitter& getCommandSplitter() const noexcept { return myCommandSplitter; }
  RcCommandPtr getCommand() const { return myCommand; }
  RcCommandPtr getLastCommand() const { return myLastCommand; }
  MSBI::CSewCombinationStitches& getStitches() noexcept { return myStitches; }

 private:
  // Accepts the combination when the processor is set up and the tree has
  // a first action.
  bool initialize(const TElementPtr& combination);
  // Rebuilds both machine tables from the factory, with the two built-in
  // state outputs.
  void buildMachineTables();
  // Computes and publishes the sewable range.
  void publishSewableRange();
  // Brings the four element-index state outputs up to date for the position.
  void publishElementIndexes(const CElementPointer& at);
  // Reports an error (warning) with the context to the error manager.
  void reportError(std::int32_t code, const char* context) const;
  // An error whose context is the element's title path and the text.
  void reportAt(const AElement* element, std::int32_t code, const char* text) const;
  void reportWarning(std::int32_t code, const char* context) const;
  // The titles from the root down to the element and the text, joined by
  // " || ".
  static void makeContext(const AElement* element, const char* text, std::string& context);
  // Each observer of the list, with the id.
  using TObservers = std::vector<IUniversalSewingProcessorParameterObserver*>;
  using TObserverCall = void (IUniversalSewingProcessorParameterObserver::*)(std::int32_t);
  static void tell(const TObservers& observers, TObserverCall call, std::int32_t id);
  // Registers the processor with the machine links of the ids (each when
  // present).
  void observeLinks(std::initializer_list<std::int32_t> ids);
  void dropLinkObservers();
  // `changeValue` (`changeRange`) to the observers while they are told.
  void tellValue(const TObservers& observers, std::int32_t id) const;
  void tellRange(const TObservers& observers, std::int32_t id) const;
  // The element at the indexes under the combination; none without it.
  AElement* elementAt(std::int32_t pattern, std::int32_t segment, std::int32_t action) const;
  // Writes the parameter's value into the link's parameter at the layer
  // (TEMP unless DEFAULT): an equal TEMP value is left unless forced.
  enum EWrite : std::uint8_t { eRefused, eUnchanged, eWritten };
  static EWrite writeLinkValue(const TOperandPtr& link, const PARI::TParameterPtr& parameter,
                               bool force, std::int32_t layer);
  // Flips every ordinary pattern's horizontal mirror and negates its X
  // offsets: the combination's mirror is the patterns' mirrors.
  void toggleHorizontalMirror();
  bool processCombination(bool fromStart);
  // The element step of clearing a layer: the element's own parameters of
  // the id (every one for -1), their links and observers told.
  void clearElementLayer(AElement& element, std::int32_t layer, std::int32_t onlyId, bool traced);
  // The whole tree; false for a layer that cannot be cleared.
  bool clearTreeLayer(std::int32_t layer, std::int32_t scope);
  // USER and TEMP; any other layer is traced and refused.
  static bool isClearable(std::int32_t layer);
  // The derived values and the restricted range after a layer was cleared.
  void refreshAfterClearing();
  // The combination's user-settings flag (true without a combination).
  bool updateUserSettings();
  void resetLinks(const TOperandMap& table, const TObservers& observers);
  void notifySimpleScopeChange(const std::vector<AElement*>& left,
                               const std::vector<AElement*>& entered);
  bool notifyFullScopeChange(const AElement* before, const AElement* after,
                             const std::vector<AElement*>& left,
                             const std::vector<AElement*>& entered);
  // Moves the position out of the tree, telling the observers.
  void leaveScopes();
  // The iterator's position.
  CElementPointer& currentPosition() const;
  // A copy of the embedded iterator (none for none).
  TIteratorPtr copyOf(const CCommandIterator* iterator) const;
  // The history step of `fetchCommand`: the two history iterators follow
  // the embedded one.
  void stepHistory();
  // The next updated assembled command of a copy of the iterator; none
  // without the iterator.
  RcCommandPtr updatedCommandOf(const CCommandIterator* iterator, bool resetAtStartSkip) const;
  // ---- the snapshot ----
  struct SSnapshot;
  struct SSegmentWork;
  // The element's balance (selective on actions) into the command.
  void applyBalance(const AElement& element, const RcCommandPtr& command) const;
  void takeSnapshotCommand(SSnapshot& snapshot, CCommandIterator& iterator,
                           const RcCommandPtr& command, MSBI::CSewCombinationStitches& stitches,
                           bool& inRange);
  void startSnapshotPattern(SSnapshot& snapshot, CCommandIterator& iterator,
                            MSBI::CSewCombinationStitches& stitches);
  void startSnapshotSegment(SSnapshot& snapshot, CCommandIterator& iterator);
  // The display stitches of one run; false when a needle position left the
  // ranges.
  bool generatePoints(SSegmentWork& work);
  // The working form: the commands of the combination's first segment.
  bool compileToSecuringData(const TElementPtr& combination, CCommandList& commands);
  // The first segment of the combination's first pattern with at least two
  // actions, reporting error 55 (with the context of the element that
  // failed); none when there is none.
  AElement* securingSegment(const TElementPtr& combination, const char* nullContext,
                            const char* text, bool withPath,
                            PARI::TParameterConstPtr& breakAtEnd) const;
  // The commands of the segment, every repetition: as securing stitches
  // (each action's own X as distance, no feed in X) or as dual-layered
  // commands (the previous action's X as distance, the action's feed).
  void compileSegment(const AElement& segment, const PARI::TParameterConstPtr& breakAtEnd,
                      bool securing, CCommandList& commands) const;
  // What the processor asks of its iterator and creator.
  void resetCreator(bool combinationMode, double min, double max);
  void setIteratorRanges(double min, double max);
  void clearAccumulatedFFY();
  bool rewindIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                      bool silent);

  TElementPtr myCombination;
  RcCommandPtr myCommand;
  TIteratorPtr myCommandIterator;
  TIteratorPtr myMarkIterator1;
  TIteratorPtr myMarkIterator2;
  RcCommandPtr myLastCommand;
  RcCommandPtr myPendingCommand;
  double myValueStep = 0.001;
  CCommandSplitter myCommandSplitter;
  bool myObserveBreakLinks = false;
  bool myNotifyObservers = true;
  bool myIsInitialized = false;
  TOperandMap myMachineControlInputs;
  TOperandMap myMachineStateOutputs;
  // What the lookups of the current element and its links found.
  mutable CLinkLookupMemo myLinkLookups;
  bool myIsProcessed = false;
  bool myIsSetUp = false;
  TIteratorPtr myHistoryIterator1;
  TIteratorPtr myHistoryIterator2;
  MSBI::CSewCombinationStitches myStitches;
  bool mySimpleScopeChange = false;
  std::unique_ptr<CParameterNotifierAdapter> myParameterNotifier;
  TObservers myControlInputObservers;
  IErrorManager* myErrorManager = nullptr;
  IMachineDefaultFactory* myMachineDefaultFactory = nullptr;
  TObservers myStateOutputObservers;
  std::vector<IStitchListener*> myStitchListeners;

  static inline bool myPatternTypeSwitch = false;
};

}  // namespace REZ
