// The events of the UI statecharts. Life-cycle calls, token answers and bus
// messages arrive on any thread and travel to the object's own thread as
// these events; they come from the general heap. An event that carries a
// token or a bus message holds one reference to it and gives it up when the
// event is destroyed after dispatch, taken or not.
#pragma once

#include <cstdint>

#include "platform/oxf/om_event.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uici/ui_confirmation_token.h"

namespace MSBI {
class IMsg;
}

namespace UICI {

inline constexpr oxf::OMEventId evUICIInitializeId = 24801;
inline constexpr oxf::OMEventId evUICIDeInitializeId = 24802;
inline constexpr oxf::OMEventId evUICIStartId = 24803;
inline constexpr oxf::OMEventId evUICITerminateId = 24804;
inline constexpr oxf::OMEventId evUICIConfirmDoneId = 24805;
inline constexpr oxf::OMEventId evUICIConfirmFailedId = 24806;
inline constexpr oxf::OMEventId evUICIDispatchMsgId = 24807;
inline constexpr oxf::OMEventId evUICIEnterRunModeId = 24808;
inline constexpr oxf::OMEventId evUICIStartRunModeId = 24809;
inline constexpr oxf::OMEventId evUICIPrepareModeChangeId = 24810;
inline constexpr oxf::OMEventId evUICIUpdateDelayedId = 24811;
inline constexpr oxf::OMEventId evUICIEnterSetupId = 24812;
inline constexpr oxf::OMEventId evUICIExitSetupId = 24813;

// An event without parameters.
template <oxf::OMEventId Id>
class evUICIPlain final : public oxf::OMEvent {
 public:
  evUICIPlain() noexcept : OMEvent(Id) {}
};

// An event that carries a UI token.
template <oxf::OMEventId Id>
class evUICIWithToken final : public oxf::OMEvent {
 public:
  explicit evUICIWithToken(CUIConfirmationTokenPtr t) : OMEvent(Id), token(std::move(t)) {}
  CUIConfirmationTokenPtr token;
};

using evUICIInitialize = evUICIWithToken<evUICIInitializeId>;
using evUICIDeInitialize = evUICIWithToken<evUICIDeInitializeId>;
using evUICIStart = evUICIPlain<evUICIStartId>;
using evUICITerminate = evUICIPlain<evUICITerminateId>;
using evUICIConfirmDone = evUICIPlain<evUICIConfirmDoneId>;
using evUICIConfirmFailed = evUICIPlain<evUICIConfirmFailedId>;
using evUICIStartRunMode = evUICIPlain<evUICIStartRunModeId>;
using evUICIPrepareModeChange = evUICIWithToken<evUICIPrepareModeChangeId>;
using evUICIUpdateDelayed = evUICIPlain<evUICIUpdateDelayedId>;
using evUICIEnterSetup = evUICIPlain<evUICIEnterSetupId>;
using evUICIExitSetup = evUICIPlain<evUICIExitSetupId>;

// A bus message on its way to the object's thread, with one reference.
class evUICIDispatchMsg final : public oxf::OMEvent {
 public:
  // Takes over a reference the caller already holds.
  explicit evUICIDispatchMsg(MSBI::IMsg* m) noexcept : OMEvent(evUICIDispatchMsgId), msg(m) {}
  ~evUICIDispatchMsg() override;
  MSBI::IMsg* const msg;
};

class evUICIEnterRunMode final : public oxf::OMEvent {
 public:
  evUICIEnterRunMode(SYMI::ERunModes mode, SYMI::ESYMISubModes sub, CUIConfirmationTokenPtr t)
      : OMEvent(evUICIEnterRunModeId), runMode(mode), subMode(sub), token(std::move(t)) {}
  const SYMI::ERunModes runMode;
  const SYMI::ESYMISubModes subMode;
  CUIConfirmationTokenPtr token;
};

}  // namespace UICI
