// The machine controller's channel messages besides the mode notice
// (msg_mac_system_mode_changed.h): the requests to change, lock and unlock
// the run mode, the refusal of a request, and the hand-over of the
// calibration and prepare-mode-change phases to scripts.
//
// Nobody learns the outcome of a request from the request: every request is
// answered by a `CMsgMACSystemModeChanged` or a
// `CMsgMACRequestedSystemModeNotSet`, which carry no request identity, so
// every waiting party takes every answer for its own. The refusal of a
// return to the previous mode names no mode: run mode 8, sub mode 161.
//
// The two phase messages carry the phase's confirmation token in memory
// only: a message read from a stream or made by name has none. The message
// keeps its reference until it is destroyed, so a phase whose message nobody
// holds on to is done once the message has been handled (or found no
// receiver).
#pragma once

#include <cstdint>
#include <utility>

#include "core/msgi/msg_class.h"
#include "system/symi/sub_system_mgr.h"

namespace MACI {

namespace detail {
// The send line of the mode messages: "<seq> >>> <sender>: <mode text>".
void traceModeSent(MSGI::IMessage& message, TCSI::CTraceSource& source, std::int32_t runMode,
                   std::int32_t subMode);
}  // namespace detail

// Request: change to the run mode and sub mode.
class CMsgMACChangeSystemMode final : public MSGI::TMessage<CMsgMACChangeSystemMode, "CMsgMACChangeSystemMode"> {
 public:
  CMsgMACChangeSystemMode() = default;
  CMsgMACChangeSystemMode(std::int32_t runMode, std::int32_t subMode) : RunMode(runMode), SubMode(subMode) {}

  // "RunMode", then "SubMode", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  void traceSent(TCSI::CTraceSource& source) override;
  std::int32_t getRunMode() const noexcept { return RunMode; }
  std::int32_t getSubMode() const noexcept { return SubMode; }

  class CMsgMACChangeSystemModeSender : public MSGI::IMsgSender {
   public:
    CMsgMACChangeSystemModeSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t runMode, std::int32_t subMode) {
      return IMsgSender::send(new CMsgMACChangeSystemMode(runMode, subMode));
    }
    using IMsgSender::send;
  };

  class CMsgMACChangeSystemModeReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMACChangeSystemModeReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMACChangeSystemMode(CMsgMACChangeSystemMode& message) = 0;
  };

  std::int32_t RunMode = 0;
  std::int32_t SubMode = 0;
};

// Request: back to the previous mode.
class CMsgMACChangeToPreviousSystemMode final
    : public MSGI::TMessage<CMsgMACChangeToPreviousSystemMode, "CMsgMACChangeToPreviousSystemMode"> {
 public:
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgMACChangeToPreviousSystemModeSender : public MSGI::IMsgSender {
   public:
    CMsgMACChangeToPreviousSystemModeSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgMACChangeToPreviousSystemMode()); }
    using IMsgSender::send;
  };

  class CMsgMACChangeToPreviousSystemModeReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMACChangeToPreviousSystemModeReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMACChangeToPreviousSystemMode(CMsgMACChangeToPreviousSystemMode& message) = 0;
  };
};

// Lock true blocks run-mode changes by one more level, Lock false releases
// one level.
class CMsgMACLockSystemMode final : public MSGI::TMessage<CMsgMACLockSystemMode, "CMsgMACLockSystemMode"> {
 public:
  CMsgMACLockSystemMode() = default;
  explicit CMsgMACLockSystemMode(bool lock) : Lock(lock) {}

  // "Lock", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  bool getLock() const noexcept { return Lock; }

  class CMsgMACLockSystemModeSender : public MSGI::IMsgSender {
   public:
    CMsgMACLockSystemModeSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool lock) { return IMsgSender::send(new CMsgMACLockSystemMode(lock)); }
    using IMsgSender::send;
  };

  class CMsgMACLockSystemModeReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMACLockSystemModeReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMACLockSystemMode(CMsgMACLockSystemMode& message) = 0;
  };

  // Blocks run-mode changes by one level while it lives: Lock true when
  // made, Lock false when destroyed. Made and destroyed on a working thread.
  class CLockSystemMode final : public CMsgMACLockSystemModeSender {
   public:
    CLockSystemMode() { (void)send(true); }
    ~CLockSystemMode() override { (void)send(false); }
    CLockSystemMode(const CLockSystemMode&) = delete;
    CLockSystemMode& operator=(const CLockSystemMode&) = delete;
  };

  bool Lock = false;
};

// Request: release one level of blocking, then back to the previous mode.
class CMsgMACUnlockAndChangeToPreviousSystemMode final
    : public MSGI::TMessage<CMsgMACUnlockAndChangeToPreviousSystemMode,
                            "CMsgMACUnlockAndChangeToPreviousSystemMode"> {
 public:
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgMACUnlockAndChangeToPreviousSystemModeSender : public MSGI::IMsgSender {
   public:
    CMsgMACUnlockAndChangeToPreviousSystemModeSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgMACUnlockAndChangeToPreviousSystemMode()); }
    using IMsgSender::send;
  };

  class CMsgMACUnlockAndChangeToPreviousSystemModeReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMACUnlockAndChangeToPreviousSystemModeReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMACUnlockAndChangeToPreviousSystemMode(
        CMsgMACUnlockAndChangeToPreviousSystemMode& message) = 0;
  };
};

