// The audio output's message package in the program's start-up series
// (app/static_series.h) and in the message factory.
#pragma once

namespace AODI {

// Builds the pools and channels of the three audio messages.
void buildStatics();

// Registers the three messages with the message factory.
void registerMessages();

}  // namespace AODI
