/*
 * Plays a scripted mouse action: the action's name selects a sequence of event kinds from a table,
 * and these go one by one to the open screen window at the same point. Each run reports its
 * outcome once. An unknown action fails before anything is handed over, while a refusal in
 * mid-sequence leaves the earlier events with the window.
 */
#include "ui/framework/uuiwin32/mouse_cmds.h"

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "platform/peg/peg_display.h"
#include "scripts/cmdi/cmd_factory.h"
#include "ui/framework/uuiwin32/win_msg_adapter.h"

namespace UUIWin32 {
namespace {

using Kind = peg::PegDisplayEvent::Kind;

constexpr std::array<Kind, 1> kMove{peg::PegDisplayEvent::ePointerMove};
constexpr std::array<Kind, 1> kPress{peg::PegDisplayEvent::eButtonDown};
constexpr std::array<Kind, 1> kRelease{peg::PegDisplayEvent::eButtonUp};
// The move comes first, so that the pointer is at the point before the button goes down.
constexpr std::array<Kind, 3> kClick{peg::PegDisplayEvent::ePointerMove, peg::PegDisplayEvent::eButtonDown,
                                     peg::PegDisplayEvent::eButtonUp};

constexpr auto kActions = std::to_array<std::pair<std::string_view, std::span<const Kind>>>({
    {"Move", kMove},
    {"Press", kPress},
    {"Release", kRelease},
    {"Click", kClick},
});

}  // namespace

void CCmdUUIWinMouse::describe(SERI::ISerContext& context) {
  describeValue(context, "Action", Action);
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
}

void CCmdUUIWinMouse::doExecute() {
  std::span<const Kind> kinds;
  for (const auto& [name, events] : kActions) {
    if (name == Action) kinds = events;
  }
  // The table's sequences hold at least one event, so an empty one means that no name matched; the
  // comparison is exact, and "click" fails.
  if (kinds.empty()) {
    traceMessage("Action: " + Action + " is not Move, Press, Release or Click", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  for (const Kind kind : kinds) {
    peg::PegDisplayEvent event;
    event.kind = kind;
    // Points are 16 bits wide: positions must lie within -32768 to 32767 to arrive unchanged.
    event.point = peg::PegPoint{static_cast<std::int16_t>(PositionX), static_cast<std::int16_t>(PositionY)};
    if (!CWinMsgAdapter::injectMouse(event)) {
      traceMessage("the screen window takes no mouse events (none is open)", TCSI::eTraceError);
      notifyFailed();
      return;
    }
  }
  notifySuccessful();
}

void registerCommands() {
  CMDI::getCmdFactory().registerCreator("CCmdUUIWinMouse", []() -> CMDI::ICmd* { return new CCmdUUIWinMouse(); });
}

}  // namespace UUIWin32
