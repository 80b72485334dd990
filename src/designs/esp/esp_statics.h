// The embroidery stitch processor package's statics: its trace source "ESP"
// and the one way its objects put messages on the bus, built by the
// program's start-up series.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace MSBI {
class IMsg;
}

namespace ESP {

// "ESP", default level 3 (Warning); built on first use.
TCSI::CTraceSource& traceSource();
// One line holding the text, when that level is traced.
void traceLine(std::int32_t level, std::string_view text);
// Hands the message to the message bus (see `MSBI::sendOnBus`), with its
// error line on "ESP".
void sendOnBus(MSBI::IMsg* msg);

void buildStatics();

}  // namespace ESP
