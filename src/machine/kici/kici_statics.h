// Key input control's interface package in the program's start-up series
// (app/static_series.h) and in the message factory.
#pragma once

namespace KICI {

// Builds the key-state message's pool and channel, the LED message's channel
// (its messages are not pooled), the tables of key receivers and last key
// states, and the table of last LED states.
void buildStatics();

// Registers the key-state and the LED message with the message factory.
void registerMessages();

}  // namespace KICI
