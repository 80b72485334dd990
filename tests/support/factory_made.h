// Test support: whether the message factory makes a message of the class by
// its name, as a script or a host asks for one.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/msgi/message.h"
#include "core/msgi/msg_factory.h"

namespace vyxtest {

// Asks the factory for a message of each class and checks what it made.
inline void expectFactoryMakes(std::initializer_list<const char*> classNames) {
  for (const char* name : classNames) {
    auto* made = static_cast<MSGI::IMessage*>(MSGI::IMsgFactory::instance().create(name));
    ASSERT_NE(made, nullptr) << name;
    made->addRef();
    EXPECT_STREQ(made->getClassName(), name);
    made->release();
  }
}

}  // namespace vyxtest
