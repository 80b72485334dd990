/*
 * Divides a sew command's X and Y feeds over as many calls as the machine's ranges require. Each
 * fitting clones the pending command, gives the clone one share per axis and adds the shares to
 * the carry, which alone remembers progress between calls. The processor must be set before the
 * first fitting, since that creates the carry. Finishing a command does not zero the carry, so a
 * reset has to come before the next one.
 */
#include "stitchprogram/processor/rez/command_splitter.h"

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/element_position.h"
#include "stitchprogram/processor/rez/processor.h"
#include "system/tcsi/assertion.h"

namespace REZ {

void CCommandSplitter::setProcessor(CProcessor* processor) {
  TCSI::assertThat(processor != nullptr, kAssertSource);
  myProcessor = processor;
  double minX = 0.0;
  double maxX = 0.0;
  myProcessor->getMachineRangeX(minX, maxX);
  // Replacing the carry also drops the progress of a half-sent command, while the kept parts stay
  // as they are.
  myCarry = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, minX, maxX, 0.0);
}

void CCommandSplitter::reset() {
  // Before a processor is set there is no carry, and a reset is then a no-op. The kept parts
  // survive a reset, so the history spans commands.
  if (myCarry.isNull()) return;
  myCarry->setMyFFX(0.0);
  myCarry->setMyFFY(0.0);
}

bool CCommandSplitter::rangeOf(std::int32_t id, double& minimum, double& maximum) const {
  const PARI::TParameterConstPtr input = myProcessor->getControlInput(id, false);
  if (input.isNull()) return false;
  const PARI::CVariant* low = input->getMin();
  const PARI::CVariant* high = input->getMax();
  if (low == nullptr || high == nullptr) return false;
  minimum = low->getFloat();
  maximum = high->getFloat();
  return true;
}

// A negative feed is measured against the range's minimum, any other against
// its maximum. The part count is the whole number of range widths in the feed
// plus one, so a feed of exactly two widths goes out in three parts. An axis
// whose carry already lies within the tolerance of the feed sends 0: a feed
// smaller than the tolerance is never sent at all. The carry is rounded as
// every feed is, so the last part ends the axis even when the parts' sum
// misses the feed by the rounding.
double CCommandSplitter::splitAxis(CAxis& axis, bool& finished, bool& inRange) {
  const double b = axis.feed;
  const bool negative = b < 0.0;
  if (axis.hasRange) {
    // Tests the command's whole feed, not this part's share, and does so before the early return.
    // Each part of a split command therefore reports out of range, the last one included.
    inRange = inRange && (negative ? b >= axis.minimum : b <= axis.maximum);
  }
  const auto isSent = [&axis, b, negative](double carry) {
    return negative ? carry < b + axis.tolerance : carry > b - axis.tolerance;
  };
  if (isSent(axis.carry)) {
    finished = true;
    return 0.0;
  }
  std::int32_t parts = 1;
  if (axis.hasRange) {
    if (negative && axis.minimum > b) parts = static_cast<std::int32_t>(b / axis.minimum) + 1;
    // With a feed of 25 and a maximum of 10, 2.5 is cut to 2 and one is added, so three parts of
    // about 8.33 go out.
    if (!negative && axis.maximum < b) parts = static_cast<std::int32_t>(b / axis.maximum) + 1;
  }
  // An axis already sent returns earlier and leaves this alone. When both axes still send, Y is
  // handled second and its count remains.
  myParts = parts;
  const double part = b / parts;
  axis.carry += part;
  helpers::roundToMultiple(axis.carry, CCommand::kLengthStep);
  finished = isSent(axis.carry);
  return part;
}

