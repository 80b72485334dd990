// The length measurement interface package's part of the program's start-up
// series (app/static_series.h), and the registration of its messages.
#pragma once

namespace LMSI {

// Builds the pool and channel of each message class of the package.
void buildStatics();
// Registers the creator of each message class with the message factory.
void registerMessages();

}  // namespace LMSI
