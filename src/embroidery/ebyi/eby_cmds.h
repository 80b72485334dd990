// The embroidery script commands: publish a hoop status, move the hoop by an
// offset or to a defined position, calibrate the module, detect the hoop,
// and read a defined position of the current hoop into session variables.
//
// A command that waits for an answer hears `CMsgEBYHoopStatus` through a
// receiver of its own, made at its first wait on the session's thread (a
// receiver needs a framework thread, and a script may be read on any
// thread), which hands it the statuses from then on. The receiver is
// detached when a script run starts (`onInitialize`) and attached only from
// the request to the first status; a status that comes while the command is
// not executing (after its time-out or an abort) is ignored. Time-outs are constants of the classes:
// - `CCmdEBYClearHoopStatus` ("PositionX", "PositionY"): publishes a status
//   of hoop type 1, moving status 1 at the position, both sensors not in
//   order, and succeeds; it waits for nothing.
// - `CCmdEBYMoveModuleRelative` ("OffsetX", "OffsetY"): fails at once
//   without an earlier status; else asks for the last status's position plus
//   the offset and succeeds on the next status, whatever it holds; fails
//   after 2500 ms.
// - `CCmdEBYMoveHoopToDefinedPosition` ("PositionId"): succeeds at once
//   without a hoop object; else asks for the position and waits, without a
//   time-out, for a status: moving status 2 fails, any other succeeds.
// - `CCmdEBYCalibrateModule`, `CCmdEBYDetectHoop` (no attributes): ask, then
//   moving status 1 succeeds and any other fails; they fail after 10000 ms
//   and 2500 ms.
// - `CCmdEBYGetHoopPosition` ("CmdId", "PositionX", "PositionY": the names
//   of the session variables): without a hoop object it fails and writes
//   nothing; else it writes the position that "CmdId" names (6 the reference
//   start point; with a hoop attached 0 the status position, 1 the bobbin
//   change, 2 the centre, 4 the start point, 5 the relocated position) and
//   succeeds, or writes 0, 0 and fails.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "embroidery/ebyi/eby_messages.h"
#include "scripts/cmdi/cmd.h"

namespace EBYI {

class CCmdEBYClearHoopStatus final : public CMDI::ICmd, public CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {
 public:
  const char* getClassName() const override { return "CCmdEBYClearHoopStatus"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
};

// What the waiting commands share: the hoop-status receiver and the end by
// time-out.
class CEbyHoopStatusCmd : public CMDI::ICmd {
 public:
  // Detaches the receiver.
  void onInitialize() override;
  // Detaches the receiver and fails.
  void onTimeout() override;

 protected:
  CEbyHoopStatusCmd() = default;
  // Attaches the receiver (made at the first wait) until the next status.
  void waitForStatus();
  // The first status while the command executes; the receiver is detached.
  virtual void onHoopStatus(const CMsgEBYHoopStatus& status) = 0;

 private:
  class CReceiver final : public CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver {
   public:
    explicit CReceiver(CEbyHoopStatusCmd& command) : command_(command) {}
    void onMessage(CMsgEBYHoopStatus& message) override;

   private:
    CEbyHoopStatusCmd& command_;
  };

  std::unique_ptr<CReceiver> receiver_;
};

class CCmdEBYMoveModuleRelative final : public CEbyHoopStatusCmd,
                                        public CMsgEBYMoveHoopToPosition::CMsgEBYMoveHoopToPositionSender {
 public:
  static constexpr std::int32_t kTimeoutMs = 2500;

  const char* getClassName() const override { return "CCmdEBYMoveModuleRelative"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;

 private:
  void onHoopStatus(const CMsgEBYHoopStatus& status) override;
};

class CCmdEBYMoveHoopToDefinedPosition final
    : public CEbyHoopStatusCmd,
      public CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionSender {
 public:
  const char* getClassName() const override { return "CCmdEBYMoveHoopToDefinedPosition"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t PositionId = 0;

 private:
  void onHoopStatus(const CMsgEBYHoopStatus& status) override;
};

class CCmdEBYCalibrateModule final : public CEbyHoopStatusCmd,
                                     public CMsgEBYCalibrateModule::CMsgEBYCalibrateModuleSender {
 public:
  static constexpr std::int32_t kTimeoutMs = 10000;

  const char* getClassName() const override { return "CCmdEBYCalibrateModule"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;

 private:
  void onHoopStatus(const CMsgEBYHoopStatus& status) override;
};

class CCmdEBYDetectHoop final : public CEbyHoopStatusCmd, public CMsgEBYDetectHoop::CMsgEBYDetectHoopSender {
 public:
  static constexpr std::int32_t kTimeoutMs = 2500;

  const char* getClassName() const override { return "CCmdEBYDetectHoop"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;

 private:
  void onHoopStatus(const CMsgEBYHoopStatus& status) override;
};

class CCmdEBYGetHoopPosition final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdEBYGetHoopPosition"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t CmdId = 0;
  std::string PositionX;
  std::string PositionY;
};

// Registers the six commands with the command factory.
void registerCommands();

}  // namespace EBYI
