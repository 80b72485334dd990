// Runs UI actions on the machine's keys: a UI component binds an action to
// a virtual function code (a machine function, which the key-code map
// makes of the key states), simply (one run per report) or repeating (one
// run at the press, then one every interval until the release function).
//
// Each delegator owns its own key-code handler, which calls only the newest
// callback of a function: within one delegator the binding made last for a
// code shadows the earlier ones until it goes. Besides the plain list of
// bindings (which deactivation deletes, so a component binds again on each
// activation) the delegator keeps a stack of bindings per code, driven by
// push and pop actions that windows run as they come and go; only the top
// of a stack is enabled. Repeats advance on a 100 ms tick while the
// delegator is activated, and only for the bindings of the list.
//
// While the machine is locked (sub mode 156) only function 41 reaches the
// bindings.
//
// Threads: the delegator, its key-code handler, its bindings and its timer
// run on the owning component's thread (the UI window thread); no locks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msgi/timer_cb_mgr.h"
#include "machine/vfm/key_code_handler.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_reactive.h"

namespace UICUtil {

class CUIVFMActionDelegator : public UICI::IUIReactive, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr const char* kAssertSource = "uicutil/defaultconfig/cuivfmactiondelegator";
  static constexpr std::uint32_t kTickMs = 100;
  static constexpr std::int32_t kMachineLockedSubMode = 156;
  // The one function that works while the machine is locked.
  static constexpr std::int32_t kUnlockFunction = 41;

  using TActionPtr = MMU::CRcPtr<UICI::IUIAction>;
  class CActionDelegator;

  // The key-code handler's callback for one code of one binding; registered
  // for as long as it lives.
  class CVirtualFunctionAdapter final : public VFM::IVirtualFunctionCB {
   public:
    CVirtualFunctionAdapter(std::int32_t code, CActionDelegator* binding, VFM::CKeyCodeHandler* handler);
    ~CVirtualFunctionAdapter() override;
    bool onVirtualFunction() override;
    std::int32_t getHandle() override { return handle_; }
    void setHandle(std::int32_t handle) override { handle_ = handle; }

   private:
    std::int32_t handle_ = 0;
    const std::int32_t code_;
    CActionDelegator* const binding_;
    VFM::CKeyCodeHandler* const handler_;
  };

  // One binding: its action runs on its function code, and with an interval
  // again and again until the release code comes.
  class CActionDelegator {
   public:
    // A simple binding.
    CActionDelegator(VFM::CKeyCodeHandler* handler, std::int32_t code, UICI::IUIAction* action);
    // A repeating binding; an interval of 0 is an assertion failure.
    CActionDelegator(VFM::CKeyCodeHandler* handler, std::int32_t code, std::int32_t releaseCode,
                     std::uint32_t intervalMs, UICI::IUIAction* action);
    virtual ~CActionDelegator();
    CActionDelegator(const CActionDelegator&) = delete;
    CActionDelegator& operator=(const CActionDelegator&) = delete;

    // The function `code` was reported to this binding.
    void onFunction(std::int32_t code);
    // The delegator's tick: `elapsedMs` since the last one.
    void tick(std::uint32_t elapsedMs);

    bool isEnabled() const noexcept { return enabled_; }
    void setEnabled(bool enabled) noexcept { enabled_ = enabled; }
    std::int32_t getFunctionCode() const noexcept { return code_; }
    std::int32_t getReleaseCode() const noexcept { return releaseCode_; }
    std::uint32_t getInterval() const noexcept { return interval_; }
    std::uint32_t getCountdown() const noexcept { return countdown_; }
    UICI::IUIAction* getAction() const noexcept { return action_.get(); }

   private:
    void run();

    bool enabled_ = true;
    const std::uint32_t interval_;
    std::uint32_t countdown_ = 0;
    const std::int32_t code_;
    const std::int32_t releaseCode_;
    std::vector<std::unique_ptr<CVirtualFunctionAdapter>> adapters_;
    const TActionPtr action_;
  };

  // The bindings pushed for one code; only the top one is enabled.
  class CActionDelegatorStack {
   public:
    CActionDelegatorStack(std::int32_t code, VFM::CKeyCodeHandler* handler);
    virtual ~CActionDelegatorStack() = default;
    CActionDelegatorStack(const CActionDelegatorStack&) = delete;
    CActionDelegatorStack& operator=(const CActionDelegatorStack&) = delete;

