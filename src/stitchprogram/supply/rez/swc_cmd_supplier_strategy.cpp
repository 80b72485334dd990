/*
 * Supplies sewing commands from the processor or from a history of commands already sewn, so that
 * the machine can step back along its seam and return. The history runs from the newest entry at
 * the front to the oldest at the back, and one iterator, shared by the strategies, marks the place
 * in it. Regular sewing records a copy of each command it fetches; back-stepping walks towards the
 * oldest entry and hands out reversed feeds; restoring walks towards the newest with the recorded
 * feeds. Each walk takes up the iterator where the last one left it, so a change to one strategy's
 * stepping shifts what the next hands out. At the end of a walk the strategy asks its owner to
 * start the next one.
 */
#include "stitchprogram/supply/rez/swc_cmd_supplier_strategy.h"

#include <iterator>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/swc_command_supplier_cb.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

// The state every strategy shares (see the header).
struct SSharedState {
  // The end of the history stands for "no position"; otherwise this is the entry the next step
  // starts from.
  TCommandHistory::iterator iterator{};
  // The history the iterator belongs to; none before the first strategy.
  TCommandHistory* history = nullptr;
  // Steps from the newest entry, which is 0. It is carried along by the stepping methods, whereas
  // getIteratorPosition() measures the distance by walking the list.
  std::int32_t iteratorIndex = 0;
  std::int32_t maxHistoryStitches = ISwcCmdSupplierStrategy::kDefaultMaxHistoryStitches;
  // Dual layered move commands, counted in as they enter the history and out as they are removed
  // singly.
  std::int32_t moveCommandCount = 0;
  // Selects the special first step in getBackSteppingActiveCommand(); that step, or a collected
  // update, clears it.
  bool firstBackStep = false;
  bool backStepMade = false;
  // Set when restoring has reached the newest entry but not yet handed it out. The iterator alone
  // can't tell this from the state after regular sewing, where it also stands on the newest entry.
  bool restoredToNewest = false;
};

SSharedState& shared() {
  static SSharedState state;
  return state;
}

TCommandHistory::iterator& sharedIterator() { return shared().iterator; }

// A copy of the command with the feeds of another one, negated when asked;
// FFX and FFY go through their rounding setters.
RcCommandPtr copyWithFeeds(const RcCommandPtr& command, double ffx, double ffy) {
  // The history entry must keep its own feeds because it may be replayed in either direction, so
  // the change goes into a clone.
  RcCommandPtr copy(CCommand::clone(command.get()));
  copy->setMyFFX(ffx);
  copy->setMyFFY(ffy);
  return copy;
}

bool allPresent(const RcCommandPtr (&entries)[4]) {
  return !entries[0].isNull() && !entries[1].isNull() && !entries[2].isNull() &&
         !entries[3].isNull();
}

// A stitch fed by (2, -1) is undone by (-2, 1); the other values stay those of the command.
RcCommandPtr reversedCopy(const RcCommandPtr& command) {
  return copyWithFeeds(command, -command->getMyFFX(), -command->getMyFFY());
}

}  // namespace

// ---- ISwcCmdSupplierStrategy ----

ISwcCmdSupplierStrategy::ISwcCmdSupplierStrategy(CSwcCommandSupplierCB* owner,
                                                 TCommandHistory* history)
    : owner_(owner), history_(history) {
  TCSI::assertThat(owner != nullptr && history != nullptr, kAssertSource);
  shared().history = history;
  // Constructing a strategy moves the shared position to the newest entry, or to the end if the
  // history is empty.
  sharedIterator() = history->begin();
}

ISwcCmdSupplierStrategy::~ISwcCmdSupplierStrategy() {
  // If a strategy over another history has registered since, the shared position belongs to that
  // one and must stay.
  if (shared().history == history_) {
    shared().history = nullptr;
    sharedIterator() = TCommandHistory::iterator();
  }
}

IProcessor& ISwcCmdSupplierStrategy::processor() { return CRezManager::supplyProcessor(); }

void ISwcCmdSupplierStrategy::countMove(const RcCommandPtr& command, std::int32_t delta) {
  if (!command.isNull() && command->getType() == eMoveDualLayered) {
    shared().moveCommandCount += delta;
  }
}

