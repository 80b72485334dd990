/*
 * Keeps one map from class name to creator function and makes empty messages from it. Both
 * factories end in createFrom on the single IMsgFactory instance and differ only in the pooled
 * flag they pass, so a creator registered once serves both. The map has no lock, so
 * registerCreator and setCreators must not overlap with lookups.
 */
#include "core/msgi/msg_factory.h"

#include <utility>

#include "core/msgi/message.h"
#include "core/msgi/msgi_trace.h"
#include "system/tcsi/assertion.h"

namespace MSGI {

IMsgFactory& IMsgFactory::instance() {
  static IMsgFactory factory;
  return factory;
}

IMsgFactory::IMsgFactoryNotPooled& IMsgFactory::notPooledInstance() {
  static IMsgFactoryNotPooled factory;
  return factory;
}

void IMsgFactory::registerCreator(const std::string& className, TCreator creator) {
  creators_[className] = creator;
}

std::vector<std::string> IMsgFactory::getClassNames() const {
  std::vector<std::string> names;
  names.reserve(creators_.size());
  for (const auto& entry : creators_) names.push_back(entry.first);
  return names;
}

IMsgFactory::TCreators IMsgFactory::getCreators() const { return creators_; }

void IMsgFactory::setCreators(TCreators creators) { creators_ = std::move(creators); }

IMsgFactory::TCreator IMsgFactory::findCreator(const std::string& className) const {
  auto it = creators_.find(className);
  return it == creators_.end() ? nullptr : it->second;
}

IMessage* IMsgFactory::create(const std::string& className) { return createFrom(className, true); }

IMessage* IMsgFactory::IMsgFactoryNotPooled::create(const std::string& className) {
  return IMsgFactory::instance().createFrom(className, false);
}

IMessage* IMsgFactory::createFrom(const std::string& className, bool pooled) const {
  // The creator decides where the memory comes from.
  if (TCreator creator = findCreator(className)) return creator(pooled);
  // Traced before the assertion, because the assertion's own arguments do not carry the class
  // name.
  TCSI::openTraceLine(getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault)
      ->writeCString("MSGI::IMsgFactory: no class creator registered for class: ")
      .writeString(className);
  TCSI::assertionFailed("msgi/defaultconfig/imsgfactory", __LINE__);
}

}  // namespace MSGI
