#include "embroidery/emmcmd/eby_design.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/helpers/number_text.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/drive_speed_utility.h"
#include "embroidery/emmcmd/ef_signal_utility.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "embroidery/emmcmd/estimate_drive_speed.h"
#include "embroidery/emmcmd/speed_stitch_length.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmd {
namespace {

// Positions of the upper shaft per revolution.
constexpr double kShaftPositions = 144.0;

// Record types.
enum ERecord : std::uint8_t {
  eStitch = 0,
  eJumpRecord = 1,
  eLayerEnd = 2,
  eDesignEnd = 3,
  eTrimRecord = 4,
  eAutoTrimRecord = 5,
  eSequin = 6,
  eLoopingRecord = 7,
  eTackingRecord = 8,
};

std::int32_t stopReasonOf(std::uint8_t type) {
  switch (type) {
    case eJumpRecord: return CEbyDesign::kJump;
    case eLayerEnd: return CEbyDesign::kEndOfLayer;
    case eDesignEnd: return CEbyDesign::kEndOfDesign;
    case eTrimRecord: return CEbyDesign::kTrim;
    case eAutoTrimRecord: return CEbyDesign::kAutoTrim;
    case eLoopingRecord: return CEbyDesign::kLooping;
    case eTackingRecord: return CEbyDesign::kTacking;
    // A sequin, and any type the stitch data does not define, is fed as an
    // ordinary stitch.
    default: return CEbyDesign::kOrdinaryStitch;
  }
}

bool isTraced() { return TCSI::isTraceEnabled(EMM::getTraceSource(), TCSI::eTraceInfo); }

}  // namespace

// ---------------------------------------------------------------- tie-on watcher

void CEbyDesign::ITieOnStitches::updateFromTiedOn() {
  const std::optional<std::int32_t> tiedOn = CEmmParameterReader::getInstance().readWholeNumber(PARI::VYX_TIED_ON);
  if (!tiedOn) return;
  EMM::traceLine(TCSI::eTraceWarning, "myStitchesAreTiedOn = " + std::to_string(*tiedOn));
  if (*tiedOn != 0) tieOnPending = false;
}

// ---------------------------------------------------------------- life cycle

CEbyDesign::CEbyDesign(oxf::OMThread* thread)
    : MSGI::IMsgReceiverThread(thread),
      driveSpeedUtility_(std::make_unique<CDriveSpeedUtility>()),
      efSignalUtility_(std::make_unique<CEfSignalUtility>()),
      speedTables_(std::make_unique<CSpeedStitchLength>()),
      driveSpeedEstimator_(std::make_unique<CEstimateDriveSpeed>()) {
  driveSpeedEstimator_->setThread(thread);
  speedTables_->setObjectId(1);
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::EBY_ENABLE_DRAFT_MODE, true);
}

CEbyDesign::~CEbyDesign() {
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::EBY_ENABLE_DRAFT_MODE, false);
  for (CDriveSpeedItem* item : queue_) delete item;
  queue_.clear();
  for (CDriveSpeedItem* item : spareItems_) delete item;
  spareItems_.clear();
  driveSpeedEstimator_.reset();
  speedTables_.reset();
  efSignalUtility_.reset();
  driveSpeedUtility_.reset();
  releaseStitches();
}

void CEbyDesign::releaseStitches() noexcept {
  currentLayer_ = nullptr;
  if (stitches_ != nullptr) stitches_->release();
  stitches_ = nullptr;
}

void CEbyDesign::initializeFeed(SYMI::TConfirmationTokenPtr token) {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  IOPI::IIOPoint* const point = points == nullptr ? nullptr : points->getIOPoint(kMachinePositionPoint);
  machinePosition_ = point == nullptr ? nullptr : IOPI::castToMachinePosition(point);
  if (machinePosition_ == nullptr) {
    EMM::traceLine(TCSI::eTraceFatalError,
                   std::string("CEbyDesign: no I/O point ") + kMachinePositionPoint + " for the design feed");
    token->confirmFatalError();
    return;
  }
  driveSpeedEstimator_->registerWindow();
}