void ISwcCmdSupplierStrategy::addToHistory(const RcCommandPtr& command) {
  // Room is made before adding: with a limit of 3 and three entries, the oldest goes and the list
  // is back at 3 afterwards.
  if (static_cast<std::int32_t>(history_->size()) >= shared().maxHistoryStitches) removeOldest();
  // The caller goes on to sew the original, which must keep its break marks, so the changes below
  // touch the recorded copy alone.
  RcCommandPtr copy(CCommand::clone(command.get()));
  // A temporary tension in force at recording time is stored with the stitch, so that a replay
  // carries it along.
  const PARI::TParameterConstPtr tension = PARI::getLastParameterChanged(PARI::VYX_THREAD_TENSION);
  if (PARI::hasParameterValue(tension, PARI::TEMP, true)) {
    copy->setMyThreadTension(tension->getValue(PARI::TEMP, true)->getFloat());
  }
  // The break marks belong to the stitch program's own run: a stitch sewn
  // again from the history must not stop the machine.
  copy->setMyBreakAtEnd(0);
  copy->setMyIsFadingToBreak(false);
  addNewest(copy);
  // Recording ends any walk through the history: the position is now the stitch just added.
  resetIterator();
}

// A strategy overrides whichever form suits it. Back-stepping uses this one, since it may leave
// the caller's command as it was; regular sewing and restoring override the form without argument,
// which this one falls back to.
RcCommandPtr ISwcCmdSupplierStrategy::getNextCommand(RcCommandPtr& current) {
  (void)current;
  return getNextCommand();
}

RcCommandPtr ISwcCmdSupplierStrategy::getNextCommand() { return {}; }

void ISwcCmdSupplierStrategy::removeOldest() {
  if (history_->empty()) return;
  const auto oldest = std::prev(history_->end());
  // Erasing the entry would leave the shared iterator dangling, so it is moved to the end first.
  if (sharedIterator() == oldest) sharedIterator() = history_->end();
  countMove(*oldest, -1);
  history_->erase(oldest);
}

void ISwcCmdSupplierStrategy::removeNewest() {
  if (history_->empty()) return;
  // The position is lost here if it stood on the newest entry; replaceNewest() therefore notes it
  // beforehand and sets it again.
  if (sharedIterator() == history_->begin()) sharedIterator() = history_->end();
  countMove(history_->front(), -1);
  history_->pop_front();
}

// Neither applies the history limit nor moves the position.
void ISwcCmdSupplierStrategy::appendOldest(const RcCommandPtr& command) {
  countMove(command, 1);
  history_->push_back(command);
}

// Leaves limit and position alone; addToHistory() takes care of both.
void ISwcCmdSupplierStrategy::addNewest(const RcCommandPtr& command) {
  countMove(command, 1);
  history_->push_front(command);
}

void ISwcCmdSupplierStrategy::clearHistory() {
  history_->clear();
  // Clearing invalidates the iterator, so it has to be set anew before anyone compares it.
  sharedIterator() = history_->end();
  shared().iteratorIndex = 0;
}

bool ISwcCmdSupplierStrategy::isIteratorAtHistoryEnd() const noexcept {
  return sharedIterator() == history_->end();
}

bool ISwcCmdSupplierStrategy::isIteratorAtHistoryBegin() const noexcept {
  // In an empty history begin and end coincide; the first test makes that case count as the end,
  // not as the newest entry.
  return !history_->empty() && sharedIterator() == history_->begin();
}

// Answers true when the iterator is on no entry. With three entries, an iterator on the second
// gives index 1 and false; one at the end gives index 3 and true.
bool ISwcCmdSupplierStrategy::getIteratorPosition(std::int32_t& index) const {
  index = 0;
  for (auto it = history_->begin(); it != history_->end(); ++it, ++index) {
    if (it == sharedIterator()) return false;
  }
  return true;
}

void ISwcCmdSupplierStrategy::resetIterator() {
  if (history_->empty()) return;
  sharedIterator() = history_->begin();
  shared().iteratorIndex = 0;
}

