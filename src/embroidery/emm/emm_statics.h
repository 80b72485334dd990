// The module link's statics: its trace source "EMM" and the pools of its
// events, built by the program's start-up series.
#pragma once

#include <string>

#include "system/tcsi/trace_source.h"

namespace EMM {

// "EMM", default level 3 (Warning); built on first use.
TCSI::CTraceSource& getTraceSource();
// One line holding the text, when that level is traced.
void traceLine(std::int32_t level, const std::string& text);

void buildStatics();

}  // namespace EMM
