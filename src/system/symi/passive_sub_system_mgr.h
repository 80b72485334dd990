// The base of a subsystem manager: its thread-owner values from a table, and
// every phase answering at once until the manager overrides it. The managers
// of subsystems that are not built yet use it as it stands, with their real
// names and thread defaults, so that the whole life cycle runs from the first
// day; a built manager overrides the phases it takes part in and keeps the
// others' defaults.
//
// `Interface` is the manager's interface (`ISubSystemMGR` or the package's
// own); `Slot` is the type under which its package keeps it, which the
// destructor clears.
#pragma once

#include "system/sym/manager_slot.h"
#include "system/symi/sub_system_mgr.h"

namespace SYMI {

struct CThreadDefaults {
  const char* name;
  unsigned priority;
  unsigned stackSize = 0;
  bool shareable = false;
  bool windowThread = false;
};

template <class Interface, class Slot = Interface>
class TPassiveSubSystemMGR : public Interface {
 public:
  explicit TPassiveSubSystemMGR(const CThreadDefaults& defaults) : defaults_(defaults) {}
  ~TPassiveSubSystemMGR() override { SYM::TManagerSlot<Slot>::clear(this); }

  const char* getName() const override { return defaults_.name; }
  unsigned getDefaultStackSize() const override { return defaults_.stackSize; }
  bool isDefaultShareable() const override { return defaults_.shareable; }
  bool usesWindowThread() const override { return defaults_.windowThread; }
  unsigned getDefaultPriority() const override { return defaults_.priority; }

  void doCreateSubSystem() override {}
  void doInitialize(TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  void doTerminate() override {}

 private:
  const CThreadDefaults defaults_;
};

}  // namespace SYMI
