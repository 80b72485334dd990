// The notifications that the machine sends the host unasked, each a record
// that writes its message: the machine state at start, a change of the
// machine mode (or the answer to "GetMachineMode"), and changed parameters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parameters/pari/parameter_set.h"

namespace ADX {

// The run mode's name in "Mode": "Sewing" ... "StitchRegulator", else
// "Unknown".
const char* getRunModeText(std::int32_t runMode) noexcept;

class CProxyCommand {
 public:
  virtual ~CProxyCommand() = default;
  // Appends the message to the bytes.
  virtual void serialize(std::string& /*bytes*/) const {}
};

class CMachineMode final : public CProxyCommand {
 public:
  CMachineMode(std::int32_t runMode, std::int32_t subMode, bool ebyRunningAllowed, bool changeMark)
      : runMode_(runMode), subMode_(subMode), ebyRunningAllowed_(ebyRunningAllowed), changeMark_(changeMark) {}
  // "MachineModeChange" with the change mark, else "MachineMode": "Mode"
  // and "EbyRunningAllowed" (the sub mode is not sent).
  void serialize(std::string& bytes) const override;

 private:
  std::int32_t runMode_;
  std::int32_t subMode_;
  bool ebyRunningAllowed_;
  bool changeMark_;
};

class CMachineState final : public CProxyCommand {
 public:
  explicit CMachineState(std::int32_t state) : state_(state) {}
  // "MachineState": "State" "Started" for 0, else "Unknown".
  void serialize(std::string& bytes) const override;

 private:
  std::int32_t state_;
};

class CParameterData final : public CProxyCommand {
 public:
  struct SItem {
    std::int32_t id;
    std::string min;
    std::string max;
    std::string value;
  };
  // One item per parameter, in the set's (ascending id) order.
  explicit CParameterData(const PARI::IParameterSet& parameters);
  // "ParameterData": one "Parameter" per item, a nested block of "Id" (4
  // bytes), then "Min", "Max", "Value" where their texts are not empty.
  void serialize(std::string& bytes) const override;
  const std::vector<SItem>& getItems() const noexcept { return items_; }

 private:
  std::vector<SItem> items_;
};

}  // namespace ADX
