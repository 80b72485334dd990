/*
 * Forwards a fired key function to one in-operation through a plain pointer. The constructor
 * asserts that pointer and the later call uses it unchecked, so the in-operation has to outlive
 * the adapter.
 */
#include "sewing/execution/swc/operation_adapter.h"

#include <utility>

#include "sewing/execution/swc/in_operation.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {
constexpr const char* kOperationAdapterSource = "swc/defaultconfig/coperationadapter";
}  // namespace

COperationAdapter::COperationAdapter(CInOperation* inOperation, std::string label)
    : myLabel(std::move(label)), itsCInOperation(inOperation) {
  TCSI::assertThat(itsCInOperation != nullptr, kOperationAdapterSource);
}

COperationAdapter::~COperationAdapter() = default;

bool COperationAdapter::onVirtualFunction() {
  itsCInOperation->executeVirtualFunction();
  return true;
}

}  // namespace SWC
