// A framework thread that blocks in a call outside the runtime (a socket's
// accept, receive or send) says so for the time of the call, so that the
// virtual clock's rest test does not take it for a busy thread and wait for
// it forever.
//
// Unlike the runtime's own primitives nobody wakes such a thread on its
// behalf: it counts itself in again when the call returns. So a drain may
// end while the call has its answer but the thread has not yet noted it; a
// test that waits for the outcome of such a call drains until it sees the
// outcome. Threads that are not counted are left alone. Such a thread stays
// a real OS thread while the runtime's threads are cooperative (it asks to
// stay native); a fiber that waits here ends the process with a report.
#pragma once

namespace oxf {

class OMOutsideWait {
 public:
  // `what` names the call for the rest test's report (a literal).
  explicit OMOutsideWait(const char* what) noexcept;
  ~OMOutsideWait();
  OMOutsideWait(const OMOutsideWait&) = delete;
  OMOutsideWait& operator=(const OMOutsideWait&) = delete;

 private:
  void* record_;
};

}  // namespace oxf
