// The thread manager: decides on which framework thread each thread owner
// runs, with which priority, stack and event-queue size, and keeps the names
// of all threads for traces.
//
// - Owners on the window thread all share the holder's "WinThread".
// - Every other owner gets a working thread of its own, configured from its
//   entry in "ThreadOwnerData.xml" or, without one, from the owner's
//   defaults. A working thread whose owners have all unregistered keeps
//   running under the name "No Owner" and is taken over by the next owner
//   that registers.
// - The thread that creates the manager is named "Main"; other framework
//   threads may register themselves by name ("SYM", "WinThread").
//
// The configuration file is read once, when the manager is made, through the
// file-access service (thread_owner_config.h: where it is looked for, the
// copy into the data root, and a damaged file taken not at all).
//
// Threads: every public operation holds the manager's recursive lock, so any
// thread may ask; registration happens on the entry's thread at start-up and
// unregistration on the owners' threads at the end. The manager owns the
// working threads; destroying it ends and joins them (they must have no owner
// left by then).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/oxf/os_mutex.h"
#include "system/thm/configuration_item.h"
#include "system/thm/thread_owner_config.h"
#include "system/thmi/thread_owner.h"
#include "system/thmi/working_thread.h"

namespace oxf {
class OMThread;
}
namespace BTI {
class ITypedWriter;
}

namespace THM {

// A framework thread and the owners that run on it.
class CWorkingThread final : public THMI::IWorkingThread {
 public:
  // Creates and starts the thread for the owner, with the item's settings.
  CWorkingThread(THMI::IThreadOwner& owner, const CConfigurationItem& item);
  // Asserts that no owner is left; ends and joins the thread.
  ~CWorkingThread() override;

  std::string getName() const override { return name_; }
  std::uint32_t getOSThreadId() const override;
  std::int32_t getPriority() const override { return priority_; }
  oxf::OMThread* getThread() const override { return thread_.get(); }

  bool isShareable() const noexcept { return shareable_; }
  bool hasOwners() const noexcept { return !owners_.empty(); }
  void addOwner(THMI::IThreadOwner& owner, const CConfigurationItem& item);
  void removeOwner(THMI::IThreadOwner& owner);

 private:
  void updateName();

  bool shareable_;
  std::string name_;
  std::int32_t priority_;
  std::unique_ptr<oxf::OMThread> thread_;
  std::vector<THMI::IThreadOwner*> owners_;
};

class CThreadMgr {
 public:
  // Asserts that no manager exists. Names the calling thread "Main" and
  // looks for the configuration.
  static void create();
  // Asserts that a manager exists.
  static CThreadMgr& instance();
  static bool exists() noexcept;
  // Asserts that a manager exists; deletes it.
  static void destroyInstance();

  void registerThreadOwner(THMI::IThreadOwner* owner);
  void unregisterThreadOwner(THMI::IThreadOwner* owner);
  void registerThread(oxf::OMThread* thread, const char* name);

  // The framework thread registered for the calling thread; asserts that
  // there is one and that it is not the runtime's main thread.
  oxf::OMThread* getCurrentThread();
  oxf::OMThread* getThreadByOSThread(std::uint32_t osThreadId);
  std::string getThreadName(std::uint32_t osThreadId);
  std::int32_t getThreadPriority(std::uint32_t osThreadId);
  const CConfigurationItem* getConfigurationItem(const std::string& name);
  // The working threads whose priority level, taken as an unsigned number,
  // is at most the limit, in ascending id order.
  std::vector<THMI::IWorkingThread*> getWorkingThreads(std::uint32_t limit);
  // The owners that the configuration lacks, or that there was none; answers
  // whether there is something to report.
  bool getConfigurationReport(std::string& text);
  void writeThreadList(BTI::ITypedWriter& writer);
  bool isConfigurationLoaded();

 private:
  CThreadMgr();
  ~CThreadMgr();
  CThreadMgr(const CThreadMgr&) = delete;
  CThreadMgr& operator=(const CThreadMgr&) = delete;

  void nameCurrentThread(const char* name);
  void loadConfiguration();
  CConfigurationItem& getOwnerConfiguration(const THMI::IThreadOwner& owner);

  oxf::OMOSMutex lock_;
  bool configurationLoaded_ = false;
  std::map<std::uint32_t, std::string> threadNames_;
  std::map<std::uint32_t, oxf::OMThread*> threads_;
  TConfiguration configuration_;
  std::map<std::uint32_t, std::unique_ptr<CWorkingThread>> workingThreads_;
};

}  // namespace THM