void CEbyDesign::doPrepareTerminate(SYMI::TConfirmationTokenPtr /*token*/) { driveSpeedEstimator_->unregisterWindow(); }

bool CEbyDesign::doReadConfiguration() {
  PLAI::IPersistenceMGR* const store = PLAI::IPersistenceMGR::getInstance();
  if (store == nullptr || !store->loadObject(*speedTables_)) {
    EMM::traceLine(TCSI::eTraceError, std::string("CEbyDesign: the speed tables ") + CSpeedStitchLength::kClassName +
                                          " could not be read");
    return false;
  }
  return readDriveSpeedConfiguration();
}

// ---------------------------------------------------------------- queries

EBYI::IDriveSpeedItem* CEbyDesign::getCurrentDriveSpeedItem() { return queue_.empty() ? nullptr : queue_.front(); }

std::uint32_t CEbyDesign::getStitchCount() { return stitches_ == nullptr ? 0 : stitches_->getStitchCount(); }

std::uint32_t CEbyDesign::getStitchIndex() {
  if (stitches_ == nullptr) return 0;
  return static_cast<std::uint32_t>(
      CEmmParameterReader::getInstance().readWholeNumber(PARI::EBY_STITCH_INDEX).value_or(0));
}

std::int32_t CEbyDesign::getStitchOffsetX(std::uint32_t index) {
  if (stitches_ == nullptr || index >= stitches_->getStitchCount()) return 0;
  return stitches_->getStitch(index).offsetX;
}

std::int32_t CEbyDesign::getStitchOffsetY(std::uint32_t index) {
  if (stitches_ == nullptr || index >= stitches_->getStitchCount()) return 0;
  return stitches_->getStitch(index).offsetY;
}

std::uint32_t CEbyDesign::boundedStitchIndex() {
  const std::uint32_t index = getStitchIndex();
  const std::uint32_t count = getStitchCount();
  if (count == 0 || index < count) return index;
  if (!publishedIndexTraced_) {
    publishedIndexTraced_ = true;
    EMM::traceLine(TCSI::eTraceError, "CEbyDesign: the stitch index " + std::to_string(index) +
                                          " exceeds stitch-count of " + std::to_string(count) +
                                          "; the last stitch is taken");
  }
  return count - 1;
}

EBYI::CEbyLayerRecord* CEbyDesign::layerOfStitch(std::uint32_t index) {
  if (stitches_ == nullptr || stitches_->getStitchCount() == 0) return nullptr;
  const std::uint32_t layer = stitches_->getLayerIndexOfStitch(std::min(index, stitches_->getStitchCount() - 1));
  return layer < stitches_->getLayerCount() ? &stitches_->getLayer(layer) : nullptr;
}

std::uint32_t CEbyDesign::getCurrentLayerIndex() {
  if (stitches_ == nullptr || stitches_->getStitchCount() == 0) return 0;
  return stitches_->getLayerIndexOfStitch(boundedStitchIndex());
}

double CEbyDesign::adjustTimeToSpeed(double time) const {
  const CEmmParameterReader& reader = CEmmParameterReader::getInstance();
  const double v = reader.readSpeedLimit();
  const double vMax = reader.readSpeedLimitMax();
  const double vMin = reader.readSpeedLimitMin();
  const double s = reader.readSliderPosition();
  const double sMax = reader.readSliderPositionMax();
  // A speed of 0 or less, which no limit should allow, leaves the time as
  // it is.
  if (sMax > s) {
    const double speed = vMin + (v - vMin) * s / 100.0;
    return speed > 0.0 ? time * vMax / speed : time;
  }
  if (vMax > v) return v > 0.0 ? time * vMax / v : time;
  return time;
}

std::int32_t CEbyDesign::remainingLayerMinutes(const EBYI::CEbyLayerRecord& layer, std::uint32_t index,
                                               double factor) const {
  const double done = static_cast<double>(std::int64_t{index} - layer.firstStitch + 1) /
                      static_cast<double>(std::int64_t{layer.lastStitch} - layer.firstStitch + 1);
  return internal::roundByHalf(adjustTimeToSpeed(layer.time * factor) * (1.0 - done) / 60.0);
}

