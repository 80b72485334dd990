/*
 * Implements the message parts too long for the header: attribute descriptions, hex-dump trace
 * lines for raw module bytes, the reference held on a stitch list, and the hoop position kept
 * beside the last status. Each describe hands its members to the serialization context under fixed
 * names, which scripts and the host must match. The kept position is file-level state shared by
 * delivery, reader and reset, so access to it belongs under the hoop-status channel's lock.
 */
#include "embroidery/ebyi/eby_messages.h"

#include <array>
#include <cstdio>

#include "core/msgi/msg_channel.h"
#include "embroidery/ebyi/eby_stitches.h"
#include "serialization/seri/collections.h"
#include "system/tcsi/trace_source.h"

namespace EBYI {
namespace {

// The kept position of the hoop status, guarded by its channel's lock.
std::int32_t gLastPosInHoopX = 0;
std::int32_t gLastPosInHoopY = 0;

// Bytes shown by the hex dump of a send line; after the last one shown the
// line gives the whole count instead.
constexpr std::size_t kDumpedBytes = 34;

// "<seq> >>> <sender>:  <class> <label>0x.. 0x.. " and, from 34 bytes on,
// " ...<count> " after the 34th; the caller may add to the line.
TCSI::TWriterPtr openDumpLine(TCSI::CTraceSource& source, MSGI::IMessage& message, const char* label,
                              const std::string& bytes) {
  std::string text;
  // Each byte takes five characters, as in "0x1F ", and the 16 spare ones leave room for the
  // closing count.
  text.reserve(kDumpedBytes * 5 + 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Five characters and the terminator fit in eight. The cast through uint8_t keeps a byte such
    // as 0xFF at two digits; a signed char would widen to 0xFFFFFFFF.
    std::array<char, 8> hex{};
    (void)std::snprintf(hex.data(), hex.size(), "0x%02X ", static_cast<unsigned>(static_cast<std::uint8_t>(bytes[i])));
    text += hex.data();
    // The count follows the last byte shown, also when no byte is left out.
    if (i + 1 == kDumpedBytes) {
      // With 33 bytes no count appears, 34 bytes end in " ...34 ", and 40 bytes show the first 34
      // and then " ...40 ".
      text += " ..." + std::to_string(bytes.size()) + " ";
      break;
    }
  }
  // A message may have no sender; its name is then left empty.
  const MSGI::IMsgSender* sender = message.getSender();
  TCSI::TWriterPtr line = TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault);
  line->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
      .writeCString(" >>> ")
      .writeString(sender != nullptr ? sender->getName() : std::string())
      .writeCString(": ")
      .writeCString(" ")
      .writeCString(message.getClassName())
      .writeCString(" ")
      .writeCString(label)
      .writeString(text);
  // Handed back still open, so that a caller can append its own fields to the same line.
  return line;
}

}  // namespace

CMsgEBYStitchData::CMsgEBYStitchData(CEbyStitches* stitches) : stitches_(stitches) {
  // Takes the message's own reference, which the destructor gives back, so the list stays alive
  // even if the sender releases its reference first.
  if (stitches_ != nullptr) stitches_->addRef();
}

CMsgEBYStitchData::~CMsgEBYStitchData() {
  if (stitches_ != nullptr) stitches_->release();
}

void CMsgEBYEmbroideryTimes::describe(SERI::ISerContext& context) {
  SERI::CSimpleCollection<std::vector<double>> design("DesignLayerTimes", &DesignLayerTimes);
  context.addCollection(design);
  SERI::CSimpleCollection<std::vector<double>> draft("DraftLayerTimes", &DraftLayerTimes);
  context.addCollection(draft);
}

void CMsgEBYReceiveData::traceSent(TCSI::CTraceSource& source) {
  (void)openDumpLine(source, *this, "DataReceived: ", DataReceived);
}

void CMsgEBYSendData::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "DataToSend", DataToSend);
  MSGI::describeSimple(context, "ResponseSize", ResponseSize);
}

void CMsgEBYSendData::traceSent(TCSI::CTraceSource& source) {
  openDumpLine(source, *this, "DataToSend: ", DataToSend)->writeCString("ResponseSize: ").writeLong(ResponseSize);
}

void CMsgEBYSetUartDeviceBaudrate::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "UartDeviceName", UartDeviceName);
  MSGI::describeSimple(context, "Baudrate", Baudrate);
}

void CMsgEBYModuleSensorsActiveState::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "XAxisSensorIsActive", XAxisSensorIsActive);
  MSGI::describeSimple(context, "YAxisSensorIsActive", YAxisSensorIsActive);
}

void CMsgEBYStitchingStatus::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "StitchIndex", StitchIndex);
  MSGI::describeSimple(context, "LayerIndex", LayerIndex);
  MSGI::describeSimple(context, "LayerTime", LayerTime);
  MSGI::describeSimple(context, "TotalTime", TotalTime);
}

void CMsgEBYMoveHoopToPositionAndSetStitchIndex::describe(SERI::ISerContext& context) {
  // The base describes PositionX and PositionY first, which keeps StitchIndex third, as in the
  // constructor.
  TEbyPosition::describe(context);
  MSGI::describeSimple(context, "StitchIndex", StitchIndex);
}

void CMsgEBYHoopStatus::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "HoopType", HoopType);
  MSGI::describeSimple(context, "MovingStatus", MovingStatus);
  MSGI::describeSimple(context, "PosInHoopX", PosInHoopX);
  MSGI::describeSimple(context, "PosInHoopY", PosInHoopY);
  MSGI::describeSimple(context, "XSensorIsOk", XSensorIsOk);
  MSGI::describeSimple(context, "YSensorIsOk", YSensorIsOk);
}

// Takes no lock here: the two numbers rely on the channel's lock being held during delivery.
void CMsgEBYHoopStatus::keepOnDelivery() {
  TKeptOnDelivery::keepOnDelivery();
  gLastPosInHoopX = PosInHoopX;
  gLastPosInHoopY = PosInHoopY;
}

void CMsgEBYHoopStatus::getLastPosInHoop(std::int32_t& x, std::int32_t& y) {
  // One lock covers both reads, so x and y come from the same status.
  BTI::CMutexGuard guard(channel().getLock());
  x = gLastPosInHoopX;
  y = gLastPosInHoopY;
}

namespace detail {

// Needs one line for each class built on TKeptOnDelivery; a class left out would carry its last
// message into the next start-up.
void forgetKeptMessages() {
  MSGI::TLastMessage<CMsgEBYRunningIsAllowed>::forget();
  MSGI::TLastMessage<CMsgEBYModuleSensorsActiveState>::forget();
  MSGI::TLastMessage<CMsgEBYErrorCode>::forget();
  MSGI::TLastMessage<CMsgEBYStitchingStatus>::forget();
  MSGI::TLastMessage<CMsgEBYStitchingStopped>::forget();
  MSGI::TLastMessage<CMsgEBYHoopStatus>::forget();
  // Taken only after the forget calls, so none of them runs with this guard held.
  BTI::CMutexGuard guard(CMsgEBYHoopStatus::channel().getLock());
  gLastPosInHoopX = 0;
  gLastPosInHoopY = 0;
}

}  // namespace detail

}  // namespace EBYI
