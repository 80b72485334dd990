#include "core/msgi/input_gate.h"

#include "core/msgi/msgi_trace.h"

namespace MSGI {

void CInputDrops::drop() {
  dropped_.fetch_add(1);
  if (dropping_.exchange(true)) return;
  bursts_.fetch_add(1);
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) return;
  TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindDefault)
      ->writeCString(what_)
      .writeCString(" dropped: they come faster than the machine takes them (no room in ")
      .writeCString(where_)
      .writeCString("); the rest of this burst goes without a line");
}

bool CInputGate::hasRoom(std::int32_t count, EUse use) const noexcept {
  const std::int32_t keep = use == eKeepReserve ? reserve_ : 0;
  return pool_.getFreeCount() - count >= keep;
}

bool CInputGate::admit(std::int32_t count, EUse use) {
  if (hasRoom(count, use)) {
    drops_.taken();
    return true;
  }
  drops_.drop();
  return false;
}

}  // namespace MSGI