const EBYI::CEbyLayerRecord* CEbyDesign::layerForTimes(std::uint32_t& index) {
  if (stitches_ == nullptr || stitches_->getStitchCount() == 0) return nullptr;
  index = boundedStitchIndex();
  const EBYI::CEbyLayerRecord* const layer = layerOfStitch(index);
  if (layer == nullptr || layer->lastStitch < std::int64_t{index} || layer->lastStitch < layer->firstStitch) {
    return nullptr;
  }
  return layer;
}

std::int32_t CEbyDesign::getRemainingLayerTime() {
  std::uint32_t index = 0;
  const EBYI::CEbyLayerRecord* const layer = layerForTimes(index);
  if (layer == nullptr) return 0;
  return remainingLayerMinutes(*layer, index, layer->type == kPaintLayer ? 1.0 : getRemainingTimeFactor());
}

std::int32_t CEbyDesign::getRemainingTotalTime() {
  std::uint32_t index = 0;
  const EBYI::CEbyLayerRecord* const layer = layerForTimes(index);
  if (layer == nullptr) return 0;
  const double factor = layer->type == kPaintLayer ? 1.0 : getRemainingTimeFactor();
  const std::int64_t total = std::int64_t{internal::roundByHalf(adjustTimeToSpeed(layer->timeToEnd * factor) / 60.0)} +
                             remainingLayerMinutes(*layer, index, factor) -
                             internal::roundByHalf(adjustTimeToSpeed(layer->time * factor) / 60.0);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

std::int32_t CEbyDesign::getNewestDriveSpeed() const {
  if (queue_.empty()) return CEmmParameterReader::getInstance().readSpeedLimitMin();
  return queue_.back()->getDriveSpeed();
}

// ---------------------------------------------------------------- stitch data and layer times

void CEbyDesign::onMsgEBYStitchData(EBYI::CMsgEBYStitchData& message) {
  EBYI::CEbyStitches* const stitches = message.getStitches();
  if (stitches != nullptr) stitches->addRef();
  releaseStitches();
  stitches_ = stitches;
  publishedIndexTraced_ = false;
  startIndexTraced_ = false;
  EMM::traceLine(TCSI::eTraceInfo,
                 "CEbyDesign::onMsgEBYStitchData(): stitch-count = " + std::to_string(getStitchCount()));
  if (getStitchCount() == 0) return;
  pendingStartPosition_.reset();
  estimateLayerTimes();
}

bool CEbyDesign::isLayerEnd(const EBYI::CEbyStitchRecord& record, std::uint32_t index, bool traced) const {
  if (traced) {
    const char* kind = nullptr;
    switch (record.type) {
      case eJumpRecord: kind = " is a jump stitch"; break;
      case eLayerEnd: kind = " is end of layer"; break;
      case eDesignEnd: kind = " is end of design"; break;
      case eSequin: kind = " is a sequin stitch"; break;
      case eLoopingRecord: kind = " is a looping stitch"; break;
      case eTackingRecord: kind = " is a tacking stitch"; break;
      default: break;
    }
    if (kind != nullptr) EMM::traceLine(TCSI::eTraceInfo, "stitch " + std::to_string(index) + kind);
  }
  return record.type == eLayerEnd || record.type == eDesignEnd;
}

bool CEbyDesign::isTrimStitch(const EBYI::CEbyStitchRecord& record, std::uint32_t index, bool traced) const {
  const bool trim = record.type == eTrimRecord || record.type == eAutoTrimRecord;
  if (trim && traced) {
    EMM::traceLine(TCSI::eTraceInfo, "stitch " + std::to_string(index) +
                                         (record.type == eTrimRecord ? " is a trim stitch" : " is an auto-trim stitch"));
  }
  return trim;
}

void CEbyDesign::estimateLayerTimes() {
  const std::uint32_t count = stitches_->getStitchCount();
  const bool traced = isTraced();
  const double extra = getStandardLayerExtraTime();
  const double factor = getLayerTimeFactor();
  double t = 0.0;
  const EBYI::CEbyLayerRecord* first = layerOfStitch(0);
  std::int32_t type = first == nullptr ? kStandardLayer : first->type;
  for (std::uint32_t i = 0; i < count; ++i) {
    const EBYI::CEbyStitchRecord& record = stitches_->getStitch(i);
    if (isLayerEnd(record, i, traced)) {
      // The end of a layer counts the extra time in seconds, a trim in
      // milliseconds: so the layer times have always been estimated.
      double s = t / 1000.0;
      if (type == kStandardLayer) s += extra;
      if (type != kPaintLayer) s *= factor;
      if (EBYI::CEbyLayerRecord* const layer = layerOfStitch(i)) layer->time = internal::roundByHalf(s);
      if (i + 1 < count) {
        const EBYI::CEbyLayerRecord* const next = layerOfStitch(i + 1);
        type = next == nullptr ? kStandardLayer : next->type;
      }
      t = 0.0;
      continue;
    }
    const std::int32_t dx = record.offsetX;
    const std::int32_t dy = record.offsetY;
    if (type != kPaintLayer) {
      if (type == kStandardLayer && isTrimStitch(record, i, traced)) t += extra;
      t += getStitchDuration(dx, dy);
    } else if (isTrimStitch(record, i, traced)) {
      t += 500.0;
    } else if (record.type == eJumpRecord) {
      t += getStitchDuration(dx, dy);
    } else {
      t += std::max(std::abs(dx), std::abs(dy)) * 3.6 + 25.0;
    }
  }
  sumTimesToEnd();
}

void CEbyDesign::sumTimesToEnd() {
  std::int64_t sum = 0;
  for (std::uint32_t i = stitches_->getLayerCount(); i-- > 0;) {
    EBYI::CEbyLayerRecord& layer = stitches_->getLayer(i);
    sum += layer.time;
    layer.timeToEnd = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
  }
}

void CEbyDesign::onMsgPARParameterChanged(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::EBY_ENABLE_DRAFT_MODE || stitches_ == nullptr) return;
  const PARI::CVariant* const value = parameter->getValue(PARI::TEMP, true);
  if (value == nullptr || !(value->isBool() || value->isNumeric())) return;
  const bool draft = value->getBool();
  const double factor = getDraftModeFactor();
  for (std::uint32_t i = 0; i < stitches_->getLayerCount(); ++i) {
    EBYI::CEbyLayerRecord& layer = stitches_->getLayer(i);
    if (layer.type == kPaintLayer) continue;
    layer.time = internal::roundByHalf(draft ? layer.time / factor : layer.time * factor);
  }
  sumTimesToEnd();
}

