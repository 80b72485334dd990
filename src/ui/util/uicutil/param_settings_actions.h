// The actions that deal with parameter changes as a whole: store them
// (apply and save), throw them away (revert and save), reset every
// parameter of an application scope to its factory value, clear one layer;
// the in-memory snapshot of a few parameters that a page can send back to
// undo its own changes; and the message-bus actions that share the
// start-up check for the bus.
//
// Layers: 0 DEFAULT, 1 USER, 2 TEMP. Application scopes: 8 the sewing
// parameters, 4 the embroidery parameters, 12 both, 16 the parameters with
// scope bit 16.
//
// Every request is posted; the parameter owners apply it on their own
// threads and nothing here learns whether one did.
//
// Threads: the screen window thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_observer_registry.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_parameters.h"
#include "system/tcsi/trace_source.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

// True when the process has a message bus manager with a bus; otherwise
// the line "<owner>: no MSBI::IMsgBusMGR available!" at level 1 on the
// given trace source (the package's without one), and false.
bool checkMessageBus(std::string_view owner, TCSI::CTraceSource& source);
bool checkMessageBus(std::string_view owner);

// A snapshot of a few parameters: the save action takes their last
// published values (none for an id never published), the restore action
// sends them back as change requests, in the saved order, as often as it is
// run; a new save replaces the snapshot. As a thing it is deleted by
// `terminate`.
class CUIActionSaveRestoreParams : public UICI::IUIThing,
                                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  class CActionSave : public UICI::IUIAction {
   public:
    // A null owner is an assertion failure.
    CActionSave(std::vector<std::int32_t> ids, CUIActionSaveRestoreParams* owner);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    const std::vector<std::int32_t> ids_;
    CUIActionSaveRestoreParams* const owner_;
  };

  class CActionRestore : public UICI::IUIAction {
   public:
    // A null owner is an assertion failure.
    explicit CActionRestore(CUIActionSaveRestoreParams* owner);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUIActionSaveRestoreParams* const owner_;
  };

  // The sub-application's parameter cache; null is an assertion failure.
  explicit CUIActionSaveRestoreParams(UICI::CUIParameters* cache);

  // New actions, count 0.
  CActionSave* createSaveAction(std::int32_t first);
  CActionSave* createSaveAction(std::int32_t first, std::int32_t second);
  CActionSave* createSaveAction(std::int32_t first, std::int32_t second, std::int32_t third);
  CActionRestore* createRestoreAction() { return new CActionRestore(this); }

  void save(const std::vector<std::int32_t>& ids);
  void restore();

  bool create() override { return true; }
  bool resolveRelations() override { return true; }
  void terminate() override;

  const std::vector<PARI::TParameterConstPtr>& getSaved() const noexcept { return saved_; }

 private:
  std::vector<PARI::TParameterConstPtr> saved_;
  UICI::CUIParameters* const cache_;
};

// The base of the clearing and resetting actions: a thing that holds a
// reference to itself from `create` to `terminate` and needs the message
// bus.
class CUIActionParamSettings : public UICI::IUIAction, public UICI::IUIThing {
 public:
  using UICI::IUIAction::execute;
  bool create() override;
  bool resolveRelations() override;
  void terminate() override;
};

// Clears one layer of every parameter.
class CUIActionParamClearSettings : public CUIActionParamSettings,
                                    public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender {
 public:
  explicit CUIActionParamClearSettings(std::int32_t layer) : layer_(layer) {}
  using CUIActionParamSettings::execute;
  void execute(float value) override;
  std::int32_t getLayer() const noexcept { return layer_; }

 private:
  const std::int32_t layer_;
};

// Resets every parameter of its scope to the factory value; with the
// sewing parameters among them also the sewing controller's stitch
// settings. The scope it sends is the last one set; asked for its scope it
// answers the default of every scope holder.
class CUIActionParamResetAllToFactory
    : public CUIActionParamSettings,
      public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender,
      public PARI::IAppScope {
 public:
  explicit CUIActionParamResetAllToFactory(std::int32_t scope) : scope_(scope) {}
  using CUIActionParamSettings::execute;
  void execute(float value) override;
  void setAppScope(std::int32_t scope) override { scope_ = scope; }
  std::int32_t getScopeSent() const noexcept { return scope_; }

 private:
  std::int32_t scope_;
};

// Asks every parameter owner to store its parameters.
class CUIActionParamApplyAndSave : public UICI::CUIActionContainer,
                                   public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
 public:
  using UICI::CUIActionContainer::execute;
  void execute(float value) override;
  // The own reference, then the children's phases.
  bool create() override;
  void terminate() override;

 protected:
  void onLastRelease() override;
};

// Throws the changes away: clears TEMP, then USER, then stores.
class CUIActionParamRevertAndSave : public UICI::CUIActionContainer {
 public:
  // Makes the three actions as its children, then creates them.
  bool create() override;
  void terminate() override;

 protected:
  void onLastRelease() override;
};

// The choice of the scope to reset as list positions (0 sewing, 1
// embroidery, 2 both) and the button action that resets it, optionally
// after an extra action that learns the same scope.
class CUIModelResetToFactory : public UICI::IUIThing, public UIF::CUIFValueModel {
 public:
  CUIModelResetToFactory(std::int32_t scope, UICI::IUIAction* extraAction, PARI::IAppScope* extraScopeTarget);
  ~CUIModelResetToFactory() override;

  // What a button runs: the extra action and the reset, or the reset alone;
  // none before `create`.
  UIF::IUIFActionCB* getAction() const noexcept { return exposed_; }
  std::int32_t getScope() const noexcept { return scope_; }

  float getDefault() override { return -1.0f; }
  float getMin() override { return 0.0f; }
  float getMax() override { return 2.0f; }
  float getValue() override;
  // Picks the scope, hands it on and notifies, also when it stays.
  void setValue(float value) override;

  bool create() override;
  void terminate() override;

 private:
  std::int32_t scope_;
  UICI::CUIActionContainer* container_ = nullptr;
  PARI::IAppScope* extraScopeTarget_;
  UIF::IUIFActionCB* exposed_ = nullptr;
  CUIActionParamResetAllToFactory* reset_ = nullptr;
  MMU::CRcPtr<UICI::IUIAction> extraAction_;
};

// The base of the actions that post a message on the bus: a thing that
// holds a reference to itself from `create` to `terminate` and needs the
// bus.
class CUIActionMsg : public UICI::IUIThing, public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  bool create() override;
  bool resolveRelations() override;
  void terminate() override;
};

// Asks the system to enter its initial mode.
class CUIActionEnterInitialMode : public CUIActionMsg {
 public:
  using CUIActionMsg::execute;
  void execute(float value) override;
};

}  // namespace UICUtil
