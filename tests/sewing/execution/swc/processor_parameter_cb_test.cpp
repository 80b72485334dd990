/*
 * Checks the way from the processor's parameter notifications to the out-operations. A
 * notification enters a callback object through the observer interface, goes on to the registry
 * set in that object, and ends at the operation bound to the parameter's id. The control input
 * object leads to the onCL handlers, the state output object to the onSO handlers. A recording
 * operation at the end of the way shows which handler was called, with which id and in what order.
 * The registry must be set first, as notifications before that are dropped.
 */
#include "sewing/execution/swc/processor_parameter_cb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sewing/controller/swc/swc_operations.h"
#include "sewing/execution/swc/control_input_cb.h"
#include "sewing/execution/swc/out_operation.h"
#include "sewing/execution/swc/state_output_cb.h"
#include "stitchprogram/supply/rez/processor_parameter_observer.h"
#include "support/sewing_controller_mock.h"

namespace processor_parameter_cb_test {
namespace {

// An id that no out-operation of the registry serves; the probe is bound to it.
constexpr std::int32_t kProbeId = 640;

// The registry with one recording out-operation bound to kProbeId; the
// processor reaches the callbacks through its own observer interface.
class ProcessorParameterCB : public ::testing::Test {
 protected:
  void SetUp() override {
    // The id has to be free, otherwise another operation could take the calls meant for the probe.
    ASSERT_EQ(operations.findOutOperation(kProbeId), nullptr);
    operations.addOutOperation({kProbeId, &probe});
  }
  // The registry holds the probe's address, and the probe, declared after it, is destroyed first;
  // the binding is therefore removed before either goes.
  void TearDown() override { operations.removeOutOperation(kProbeId); }

  // Turns each recorded call into handler name and id, such as "onCLChangeRange 640", so one
  // vector comparison checks handler, id, order and number of calls.
  std::vector<std::string> probeCalls() const {
    std::vector<std::string> names;
    for (const SWC::COperationCall& call : probe.getCalls()) {
      names.push_back(std::string(call.operation) + " " + std::to_string(call.id));
    }
    return names;
  }

  // Takes the interface type, so both callback classes are driven by the same five calls; the
  // order here is the order the tests expect in the record.
  static void hearAll(REZ::IUniversalSewingProcessorParameterObserver& observer) {
    observer.changeRange(kProbeId);
    observer.changeScope(kProbeId);
    observer.changeValue(kProbeId);
    observer.enterScope(kProbeId);
    observer.exitScope(kProbeId);
  }

  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  // Declared before the probe and built with the same controller; the probe is added by SetUp, not
  // by the registry itself.
  SWC::CSwcOperations operations{&controller};
  SWC::CRecordingOutOperation probe{&controller};
};

TEST_F(ProcessorParameterCB, ControlInputsReachTheRegistrysControlLinkCallbacksWithTheId) {
  SWC::CControlInputCB controlInputs;
  controlInputs.setOperations(&operations);
  hearAll(controlInputs);
  EXPECT_EQ(probeCalls(),
            (std::vector<std::string>{"onCLChangeRange 640", "onCLChangeScope 640",
                                      "onCLChangeValue 640", "onCLEnterScope 640",
                                      "onCLExitScope 640"}));
}

TEST_F(ProcessorParameterCB, StateOutputsReachTheRegistrysStateOutputCallbacksWithTheId) {
  SWC::CStateOutputCB stateOutputs;
  stateOutputs.setOperations(&operations);
  hearAll(stateOutputs);
  EXPECT_EQ(probeCalls(),
            (std::vector<std::string>{"onSOChangeRange 640", "onSOChangeScope 640",
                                      "onSOChangeValue 640", "onSOEnterScope 640",
                                      "onSOExitScope 640"}));
}

// Sends all five notifications to both objects while they have no registry, then sets it for the
// state outputs alone.
TEST_F(ProcessorParameterCB, CallbacksBeforeTheRegistryIsSetAreDropped) {
  SWC::CControlInputCB controlInputs;
  SWC::CStateOutputCB stateOutputs;
  EXPECT_EQ(controlInputs.getOperations(), nullptr);
  hearAll(controlInputs);
  hearAll(stateOutputs);
  EXPECT_TRUE(probe.getCalls().empty());
  stateOutputs.setOperations(&operations);
  EXPECT_EQ(stateOutputs.getOperations(), &operations);
  // Exactly one entry is expected afterwards: the five earlier notifications were not kept and
  // delivered later. This call also uses the object's own onChangeValue, where hearAll goes
  // through the interface's changeValue.
  stateOutputs.onChangeValue(kProbeId);
  EXPECT_EQ(probeCalls(), (std::vector<std::string>{"onSOChangeValue 640"}));
}

}  // namespace
}  // namespace processor_parameter_cb_test
