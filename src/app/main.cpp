// The emulator's process entry: brings the statechart runtime up, runs until
// SIGINT or SIGTERM, and takes it down again. Exit code 1 when the runtime
// cannot be initialised, 0 after an orderly end.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <pthread.h>

#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/oxf.h"

namespace {

// Lets the start-up failure path be exercised from outside the process.
constexpr const char* kFailRuntimeEnv = "VYX_FAIL_RUNTIME_INIT";

}  // namespace

int main() {
  // Block the termination signals before any thread exists, so every thread
  // inherits the mask and only the waiter below ever takes them; nothing runs
  // in a signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const char* fail = std::getenv(kFailRuntimeEnv);
  if (fail != nullptr && std::strcmp(fail, "1") == 0) oxf::OXF::failNextInitialize();
  if (!oxf::OXF::initialize(10, 100, true)) {
    std::fprintf(stderr, "vyx: the statechart runtime cannot be initialised\n");
    return 1;
  }
  oxf::OXF::start();

  oxf::OMOSEventFlag terminate;
  oxf::OMOSThread signalWaiter(
      [&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        terminate.signal();
      },
      "signals");
  signalWaiter.start();
  std::puts("vyx: running (Ctrl+C ends it)");
  std::fflush(stdout);
  terminate.wait();
  signalWaiter.join();

  oxf::OXF::end();
  return 0;
}
