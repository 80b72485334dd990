// Node values kept from one run to the next, in the settings store under
// "Software\Orvanel\Vyx\" and a sub key of the emulator's; each value is an
// 8-byte binary double.
//
// The store is a file any user can edit, so what it holds is input: a value
// of another type or length is reported on "PFE" and left alone, and the
// caller keeps what it had. A value that cannot be written is reported
// the same way; the run goes on with the value in memory.
#pragma once

#include <optional>
#include <string>

#include "platform/os/settings_store.h"

namespace PFE {

class CRegistry {
 public:
  static constexpr const char* kRootKey = "Software\\Orvanel\\Vyx\\";

  // The key "Software\Orvanel\Vyx\" followed by the sub key in the process's
  // settings store, made when missing; none when it cannot be made.
  static std::optional<osl::CSettingsKey> openKey(const std::string& subKey);
  // Reads the value into `value` when it is an 8-byte binary double; answers
  // whether it did. `value` keeps what it held otherwise.
  static bool readDouble(const std::string& subKey, const char* valueName, double& value);
  // Writes the value as an 8-byte binary double; answers whether it did.
  static bool writeDouble(const std::string& subKey, const char* valueName, double value);
};

}  // namespace PFE
