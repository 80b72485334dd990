// The runner of the standard service script of a sub mode, and the model of
// its status text.
//
// The standard script of a sub mode is the member "<sub-mode name>.xml" of
// the archive "servicescriptsstandard.zip" in the data root, run as
// "servicescriptsstandard.zip|<sub-mode name>.xml" ("TestMainMotor" runs
// "servicescriptsstandard.zip|TestMainMotor.xml"). The sub modes 0, 1 and 2
// (Default, Idle, IdlePAM), and ids outside the sub-mode table, have none:
// a start there does nothing.
//
// `runScript` with start (0) or step (1) loads the script into a new
// executer on the calling thread and runs it: the status reads
// "Running...", then each output line of that script's session (lines of
// other sessions are left alone), and at the end "Successful!" or "Test
// failed!". The run is reported on the test-response channel
// (`CMsgSRCTestResponse`, which the bus bridge carries onto the bus as
// `CMsgSrcResponse`): 1 (running) at the start, 3 (passed) or 4 (failed) at
// the end, once the status has told its listeners the end. A script that
// does not load leaves the status "Failed to Load: " with the full name and
// reports nothing; a member the archive does not hold is left unread (no
// error line: the sub mode's test is another subsystem's), a member that is
// there but does not read is traced by the executer.
//
// A running script ends by its own end, by a response 3 or 4 from anybody
// else (the runner then ends the run as passed or failed and sends its own
// response as well, so the channel carries both), or after an abort
// request. The runner requests the abort, by setting the session variable
// "$abort" to 1.0, on a stop (2), on a second start or step, and on any
// user confirmation (`CMsgSRCTestUserConfirmed`). A script that declares
// "$abort" itself learns of the request and ends as it chooses; otherwise
// the executer ends it as failed. An abort request changes nothing by
// itself: the end comes with the executer's callback. The runner's own
// responses come back to it on the channel after the run has ended and are
// ignored, and so is a script's own response 1 or 2; a script that sends a
// response 3 or 4 itself ends its run there.
//
// The status stays after the run; `clearStatus` empties it. The text
// provider reads a buffer of 99 characters and the terminating zero: a
// longer status is cut, before a character reference ("&#1040;") that would
// not fit whole.
//
// References: the runner is a model and starts at count 0; its owner holds
// one. While a script runs the runner holds one on itself, given back as the
// last step of the end, so the owner's last release may leave it to go in
// the executer's callback. An executer never outlives its run: it is told to
// end (and deletes itself) when the run ends or does not load.
//
// Threads: the screen window thread only. The runner is made there (its
// receivers deliver on the thread that makes it), its executers run there
// and call back there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "scripts/cmdi/cmd_executer.h"
#include "scripts/cmdi/cmd_output.h"
#include "scripts/srci/service_test_msgs.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"

namespace UICSrc {

class CUICSrcScriptRunner : public CMDI::CCmdExecuter::ICmdExecuterCB,
                            public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver,
                            public UIF::CUIFDefaultPresentationModel,
                            public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender,
                            public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
                            public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver {
 public:
  static constexpr const char* kArchive = "servicescriptsstandard.zip";
  static constexpr const char* kAbortVariable = "$abort";
  static constexpr const char* kRunning = "Running...";
  static constexpr const char* kFailedToLoad = "Failed to Load: ";
  static constexpr const char* kSuccessful = "Successful!";
  static constexpr const char* kFailed = "Test failed!";
  // The text provider shows at most this many characters.
  static constexpr std::size_t kTextCapacity = 99;

  CUICSrcScriptRunner();
  ~CUICSrcScriptRunner() override;

  // The run mode is not read. Commands: 0 start and 1 step start the sub
  // mode's script, or request the abort of the running one; 2 stop requests
  // the abort; any other command does nothing.
  void runScript(std::int32_t runMode, std::int32_t subMode, std::int32_t command);
  // Empties the status and notifies.
  void clearStatus();
  // The owner's end: a running script is ended without an outcome (its
  // executer told to end, no response sent, the status left as it is) and
  // the runner lets go of the reference the run held. Nothing when no
  // script runs.
  void abandonRun();
  // The status, cut for the screen; the same provider on every call.
  UIF::IUIFTextProvider* getTextProvider() override;

  // "servicescriptsstandard.zip|<name>.xml", or "" for a sub mode without a
  // standard script.
  static std::string getScriptName(std::int32_t subMode);
  // How much of the text the screen shows: at most `capacity` bytes, cut
  // before a character reference that would not fit whole.
  static std::size_t shownLength(const std::string& text, std::size_t capacity) noexcept;

  const std::string& getStatus() const noexcept { return status_; }
  // Exactly while an executer runs a script.
  bool isRunning() const noexcept { return executer_ != nullptr; }
  // The session of the script that runs or ran last; 0 before the first.
  std::int32_t getSessionId() const noexcept { return sessionId_; }

  // The end of the script (the executer's thread, which is this one).
  void onCmdExecuterFailed() override { endRun(false); }
  void onCmdExecuterSuccessful() override { endRun(true); }
  // An output line: the status, when it is of the running session.
  void onMessage(CMDI::CMsgCMDOutput& message) override;
  // 3 or 4 ends the running script as passed or failed.
  void onMessage(SRCI::CMsgSRCTestResponse& message) override;
  // Any answer requests the abort of the running script.
  void onMessage(SRCI::CMsgSRCTestUserConfirmed& message) override;

 private:
  void requestAbort();
  void endRun(bool passed);

  std::string status_;
  std::int32_t sessionId_ = 0;
  std::array<char, kTextCapacity + 1> text_{};
  CMDI::CCmdExecuter* executer_ = nullptr;
  UIF::CUIFSimpleTextProvider* textProvider_ = nullptr;
};

}  // namespace UICSrc
