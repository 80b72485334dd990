// The message package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace MSGI {

// Builds the pool and channel of `CMsgValue`, the pools of `CMsgTimer` and
// `evMSGIReceive`, the trace source "MSGI" and the message-timer table, in
// this order.
void buildStatics();

}  // namespace MSGI
