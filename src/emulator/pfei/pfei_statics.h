// The item-message package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace PFEI {

// Builds the pools and channels of the four item messages, and the per-id
// tables of the value report and the change request, in this order.
void buildStatics();

// Registers the change request and the save request with the message
// factory, so that a host may inject them (the other two are made only by
// their senders).
void registerMessages();

}  // namespace PFEI