// From the end position the step leads to the newest entry. From the oldest of three entries
// (index 2) it leads to index 0 with wrapping and stays at 2 without; both answer true, as false
// is reserved for an empty history.
bool ISwcCmdSupplierStrategy::stepTowardsOldest(bool wrap) {
  if (history_->empty()) return false;
  if (isIteratorAtHistoryEnd()) {
    resetIterator();
    return true;
  }
  ++sharedIterator();
  ++shared().iteratorIndex;
  if (isIteratorAtHistoryEnd()) {
    if (wrap) {
      resetIterator();
    } else {
      --sharedIterator();
      --shared().iteratorIndex;
    }
  }
  return true;
}

bool ISwcCmdSupplierStrategy::stepTowardsNewest(bool wrap) {
  if (history_->empty()) return false;
  if (isIteratorAtHistoryBegin()) {
    if (!wrap) return false;
    // Wrapping goes through the end position, and the common decrement below then lands on the
    // oldest entry: with three entries the index becomes 3, then 2.
    sharedIterator() = history_->end();
    shared().iteratorIndex = static_cast<std::int32_t>(history_->size());
  }
  --sharedIterator();
  --shared().iteratorIndex;
  return true;
}

// Reads the entry at the iterator and the three after it in the given direction, then takes the
// three steps back. Since both directions wrap, a walk begun on an entry ends on it. In a history
// of two entries A and B the result is A, B, A, B. Begun at the end position, the first slot stays
// empty, which allPresent() reports.
void ISwcCmdSupplierStrategy::peekFour(bool towardsOldest, RcCommandPtr (&entries)[4]) {
  entries[0] = getIteratorCommand();
  for (int i = 1; i < 4; ++i) {
    if (towardsOldest) {
      stepTowardsOldest(true);
    } else {
      stepTowardsNewest(true);
    }
    entries[i] = getIteratorCommand();
  }
  for (int i = 1; i < 4; ++i) {
    if (towardsOldest) {
      stepTowardsNewest(true);
    } else {
      stepTowardsOldest(true);
    }
  }
}

RcCommandPtr ISwcCmdSupplierStrategy::getIteratorCommand() const {
  return isIteratorAtHistoryEnd() ? RcCommandPtr() : *sharedIterator();
}

void ISwcCmdSupplierStrategy::monitorHistoryList() const {
  TCSI::CTraceSource& source = traceSource();
  std::int32_t index = 0;
  // The index counts down, so the newest entry is traced as 0 and older ones as -1, -2 and so on;
  // the entry at the iterator is marked by its own trace kind.
  for (auto it = history_->begin(); it != history_->end(); ++it, --index) {
    TCSI::assertThat(!it->isNull(), kAssertSource);
    if (!TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) continue;
    const std::int32_t kind = it == sharedIterator() ? TCSI::eKindMaster : TCSI::eKindProcessing;
    TCSI::openTraceLine(source, TCSI::eTraceWarning, kind)
        ->writeCString(" <<<<<<<<< ISwcCmdSupplierStrategy::monitorHistoryList() idx: ")
        .writeLong(index)
        .writeCString("  pCmd: absoluteX=")
        .writeDouble((*it)->getMyAbsoluteX())
        .writeCString(" distanceToNextX=")
        .writeDouble((*it)->getMyXDistanceToNextAbsX())
        .writeCString(" relY=")
        .writeDouble((*it)->getMyFFY());
  }
}

std::int32_t ISwcCmdSupplierStrategy::getIteratorIndex() noexcept { return shared().iteratorIndex; }
std::int32_t ISwcCmdSupplierStrategy::getMaxHistoryStitches() noexcept {
  return shared().maxHistoryStitches;
}
// Takes effect when the next command is recorded; the list is not shortened here.
void ISwcCmdSupplierStrategy::setMaxHistoryStitches(std::int32_t count) noexcept {
  shared().maxHistoryStitches = count;
}
std::int32_t ISwcCmdSupplierStrategy::getMoveCommandCount() noexcept {
  return shared().moveCommandCount;
}
void ISwcCmdSupplierStrategy::setMoveCommandCount(std::int32_t count) noexcept {
  shared().moveCommandCount = count;
}
bool ISwcCmdSupplierStrategy::isFirstBackStep() noexcept { return shared().firstBackStep; }
void ISwcCmdSupplierStrategy::setFirstBackStep(bool first) noexcept {
  shared().firstBackStep = first;
}
bool ISwcCmdSupplierStrategy::isBackStepMade() noexcept { return shared().backStepMade; }
void ISwcCmdSupplierStrategy::setBackStepMade(bool made) noexcept { shared().backStepMade = made; }
bool ISwcCmdSupplierStrategy::isRestoredToNewest() noexcept { return shared().restoredToNewest; }
void ISwcCmdSupplierStrategy::setRestoredToNewest(bool restored) noexcept {
  shared().restoredToNewest = restored;
}