// ---------------------------------------------------------------- start position and layer change

void CEbyDesign::onMsgEBYMoveHoopToPositionAndSetStitchIndex(EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex& message) {
  if (!pendingStartPosition_) {
    pendingStartPosition_ = std::make_unique<SStartPosition>(
        SStartPosition{message.getStitchIndex(), message.getPositionX(), message.getPositionY()});
  }
  const std::uint32_t count = getStitchCount();
  if (count == 0) return;
  std::uint32_t index = message.getStitchIndex();
  if (index >= count) {
    if (!startIndexTraced_) {
      startIndexTraced_ = true;
      EMM::traceLine(TCSI::eTraceError, "CEbyDesign: the start stitch " + std::to_string(index) +
                                            " exceeds stitch-count of " + std::to_string(count) +
                                            "; the last stitch is taken");
    }
    index = count - 1;
  }
  EBYI::CEbyLayerRecord* const layer = layerOfStitch(index);
  if (layer == nullptr || layer == currentLayer_) return;
  currentLayer_ = layer;
  const std::int32_t type = layer->type;
  (void)CMsgPARParameterChangedSender::send(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::EBY_LAYER_MODE, new PARI::CVariant(type))));
  const char* set = nullptr;
  if (type == kStandardLayer) {
    onStandardLayer(true);
    set = "EBY_LAYER_SET_STANDARD";
  } else if (type >= 1 && type <= 4) {
    onStandardLayer(false);
    set = "EBY_LAYER_SET_SLICRA";
  } else if (type == kPaintLayer) {
    onStandardLayer(false);
    set = "EBY_LAYER_SET_PIGMO";
  } else if (type >= 6 && type <= 9) {
    set = "EBY_LAYER_SET_CRYSTAL";
    onStandardLayer(false);
    (void)CMsgPARChangeParameterSender::sendSetValues(layer->parameters);
  } else if (type == kLoopingLayer) {
    set = "EBY_LAYER_SET_LOOPING";
  } else if (type == 21) {
    onStandardLayer(false);
    set = "EBY_LAYER_SET_DOTTRA";
  }
  if (set != nullptr) applyLayerSet(set);
}

