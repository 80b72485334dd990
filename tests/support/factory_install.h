// Test support: the run command's install step (scripts/install_factory.sh)
// of the checkout's factory data into a data root, for the tests that start
// the system as the run command does.
#pragma once

#include <string>

namespace vyxtest {

// Installs the factory data into the data root; answers what failed, empty
// when it succeeded. On a data root that is missing or empty the step always
// makes the same files and the same record (its paths are the data root's
// own), so it runs once a process, into a folder of the process's temporary
// folder that is removed when the process ends, and every new data root
// after that gets a copy of it. A data root that holds anything gets the
// step itself, which keeps what a run stored there.
std::string installFactoryData(const std::string& root);

}  // namespace vyxtest
