// The knobs' interface package in the program's start-up series
// (app/static_series.h) and in the message factory.
#pragma once

namespace MIEI {

// Builds the encoder message's pool and channel and its table of receivers
// per encoder code.
void buildStatics();

// Registers the encoder message with the message factory.
void registerMessages();

}  // namespace MIEI
