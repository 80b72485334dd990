// The presenter of the emulator's operating items: with the setting
// "DisplayItems" on, every operating item gets a control (see
// operating_item_control.h) made from the item's announcement, and a list
// chooses which controls are visible.
//
// The setting "DisplayItems" under "Software\Orvanel\Vyx\PFGWin32" in the
// settings store: missing or unreadable, it is written as 0 and counts as 0;
// 0 means no presenter (and, where the host has one, a hidden console); any
// other value makes one.
//
// Parts and threads:
// - the manager, made by the program entry before the emulator announces its
//   items and deleted at tear-down. Its construction registers the thread
//   owner "PFGWin32", which is handed the user interface's framework thread
//   "WinThread"; starts the operating-item thread; starts the creator on
//   "WinThread" and waits, without a time limit, until the creator has made
//   the environment there. "WinThread" is already dispatching when it is
//   handed out, so the wait ends;
// - the creator statechart (`CGuiEnvironmentCreator`, on "WinThread"): in its
//   one state, `evPFGWin32Startup` makes the environment, once;
// - the environment (`CGuiEnvironment`, on "WinThread"): receives every item
//   announcement and the value reports of the items it shows, makes the
//   controls and hands all window work to the operating-item thread; entries
//   go out through it as `CMsgPFEChangeItemValue`.
// Deleting the manager deletes the creator only: the environment, the
// controls and the operating-item thread stay until `endPresenter`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/pfei/item_messages.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"
#include "system/thmi/thread_owner.h"

namespace PFGWin32 {

class COperatingItemThread;

inline constexpr const char* kSettingsKey = "Software\\Orvanel\\Vyx\\PFGWin32";
inline constexpr const char* kDisplayItemsValue = "DisplayItems";

// Reads "DisplayItems" from the process's settings store (see above);
// answers whether it is nonzero.
bool isDisplayItemsEnabled();

// Hides the process's own top-level windows. A Linux console program owns no
// top-level window, so there is nothing to hide: it does nothing.
void hideOwnWindows();

// The presenter's thread owner: asks for the window thread.
class CPFGWin32ThreadOwnerConfiguration final : public THMI::IThreadOwner {
 public:
  const char* getName() const override { return "PFGWin32"; }
  unsigned getDefaultPriority() const override { return 30; }
  bool usesWindowThread() const override { return true; }
};

inline constexpr oxf::OMEventId evPFGWin32Startup_id = 19201;

class evPFGWin32Startup final : public oxf::OMEvent {
 public:
  explicit evPFGWin32Startup(std::uint32_t threadId) : OMEvent(evPFGWin32Startup_id), threadId_(threadId) {}
  std::uint32_t getThreadId() const noexcept { return threadId_; }

 private:
  std::uint32_t threadId_;
};

class CGuiEnvironment final : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                              public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver,
                              public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver {
 public:
  // On the framework thread whose receivers it becomes.
  explicit CGuiEnvironment(std::uint32_t threadId) : threadId_(threadId) {}
  // Leaves the value reports of every id it entered.
  ~CGuiEnvironment() override;

  // Output item: a new control, windows made on the operating-item thread.
  // Input item: enables the input of its control (which must exist).
  void onMessage(PFEI::CMsgPFEItemInitialized& message) override;
  // Hands a copy of the value to the control's thread.
  void onMessage(PFEI::CMsgPFEItemValueChanged& message) override;

 private:
  std::uint32_t threadId_;
  std::vector<std::string> shownIds_;
};

class CGuiEnvironmentCreator final : public oxf::OMReactive {
 public:
  explicit CGuiEnvironmentCreator(oxf::OMThread* thread) : OMReactive(thread) {}

  // Queues `evPFGWin32Startup` (asserts that it was taken) and waits until
  // the environment exists.
  void startup(std::uint32_t threadId);
  // Makes the environment (asserts that there is none yet) and signals.
  void createEnvironment(std::uint32_t threadId);

 private:
  using TLeafState = SYM::TLeaf<CGuiEnvironmentCreator>;
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);

  oxf::OMOSEventFlag created_;
  oxf::OMComponentState root_{*this, "CGuiEnvironmentCreator"};
  TLeafState running_{*this, "running", root_, &CGuiEnvironmentCreator::onRunning};
};

class CPlatformEmulatorStandardGuiMGR {
 public:
  // Makes the manager when "DisplayItems" is on; asserts when one exists.
  static void create();
  // Deletes the manager when there is one.
  static void destroy();
  static CPlatformEmulatorStandardGuiMGR* instance() noexcept;
  // Ends the operating-item thread and forgets the environment and every
  // control: the presenter as before its first start. After `destroy`, while
  // no item message is on its way to the environment.
  static void endPresenter();
  // The operating-item thread, or null.
  static COperatingItemThread* getOperatingItemThread() noexcept;
  // The environment, or null.
  static CGuiEnvironment* getEnvironment() noexcept;

 private:
  friend class CGuiEnvironmentCreator;
  CPlatformEmulatorStandardGuiMGR();
  ~CPlatformEmulatorStandardGuiMGR();

  CPFGWin32ThreadOwnerConfiguration owner_;
  std::unique_ptr<CGuiEnvironmentCreator> creator_;
};

}  // namespace PFGWin32
