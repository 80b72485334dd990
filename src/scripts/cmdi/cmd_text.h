// The number texts of script lines (trace, output and log lines, the host's
// variable answers): a value with a fixed number of decimals, as long as it
// needs to be.
#pragma once

#include <string>

namespace CMDI {

// The value with that many decimals, rounded as printf's "%.Nf" rounds
// ("nan", "inf" and "-inf" for those values).
std::string formatFixed(double value, int decimals);

}  // namespace CMDI
