// The wireless foot control's message package in the program's start-up
// series (app/static_series.h) and in the message factory.
#pragma once

namespace WFCI {

// Builds the pools and channels of the four pairing messages.
void buildStatics();

// Registers the four messages with the message factory.
void registerMessages();

}  // namespace WFCI
