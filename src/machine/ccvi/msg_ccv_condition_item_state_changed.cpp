/*
 * Filters repeated condition item states out of the message flow. deliverTo() compares a message
 * with the item's entry in one process-wide table and passes it on to the base class only if a
 * flag differs; dispatchTo() hands it to the typed receiver. The static queries read the same
 * table, so a caller can ask for a state without being a receiver.
 */
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"

#include <array>
#include <optional>
#include <utility>

#include "machine/ccvi/condition_items.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace CCVI {
namespace {

constexpr const char* kSource = "ccvi/defaultconfig/cmsgccvconditionitemstatechanged";

// Guarded by the channel's lock.
struct SItemStates {
  // An empty entry differs from a delivered {false, false}: an item's first message passes on even
  // when both flags are false.
  std::array<std::optional<std::pair<bool, bool>>, kConditionItemCount> last{};
  std::array<std::int32_t, kConditionItemCount> observers{};
};

SItemStates& states() {
  // Built on first use, so it does not depend on the order in which other files' statics are
  // initialised.
  static SItemStates all;
  return all;
}

// Accepts 0, unlike isItem(): observers can be counted in slot 0, while the last state in slot 0
// stays empty.
std::size_t itemIndex(std::int32_t item) {
  TCSI::assertThat(item >= 0 && item < kConditionItemCount, kSource);
  return static_cast<std::size_t>(item);
}

bool isItem(std::int32_t item) noexcept { return item > 0 && item < kConditionItemCount; }

}  // namespace

bool CMsgCCVConditionItemStateChanged::getLastState(std::int32_t conditionItem) {
  // A number that is no item gets the same answer as an item without a state, where isObserved()
  // would assert for one outside the table.
  if (!isItem(conditionItem)) return true;
  BTI::CMutexGuard guard(channel().getLock());
  const auto& last = states().last[static_cast<std::size_t>(conditionItem)];
  return !last.has_value() || last->first;
}

bool CMsgCCVConditionItemStateChanged::needsUserConfirmation(std::int32_t conditionItem) {
  if (!isItem(conditionItem)) return false;
  BTI::CMutexGuard guard(channel().getLock());
  const auto& last = states().last[static_cast<std::size_t>(conditionItem)];
  return last.has_value() && last->second;
}

bool CMsgCCVConditionItemStateChanged::isObserved(std::int32_t conditionItem) {
  const std::size_t index = itemIndex(conditionItem);
  BTI::CMutexGuard guard(channel().getLock());
  return states().observers[index] > 0;
}

void CMsgCCVConditionItemStateChanged::changeObserverCount(std::int32_t conditionItem, std::int32_t delta) {
  const std::size_t index = itemIndex(conditionItem);
  BTI::CMutexGuard guard(channel().getLock());
  std::int32_t& count = states().observers[index];
  // Tested on the sum before it is stored: count 0 with delta -1 gives -1 and fails while the
  // count is still 0.
  TCSI::assertThat(count + delta >= 0, kSource);
  count += delta;
}

void CMsgCCVConditionItemStateChanged::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> name("ConditionItemName", &ConditionItemName);
  context.addSimple(name);
  SERI::CSimpleAttribute<bool> fulfilled("FulFilled", &FulFilled);
  context.addSimple(fulfilled);
  SERI::CSimpleAttribute<bool> confirmation("NeedsUserConfirmation", &NeedsUserConfirmation);
  context.addSimple(confirmation);
}

SERI::IInputStreamer& CMsgCCVConditionItemStateChanged::read(SERI::IInputStreamer& streamer) {
  SERI::IInputStreamer& result = IMessage::read(streamer);
  // Has to follow the base read, which fills the name that is looked up here.
  conditionItem_ = getConditionItemId(ConditionItemName);
  return result;
}

SERI::IOutputStreamer& CMsgCCVConditionItemStateChanged::write(SERI::IOutputStreamer& streamer) {
  // Set only now because the constructor takes just the number and leaves the name unset.
  ConditionItemName = getConditionItemName(conditionItem_);
  return IMessage::write(streamer);
}

void CMsgCCVConditionItemStateChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  // The cast is not checked at run time; it relies on this channel's receivers deriving from the
  // nested receiver class.
  static_cast<CMsgCCVConditionItemStateChangedReceiver&>(receiver).onMessage(*this);
}

bool CMsgCCVConditionItemStateChanged::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  if (!isItem(conditionItem_)) {
    detail::traceNoConditionItem(*this, ConditionItemName);
    return false;
  }
  // Takes no guard itself, unlike the static queries, so the channel's lock has to be held by the
  // caller.
  auto& last = states().last[static_cast<std::size_t>(conditionItem_)];
  const std::pair<bool, bool> pair{FulFilled, NeedsUserConfirmation};
  // With {true, false} stored, another {true, false} stops here, while {true, true} goes on.
  if (last.has_value() && *last == pair) return true;
  // Stored before delivery, so the table already has the new state when a receiver is handed the
  // message. It stays stored whatever the base call returns.
  last = pair;
  return IMessage::deliverTo(receivers, receiver);
}

namespace detail {

void forgetItemStates() {
  BTI::CMutexGuard guard(CMsgCCVConditionItemStateChanged::channel().getLock());
  // Observer counts go back to 0 too, so a sensor counted before this call must not take its count
  // back afterwards: 0 - 1 would assert.
  states() = SItemStates{};
}

void traceNoConditionItem(MSGI::IMessage& message, const std::string& name) {
  TCSI::CTraceSource& source = message.getChannel().getTraceSource();
  // Leaves before the text is put together, so a disabled trace costs no string work.
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceError)) return;
  TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault)
      ->writeString(std::string(message.getClassName()) + ": no condition item (\"" + name + "\"), dropped");
}

}  // namespace detail

}  // namespace CCVI