bool CCommandSplitter::splitCommand(CCommand& part, bool& inRange) {
  // The part arrives as a clone with the command's full feeds, which are read here before the
  // shares overwrite them. With X 25 in a range up to 10 and Y 4 in range, the calls send 8.33 and
  // 4, then 8.33 and 0 twice.
  CAxis x{part.getMyFFX(), myCarry->getMyFFX(), false, 0.0, 0.0, kToleranceX};
  CAxis y{part.getMyFFY(), myCarry->getMyFFY(), false, 0.0, 0.0, kToleranceY};
  x.hasRange = rangeOf(PARI::SEW_MACHINE_RANGE_FFX, x.minimum, x.maximum);
  y.hasRange = rangeOf(PARI::SEW_MACHINE_RANGE_Y, y.minimum, y.maximum);
  bool xFinished = false;
  bool yFinished = false;
  part.setMyFFX(splitAxis(x, xFinished, inRange));
  part.setMyFFY(splitAxis(y, yFinished, inRange));
  myCarry->setMyFFX(x.carry);
  myCarry->setMyFFY(y.carry);
  if (xFinished && yFinished) return true;
  part.setMyXDistanceToNextAbsX(0.0);
  part.setType(eMoveDualLayered);
  return false;
}

bool CCommandSplitter::fitCommandInRanges(RcCommandPtr& pending, RcCommandPtr& output) {
  if (pending.isNull()) {
    traceKeptParts();
    return false;
  }
  TCSI::assertThat(!myCarry.isNull(), kAssertSource);
  // The pending command keeps its full feeds until it is finished, so each call derives the same
  // share from it and only the carry moves on.
  output = RcCommandPtr(CCommand::clone(pending.get()));
  bool inRange = true;
  const bool finished = splitCommand(*output, inRange);
  if (finished) pending = RcCommandPtr();
  // Shifted from the oldest on, as the reverse order would overwrite a part before it was passed
  // down.
  myCommandPrevPrev = myCommandPrev;
  myCommandPrev = myCommandCurrent;
  // A clone keeps later changes to the output out of the history. A command in range still shifts
  // the history, pushing in none, so three of them in a row empty it.
  myCommandCurrent = inRange ? RcCommandPtr() : RcCommandPtr(CCommand::clone(output.get()));
  traceFitting(*output, inRange);
  traceKeptParts();
  return finished;
}

bool CCommandSplitter::clonePreviousCommands(RcCommandPtr& previous,
                                             RcCommandPtr& previousOfPrevious) const {
  // The caller gets its own copies and can change them without touching the kept parts.
  previous =
      myCommandPrev.isNull() ? RcCommandPtr() : RcCommandPtr(CCommand::clone(myCommandPrev.get()));
  previousOfPrevious = myCommandPrevPrev.isNull()
                           ? RcCommandPtr()
                           : RcCommandPtr(CCommand::clone(myCommandPrevPrev.get()));
  return false;
}

void CCommandSplitter::traceFitting(const CCommand& output, bool inRange) const {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  // These stay -1 in the trace when the processor has no current position.
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  if (const IElementPosition* position = myProcessor->getCurrentPosition()) {
    position->getPosition(pattern, segment, action);
  }
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString("coord  actionIdx = ")
      .writeLong(action);
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString("   apCmdActual->getMyAbsoluteX()           = ")
      .writeDouble(output.getMyAbsoluteX());
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString("   apCmdActual->getMyXDistanceToNextAbsX() = ")
      .writeDouble(output.getMyXDistanceToNextAbsX());
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString(inRange ? "coord  fitCommandInRanges(...)   OFF-------"
                             : "coord  fitCommandInRanges(...)   ON--iiiiii");
}

void CCommandSplitter::traceKeptParts() const {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  const auto line = [&source](const char* name, const RcCommandPtr& command) {
    TCSI::TWriterPtr writer = TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault);
    writer->writeCString(name);
    if (!command.isNull()) writer->writeCString(" FFY = ").writeDouble(command->getMyFFY());
  };
  line("coord  myCommandCurrent", myCommandCurrent);
  line("coord  myCommandPrev", myCommandPrev);
  line("coord  myCommandPrevPrev", myCommandPrevPrev);
}

}  // namespace REZ