void CEbyDesign::applyLayerSet(const char* name) {
  PLAI::IPersistenceMGR* const store = PLAI::IPersistenceMGR::getInstance();
  if (store == nullptr) return;
  PARI::CParamSetPacker packer(name);
  if (!store->loadObject(packer)) {
    EMM::traceLine(TCSI::eTraceWarning, std::string("CEbyDesign: the layer set ") + name + " could not be read");
    return;
  }
  CMsgPARParameterChangedSender::sendSet(packer.getParameterSet());
}

// ---------------------------------------------------------------- the queue

void CEbyDesign::emptyBuffer() {
  if (queue_.empty()) return;
  if (tieOnStitches_) tieOnStitches_->updateFromTiedOn();
  for (CDriveSpeedItem* item : queue_) delete item;
  queue_.clear();
}

void CEbyDesign::push(CDriveSpeedItem* item) {
  queue_.push_back(item);
  driveSpeedUtility_->limitDecelerationBackwards(queue_);
}

void CEbyDesign::loadBuffer() {
  stitchIndex_ = 0;
  const std::optional<std::int32_t> index = CEmmParameterReader::getInstance().readWholeNumber(PARI::EBY_STITCH_INDEX);
  if (!index) return;
  // A negative index is as far beyond the count as the stitch data's own
  // unsigned indexes take it.
  stitchIndex_ = static_cast<std::uint32_t>(*index);
  fillBuffer();
  for (std::int32_t i = 3; i < static_cast<std::int32_t>(queue_.size()) - 3; ++i) {
    (void)driveSpeedUtility_->flattenSpeedPeak(queue_, i);
  }
}

void CEbyDesign::fillBuffer() {
  const std::int64_t count = getStitchCount();
  while (stitchIndex_ >= 0 && stitchIndex_ < count && static_cast<std::int32_t>(queue_.size()) < kMaxQueueLength) {
    CDriveSpeedItem* const item = createNextDriveSpeedItem();
    push(item);
    if (item->getStopReason() == kEndOfDesign) {
      queueReturnItem();
    } else if (!returnMoveMade_) {
      ++stitchIndex_;
    }
  }
}

void CEbyDesign::processBuffer() {
  const std::int64_t count = getStitchCount();
  if (queue_.empty() || stitchIndex_ < 0 || stitchIndex_ >= count) return;
  CDriveSpeedItem* const item = createNextDriveSpeedItem();
  queue_.push_back(item);
  onDriveSpeedItemQueued(queue_);
  driveSpeedUtility_->limitDecelerationBackwards(queue_);
  recycle(queue_.front());
  queue_.pop_front();
  if (item->getStopReason() == kEndOfDesign) {
    queueReturnItem();
  } else if (!returnMoveMade_ && count > 0 && stitchIndex_ < count - 1) {
    ++stitchIndex_;
  }
  if (queue_.size() >= 7) (void)driveSpeedUtility_->flattenSpeedPeak(queue_, static_cast<std::int32_t>(queue_.size()) - 4);
}

std::uint32_t CEbyDesign::restartIndex() {
  const std::uint32_t index =
      pendingStartPosition_ && pendingStartPosition_->stitchIndex < getStitchCount() ? pendingStartPosition_->stitchIndex : 0;
  stitchIndex_ = index;
  return index;
}

