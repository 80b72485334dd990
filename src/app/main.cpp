// The emulator's process entry: reads whether the operating items are shown
// and the test switches, watches for the user's stop request (SIGINT,
// SIGTERM, and SIGHUP when its terminal goes) and runs the system.
// Exit code 1 when the statechart runtime cannot be initialised, the data
// root is in use by another emulator or holds no factory data, 0 after an
// orderly end, 75 after an orderly end that restarts the machine (the run
// command starts it again).
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/application_main.h"
#include "emulator/pfgwin32/platform_emulator_standard_gui_mgr.h"
#include "machine/mac/machine_controller_mgr.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/oxf.h"
#include "update/auc/auc_stop_point.h"

namespace {

// Let the start-up failure path and the fatal-error path be exercised from
// outside the process.
constexpr const char* kFailRuntimeEnv = "VYX_FAIL_RUNTIME_INIT";
constexpr const char* kInjectStartupFaultEnv = "VYX_INJECT_STARTUP_FAULT";
// Names the restore's point (update/auc/auc_stop_point.h) at which the
// process stops itself, so that a test can kill it exactly there.
constexpr const char* kStopAtEnv = "VYX_STOP_AT";

bool isSwitchedOn(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// The first time the restore passes the point named in the environment,
// says so and stops the whole process (every thread) until it is killed or
// continued.
void stopAtNamedPoint(const char* point) {
  static std::atomic<bool> stopped{false};
  const char* wanted = std::getenv(kStopAtEnv);
  if (wanted == nullptr || std::strcmp(point, wanted) != 0 || stopped.exchange(true)) return;
  std::printf("vyx: stopped at %s\n", point);
  std::fflush(stdout);
  std::raise(SIGSTOP);
}

void announceRunning() {
  std::puts("vyx: running (Ctrl+C ends it)");
  std::fflush(stdout);
}

// Waits for the stop signals on a thread of its own and passes each on to
// the machine control, which ends the run; nothing runs in a signal handler.
// The signals are blocked from the first line of `main`, so one that comes
// before this thread reads them waits for it, and the request it makes is
// kept until the system can act on it.
class CStopSignalWatcher {
 public:
  explicit CStopSignalWatcher(const sigset_t& signals)
      : signalFd_(::signalfd(-1, &signals, SFD_CLOEXEC)),
        wakeFd_(::eventfd(0, EFD_CLOEXEC)),
        thread_([this] { watch(); }, "signals") {
    thread_.start();
  }
  ~CStopSignalWatcher() {
    const std::uint64_t one = 1;
    if (::write(wakeFd_, &one, sizeof(one)) < 0) std::perror("vyx: eventfd");
    thread_.join();
    ::close(signalFd_);
    ::close(wakeFd_);
  }
  CStopSignalWatcher(const CStopSignalWatcher&) = delete;
  CStopSignalWatcher& operator=(const CStopSignalWatcher&) = delete;

 private:
  void watch() {
    for (;;) {
      pollfd fds[2] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents != 0) return;
      signalfd_siginfo info;
      if ((fds[0].revents & POLLIN) != 0 && ::read(signalFd_, &info, sizeof(info)) > 0) {
        MAC::CMachineControllerMGR::onTerminationRequest();
      }
    }
  }

  int signalFd_;
  int wakeFd_;
  oxf::OMOSThread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  // Block the stop signals before any thread exists, so every thread inherits
  // the mask and only the watcher ever takes them. A closed terminal
  // (SIGHUP) ends the emulator as Ctrl+C does, so the log is written out.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  if (!PFGWin32::isDisplayItemsEnabled()) PFGWin32::hideOwnWindows();

  if (isSwitchedOn(kFailRuntimeEnv)) oxf::OXF::failNextInitialize();
  if (isSwitchedOn(kInjectStartupFaultEnv)) VYX::injectStartupFault();
  if (const char* point = std::getenv(kStopAtEnv); point != nullptr && *point != '\0') {
    AUC::setStopPointHook(&stopAtNamedPoint);
  }
  MAC::CMachineControllerMGR::setStartedNotice(&announceRunning);
  CStopSignalWatcher watcher(stopSignals);
  return VYX::applicationMain(argc, argv);
}
