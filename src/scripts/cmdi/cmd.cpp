#include "scripts/cmdi/cmd.h"

#include <utility>

#include "system/tcsi/assertion.h"

namespace CMDI {

void ICmd::start(CCmdSession* session, TResultCallback onResult) {
  session_ = session;
  onResult_ = std::move(onResult);
  result_ = eCmdRunning;
  execute();
}

void ICmd::finish(ECmdResult result) {
  result_ = result;
  if (onResult_) onResult_(*this, result);
}

void ICmd::notifySuccessful() { finish(eCmdSucceeded); }

void ICmd::notifyFailed() { finish(eCmdFailed); }

void ICmd::traceMessage(const std::string& text, std::int32_t level) {
  if (session_ == nullptr) return;
  TCSI::CTraceSource& source = session_->getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)
      ->writeCString(getClassName())
      .writeCString(": ")
      .writeString(text);
}

void ICmdFactory::registerCreator(const std::string& className, TCreator creator) {
  const bool added = creator != nullptr && creators_.emplace(className, creator).second;
  TCSI::assertThat(added, "cmdi/defaultconfig/icmdfactory");
}

SERI::IComplexType* ICmdFactory::create(const std::string& className) {
  const auto found = creators_.find(className);
  return found != creators_.end() ? found->second() : nullptr;
}

ICmdFactory& getCmdFactory() {
  static ICmdFactory factory;
  return factory;
}

}  // namespace CMDI
