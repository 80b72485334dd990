// The start-up part of the regulator's interface package: the pools and
// channels of its five messages, and their creators for the message factory.
#pragma once

namespace ASLI {

// Builds each message class's pool, then its channel.
void buildStatics();
// Enters each message class's creator with the message factory.
void registerMessages();

}  // namespace ASLI