void ISwcCmdSupplierStrategy::resetSharedState() noexcept {
  TCommandHistory* const history = shared().history;
  // Everything returns to its default, the history limit included. The registered history is kept
  // and its position put at the end.
  shared() = SSharedState{};
  shared().history = history;
  if (history != nullptr) sharedIterator() = history->end();
}

// ---- regular sewing ----

RcCommandPtr CSwcCmdSupplierRegularSewing::getNextCommand() {
  setRestoredToNewest(false);
  // Nothing is fetched while the history is empty, so the first entry has to come from elsewhere
  // than this method.
  if (isHistoryEmpty()) return {};
  RcCommandPtr command;
  if (processor().isProcessed()) {
    command = processor().getNextCommand(false);
    if (command.isNull()) {
      traceLine(TCSI::eTraceWarning, "CSwcCmdSupplierRegularSewing::getNextCommand()   pCmd.isNull()");
    } else {
      addToHistory(command);
    }
  }
  return command;
}

bool CSwcCmdSupplierRegularSewing::getUpdatedCommands(CCommandList& list, bool shifted) {
  (void)shifted;
  return getUpdatedCommands(list, false, RcCommandPtr(), 0, false);
}

bool CSwcCmdSupplierRegularSewing::getUpdatedCommands(CCommandList& list, bool shifted,
                                                      const RcCommandPtr& command,
                                                      std::int32_t parameterId, bool flag) {
  (void)command;
  (void)parameterId;
  (void)processor().getDualLayeredCommandUpdate(list, shifted ? 1 : 0, flag);
  if (!list.empty()) {
    const RcCommandPtr first = list.first();
    if (first.isNull()) {
      traceLine(TCSI::eTraceWarning,
                "CSwcCmdSupplierRegularSewing::getUpdatedCommands()   pCmd.isNull() !!!");
      TCSI::assertionFailed(kAssertSource, __LINE__);
    }
    // A later back step takes its feeds from the history, so the newest entry must be the updated
    // command and not the one it replaces.
    replaceNewest(first);
  }
  return true;
}

void CSwcCmdSupplierRegularSewing::replaceNewest(const RcCommandPtr& command) {
  // Has to be asked before the removal, which sends an iterator on the newest entry to the end.
  const bool atNewest = isIteratorAtHistoryBegin();
  removeNewest();
  addNewest(command);
  if (atNewest) sharedIterator() = history().begin();
}

void CSwcCmdSupplierRegularSewing::addSegmentLength(float length) {
  const PARI::TParameterConstPtr accumulated =
      processor().getControlInput(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, false);
  // Without a temporary value there is no running total to extend, and the length is dropped.
  if (!PARI::hasParameterValue(accumulated, PARI::TEMP, true)) return;
  // A total of 12.5 and a stitch of 2.5 are written back as 15; if the control link refuses the
  // value, this is only traced.
  const float value = accumulated->getValue(PARI::TEMP, true)->getFloat() + length;
  const PARI::TParameterPtr parameter(
      new PARI::CParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, new PARI::CVariant(value)));
  parameter->setTempFloat(value);
  if (!processor().setControlLinkValue(parameter, true, true, false, PARI::TEMP)) {
    traceLine(TCSI::eTraceWarning, std::string("setControlLinkValue( ") + parameter->getName() +
                                       " )  failed  ControlLink returned false");
  }
  TCSI::CTraceSource& source = traceSource();
  if (source.getLevel() == TCSI::eTraceInfo) {
    TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("SEW_SEGMENT_ACCUMULATED_LENGTH = ")
        .writeFloat(value);
  }
}

// ---- both back-stepping strategies ----

