#include "system/thm/thread_owner_config.h"

#include "serialization/seri/collections.h"
#include "serialization/seri/text_file.h"
#include "system/tcsi/assertion.h"

namespace THM {

CConfigurationLoader::CConfigurationLoader(TItems* items) : items_(items) {
  TCSI::assertThat(items != nullptr, "thm/defaultconfig/cconfigurationloader");
}

void CConfigurationLoader::describe(SERI::ISerContext& context) {
  SERI::CComplexMap<std::string, CConfigurationItem> map("SubsystemConfiguration", items_, this);
  context.addCollection(map);
}

SERI::IComplexType* CConfigurationLoader::create(const std::string& className) {
  if (className != CConfigurationItem::kClassName) return nullptr;
  return new CConfigurationItem;
}

bool loadThreadOwnerConfiguration(TConfiguration& configuration) {
  SERI::CTextFileInput input(kConfigurationFile, kConfigurationFolder, SERI::eFormatByName, true);
  if (!input.isOpen()) return false;
  CConfigurationLoader::TItems items;
  CConfigurationLoader loader(&items);
  input.doReadObject(loader);
  const bool complete = input.getState() == SERI::eStateOk;
  for (auto& [name, item] : items) {
    if (complete) {
      configuration[name].reset(item);
    } else {
      delete item;
    }
  }
  return true;
}

CConfigurationItem& getOwnerConfigurationItem(TConfiguration& configuration,
                                              const std::string& name,
                                              std::uint32_t defaultPriority, bool defaultShareable,
                                              std::uint32_t defaultStackSize) {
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
  text = "Following Thread-Owners have no configuration:";
  bool listed = false;
  for (const auto& [name, item] : configuration) {
    if (item->isConfigured()) continue;
    text += "\n    - ";
    text += name;
    listed = true;
  }
  return listed;
}

}  // namespace THM
