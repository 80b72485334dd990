// The thread settings of one owner, thread or task: priority 0-31 (lower is
// more urgent), stack size, event-queue size, and whether the settings came
// from the configuration file. An item is never shareable: every owner that
// is not on the window thread gets a working thread of its own.
//
// Items are what the thread configuration file "ThreadOwnerData.xml" holds,
// one per name, as objects of class "THM::ConfigurationItem" with the
// elements "Priority", "Shareable", "StackSize" and "EventQueueSize".
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "serialization/seri/complex_type.h"

namespace THM {

class CConfigurationItem final : public SERI::IComplexType {
 public:
  static constexpr std::uint32_t kDefaultEventQueueSize = 100;
  static constexpr const char* kClassName = "THM::ConfigurationItem";

  // The shareable argument is ignored: an item is never shareable.
  CConfigurationItem(std::uint32_t priority, bool shareable, bool configured,
                     std::uint32_t stackSize, std::uint32_t eventQueueSize) noexcept;
  // An item read from the configuration file.
  CConfigurationItem() noexcept;

  std::uint32_t getPriority() const noexcept { return priority_; }
  bool isShareable() const noexcept { return shareable_; }
  bool isConfigured() const noexcept { return configured_; }
  std::uint32_t getStackSize() const noexcept { return stackSize_; }
  std::uint32_t getEventQueueSize() const noexcept { return eventQueueSize_; }

  // The priority level of the thread: 0-10 -> 2, 11-20 -> 1, 21-26 -> 0,
  // 27-28 -> -1, 29-30 -> -2, 31 and above -> -15.
  std::int32_t getWindowsPriority() const noexcept;

  // A number of the item ("Priority", "StackSize", "EventQueueSize") as the
  // file wrote it (say "-1", which the item holds as 4294967295), for
  // messages; in decimal when it did not come from a file.
  std::string getWrittenNumber(const std::string& key) const;
  static std::int32_t windowsPriorityOf(std::uint32_t priority) noexcept;

  const char* getClassName() const override { return kClassName; }
  // "Priority", "Shareable", "StackSize", "EventQueueSize", all mandatory.
  // Shareable is forced to false around them, so that an item read from the
  // file is never shareable and a written one always says false.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const noexcept override { return objectId_; }
  void setObjectId(std::uint16_t id) noexcept override { objectId_ = id; }

 private:
  std::uint32_t eventQueueSize_;
  bool configured_;
  bool shareable_ = false;
  std::uint16_t objectId_ = 0;
  std::uint32_t priority_;
  std::uint32_t stackSize_;
  // The texts of the numbers read from a file, by key.
  std::map<std::string, std::string> written_;
};

}  // namespace THM
