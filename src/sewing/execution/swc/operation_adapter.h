// The callback that binds one in-operation to one key function: when the
// key-code handler fires the function, the in-operation's key-function work
// (`executeVirtualFunction`) runs. The handler keeps its handle of the
// callback in it; besides, the adapter carries a flag of its own, false
// at creation, and its label.
#pragma once

#include <cstdint>
#include <string>

#include "machine/vfm/virtual_function_cb.h"

namespace SWC {

class CInOperation;

class COperationAdapter : public VFM::IVirtualFunctionCB {
 public:
  // The in-operation (not owned) must be given: assertion.
  COperationAdapter(CInOperation* inOperation, std::string label);
  ~COperationAdapter() override;
  COperationAdapter(const COperationAdapter&) = delete;
  COperationAdapter& operator=(const COperationAdapter&) = delete;

  // ---- in slot order ----
  // Runs the in-operation's `executeVirtualFunction`; true.
  bool onVirtualFunction() override;
  // The handle the key-code handler gave the adapter; 0 before it did.
  std::int32_t getHandle() override { return myHandle; }
  void setHandle(std::int32_t handle) override { myHandle = handle; }

  bool getFlag() const noexcept { return myFlag; }
  void setFlag(bool flag) noexcept { myFlag = flag; }
  const std::string& getName() const noexcept { return myLabel; }
  CInOperation* getInOperation() const noexcept { return itsCInOperation; }

 private:
  bool myFlag = false;
  std::int32_t myHandle = 0;
  std::string myLabel;
  CInOperation* itsCInOperation;
};

}  // namespace SWC
