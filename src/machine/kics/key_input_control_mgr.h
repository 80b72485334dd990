// Key input control's manager ("KIC", default priority 11): takes its one
// `CKeyInputControl` through the life cycle on its working thread.
//
// create: the statechart, in no state; read configuration: nothing to read;
// resolve relations: true once the message bus exists; initialise: the
// statechart starts listening (a start that fails is a fatal error);
// prepare terminate: the statechart leaves the bus; terminate: the
// statechart ends. The manager owns the statechart and deletes it with
// itself. Every other phase answers at once.
#pragma once

#include <memory>

#include "machine/kici/key_input_control_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace KICS {

class CKeyInputControl;

class CKeyInputControlMGR final : public SYMI::TPassiveSubSystemMGR<KICI::IKeyInputControlMGR> {
 public:
  CKeyInputControlMGR();
  ~CKeyInputControlMGR() override;

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;
  KICI::IKeyInputControl* getKeyInputControl() override;

  // Null before creation.
  CKeyInputControl* getControl() const noexcept { return control_.get(); }

 private:
  // Posts the event to the statechart; a refused post is an assertion
  // failure.
  void post(oxf::OMEvent* event);

  std::unique_ptr<CKeyInputControl> control_;
};

}  // namespace KICS
