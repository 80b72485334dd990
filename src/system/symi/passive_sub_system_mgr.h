// A subsystem manager that takes part in the life cycle and does nothing in
// it: every phase answers at once. The managers of subsystems that are not
// built yet are such managers, with their real names and thread defaults, so
// that the whole life cycle runs from the first day.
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
