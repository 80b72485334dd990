// The pointing device package in the program's start-up series
// (app/static_series.h) and in the message factory.
#pragma once

namespace PDCI {

// Builds the pools and channels of the pointing-state message and of the
// three calibration messages, then their tables of last values.
void buildStatics();

// Registers the four messages with the message factory.
void registerMessages();

}  // namespace PDCI
