#include "system/tcs/trace_level_control.h"

#include "system/tcsi/trace_source.h"

namespace TCS {

std::string CTraceLevelControl::getSourceName(std::uint32_t hash) const {
  BTI::CMutexGuard guard(TCSI::getTraceSourceListLock());
  for (const TCSI::CTraceSource* s : TCSI::getTraceSourceList()) {
    if (s->getHash() == hash) return s->getName() != nullptr ? s->getName() : "";
  }
  return "???";
}

void CTraceLevelControl::resetAllLevels() {
  BTI::CMutexGuard guard(TCSI::getTraceSourceListLock());
  for (TCSI::CTraceSource* s : TCSI::getTraceSourceList()) s->resetLevel();
}

void CTraceLevelControl::setSourceLevel(std::uint32_t hash, std::int32_t level) {
  BTI::CMutexGuard guard(TCSI::getTraceSourceListLock());
  for (TCSI::CTraceSource* s : TCSI::getTraceSourceList()) {
    if (s->getHash() == hash) {
      s->setLevel(level);
      return;
    }
  }
}

void CTraceLevelControl::setAllLevels(std::int32_t level) {
  BTI::CMutexGuard guard(TCSI::getTraceSourceListLock());
  for (TCSI::CTraceSource* s : TCSI::getTraceSourceList()) s->setLevel(level);
}

void CTraceLevelControl::writeSourceList(BTI::ITypedWriter& writer) const {
  BTI::CMutexGuard guard(TCSI::getTraceSourceListLock());
  for (const TCSI::CTraceSource* s : TCSI::getTraceSourceList()) {
    writer.writeULong(s->getHash());
    writer.writeCString(s->getName() != nullptr ? s->getName() : "");
    writer.writeULong(static_cast<std::uint32_t>(s->getLevel()));
  }
}

}  // namespace TCS
