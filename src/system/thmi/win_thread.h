// The holder of the screen's window thread, on which every user-interface
// owner runs. One holder exists at a time, installed and removed by the
// program entry; the thread manager asks it for the thread.
#pragma once

namespace oxf {
class OMThread;
}

namespace THMI {

class IWinThread {
 public:
  virtual ~IWinThread() = default;
  // The window thread; null once it was shut down.
  virtual oxf::OMThread* getThread() = 0;
  // Ends the window thread (effective once).
  virtual void shutdown() = 0;

  // Asserts that no holder is installed.
  static void setInstance(IWinThread* holder);
  // Asserts that a holder is installed.
  static IWinThread* instance();
  // The installed holder or null, without a check.
  static IWinThread* peekInstance() noexcept;
  // Asserts that a holder is installed; shuts it down, forgets and deletes
  // it.
  static void destroyInstance();
};

}  // namespace THMI
