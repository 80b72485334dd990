#include "scripts/cmdi/cmd_factory.h"

#include <memory>
#include <mutex>

#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "serialization/seri/text_file.h"
#include "storage/fsai/file_access.h"
#include "system/tcsi/assertion.h"

namespace CMDI {

void ICmdFactory::registerCreator(const std::string& className, TCreator creator) {
  TCSI::assertThat(creator != nullptr, "cmdi/defaultconfig/icmdfactory");
  std::unique_lock lk(m_);
  creators_[className] = creator;
}

SERI::IComplexType* ICmdFactory::create(const std::string& className) { return createCommand(className); }

ICmd* ICmdFactory::createCommand(const std::string& className) {
  TCreator creator = nullptr;
  {
    std::shared_lock lk(m_);
    const auto found = creators_.find(className);
    if (found != creators_.end()) creator = found->second;
  }
  if (creator != nullptr) return creator();
  traceLine(TCSI::eTraceError, "CMDI::ICmdFactory: no class creator registered for class: " + className);
  return nullptr;
}

std::vector<std::string> ICmdFactory::getClassNames() const {
  std::shared_lock lk(m_);
  std::vector<std::string> names;
  names.reserve(creators_.size());
  for (const auto& entry : creators_) names.push_back(entry.first);
  return names;
}

void ICmdFactory::clear() {
  std::unique_lock lk(m_);
  creators_.clear();
}

ICmdFactory& getCmdFactory() {
  static ICmdFactory factory;
  return factory;
}

bool writeCmdDictionary() {
  if (FSAI::getFileAccessFactory() == nullptr) return false;
  CCmdComposite dictionary;
  for (const std::string& name : getCmdFactory().getClassNames()) {
    if (ICmd* command = getCmdFactory().createCommand(name)) dictionary.addCommand(command);
  }
  SERI::CTextFileOutput output("CmdXMLDictionary.xml", SERI::eFormatByName);
  if (!output.isGood()) return false;
  output.doWriteObject(dictionary);
  return output.getState() == SERI::eStateOk;
}

namespace detail {
void forgetCreators() { getCmdFactory().clear(); }
}  // namespace detail

}  // namespace CMDI