void CEbyDesign::restartPosition(std::int32_t& x, std::int32_t& y) const {
  if (!pendingStartPosition_) {
    EMM::traceLine(TCSI::eTraceWarning, "CEbyDesign: no start position is known; the return move goes to 0, 0");
    x = 0;
    y = 0;
    return;
  }
  x = pendingStartPosition_->x;
  y = pendingStartPosition_->y;
}

CDriveSpeedItem* CEbyDesign::newItem() {
  if (spareItems_.empty()) return new CDriveSpeedItem();
  CDriveSpeedItem* const item = spareItems_.back();
  spareItems_.pop_back();
  *item = CDriveSpeedItem();
  return item;
}

void CEbyDesign::recycle(CDriveSpeedItem* item) {
  if (spareItems_.size() < kSpareItems) {
    spareItems_.push_back(item);
  } else {
    delete item;
  }
}

void CEbyDesign::queueReturnItem() {
  CDriveSpeedItem* const item = newItem();
  item->setStitchIndex(static_cast<std::int32_t>(restartIndex()));
  std::int32_t x = 0;
  std::int32_t y = 0;
  restartPosition(x, y);
  item->setPositionX(x);
  item->setPositionY(y);
  // Planned as an ordinary stitch without offsets, then made the move.
  calculateDriveSpeed(*item);
  item->setStopReason(kJump);
  push(item);
}

CDriveSpeedItem* CEbyDesign::createNextDriveSpeedItem() {
  const EBYI::CEbyStitchRecord& record = stitches_->getStitch(static_cast<std::uint32_t>(stitchIndex_));
  CDriveSpeedItem* const item = newItem();
  returnMoveMade_ = false;
  item->setStopReason(stopReasonOf(record.type));
  fillItemMovement(*item, record);
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!queue_.empty()) {
    x = queue_.back()->getPositionX();
    y = queue_.back()->getPositionY();
  } else {
    if (EBYI::CMsgEBYHoopStatus::getLastMessage().isNull()) {
      EMM::traceLine(TCSI::eTraceWarning, "CEbyDesign: no hoop status yet; the first item starts from 0, 0");
    }
    EBYI::CMsgEBYHoopStatus::getLastPosInHoop(x, y);
  }
  const std::int32_t targetX = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(item->OffsetX));
  const std::int32_t targetY = static_cast<std::int32_t>(static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(item->OffsetY));
  item->StitchLength = internal::roundByHalf(std::sqrt(static_cast<double>(item->OffsetX) * item->OffsetX +
                                                       static_cast<double>(item->OffsetY) * item->OffsetY));
  item->ThreadTension = CEmmParameterReader::getInstance().readThreadTension();
  if (item->getStopReason() == kJump && !queue_.empty() && queue_.back()->getStopReason() == kEndOfDesign) {
    returnMoveMade_ = true;
    item->setStitchIndex(static_cast<std::int32_t>(restartIndex()));
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    restartPosition(startX, startY);
    item->setPositionX(startX);
    item->setPositionY(startY);
  } else {
    item->setPositionX(targetX);
    item->setPositionY(targetY);
    item->setStitchIndex(static_cast<std::int32_t>(stitchIndex_));
    EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance();
    if (hoop != nullptr && !hoop->isPositionInHoop(targetX, targetY)) item->setStopReason(kOutsideHoop);
  }
  calculateDriveSpeed(*item);
  return item;
}

void CEbyDesign::fillItemMovement(CDriveSpeedItem& item, const EBYI::CEbyStitchRecord& record) {
  const std::int32_t reason = item.getStopReason();
  if (reason == kJump &&
      CEmmParameterReader::getInstance().readWholeNumber(PARI::EBY_LAYER_MODE).value_or(-1) != kLoopingLayer) {
    mergeJumpRun(item);
    return;
  }
  item.OffsetX = record.offsetX;
  item.OffsetY = record.offsetY;
  if ((reason == kEndOfLayer || reason == kEndOfDesign) && !queue_.empty()) {
    CDriveSpeedItem& newest = *queue_.back();
    if (newest.getStopReason() == kTrim || newest.getStopReason() == kAutoTrim) newest.setStopReason(kOrdinaryStitch);
  }
}