bool ABackSteppingStrategy::getUpdatedCommands(CCommandList& list, bool shifted) {
  if (!canUpdate()) return false;
  collectUpdate(list, shifted);
  return true;
}

bool ABackSteppingStrategy::getUpdatedCommands(CCommandList& list, bool shifted,
                                               const RcCommandPtr& command,
                                               std::int32_t parameterId, bool flag) {
  (void)command;
  (void)flag;
  // Runs before the checks, so the position may be corrected even if the update is then refused.
  prepareUpdate();
  if (!canUpdate() || parameterId != PARI::SEW_BACK_STEPPING) return false;
  collectUpdate(list, shifted);
  return true;
}

// ---- back-stepping active ----

RcCommandPtr CSwcCmdSupplierBackSteppingActive::getNextCommand(RcCommandPtr& current) {
  // On failure the command passed in stays as it was and is returned again, while the owner
  // changes over to restoring.
  if (!getBackSteppingActiveCommand(current)) {
    traceLine(TCSI::eTraceWarning,
              "REZ::CSwcCmdSupplierBackSteppingActive::getNextCommand()   ! "
              "getBackSteppingActiveCommand(apCurrentCmd)  HistoryEnde erreicht --> weiter mit "
              "BackSteppingRestoring");
    owner().startBackSteppingRestoring();
  }
  setBackStepMade(true);
  return current;
}

bool CSwcCmdSupplierBackSteppingActive::getBackSteppingActiveCommand(RcCommandPtr& command) {
  if (isIteratorAtHistoryEnd()) {
    traceLine(TCSI::eTraceWarning,
              "REZ::CSwcCmdSupplierBackSteppingActive::getBackSteppingActiveCommand()  --->  "
              "ISwcCmdSupplierStrategy::isIteratorAtHistoryEnd()");
    return false;
  }
  if (isFirstBackStep()) {
    setFirstBackStep(false);
    // After regular sewing the iterator is on the stitch sewn last, whose feed is the one to
    // reverse. After restoring it is on the stitch due next, so the one sewn last lies a step
    // further towards the oldest.
    if (!isIteratorAtHistoryBegin() || isRestoredToNewest()) stepTowardsOldest(true);
    // The first step back goes from the stitch about to be sewn to the one
    // sewn last: it takes the reversed feed of the entry now at the iterator.
    const RcCommandPtr feedSource = getIteratorCommand();
    const double ffx = feedSource.isNull() ? 0.0 : feedSource->getMyFFX();
    const double ffy = feedSource.isNull() ? 0.0 : feedSource->getMyFFY();
    const float balanceX = feedSource.isNull() ? 0.0F : feedSource->getMyBalanceX();
    const float balanceY = feedSource.isNull() ? 0.0F : feedSource->getMyBalanceY();
    RcCommandPtr position;
    if (isIteratorAtHistoryBegin()) {
      // The history holds nothing newer than the stitch sewn last, so the processor is asked for
      // the command that follows. With entries A, B and a new command N, the history becomes N, A,
      // B; the result is N with A's feeds negated, and the iterator ends on A.
      position = processor().getNextCommand(true);
      // Recording it puts it in front and the iterator on it.
      if (!position.isNull()) addToHistory(position);
    } else {
      stepTowardsNewest(true);
      position = getIteratorCommand();
    }
    stepTowardsOldest(true);
    if (!position.isNull()) {
      command = copyWithFeeds(position, -ffx, -ffy);
      command->setMyBalanceX(balanceX);
      command->setMyBalanceY(balanceY);
    }
  } else {
    const RcCommandPtr entry = getIteratorCommand();
    if (!entry.isNull()) {
      // With entries A, B, C from the iterator towards the oldest, the step is a copy of A with
      // B's feeds negated, B's balance and C's type. The iterator moves on by one, to B, so the
      // next step reverses C's feed.
      RcCommandPtr step(CCommand::clone(entry.get()));
      std::int32_t type = entry->getType();
      stepTowardsOldest(true);
      const RcCommandPtr older = getIteratorCommand();
      type = older->getType();
      stepTowardsOldest(true);
      const RcCommandPtr twoOlder = getIteratorCommand();
      if (!twoOlder.isNull()) type = twoOlder->getType();
      stepTowardsNewest(true);
      step->setType(type);
      step->setMyFFY(-older->getMyFFY());
      step->setMyFFX(-older->getMyFFX());
      step->setMyBalanceX(older->getMyBalanceX());
      step->setMyBalanceY(older->getMyBalanceY());
      command = step;
    }
  }
  setRestoredToNewest(false);
  return true;
}

