// The service windows' buttons that speak to the rest of the machine with
// one bus message each: entering a service sub mode (`CUIActionSrcMode`,
// `CMsgEnterServiceMode`), entering a production-test sub mode
// (`CUIActionPTMode`, `CMsgEnterProductionTestMode`) and a service-test
// command (`CUIActionSrcCommand`, `CMsgSrcCommand`: 0 start, 1 step,
// 2 stop). Each carries its number from construction on and sends it
// unchecked on every `execute`, whatever the value; the bus takes the
// message over. The machine decides what happens; nothing comes back to
// the action.
//
// As things they take a reference in `create` and give it back in
// `terminate`; `resolveRelations` answers whether the process has a message
// bus, and without one writes "CUIActionSrc: no MSBI::IMsgBusMGR available!"
// on "UICSrc" (fatal error).
//
// Threads: `execute` runs on the screen window thread; the bus delivers on
// its own.
#pragma once

#include <cstdint>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/service/uicsrc/uicsrc_trace.h"

namespace UICSrc {

class CUIActionSrc : public UICI::IUIThing, public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  bool create() override;
  bool resolveRelations() override;
  void terminate() override;
};

// Sends a new `TMsg` made with its number on each `execute`.
template <class TMsg>
class TUIActionSrcSend : public CUIActionSrc {
 public:
  explicit TUIActionSrcSend(std::int32_t number) : number_(number) {}
  using CUIActionSrc::execute;
  void execute(float /*value*/) override { MSBI::sendOnBus(new TMsg(number_), traceSource()); }

 protected:
  std::int32_t getNumber() const noexcept { return number_; }

 private:
  const std::int32_t number_;
};

class CUIActionSrcMode final : public TUIActionSrcSend<MSBI::CMsgEnterServiceMode> {
 public:
  using TUIActionSrcSend::TUIActionSrcSend;
  std::int32_t getSubMode() const noexcept { return getNumber(); }
};

class CUIActionPTMode final : public TUIActionSrcSend<MSBI::CMsgEnterProductionTestMode> {
 public:
  using TUIActionSrcSend::TUIActionSrcSend;
  std::int32_t getSubMode() const noexcept { return getNumber(); }
};

class CUIActionSrcCommand final : public TUIActionSrcSend<MSBI::CMsgSrcCommand> {
 public:
  using TUIActionSrcSend::TUIActionSrcSend;
  std::int32_t getCommand() const noexcept { return getNumber(); }
};

}  // namespace UICSrc
