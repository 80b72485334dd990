// Where the checkout's factory data lies, for the tests that read or install
// it. The path is compiled into support/factory_dir.cpp alone: every other
// test file then compiles to the same bytes in any checkout, and the
// compiler cache serves a second checkout what the first compiled.
#pragma once

#include <string>

namespace vyxtest {

const std::string& factoryDir();

}  // namespace vyxtest