void CSwcCmdSupplierBackSteppingActive::collectUpdate(CCommandList& list, bool shifted) {
  // Same rule as for the first back step: start at the stitch sewn last.
  if (!isIteratorAtHistoryBegin() || isRestoredToNewest()) stepTowardsOldest(true);
  RcCommandPtr entries[4];
  peekFour(true, entries);
  if (allPresent(entries)) {
    // Seen from index 0 after regular sewing, the plain update reverses entries 0 and 1 and leaves
    // the iterator on 1; the shifted one reverses 2 and 3 and leaves it on 3. The next back step
    // then reverses entry 2 or 4, directly after the last one listed.
    if (shifted) {
      list.append(reversedCopy(entries[2]));
      list.append(reversedCopy(entries[3]));
      stepTowardsOldest(true);
      stepTowardsOldest(true);
    } else {
      list.append(reversedCopy(entries[0]));
      list.append(reversedCopy(entries[1]));
    }
  }
  stepTowardsOldest(true);
  // The update has already done the first step's positioning; repeating it would skip a stitch.
  setFirstBackStep(false);
}

void CSwcCmdSupplierBackSteppingActive::prepareUpdate() {
  std::int32_t index = 0;
  if (getIteratorPosition(index)) {
    resetIterator();
    // Asked again to bring the traced index up to date after the reset.
    if (getIteratorPosition(index)) resetIterator();
  }
  TCSI::CTraceSource& source = traceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
    TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("CSwcCmdSupplierBackSteppingActive::getUpdatedCommands()   iterPos = ")
        .writeLong(index);
  }
}

// ---- back-stepping restoring ----

RcCommandPtr CSwcCmdSupplierBackSteppingRestoring::getNextCommand() {
  RcCommandPtr command;
  // The newest entry is still handed out by this call; the change to regular sewing concerns the
  // command after it.
  if (!getRestoringCommand(command)) owner().startRegularSewing();
  return command;
}

bool CSwcCmdSupplierBackSteppingRestoring::getRestoringCommand(RcCommandPtr& command) {
  setRestoredToNewest(false);
  // From the end position, restoring begins with the oldest entry.
  if (isIteratorAtHistoryEnd()) stepTowardsNewest(true);
  command = getIteratorCommand();
  // With entries A (newest), B, C and the iterator on C, three calls hand out C, B and A. The
  // second sets the restored mark, as the iterator reaches A; the third answers false.
  if (isIteratorAtHistoryBegin()) return false;
  stepTowardsNewest(true);
  if (isIteratorAtHistoryBegin()) setRestoredToNewest(true);
  return true;
}

void CSwcCmdSupplierBackSteppingRestoring::collectUpdate(CCommandList& list, bool shifted) {
  list.clear();
  stepTowardsNewest(true);
  RcCommandPtr entries[4];
  peekFour(false, entries);
  if (allPresent(entries)) {
    // From index 5 the step above leads to 4, so the slots hold entries 4, 3, 2 and 1. The plain
    // update gives entry 4 unchanged and entry 3 with the feeds of 4, ending on 3. The shifted one
    // gives entry 2 with the feeds of 3 and entry 1 with those of 2, ending on 1.
    if (shifted) {
      list.append(copyWithFeeds(entries[2], entries[1]->getMyFFX(), entries[1]->getMyFFY()));
      list.append(copyWithFeeds(entries[3], entries[2]->getMyFFX(), entries[2]->getMyFFY()));
      stepTowardsNewest(true);
      stepTowardsNewest(true);
    } else {
      list.append(RcCommandPtr(CCommand::clone(entries[0].get())));
      list.append(copyWithFeeds(entries[1], entries[0]->getMyFFX(), entries[0]->getMyFFY()));
    }
  }
  stepTowardsNewest(true);
}

}  // namespace REZ
