/*
 * Replays a stored stitch list by building fresh sew commands from it, leaving the stored ones
 * unchanged. getNextCommand makes a stitch, moves both iterators and records the X it returned;
 * once the list runs out, the subclass's finishRun supplies the stitch to resume with.
 * getUpdatedCommands rebuilds the stitch last handed out and refreshes the anchor from the
 * processor. Set the list before the anchor, since setCommandList resets and the add-on variant's
 * reset drops its anchor.
 */
#include "stitchprogram/supply/rez/utility_stitch_generators.h"

#include <iterator>

#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_manager.h"

namespace REZ {

// ---- both generators ----

AUtilityStitchGenerator::AUtilityStitchGenerator()
    : myNext(myCommands.begin()), myPrevious(myCommands.end()) {
  // The process's generators hold commands until the program ends: their
  // pool must outlive them.
  (void)CCommand::getPool();
}

void AUtilityStitchGenerator::setCommandList(const CCommandList& list) {
  myCommands = list;
  // The assignment replaces the nodes both iterators pointed to, so they must be taken anew.
  reset();
}

void AUtilityStitchGenerator::reset() {
  myActive = 0;
  myPrevious = myCommands.end();
  myNext = myCommands.begin();
}

// Unlike reset, leaves the active flag, the running X and the anchor alone, so the replay
// continues from the last returned X.
void AUtilityStitchGenerator::restart(std::int32_t value) {
  (void)value;
  myNext = myCommands.begin();
  myPrevious = myCommands.end();
}

// Keeps myPrevious one stitch behind myNext, the list end meaning nothing handed out yet. Callers
// ensure the list is not empty. After three calls on three stitches, previous is on the third and
// next at the end.
void AUtilityStitchGenerator::advance() {
  if (myNext != myCommands.end()) ++myNext;
  myPrevious = myPrevious == myCommands.end() ? myCommands.begin() : std::next(myPrevious);
}

RcCommandPtr AUtilityStitchGenerator::makeStitch(const CCommand& stored, double absoluteX,
                                                 double xDistance) const {
  double minX = 0.0;
  double maxX = 0.0;
  getGeneratorRangeX(CRezManager::supplyProcessor(), minX, maxX);
  RcCommandPtr stitch = CCommand::create(eSewDualLayered, absoluteX, xDistance, stored.getMyFFY(),
                                         minX, maxX, stored.getMyFFX());
  stitch->setMyBreakAtEnd(stored.getMyBreakAtEnd());
  stitch->setMyIsFadingToBreak(stored.getMyIsFadingToBreak());
  return stitch;
}

RcCommandPtr AUtilityStitchGenerator::getNextCommand() {
  RcCommandPtr result;
  if (myNext != myCommands.end()) {
    const RcCommandPtr stored = *myNext;
    if (!stored.isNull()) {
      // The stored absolute X plays no part here: from a running X of 2.0, distances of 0.5 and
      // -1.0 give stitches at 2.5 and 1.5.
      result = makeStitch(*stored, stored->getMyXDistanceToNextAbsX() + myLastAbsoluteX,
                          stored->getMyXDistanceToNextAbsX());
    }
    advance();
  } else {
    result = finishRun();
  }
  if (!result.isNull()) myLastAbsoluteX = result->getMyAbsoluteX();
  return result;
}

bool AUtilityStitchGenerator::getUpdatedCommands(CCommandList& list, bool shifted,
                                                 const RcCommandPtr& command,
                                                 std::int32_t parameterId, bool flag) {
  (void)parameterId;
  (void)flag;
  if (command.isNull()) return false;
  // With nothing handed out yet, the first stitch is taken as the previous one, and the next
  // request continues with the second.
  if (myPrevious == myCommands.end() && !myCommands.empty()) advance();
  if (myPrevious != myCommands.end()) {
    const RcCommandPtr stored = *myPrevious;
    (void)CRezManager::supplyProcessor().getDualLayeredCommandUpdate(list, 0, false);
    if (!list.empty()) {
      const RcCommandPtr first = list.first();
      const RcCommandPtr current = list.size() > 1 ? *std::next(list.begin()) : first;
      if (!current.isNull()) {
        if (!myAnchor.isNull()) current->setMyBreakAtEnd(myAnchor->getMyBreakAtEnd());
        adoptUpdatedAnchor(first, current);
      }
    }
    RcCommandPtr replacement;
    if (!stored.isNull()) {
      const double anchorX = myAnchor.isNull() ? 0.0 : myAnchor->getMyAbsoluteX();
      const double anchorDistance = myAnchor.isNull() ? 0.0 : myAnchor->getMyXDistanceToNextAbsX();
      // Placed from the anchor, not from the running X: anchor X 1.5 and stored X 2.0 give 3.5.
      replacement = makeStitch(*stored, stored->getMyAbsoluteX() + anchorX,
                               stored->getMyXDistanceToNextAbsX() + anchorDistance);
    }
    list.clear();
    // The same command fills both places, so shifted makes no difference to the X taken below.
    list.append(replacement);
    list.append(replacement);
  }
  if (!list.empty()) {
    // The comparison serves as the offset, 0 for one entry and 1 for more, which keeps the
    // iterator inside the list.
    const RcCommandPtr taken = shifted ? list.first() : *std::next(list.begin(), list.size() > 1);
    if (!taken.isNull()) myLastAbsoluteX = taken->getMyAbsoluteX();
    return true;
  }
  traceLine(TCSI::eTraceWarning, emptyUpdateWarning());
  return false;
}

// ---- tie-up ----

CSwcCommandSupplierTieUpStitches& CSwcCommandSupplierTieUpStitches::getInstance() {
  static CSwcCommandSupplierTieUpStitches instance;
  return instance;
}

void CSwcCommandSupplierTieUpStitches::setAnchorCommand(const RcCommandPtr& command) {
  if (!command.isNull()) myAnchor = RcCommandPtr(CCommand::clone(command.get()));
}

RcCommandPtr CSwcCommandSupplierTieUpStitches::finishRun() {
  reset();
  notifyGeneratorFinished();
  return myAnchor;
}

void CSwcCommandSupplierTieUpStitches::adoptUpdatedAnchor(const RcCommandPtr& first,
                                                          const RcCommandPtr& current) {
  // Must come before setAnchorCommand, which clones current: a later change of X would not reach
  // the anchor.
  current->setMyAbsoluteX(first.isNull() ? 0.0 : first->getMyAbsoluteX());
  setAnchorCommand(current);
}

const char* CSwcCommandSupplierTieUpStitches::emptyUpdateWarning() const {
  return " CSwcCommandSupplierTieUpStitches::getUpdatedCommands() ----> die CommandList ist leer!";
}

// ---- add-on ----

CSwcCommandSupplierAddOnStitches& CSwcCommandSupplierAddOnStitches::getInstance() {
  static CSwcCommandSupplierAddOnStitches instance;
  return instance;
}

void CSwcCommandSupplierAddOnStitches::setAnchorCommand(const RcCommandPtr& command) {
  if (!command.isNull()) myAnchor = command;
}

void CSwcCommandSupplierAddOnStitches::reset() {
  myLastAbsoluteX = 0.0;
  myAnchor.release();
  AUtilityStitchGenerator::reset();
}

RcCommandPtr CSwcCommandSupplierAddOnStitches::finishRun() {
  notifyGeneratorFinished();
  // Without an anchor there is no stitch to resume from: the run ends with
  // nothing rather than with a copy of none.
  RcCommandPtr resume =
      myAnchor.isNull() ? RcCommandPtr() : RcCommandPtr(CCommand::clone(myAnchor.get()));
  // Has to follow the cloning, because it releases the anchor. It also zeroes the running X, which
  // getNextCommand then sets from the returned copy.
  reset();
  return resume;
}

void CSwcCommandSupplierAddOnStitches::adoptUpdatedAnchor(const RcCommandPtr& first,
                                                          const RcCommandPtr& current) {
  (void)first;
  setAnchorCommand(current);
}

const char* CSwcCommandSupplierAddOnStitches::emptyUpdateWarning() const {
  return " CSwcCommandSupplierAddOnStitches::getUpdatedCommands() ----> die CommandList ist leer!";
}

}  // namespace REZ
