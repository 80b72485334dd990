// Runs the emulator as a whole process, again and again, and reports how long
// it takes from the start of the process until the system runs (the line
// "vyx: running" appears once the first run mode is entered, after the
// system is initialised; the start banner and other trace lines may come
// before it) and from the stop request (SIGTERM) until the process has
// exited, less the system's own 500 ms pause before the end; and, as a user's
// Ctrl+C in the first seconds of a start meets it, from a stop request
// (SIGINT) 500 ms and 1200 ms after the process start (the latter while the
// start still looks for a host monitor, for up to 2 s) until the process has
// exited, the pause included (the goal is 2 s).
//
// Usage: startup_probe [runs] [path of vyx]   (defaults: 10, ../bin/vyx
// beside this probe)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/executable_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPauseMs = 500.0;
// The moments of the early stops after the spawn.
constexpr int kEarlyStopsMs[] = {500, 1200};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr const char* kRunningLine = "vyx: running";

// Reads the output line by line until a line that starts with the prefix;
// the lines before it (the start banner, traces) are passed over. False when
// the output ends first; `line` then holds the last line read.
bool readUpToLine(int fd, const char* prefix, std::string& line) {
  line.clear();
  std::string current;
  char c = 0;
  while (::read(fd, &c, 1) == 1) {
    if (c != '\n') {
      current += c;
      continue;
    }
    line = current;
    if (line.rfind(prefix, 0) == 0) return true;
    current.clear();
  }
  if (!current.empty()) line = current;
  return false;
}

struct Run {
  double startMs;
  double stopMs;
};

bool runOnce(const std::string& vyx, const std::string& settings, Run& run) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  ::setenv("VYX_SETTINGS_FILE", settings.c_str(), 1);
  char* argv[] = {const_cast<char*>(vyx.c_str()), nullptr};
  pid_t pid = 0;
  const Clock::time_point spawned = Clock::now();
  const int rc = posix_spawn(&pid, vyx.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    return false;
  }
  std::string line;
  const bool found = readUpToLine(pipeFds[0], kRunningLine, line);
  const Clock::time_point running = Clock::now();
  ::kill(pid, SIGTERM);
  // Whatever the system still writes while it stops must not fill the pipe
  // and hold it up.
  char rest[4096];
  while (::read(pipeFds[0], rest, sizeof(rest)) > 0) {
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const Clock::time_point exited = Clock::now();
  ::close(pipeFds[0]);
  if (!found || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "probe: unexpected run (last line '%s', status %d)\n", line.c_str(),
                 status);
    return false;
  }
  run = {ms(running - spawned), ms(exited - running) - kPauseMs};
  return true;
}

// Waits until the process's main thread blocks SIGINT (its "SigBlk" line
// in /proc), or until it has ended.
void waitForBlockedStopSignal(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  const unsigned long long bit = 1ULL << (SIGINT - 1);
  for (;;) {
    std::ifstream status(path);
    if (!status) return;
    std::string line;
    bool sawMask = false;
    while (std::getline(status, line)) {
      if (line.rfind("SigBlk:", 0) != 0) continue;
      sawMask = true;
      if ((std::strtoull(line.c_str() + 7, nullptr, 16) & bit) != 0) return;
    }
    if (!sawMask) return;
    // A zombie keeps its status file: an ended process blocks nothing.
    siginfo_t ended{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// One run stopped early: SIGINT `afterMs` after the spawn; the time from the
// signal until the process has exited, in `stopMs`.
bool stopEarly(const std::string& vyx, const std::string& settings, int afterMs, double& stopMs) {
  ::setenv("VYX_SETTINGS_FILE", settings.c_str(), 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(vyx.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, vyx.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  const Clock::time_point spawned = Clock::now();
  // Before its first step blocks the stop signals the process is not yet
  // the emulator (the loader and the sanitizers' start on a loaded machine
  // may take longer than the pause), and a signal then only kills it.
  waitForBlockedStopSignal(pid);
  std::this_thread::sleep_until(spawned + std::chrono::milliseconds(afterMs));
  const Clock::time_point asked = Clock::now();
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  stopMs = ms(Clock::now() - asked);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "probe: unexpected early stop (status %d)\n", status);
    return false;
  }
  return true;
}

void report(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%-36s min %7.1f ms  median %7.1f ms  max %7.1f ms\n", what, values.front(),
              values[values.size() / 2], values.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::string vyx = argc > 2 ? argv[2] : osl::executableFolder() + "/../bin/vyx";
  char pattern[] = "/tmp/vyx-probe-XXXXXX";
  const char* folder = ::mkdtemp(pattern);
  if (folder == nullptr) return 1;
  const std::string settings = std::string(folder) + "/settings.reg";
  std::vector<double> start;
  std::vector<double> stop;
  std::vector<double> early[std::size(kEarlyStopsMs)];
  for (int i = 0; i < runs; ++i) {
    Run run{};
    if (!runOnce(vyx, settings, run)) return 1;
    start.push_back(run.startMs);
    stop.push_back(run.stopMs);
    for (std::size_t at = 0; at < std::size(kEarlyStopsMs); ++at) {
      double earlyMs = 0.0;
      if (!stopEarly(vyx, settings, kEarlyStopsMs[at], earlyMs)) return 1;
      early[at].push_back(earlyMs);
    }
  }
  ::unlink(settings.c_str());
  ::rmdir(folder);
  std::printf("%d runs of %s\n", runs, vyx.c_str());
  report("process start -> running", start);
  report("stop request -> exit (less pause)", stop);
  for (std::size_t at = 0; at < std::size(kEarlyStopsMs); ++at) {
    char what[64];
    std::snprintf(what, sizeof what, "Ctrl+C %.1f s into the start -> exit", kEarlyStopsMs[at] / 1000.0);
    report(what, early[at]);
  }
  return 0;
}
