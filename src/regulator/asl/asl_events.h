// The events of the stitch regulator's statecharts. Every request to one of
// its statecharts, from whatever thread, becomes one of these events, posted
// to the statechart and taken there one at a time on the regulator's thread.
//
// Ids run without gaps from 8201 (`evASLStartSewing`) to 8241
// (`evASLDoCalibrate`). Each class takes its objects from a pool of its own,
// named like the class (8 objects; 16 for `evASLStreamErrorOccurred`); an
// empty pool serves from the global allocation and says so once.
//
// Events carry what their poster hands over and own none of it, except the
// confirmation token, of which an event holds one reference for its whole
// life: deleting the event after dispatch releases it, and a phase whose
// token nobody kept counts as done. The completion and error events of the
// UART link are made once by their owners and posted again and again
// (delete-after-dispatch cleared), so the UART's callbacks never allocate.
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "system/symi/sub_system_mgr.h"

namespace ASL {

class CKlvCommand;
class IKLVFootCB;
class IModeCB;

inline constexpr oxf::OMEventId kFirstEventId = 8201;
inline constexpr oxf::OMEventId kLastEventId = 8241;

// The common part of every event class: its id, its type test and its pool.
template <class T, MMU::CPoolName Name, oxf::OMEventId Id>
class TAslEvent : public oxf::OMEvent, public MMU::CPooled<T, Name> {
 public:
  static constexpr oxf::OMEventId kId = Id;
  static constexpr const char* kName = Name.chars;

  TAslEvent() noexcept : oxf::OMEvent(Id) {}
  bool isTypeOf(oxf::OMEventId id) const noexcept override { return id == Id; }

