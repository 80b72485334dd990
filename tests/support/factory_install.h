// Test support: the run command's install step (scripts/install_factory.sh)
// of the checkout's factory data into a data root, for the tests that start
// the system as the run command does.
#pragma once

#include <string>

namespace vyxtest {

// Installs the factory data into the data root; answers what failed, empty
// when it succeeded. On a data root that is missing or empty the step always
// makes the same files and the same record (its paths are the data root's
// own), so it runs once for the build and the factory data as they are,
// into the build's folder of installed copies (tests/installed-factory),
// and every new data root of every test process gets a copy of it. A data
// root that holds anything gets the step itself, which keeps what a run
// stored there.
std::string installFactoryData(const std::string& root);

// The name of the installed copy of the factory data in `factory` that the
// install step `script` makes: a hash of every file's path, size and time of
// change there (of every folder's path), and of the script's, so that the
// same files give the same name and a file changed, added or removed gives
// another.
std::string installedCopyName(const std::string& factory, const std::string& script);

}  // namespace vyxtest
