#include "system/tcs/tcs_messages.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace TCS {

void CMsgTCSWriteLogToFile::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> prefix("FilePrefix", &FilePrefix);
  context.addSimple(prefix);
  SERI::CSimpleAttribute<std::string> name("FileName", &FileName);
  context.addSimple(name);
}

void CMsgTCSWriteLogToFile::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgTCSWriteLogToFileReceiver&>(receiver).onMessage(*this);
}

void CMsgTCSEnableLogToFile::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> enable("Enable", &Enable);
  context.addSimple(enable);
}

void CMsgTCSEnableLogToFile::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgTCSEnableLogToFileReceiver&>(receiver).onMessage(*this);
}

}  // namespace TCS
