// The script command that waits for a service test to reach a state: it
// succeeds when the last test response is, or becomes, the one it waits for.
#pragma once

#include <cstdint>
#include <memory>

#include "scripts/cmdi/cmd.h"

namespace SRCI {

class CMsgSRCTestResponse;

// Succeeds at once when the last test response equals "Response"; otherwise
// fails at once for a "TimeoutMs" of 0, else waits for a CMsgSRCTestResponse
// with that response: at most "TimeoutMs" when positive (then it fails),
// without limit when negative. Responses that arrive while it does not
// execute are ignored.
class CCmdSRCCheckTestResponse final : public CMDI::ICmd {
 public:
  class CReceiver;

  CCmdSRCCheckTestResponse();
  ~CCmdSRCCheckTestResponse() override;
  const char* getClassName() const override { return "CCmdSRCCheckTestResponse"; }
  // "TimeoutMs", "Response" (mandatory).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  // Stops listening.
  void onAbort() override;
  // A response arrived (the session's thread).
  void onMessage(CMsgSRCTestResponse& message);

  std::int32_t timeoutMs = 1;
  std::int32_t response = 1;

 private:
  void stopListening();

  // Made on the session's thread at the first execution that waits.
  std::unique_ptr<CReceiver> receiver_;
};

// Enters the command in the command factory.
void registerCCmdSRCCheckTestResponse();

}  // namespace SRCI
