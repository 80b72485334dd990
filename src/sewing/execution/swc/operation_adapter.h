// The callback that binds one in-operation to one key function: when the
// key-code handler fires the function, the in-operation's key-function work
// runs.
#pragma once

#include <cstdint>
#include <string>

#include "machine/vfm/virtual_function_cb.h"

namespace SWC {

class CInOperation;

class COperationAdapter : public VFM::IVirtualFunctionCB {
 public:
  // The in-operation (not owned) must be given: assertion.
  COperationAdapter(CInOperation* inOperation, std::string name);
  ~COperationAdapter() override;
  COperationAdapter(const COperationAdapter&) = delete;
  COperationAdapter& operator=(const COperationAdapter&) = delete;

  // Runs the in-operation's `executeVirtualFunction`; true.
  bool onVirtualFunction() override;
  std::int32_t getHandle() override { return myHandle; }
  void setHandle(std::int32_t handle) override { myHandle = handle; }

  const std::string& getName() const noexcept { return myName; }
  CInOperation* getInOperation() const noexcept { return itsCInOperation; }

 private:
  std::int32_t myHandle = 0;
  std::string myName;
  CInOperation* itsCInOperation;
};

}  // namespace SWC
