#include "stitchprogram/supply/rez/swc_command_supplier.h"

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

std::int32_t& misplacedRestoringCount() {
  static std::int32_t count = 0;
  return count;
}

}  // namespace

CSwcCommandSupplier& CSwcCommandSupplier::getInstance() {
  static CSwcCommandSupplier instance;
  return instance;
}

CSwcCommandSupplier::CSwcCommandSupplier() : history_(new TCommandHistory) {
  // The process's supplier holds commands until the program ends: their
  // pool must outlive it.
  (void)CCommand::getPool();
  TCSI::assertThat(history_ != nullptr, kAssertSource);
  regularSewing_ = new CSwcCmdSupplierRegularSewing(this, history_);
  backSteppingActive_ = new CSwcCmdSupplierBackSteppingActive(this, history_);
  backSteppingRestoring_ = new CSwcCmdSupplierBackSteppingRestoring(this, history_);
  startRegularSewing();
}

CSwcCommandSupplier::~CSwcCommandSupplier() {
  history_->clear();
  delete regularSewing_;
  delete backSteppingActive_;
  delete backSteppingRestoring_;
  delete history_;
}

void CSwcCommandSupplier::publishMode(EBackSteppingMode mode) {
  publishParameter(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SEW_BACK_STEPPING_MODE, new PARI::CVariant(std::int32_t{mode}))));
}

void CSwcCommandSupplier::startRegularSewing() {
  if (current_ == regularSewing_) return;
  current_ = regularSewing_;
  current_->resetIterator();
  publishMode(eModeRegularSewing);
  notifyRegularSewing();
  sendBoolParameter(PARI::SEW_BACK_STEPPING, false);
}

void CSwcCommandSupplier::startBackSteppingActive() {
  if (current_ == backSteppingActive_) return;
  ISwcCmdSupplierStrategy::setBackStepMade(false);
  ISwcCmdSupplierStrategy::setFirstBackStep(true);
  current_ = backSteppingActive_;
  publishMode(eModeBackSteppingActive);
  notifyBackSteppingActive();
}

void CSwcCommandSupplier::startBackSteppingRestoring() {
  if (current_ != backSteppingActive_) {
    const std::int32_t count = ++misplacedRestoringCount();
    TCSI::CTraceSource& source = traceSource();
    if (TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) {
      TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindDefault)
          ->writeCString("CSwcCommandSupplier::startBackSteppingRestoring()  callCount = ")
          .writeLong(count)
          .writeCString(
              "  --->  can't startBackSteppingRestoring because BackSteppingActive isn't "
              "activated !!!!!!");
    }
    current_ = regularSewing_;
    publishMode(eModeRegularSewing);
    return;
  }
  if (current_->isIteratorAtHistoryBegin() || !ISwcCmdSupplierStrategy::isBackStepMade()) {
    current_->resetIterator();
    if (current_ != regularSewing_) {
      current_ = regularSewing_;
      publishMode(eModeRegularSewing);
    }
    return;
  }
  current_ = backSteppingRestoring_;
  publishMode(eModeBackSteppingRestoring);
  sendBoolParameter(PARI::SEW_BACK_STEPPING, false);
}

std::int32_t CSwcCommandSupplier::getMisplacedRestoringCount() noexcept {
  return misplacedRestoringCount();
}

void CSwcCommandSupplier::resetMisplacedRestoringCount() noexcept { misplacedRestoringCount() = 0; }

void CSwcCommandSupplier::clearHistory() { current_->clearHistory(); }

void CSwcCommandSupplier::prepareCommandListFrom(std::int32_t patternIndex) {
  startRegularSewing();
  prepareCommandList(patternIndex, -1, -1);
}

RcCommandPtr CSwcCommandSupplier::getNextCommand(RcCommandPtr& current) {
  return current_->getNextCommand(current);
}

RcCommandPtr CSwcCommandSupplier::getNextCommand() { return current_->getNextCommand(); }

bool CSwcCommandSupplier::getUpdatedCommands(CCommandList& list, bool shifted,
                                             const RcCommandPtr& command,
                                             std::int32_t parameterId, bool flag) {
  return current_->getUpdatedCommands(list, shifted, command, parameterId, flag);
}

bool CSwcCommandSupplier::hasMoveCommands() const { return current_->hasMoveCommands(); }

void CSwcCommandSupplier::restart(std::int32_t value) {
  (void)value;
  startRegularSewing();
}

void CSwcCommandSupplier::addSegmentLength(float length) { current_->addSegmentLength(length); }

void CSwcCommandSupplier::prepareCommandList(std::int32_t patternIndex,
                                             std::int32_t segmentIndex,
                                             std::int32_t actionIndex) {
  ISwcCmdSupplierStrategy::setMoveCommandCount(0);
  const std::int32_t count = ISwcCmdSupplierStrategy::getMaxHistoryStitches();
  IProcessor& processor = CRezManager::supplyProcessor();
  CCommandList list;
  if (processor.getDualLayeredHistoryCommandList(list, count, patternIndex, segmentIndex,
                                                 actionIndex)) {
    for (const RcCommandPtr& command : list) current_->addToHistory(command);
  } else {
    traceLine(TCSI::eTraceInfo,
              "CSwcCommandSupplier::prepareCommandList() no list available ------> we use dummy "
              "stitches.....");
    // Back-stepping needs material even without a stitch program.
    constexpr double kDummyFeedY = 2.5;
    double minX = 0.0;
    double maxX = 0.0;
    getGeneratorRangeX(processor, minX, maxX);
    const RcCommandPtr dummy =
        CCommand::create(eSewDualLayered, 0.0, 0.0, kDummyFeedY, minX, maxX, 0.0);
    for (std::int32_t i = 0; i < count; ++i) current_->addToHistory(dummy);
  }
  current_->resetIterator();
}

void CSwcCommandSupplier::prepareIfHistoryEmpty() {
  if (history_->empty()) prepareCommandList(-1, -1, -1);
}

void CSwcCommandSupplier::prepareCommandListAtCurrentPosition() {
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  if (const IElementPosition* position = CRezManager::supplyProcessor().getCurrentPosition()) {
    position->getPosition(pattern, segment, action);
  }
  prepareCommandList(pattern, segment, action);
}

void CSwcCommandSupplier::resetHistoryIterator() { current_->resetIterator(); }

void CSwcCommandSupplier::setMaxHistoryStitches(std::int32_t count) noexcept {
  ISwcCmdSupplierStrategy::setMaxHistoryStitches(count);
}

}  // namespace REZ
