/*
 * Describes the calibration messages and keeps the last delivered point and result in one table.
 * The keepOnDelivery methods write without locking because delivery already holds the channel's
 * lock, while the static getters take it themselves. The point fields and the result fields have
 * different locks, each that of its own message's channel, so new code must pick the lock by
 * field.
 */
#include "machine/pdci/calibration_msgs.h"

#include "serialization/bti/mutex.h"

namespace PDCI {
namespace {

// Guarded by the lock of each value's channel.
struct SCalibrationTable {
  std::int32_t pointX = 0;
  std::int32_t pointY = 0;
  std::int32_t resultId = 0;
  bool result = false;
};

// Constructed on the first call, which buildCalibrationTable makes on purpose.
SCalibrationTable& table() {
  static SCalibrationTable theTable;
  return theTable;
}

}  // namespace

void CMsgPDCSetCalibrationPoint::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "PositionX", PositionX);
  MSGI::describeSimple(context, "PositionY", PositionY);
}

void CMsgPDCSetCalibrationPoint::keepOnDelivery() {
  table().pointX = PositionX;
  table().pointY = PositionY;
}

// Locks for one coordinate only. X and Y read by two calls can come from different points if a
// delivery falls between them: with (10, 20) followed by (30, 40), a caller may get 10 and 40.
std::int32_t CMsgPDCSetCalibrationPoint::getLastPositionX() {
  BTI::CMutexGuard guard(CMsgPDCSetCalibrationPoint::channel().getLock());
  return table().pointX;
}

std::int32_t CMsgPDCSetCalibrationPoint::getLastPositionY() {
  BTI::CMutexGuard guard(CMsgPDCSetCalibrationPoint::channel().getLock());
  return table().pointY;
}

void CMsgPDCCalibrationResult::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "MsgId", MsgId);
  MSGI::describeSimple(context, "Result", Result);
}

void CMsgPDCCalibrationResult::keepOnDelivery() {
  table().resultId = MsgId;
  table().result = Result;
}

std::int32_t CMsgPDCCalibrationResult::getLastMsgId() {
  BTI::CMutexGuard guard(CMsgPDCCalibrationResult::channel().getLock());
  return table().resultId;
}

bool CMsgPDCCalibrationResult::getLastResult() {
  BTI::CMutexGuard guard(CMsgPDCCalibrationResult::channel().getLock());
  return table().result;
}

void buildCalibrationTable() { (void)table(); }

namespace detail {
void forgetLastCalibration() {
  {
    // The inner block releases the point channel's lock before the result channel's lock is taken,
    // so this function never holds both and sets no lock order between the channels.
    BTI::CMutexGuard guard(CMsgPDCSetCalibrationPoint::channel().getLock());
    table().pointX = 0;
    table().pointY = 0;
  }
  BTI::CMutexGuard guard(CMsgPDCCalibrationResult::channel().getLock());
  table().resultId = 0;
  table().result = false;
}
}  // namespace detail

}  // namespace PDCI
