// Where the checkout's factory data lies, for the tests that read or install
// it. The path is compiled into support/factory_dir.cpp alone: every other
// test file then compiles to the same bytes in any checkout, and the
// compiler cache serves a second checkout what the first compiled.
#pragma once

#include <cstdint>
#include <string>

namespace vyxtest {

const std::string& factoryDir();

// The user interface's test data set (tests/ui_data, written by
// `tools/gen_ui_data.py --test-set`): the factory's UI archives with the
// same pages, each picture a plain field of a colour of its name alone, at
// its size. Screens compared with reviewed pictures, or read pixel by pixel
// for a picture's colour, run on it, so that they keep their looks whatever
// the factory's drawings become.
const std::string& uiTestDataDir();
// The colour (0xRRGGBB) of the named picture in the test data set.
std::uint32_t uiTestColour(const std::string& name);
// Copies the factory's UI files (every "ui_" file: the fonts and archives)
// into the folder.
void installFactoryUiFiles(const std::string& folder);
// Copies the test data set's archives into the folder, over the factory's.
void installUiTestData(const std::string& folder);

}  // namespace vyxtest
