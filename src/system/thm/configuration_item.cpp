#include "system/thm/configuration_item.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace THM {

CConfigurationItem::CConfigurationItem(std::uint32_t priority, bool /*shareable*/, bool configured,
                                       std::uint32_t stackSize,
                                       std::uint32_t eventQueueSize) noexcept
    : eventQueueSize_(eventQueueSize),
      configured_(configured),
      priority_(priority),
      stackSize_(stackSize) {}

CConfigurationItem::CConfigurationItem() noexcept
    : eventQueueSize_(0), configured_(true), priority_(0), stackSize_(0) {}

std::int32_t CConfigurationItem::getWindowsPriority() const noexcept {
  return windowsPriorityOf(priority_);
}

std::int32_t CConfigurationItem::windowsPriorityOf(std::uint32_t priority) noexcept {
  if (priority <= 10) return 2;
  if (priority <= 20) return 1;
  if (priority <= 26) return 0;
  if (priority <= 28) return -1;
  if (priority <= 30) return -2;
  return -15;
}

void CConfigurationItem::describe(SERI::ISerContext& context) {
  shareable_ = false;
  SERI::CSimpleAttribute<std::uint32_t> priority("Priority", &priority_);
  context.addSimple(priority);
  SERI::CSimpleAttribute<bool> shareable("Shareable", &shareable_);
  context.addSimple(shareable);
  SERI::CSimpleAttribute<std::uint32_t> stackSize("StackSize", &stackSize_);
  context.addSimple(stackSize);
  SERI::CSimpleAttribute<std::uint32_t> eventQueueSize("EventQueueSize", &eventQueueSize_);
  context.addSimple(eventQueueSize);
  shareable_ = false;
}

}  // namespace THM