    void push(UICI::IUIAction* action);
    void pushRepeatable(std::int32_t releaseCode, std::uint32_t intervalMs, UICI::IUIAction* action);
    // Nothing on an empty stack; the binding below comes back.
    void pop();
    void setEnabled(bool enabled);
    CActionDelegator* getTop() const noexcept { return bindings_.empty() ? nullptr : bindings_.back().get(); }
    std::size_t getSize() const noexcept { return bindings_.size(); }

   private:
    void pushBinding(std::unique_ptr<CActionDelegator> binding);

    std::vector<std::unique_ptr<CActionDelegator>> bindings_;
    const std::int32_t code_;
    VFM::CKeyCodeHandler* const handler_;
  };

  // The actions that windows run to push and pop bindings.
  class CActionPushAction final : public UICI::IUIAction {
   public:
    CActionPushAction(std::int32_t code, CUIVFMActionDelegator* delegator, UICI::IUIAction* action);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    const std::int32_t code_;
    CUIVFMActionDelegator* const delegator_;
    const TActionPtr action_;
  };

  class CActionPushRepeatableAction final : public UICI::IUIAction {
   public:
    CActionPushRepeatableAction(std::int32_t code, std::int32_t releaseCode, std::uint32_t intervalMs,
                                CUIVFMActionDelegator* delegator, UICI::IUIAction* action);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    const std::int32_t code_;
    const std::int32_t releaseCode_;
    const std::uint32_t interval_;
    CUIVFMActionDelegator* const delegator_;
    const TActionPtr action_;
  };

  class CActionPopAction final : public UICI::IUIAction {
   public:
    CActionPopAction(std::int32_t code, CUIVFMActionDelegator* delegator);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    const std::int32_t code_;
    CUIVFMActionDelegator* const delegator_;
  };

  // Made on the owning component's thread.
  CUIVFMActionDelegator();
  ~CUIVFMActionDelegator() override;

  // ---- the list ----
  void delegateFunction(std::int32_t code, UICI::IUIAction* action);
  void delegateRepeatedFunction(std::int32_t code, std::int32_t releaseCode, std::uint32_t intervalMs,
                                UICI::IUIAction* action);
  // Deletes every listed binding of the code.
  void removeDelegator(std::int32_t code);
  // The listed bindings and the top of every stack.
  void enableDelegators(bool enabled);
  const std::vector<std::unique_ptr<CActionDelegator>>& getDelegators() const noexcept { return delegators_; }

  // ---- the stacks ----
  CActionPushAction* createPushAction(std::int32_t code, UICI::IUIAction* action);
  CActionPushRepeatableAction* createPushRepeatableAction(std::int32_t code, std::int32_t releaseCode,
                                                          std::uint32_t intervalMs, UICI::IUIAction* action);
  CActionPopAction* createPopAction(std::int32_t code);
  void pushAction(std::int32_t code, UICI::IUIAction* action);
  void pushRepeatableAction(std::int32_t code, std::int32_t releaseCode, std::uint32_t intervalMs,
                            UICI::IUIAction* action);
  // Nothing for a code without a stack.
  void popAction(std::int32_t code);
  // The stack of the code, or none.
  CActionDelegatorStack* findStack(std::int32_t code) const;

  VFM::CKeyCodeHandler* getKeyCodeHandler() const noexcept { return keyCodeHandler_.get(); }

  // ---- UI life cycle ----
  // Makes the key-code handler.
  bool create() override;
  bool resolveRelations() override { return true; }
  // The key-code handler runs on the same thread.
  bool startBehavior(oxf::OMThread* thread) override;
  // Starts the tick.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  // Stops the tick and deletes every binding and stack.
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void startRunMode() override {}
  // Deletes the key-code handler.
  void terminateChildren() override;

  void onTimeout(MSGI::CMsgTimer& message) override;

 private:
  CActionDelegatorStack& stackOf(std::int32_t code);
  void dropBindings();

  std::vector<std::unique_ptr<CActionDelegator>> delegators_;
  std::map<std::int32_t, std::unique_ptr<CActionDelegatorStack>> stacks_;
  std::unique_ptr<VFM::CKeyCodeHandler> keyCodeHandler_;
};

}  // namespace UICUtil
