// What the regulator's composite activities share (foot initialisation,
// service information, firmware download, sensor self-test): each is a
// statechart and at once one command on the composite runner. It drives the
// foot only through byte commands, which it queues on the second runner with
// itself as their owner; their reports come back as events on its own queue,
// so its transitions run one at a time on the regulator's thread. At its end
// it reports to its own owner and declares itself finished to the runner
// that runs it.
#pragma once

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "regulator/asl/klv_callbacks.h"
#include "regulator/asl/klv_command.h"
#include "system/symi/sub_system_mgr.h"

namespace MSBI {
class IMsg;
}

namespace ASL {

class CCommandRunner;

class CKlvActivity : public oxf::OMReactive, public CKlvCommand, public IKLVFootCB {
 public:
  CKlvActivity(const CKlvActivity&) = delete;
  CKlvActivity& operator=(const CKlvActivity&) = delete;

  // The runner of the byte commands (not owned).
  void setCommandRunner(CCommandRunner* runner) noexcept { runner_ = runner; }

  // Starts the behaviour; a refusal is a fatal error on the token, which is
  // otherwise released on return.
  void start(SYMI::TConfirmationTokenPtr token);
  // Posts the prepare-terminate; the token goes with the event.
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);

  // The reports of its byte commands, posted to itself.
  void commandDone() override;
  void commandFailed() override;
  void commandTimeout() override;
  // It reads nothing from the foot itself.
  void evaluateAnswer() override {}

 protected:
  // On the regulator's thread (the framework's main thread is an assertion
  // failure of `source`, the source of every assertion of the activity).
  CKlvActivity(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread, const char* source);

  // A refused post is an assertion failure.
  void postSelf(oxf::OMEvent* event);
  // The byte command on the second runner, reporting to this activity.
  void queue(CKlvCommand* command);
  // Stores the owner and the runner of this run.
  void takeCaller(IKLVFootCB* footCB, IKlvCommandExecutor* executor) noexcept;
  // The owner's report, then finished.
  void finish(void (IKLVFootCB::*report)());
  // Sends the message on the message bus (traced as an error when there is
  // none).
  static void sendOnBus(MSBI::IMsg* message);
  // An assertion failure of the activity's source.
  [[noreturn]] void refuse() const;

  template <class T>
  static bool is(const oxf::OMEvent& ev) noexcept {
    return ev.isTypeOf(T::kId);
  }

 private:
  const char* const source_;
  CCommandRunner* runner_ = nullptr;
};

}  // namespace ASL
