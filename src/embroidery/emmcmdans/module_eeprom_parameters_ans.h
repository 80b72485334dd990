// The module's EEPROM parameter list: reads ("E" and the code byte) and
// writes ("H", the code byte and the value) of the parameters the list names,
// and the module's text replies decoded into parameter changes. A reply ends
// with "O" (done; alone it confirms a write, after data it carries the value
// read) or "N" (refused). Replies are looked at only while a script command
// waits for one.
//
// Threads: as the shared list, on the embroidery manager's thread.
#pragma once

#include <cstdint>
#include <string>

#include "embroidery/emmcmd/module_eeprom_parameters.h"

namespace EMMCmdANS {

class CModuleEepromParameters final : public EMMCmd::IModuleEepromParameters {
 public:
  static constexpr const char* kNack = "Read/write to eeprom request failed: Nack received!";
  static constexpr const char* kNoEnding = "Read/write to eeprom request failed: O | N expected!";
  static constexpr const char* kUnknownRead = "Attempting to read unknown eeprom parameter!";
  static constexpr const char* kUnknownWrite = "Attempting to write unknown eeprom parameter!";

  void onReceiveData(EBYI::CMsgEBYReceiveData& message) override;
  // Loads the list through the object store; false without one.
  bool loadParameterList() override;
  void sendReadRequest(const std::string& idBytes, std::uint32_t dataLength) override;
  void sendWriteRequest(const std::string& idBytes, std::int32_t value) override;
  void sendWriteStringRequest(const std::string& idBytes, const std::string& value) override;

  // Publishes the value read for the parameter last requested.
  void decodeReadReply(const std::string& data);
  // Republishes the value of the parameter last written.
  void confirmWrite();
};

}  // namespace EMMCmdANS
