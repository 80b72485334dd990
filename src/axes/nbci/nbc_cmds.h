// The script command of the needle-bar clutch: wait for a clutch state.
#pragma once

#include <cstdint>
#include <memory>

#include "axes/nbci/nbc_messages.h"
#include "scripts/cmdi/cmd.h"

namespace NBCI {

// "Clutched", "TimeoutMs": succeeds at once when the last state (clutched
// when none was ever delivered) is the one asked for; else TimeoutMs 0 fails
// at once, a positive one waits that long for the state, a negative one
// waits without limit. A time-out fails without a text.
//
// Its state receiver is made on the session's thread when it first waits
// (a command may be read on any thread) and is in the channel only while the
// command waits.
class CCmdNBCState final : public CMDI::ICmd {
 public:
  class CStateReceiver;

  CCmdNBCState();
  ~CCmdNBCState() override;
  const char* getClassName() const override { return "CCmdNBCState"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override { stopWaiting(); }
  void onMessage(const CMsgNBCStateChanged& message);

  bool Clutched = false;
  std::int32_t TimeoutMs = 1;

 private:
  void stopWaiting();

  std::unique_ptr<CStateReceiver> receiver_;
};

// Enters the command in the command factory.
void registerCommands();

}  // namespace NBCI