void CEbyDesign::mergeJumpRun(CDriveSpeedItem& item) {
  const std::int64_t count = getStitchCount();
  const std::int64_t first = stitchIndex_;
  std::int32_t sumX = 0;
  std::int32_t sumY = 0;
  CDriveSpeedItem* const newest = queue_.empty() ? nullptr : queue_.back();
  for (std::int64_t a = first;; ++a) {
    const EBYI::CEbyStitchRecord& record = stitches_->getStitch(static_cast<std::uint32_t>(a));
    stitchIndex_ = a;
    if (a > first && (record.type == eLoopingRecord || record.type == eTackingRecord)) {
      // Such a record is an item of its own: the run ends before it.
      stitchIndex_ = a - 1;
      break;
    }
    sumX += record.offsetX;
    sumY += record.offsetY;
    bool ends = a + 1 >= count;
    switch (record.type) {
      case eStitch:
        ends = true;
        break;
      case eJumpRecord:
        if (a + 1 < count && stitches_->getStitch(static_cast<std::uint32_t>(a + 1)).type == eTackingRecord) {
          item.OffsetX = 0;
          item.OffsetY = 0;
          return;
        }
        break;
      case eLayerEnd:
        if (newest != nullptr && (newest->getStopReason() == kOrdinaryStitch || newest->getStopReason() == kTrim ||
                                  newest->getStopReason() == kAutoTrim)) {
          newest->setStopReason(kEndOfLayer);
          newest->setStitchIndex(static_cast<std::int32_t>(a));
        } else if (newest == nullptr || newest->getStopReason() == kJump) {
          item.setStopReason(kEndOfLayer);
          item.OffsetX = 0;
          item.OffsetY = 0;
          stitchIndex_ = first - 1;
          return;
        }
        break;
      case eDesignEnd:
        if (newest != nullptr) {
          newest->setStopReason(kEndOfDesign);
          ends = true;
          break;
        }
        item.setStopReason(kEndOfDesign);
        item.OffsetX = 0;
        item.OffsetY = 0;
        stitchIndex_ = first - 1;
        return;
      default:
        break;
    }
    if (ends) break;
  }
  item.OffsetX = sumX;
  item.OffsetY = sumY;
}

// ---------------------------------------------------------------- trace element

void CEbyDesign::onMsgEBYTraceBufferElement(EBYI::CMsgEBYTraceBufferElement& /*message*/) {
  if (queue_.empty()) return;
  const CDriveSpeedItem& item = *queue_.front();
  const std::int32_t speed = driveSpeedEstimator_->estimateSpeed();
  const double angle = item.getEfTime() / 1000.0 * speed * 360.0 / 60.0 + item.getEfAngle();
  const double rounded = std::trunc(angle / 2.5 + 1.0) * 2.5;
  double machine = 0.0;
  std::int32_t counts = 0;
  if (machinePosition_ != nullptr && machinePosition_->getPosition(counts)) machine = counts * 360.0 / kShaftPositions;
  if (!TCSI::isTraceControllerConnected()) return;
  std::string line = " " + std::to_string(item.getStitchIndex()) + " " + std::to_string(item.getOffsetX());
  if (item.getStopReason() != kJump) {
    line += " " + helpers::formatFixed(item.getEfRelease(), 1, 3);
    line += " " + helpers::formatFixed(item.getAuxDouble(), 1);
    line += " " + std::to_string(speed);
    line += " " + helpers::formatFixed(item.getEfAngle(), 1, 3);
    line += " " + helpers::formatFixed(rounded, 1, 3);
    line += " " + helpers::formatFixed(machine, 1, 3);
    line += " " + std::to_string(item.getAuxValue2());
    line += " " + helpers::formatFixed(item.getThreadTension(), 3);
    line += " " + item.getText();
  }
  TCSI::TWriterPtr writer = TCSI::openTraceLineRaw(kTraceLogName);
  if (!writer.isNull()) writer->writeString(line);
}

}  // namespace EMMCmd
