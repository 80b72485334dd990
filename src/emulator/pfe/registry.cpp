#include "emulator/pfe/registry.h"

#include <cstdint>
#include <cstring>

#include "emulator/pfe/pfe_trace.h"

namespace PFE {

std::optional<osl::CSettingsKey> CRegistry::openKey(const std::string& subKey) {
  return osl::CSettingsStore::processStore().openKey(kRootKey + subKey);
}

bool CRegistry::readDouble(const std::string& subKey, const char* valueName, double& value) {
  // A node that never stored a value has no key: nothing is made for it, so
  // a start reads every node's value without writing the store once.
  std::optional<osl::CSettingsKey> key =
      osl::CSettingsStore::processStore().findKey(kRootKey + subKey);
  if (!key) return false;
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  // The length first: a value of any length is looked at before it is taken.
  if (key->queryValue(valueName, type, nullptr, size) != osl::eSettingOk) return false;
  if (type != osl::eSettingBinary || size != sizeof(double)) {
    traceLine(TCSI::eTraceError, "stored value '" + std::string(valueName) + "' of '" + subKey +
                                     "' is not an 8-byte binary double (type " +
                                     std::to_string(type) + ", " + std::to_string(size) +
                                     " bytes); it is not used");
    return false;
  }
  unsigned char bytes[sizeof(double)];
  if (key->queryValue(valueName, type, bytes, size) != osl::eSettingOk) return false;
  std::memcpy(&value, bytes, sizeof(double));
  return true;
}

bool CRegistry::writeDouble(const std::string& subKey, const char* valueName, double value) {
  std::optional<osl::CSettingsKey> key = openKey(subKey);
  if (key && key->setValue(valueName, osl::eSettingBinary, &value, sizeof(double)) == osl::eSettingOk) {
    return true;
  }
  traceLine(TCSI::eTraceError,
            "value '" + std::string(valueName) + "' of '" + subKey + "' cannot be stored");
  return false;
}

}  // namespace PFE
