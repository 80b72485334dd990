/*
 * Reads the thread settings into a temporary map and moves the acceptable entries into the
 * manager's configuration. `CConfigurationLoader` describes the file's top object and creates its
 * items, which `loadThreadOwnerConfiguration` afterwards adopts or deletes. Faults are gathered as
 * lines of text and sent separately, so reading itself sends none of them. Owners without an entry
 * get one made from their defaults on first request, and the report lists those later.
 */
#include "system/thm/thread_owner_config.h"

#include "serialization/seri/collections.h"
#include "serialization/seri/text_file.h"
#include "system/exmi/exception.h"
#include "system/exmi/exmi_messages.h"
#include "system/tcsi/assertion.h"

namespace THM {
namespace {

// Adds a line for each value of the entry that is outside its range;
// answers whether there was none.
bool checkRanges(const std::string& name, const CConfigurationItem& item,
                 std::vector<std::string>& problems) {
  struct CRange {
    const char* key;
    std::uint32_t value;
    std::uint32_t low;
    std::uint32_t high;
  };
  // Both bounds are inclusive. The keys must match those used in `describe`, because
  // `getWrittenNumber` looks up the text by them.
  const CRange ranges[] = {
      {"Priority", item.getPriority(), 0, kMaxConfiguredPriority},
      {"StackSize", item.getStackSize(), 0, kMaxConfiguredStackSize},
      {"EventQueueSize", item.getEventQueueSize(), kMinConfiguredEventQueueSize,
       kMaxConfiguredEventQueueSize},
  };
  bool good = true;
  for (const CRange& range : ranges) {
    if (range.value >= range.low && range.value <= range.high) continue;
    // The text as written is quoted: a priority of -1 is held as 4294967295, fails against 31 and
    // is reported as "Priority -1 is outside 0-31". The loop goes on, so an entry with two bad
    // values yields two lines.
    problems.push_back(std::string(kConfigurationFile) + ": " + name + " " + range.key + " " +
                       item.getWrittenNumber(range.key) + " is outside " +
                       std::to_string(range.low) +
                       "-" + std::to_string(range.high) + ", " + name +
                       " keeps its defaults");
    good = false;
  }
  return good;
}

// Why a file could not be taken, in words.
std::string describeFailure(const SERI::CTextFileInput& input) {
  // The reader's own words win; the state is consulted only when it has none.
  std::string text = input.getFailureText();
  if (!text.empty()) return text;
  return input.getState() == SERI::eStateReadWriteError ? "it could not be read"
                                                        : "it does not hold a thread configuration";
}

}  // namespace

CConfigurationLoader::CConfigurationLoader(TItems* items) : items_(items) {
  TCSI::assertThat(items != nullptr, "thm/defaultconfig/cconfigurationloader");
}

void CConfigurationLoader::describe(SERI::ISerContext& context) {
  // Passing this object as the factory makes the map call `create` for its items.
  SERI::CComplexMap<std::string, CConfigurationItem> map("SubsystemConfiguration", items_, this);
  context.addCollection(map);
}

SERI::IComplexType* CConfigurationLoader::create(const std::string& className) {
  if (className != CConfigurationItem::kClassName) return nullptr;
  // The raw pointer ends up in the loader's map, which does not free it;
  // `loadThreadOwnerConfiguration` does that or hands it on.
  return new CConfigurationItem;
}

bool loadThreadOwnerConfiguration(TConfiguration& configuration,
                                  std::vector<std::string>& problems) {
  SERI::CTextFileInput input(kConfigurationFile, kConfigurationFolder, SERI::eFormatByName, true);
  // A file that is not found adds no problem line; it shows only in the configuration report.
  if (!input.isOpen()) return false;
  CConfigurationLoader::TItems items;
  CConfigurationLoader loader(&items);
  input.doReadObject(loader);
  const bool complete = input.getState() == SERI::eStateOk;
  if (!complete) {
    problems.push_back(std::string(kConfigurationFile) + " is damaged and not used (" +
                       describeFailure(input) + "), every owner keeps its defaults");
  }
  // Runs after a failed read as well, since items read before the failure still have to be
  // deleted.
  for (auto& [name, item] : items) {
    // A damaged file skips the range check, so it yields its one line and none for single values.
    if (complete && checkRanges(name, *item, problems)) {
      // Takes ownership from the raw pointer and deletes any earlier item of that name.
      configuration[name].reset(item);
    } else {
      delete item;
    }
  }
  return true;
}

void reportConfigurationProblems(const std::vector<std::string>& problems) {
  // Sent, not handed over: the exception manager does not exist yet while
  // the configuration is read, and the messages wait for it in their small
  // pool. A file full of faults must not use that up, so the lines after
  // the first few go out together in one message.
  constexpr std::size_t kSeparateReports = 3;
  const auto send = [](const std::string& text) {
    auto* message =
        new EXMI::CMsgEXMThrowException(EXMI::eVYX_DataFormatError, EXMI::eSeverityError, text);
    EXMI::CMsgEXMThrowException::channel().send(*message, nullptr);
  };
  std::string rest;
  for (std::size_t i = 0; i < problems.size(); ++i) {
    // With five problems, indexes 0 to 2 go out singly and 3 and 4 are joined into one text, so no
    // more than four messages are sent.
    if (i < kSeparateReports) {
      send(problems[i]);
    } else {
      if (!rest.empty()) rest += "; ";
      rest += problems[i];
    }
  }
  if (!rest.empty()) send(rest);
}

CConfigurationItem& getOwnerConfigurationItem(TConfiguration& configuration,
                                              const std::string& name,
                                              std::uint32_t defaultPriority, bool defaultShareable,
                                              std::uint32_t defaultStackSize) {
  // The lookup enters a null pointer for a missing name and the block below fills it at once;
  // `makeConfigurationReport` relies on that and dereferences items untested.
  std::unique_ptr<CConfigurationItem>& item = configuration[name];
  if (item == nullptr) {
    item = std::make_unique<CConfigurationItem>(defaultPriority, defaultShareable, false,
                                                defaultStackSize,
                                                CConfigurationItem::kDefaultEventQueueSize);
  }
  return *item;
}

bool makeConfigurationReport(const TConfiguration& configuration, bool loaded, std::string& text) {
  if (!loaded) {
    text = std::string("Configuration file '") + kConfigurationFile + "' not found";
    return true;
  }
  // Set even when nothing gets listed, so the caller must go by the answer and not by whether the
  // text is empty.
  text = "Following Thread-Owners have no configuration:";
  bool listed = false;
  for (const auto& [name, item] : configuration) {
    // Items made from defaults exist only once their owner has registered, so an early report can
    // list fewer names than a later one.
    if (item->isConfigured()) continue;
    text += "\n    - ";
    text += name;
    listed = true;
  }
  return listed;
}

}  // namespace THM