// A request was not carried out: the requested modes, or run mode 8 and sub
// mode 161 for a return to the previous mode.
class CMsgMACRequestedSystemModeNotSet final
    : public MSGI::TMessage<CMsgMACRequestedSystemModeNotSet, "CMsgMACRequestedSystemModeNotSet"> {
 public:
  CMsgMACRequestedSystemModeNotSet() = default;
  CMsgMACRequestedSystemModeNotSet(std::int32_t runMode, std::int32_t subMode)
      : RunMode(runMode), SubMode(subMode) {}

  // "RunMode", then "SubMode", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  void traceSent(TCSI::CTraceSource& source) override;
  std::int32_t getRunMode() const noexcept { return RunMode; }
  std::int32_t getSubMode() const noexcept { return SubMode; }

  class CMsgMACRequestedSystemModeNotSetSender : public MSGI::IMsgSender {
   public:
    CMsgMACRequestedSystemModeNotSetSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t runMode, std::int32_t subMode) {
      return IMsgSender::send(new CMsgMACRequestedSystemModeNotSet(runMode, subMode));
    }
    using IMsgSender::send;
  };

  class CMsgMACRequestedSystemModeNotSetReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMACRequestedSystemModeNotSetReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMACRequestedSystemModeNotSet(CMsgMACRequestedSystemModeNotSet& message) = 0;
  };

  std::int32_t RunMode = 0;
  std::int32_t SubMode = 0;
};

// The system is about to change to the modes; a holder of the token delays
// the change until it lets the token go, or fails it with a fatal error.
class CMsgMACPrepareModeChange final
    : public MSGI::TMessage<CMsgMACPrepareModeChange, "CMsgMACPrepareModeChange"> {
 public:
  CMsgMACPrepareModeChange() = default;
  CMsgMACPrepareModeChange(std::int32_t runMode, std::int32_t subMode, SYMI::TConfirmationTokenPtr token)
      : RunMode(runMode), SubMode(subMode), token_(std::move(token)) {}

  // "RunMode", then "SubMode", both mandatory; the token is not streamed.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  void traceSent(TCSI::CTraceSource& source) override;
  std::int32_t getRunMode() const noexcept { return RunMode; }
  std::int32_t getSubMode() const noexcept { return SubMode; }
  // A counted copy; empty when the message carries none.
  SYMI::TConfirmationTokenPtr getConfirmationToken() const { return token_; }

  class CMsgMACPrepareModeChangeSender : public MSGI::IMsgSender {
   public:
    CMsgMACPrepareModeChangeSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t runMode, std::int32_t subMode, SYMI::TConfirmationTokenPtr token) {
      return IMsgSender::send(new CMsgMACPrepareModeChange(runMode, subMode, std::move(token)));
    }
    using IMsgSender::send;
  };

  class CMsgMACPrepareModeChangeReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMACPrepareModeChangeReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMACPrepareModeChange(CMsgMACPrepareModeChange& message) = 0;
  };

  std::int32_t RunMode = 0;
  std::int32_t SubMode = 0;

 private:
  SYMI::TConfirmationTokenPtr token_;
};

// The system is in its calibration (PostCalibrate false) or post-calibration
// phase; the token is the phase's confirmation.
class CMsgMACSystemDoCalibrate final
    : public MSGI::TMessage<CMsgMACSystemDoCalibrate, "CMsgMACSystemDoCalibrate"> {
 public:
  CMsgMACSystemDoCalibrate() = default;
  CMsgMACSystemDoCalibrate(SYMI::TConfirmationTokenPtr token, bool postCalibrate)
      : PostCalibrate(postCalibrate), token_(std::move(token)) {}

  // "PostCalibrate", mandatory; the token is not streamed.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  bool getPostCalibrate() const noexcept { return PostCalibrate; }
  // A counted copy; empty when the message carries none.
  SYMI::TConfirmationTokenPtr getConfirmationToken() const { return token_; }

  class CMsgMACSystemDoCalibrateSender : public MSGI::IMsgSender {
   public:
    CMsgMACSystemDoCalibrateSender() : IMsgSender(&channel()) {}
    std::uint32_t send(SYMI::TConfirmationTokenPtr token, bool postCalibrate) {
      return IMsgSender::send(new CMsgMACSystemDoCalibrate(std::move(token), postCalibrate));
    }
    using IMsgSender::send;
  };

  class CMsgMACSystemDoCalibrateReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMACSystemDoCalibrateReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMACSystemDoCalibrate(CMsgMACSystemDoCalibrate& message) = 0;
  };

  bool PostCalibrate = false;

 private:
  SYMI::TConfirmationTokenPtr token_;
};

// The pools and channels of the eight messages.
void buildStatics();
// Enters the eight message classes in the message factory.
void registerMessages();

}  // namespace MACI