  using MMU::CPooled<T, Name>::operator new;
  using MMU::CPooled<T, Name>::operator delete;
};

// An event that holds a confirmation token for its life.
template <class T, MMU::CPoolName Name, oxf::OMEventId Id>
class TAslTokenEvent : public TAslEvent<T, Name, Id> {
 public:
  explicit TAslTokenEvent(SYMI::TConfirmationTokenPtr token) noexcept : token(token) {}
  const SYMI::TConfirmationTokenPtr token;
};

// What the events that name a command carry: the command and the owner it
// reports to.
struct SCommandFields {
  CKlvCommand* const command;
  IKLVFootCB* const footCB;
};

template <class T, MMU::CPoolName Name, oxf::OMEventId Id>
class TAslCommandEvent : public TAslEvent<T, Name, Id>, public SCommandFields {
 public:
  TAslCommandEvent(CKlvCommand* command, IKLVFootCB* footCB) noexcept : SCommandFields{command, footCB} {}
};

// An event whose object is posted again and again by its owner.
template <class T, MMU::CPoolName Name, oxf::OMEventId Id>
class TAslReusableEvent : public TAslEvent<T, Name, Id> {
 public:
  TAslReusableEvent() noexcept { this->setDeleteAfterConsume(false); }
};

class evASLStartSewing final : public TAslEvent<evASLStartSewing, "evASLStartSewing", 8201> {
 public:
  explicit evASLStartSewing(bool enableKlvSwitchOff) noexcept : enableKlvSwitchOff(enableKlvSwitchOff) {}
  const bool enableKlvSwitchOff;
};
class evASLStopSewing final : public TAslEvent<evASLStopSewing, "evASLStopSewing", 8202> {};
class evASLOnStreamReceived final
    : public TAslReusableEvent<evASLOnStreamReceived, "evASLOnStreamReceived", 8203> {};
class evASLOnStreamSent final : public TAslReusableEvent<evASLOnStreamSent, "evASLOnStreamSent", 8204> {};
class evASLRead final : public TAslEvent<evASLRead, "evASLRead", 8205> {
 public:
  evASLRead(std::uint8_t* buffer, std::int32_t count) noexcept : buffer(buffer), count(count) {}
  std::uint8_t* const buffer;
  const std::int32_t count;
};
class evASLWrite final : public TAslEvent<evASLWrite, "evASLWrite", 8206> {
 public:
  evASLWrite(const std::uint8_t* data, std::int32_t count) noexcept : data(data), count(count) {}
  const std::uint8_t* const data;
  const std::int32_t count;
};
class evASLOnCommandExecuted final
    : public TAslEvent<evASLOnCommandExecuted, "evASLOnCommandExecuted", 8207> {};
class evASLExecuteCommand final : public TAslCommandEvent<evASLExecuteCommand, "evASLExecuteCommand", 8208> {
 public:
  using TAslCommandEvent::TAslCommandEvent;
};
class evASLAddToCmdList final : public TAslCommandEvent<evASLAddToCmdList, "evASLAddToCmdList", 8209> {
 public:
  using TAslCommandEvent::TAslCommandEvent;
};
class evASLDoPrepareTerminate final
    : public TAslTokenEvent<evASLDoPrepareTerminate, "evASLDoPrepareTerminate", 8210> {
 public:
  using TAslTokenEvent::TAslTokenEvent;
};
class evASLCommandDone final : public TAslEvent<evASLCommandDone, "evASLCommandDone", 8211> {};
class evASLCommandFailed final : public TAslEvent<evASLCommandFailed, "evASLCommandFailed", 8212> {};
class evASLModeIs final : public TAslEvent<evASLModeIs, "evASLModeIs", 8213> {
 public:
  explicit evASLModeIs(char mode) noexcept : mode(mode) {}
  const char mode;
};
class evASLCommandTimeout final : public TAslEvent<evASLCommandTimeout, "evASLCommandTimeout", 8214> {};
class evASLApplicationStarted final
    : public TAslEvent<evASLApplicationStarted, "evASLApplicationStarted", 8215> {};
class evASLOnRunToPositionDone final
    : public TAslEvent<evASLOnRunToPositionDone, "evASLOnRunToPositionDone", 8216> {};
class evASLFabricNotMoved final : public TAslEvent<evASLFabricNotMoved, "evASLFabricNotMoved", 8217> {};
class evASLTestKlvSensor final : public TAslTokenEvent<evASLTestKlvSensor, "evASLTestKlvSensor", 8218> {
 public:
  using TAslTokenEvent::TAslTokenEvent;
};
class evASLDoPrepareModeChange final
    : public TAslTokenEvent<evASLDoPrepareModeChange, "evASLDoPrepareModeChange", 8219> {
 public:
  using TAslTokenEvent::TAslTokenEvent;
};
class evASLResolutionIs final : public TAslEvent<evASLResolutionIs, "evASLResolutionIs", 8220> {
 public:
  explicit evASLResolutionIs(float resolution) noexcept : resolution(resolution) {}
  const float resolution;
};
class evASLxyDataIs final : public TAslEvent<evASLxyDataIs, "evASLxyDataIs", 8221> {
 public:
  evASLxyDataIs(std::int32_t x, std::int32_t y) noexcept : x(x), y(y) {}
  const std::int32_t x;
  const std::int32_t y;
};
class evASLDoStopTestKlvSensor final
    : public TAslTokenEvent<evASLDoStopTestKlvSensor, "evASLDoStopTestKlvSensor", 8222> {
 public:
  using TAslTokenEvent::TAslTokenEvent;
};
class evASLOnCommandTimeout final
    : public TAslCommandEvent<evASLOnCommandTimeout, "evASLOnCommandTimeout", 8223> {
 public:
  using TAslCommandEvent::TAslCommandEvent;
};
class evASLOnCommandFailed final : public TAslCommandEvent<evASLOnCommandFailed, "evASLOnCommandFailed", 8224> {
 public:
  using TAslCommandEvent::TAslCommandEvent;
};
class evASLLedIsOn final : public TAslEvent<evASLLedIsOn, "evASLLedIsOn", 8225> {
 public:
  explicit evASLLedIsOn(bool isOn) noexcept : isOn(isOn) {}
  const bool isOn;
};
class evASLDownloadIsNecessary final
    : public TAslEvent<evASLDownloadIsNecessary, "evASLDownloadIsNecessary", 8226> {};
class evASLDoStart final : public TAslEvent<evASLDoStart, "evASLDoStart", 8227> {};
class evASLdoStartDownload final : public TAslEvent<evASLdoStartDownload, "evASLdoStartDownload", 8228> {};
class evASLStartKLVTest final : public TAslEvent<evASLStartKLVTest, "evASLStartKLVTest", 8229> {};
class evASLDoEnterStitchRegulatorMode final
    : public TAslTokenEvent<evASLDoEnterStitchRegulatorMode, "evASLDoEnterStitchRegulatorMode", 8230> {
 public:
  using TAslTokenEvent::TAslTokenEvent;
};
class evASLMainDriveBlocked final : public TAslEvent<evASLMainDriveBlocked, "evASLMainDriveBlocked", 8231> {};
class evASLStreamErrorOccurred final
    : public TAslReusableEvent<evASLStreamErrorOccurred, "evASLStreamErrorOccurred", 8232> {
 public:
  explicit evASLStreamErrorOccurred(std::int32_t error) noexcept : error(error) {}
  const std::int32_t error;
};
class evASLResetUartDevice final : public TAslEvent<evASLResetUartDevice, "evASLResetUartDevice", 8233> {};
class evASLGetMode final : public TAslEvent<evASLGetMode, "evASLGetMode", 8234> {
 public:
  explicit evASLGetMode(IModeCB* modeCB) noexcept : modeCB(modeCB) {}
  IModeCB* const modeCB;
};
class evASLSetSecuringStitches final
    : public TAslEvent<evASLSetSecuringStitches, "evASLSetSecuringStitches", 8235> {};
class evASLTimeElapsed final : public TAslEvent<evASLTimeElapsed, "evASLTimeElapsed", 8236> {};
class evASLOnCommandCancelled final
    : public TAslEvent<evASLOnCommandCancelled, "evASLOnCommandCancelled", 8237> {};
class evASLCheckResult final : public TAslEvent<evASLCheckResult, "evASLCheckResult", 8238> {};
class evASLDownloadFailed final : public TAslEvent<evASLDownloadFailed, "evASLDownloadFailed", 8239> {};
class evASLSystemModeChanged final
    : public TAslEvent<evASLSystemModeChanged, "evASLSystemModeChanged", 8240> {};
class evASLDoCalibrate final : public TAslEvent<evASLDoCalibrate, "evASLDoCalibrate", 8241> {};

// Posts the event to the statechart; a refused post deletes it and is an
// assertion failure of the poster's source.
void post(oxf::OMReactive& target, oxf::OMEvent* event, const char* source);

}  // namespace ASL
