/*
 * Ties a configuration item's fields to the serialization framework and turns its priority number
 * into a thread level. `describe` offers the three numbers through a wrapper that, when the
 * streamer is the XMLENV reader, also files the raw text in a map the item owns.
 * `getWrittenNumber` answers from that map first, so messages can quote what the file said. Items
 * that were never read have an empty map and fall back to their numbers.
 */
#include "system/thm/configuration_item.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/xmlenv_stream.h"

namespace THM {
namespace {

// An unsigned number that keeps the text the file wrote for it: a value out
// of range is reported as written, not as the unsigned number it became.
// Only the XMLENV reader reads an element's text twice (it consumes
// nothing), so the text is taken there alone.
class CWrittenNumber final : public SERI::ISimpleAttribute {
 public:
  // Holds plain pointers into the item, so the item must outlive the attribute and its clones.
  CWrittenNumber(const char* name, std::uint32_t* member, std::map<std::string, std::string>* texts)
      : ISimpleAttribute(name), member_(member), texts_(texts) {}

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
    if (dynamic_cast<SERI::CXMLENV2ObjStreamer*>(&streamer) != nullptr) {
      std::string text;
      streamer.readString(text);
      // For " 42 " first is 1 and last is 2, so substr(1, 2) keeps "42". Blank text gives npos and
      // is stored as an empty string, because substr would throw on that position.
      const auto first = text.find_first_not_of(" \t\r\n");
      const auto last = text.find_last_not_of(" \t\r\n");
      (*texts_)[getName()] = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    }
    return streamer.readULong(*member_);
  }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override {
    return streamer.writeULong(*member_);
  }
  SERI::ISimpleAttribute* clone() const override {
    // The copy shares the same number and text map. The alias is not a constructor argument and
    // has to be carried over separately.
    auto* copy = new CWrittenNumber(getName(), member_, texts_);
    copy->setAlias(getAlias());
    return copy;
  }
  bool isMandatory() const override { return true; }

 private:
  std::uint32_t* member_;
  std::map<std::string, std::string>* texts_;
};

}  // namespace

CConfigurationItem::CConfigurationItem(std::uint32_t priority, bool /*shareable*/, bool configured,
                                       std::uint32_t stackSize,
                                       std::uint32_t eventQueueSize) noexcept
    : eventQueueSize_(eventQueueSize),
      configured_(configured),
      priority_(priority),
      stackSize_(stackSize) {}

// The file's items are made this way, so configured_ starts as true and keeps them out of the
// report of unconfigured owners. The zeros stand until `describe` fills them.
CConfigurationItem::CConfigurationItem() noexcept
    : eventQueueSize_(0), configured_(true), priority_(0), stackSize_(0) {}

std::int32_t CConfigurationItem::getWindowsPriority() const noexcept {
  return windowsPriorityOf(priority_);
}

// The bounds are inclusive and tested in ascending order: 15 fails the first test, passes the
// second and gives 1. A huge number such as 4294967295 passes none and gives -15.
std::int32_t CConfigurationItem::windowsPriorityOf(std::uint32_t priority) noexcept {
  if (priority <= 10) return 2;
  if (priority <= 20) return 1;
  if (priority <= 26) return 0;
  if (priority <= 28) return -1;
  if (priority <= 30) return -2;
  return -15;
}

std::string CConfigurationItem::getWrittenNumber(const std::string& key) const {
  const auto found = written_.find(key);
  if (found != written_.end()) return found->second;
  if (key == "Priority") return std::to_string(priority_);
  if (key == "StackSize") return std::to_string(stackSize_);
  // Any key other than the two above ends here, so a new number in the item needs its own line
  // before this one.
  return std::to_string(eventQueueSize_);
}

void CConfigurationItem::describe(SERI::ISerContext& context) {
  shareable_ = false;
  CWrittenNumber priority("Priority", &priority_, &written_);
  context.addSimple(priority);
  SERI::CSimpleAttribute<bool> shareable("Shareable", &shareable_);
  context.addSimple(shareable);
  CWrittenNumber stackSize("StackSize", &stackSize_, &written_);
  context.addSimple(stackSize);
  CWrittenNumber eventQueueSize("EventQueueSize", &eventQueueSize_, &written_);
  context.addSimple(eventQueueSize);
  // A read may just have put true here from the file; this second reset overrules it, while the
  // one at the top settles what a write puts out.
  shareable_ = false;
}

}  // namespace THM
