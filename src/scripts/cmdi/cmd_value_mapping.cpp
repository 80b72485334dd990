#include "scripts/cmdi/cmd_value_mapping.h"

#include <cmath>

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace CMDI {

// --- registry ---

CCmdValueMapping* CCmdValueMapping::CValueMappingContext::findMapping(const std::string& name) const {
  const auto found = mappings_.find(name);
  return found != mappings_.end() ? found->second : nullptr;
}

void CCmdValueMapping::CValueMappingContext::setMapping(CCmdValueMapping& mapping, bool add) {
  if (add) {
    mappings_[mapping.name] = &mapping;
  } else {
    mappings_.erase(mapping.name);
  }
}

// --- table ---

SERI::IInputStreamer& CCmdValueMapping::read(SERI::IInputStreamer& streamer) {
  reader_ = &streamer;
  ICmd::read(streamer);
  reader_ = nullptr;
  return streamer;
}

SERI::IOutputStreamer& CCmdValueMapping::write(SERI::IOutputStreamer& streamer) {
  size_ = static_cast<std::int32_t>(table.size());
  return ICmd::write(streamer);
}

void CCmdValueMapping::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", name);
  describeValue(context, "Type", type);
  describeValue(context, "Size", size_);
  if (reader_ != nullptr) {
    table.clear();
    for (std::int32_t i = 0; i < size_ && reader_->getState() == SERI::eStateOk; ++i) {
      double key = 0;
      double value = 0;
      describeValue(context, "Key", key);
      describeValue(context, "Value", value);
      // No key equals NaN, so such a pair could never be found.
      if (reader_->getState() == SERI::eStateOk && !std::isnan(key)) table[key] = value;
    }
    return;
  }
  for (const auto& [key, value] : table) {
    double k = key;
    double v = value;
    describeValue(context, "Key", k);
    describeValue(context, "Value", v);
  }
}

bool CCmdValueMapping::lookup(double key, double& value) const {
  if (std::isnan(key)) return false;
  const auto found = table.find(key);
  if (found == table.end()) return false;
  value = found->second;
  return true;
}

CCmdValueMapping::CValueMappingContext* CCmdValueMapping::getMappingContext() {
  CCmdSession* session = getSession();
  if (session == nullptr) return nullptr;
  auto* context = session->findContext<CValueMappingContext>();
  if (context == nullptr) {
    context = new CValueMappingContext();
    session->addContext(context);
  }
  return context;
}

void CCmdValueMapping::doExecute() {
  getMappingContext()->setMapping(*this, true);
  notifySuccessful();
}

void CCmdValueMapping::onAbort() {
  if (CValueMappingContext* context = getMappingContext()) context->setMapping(*this, false);
}

}  // namespace CMDI
