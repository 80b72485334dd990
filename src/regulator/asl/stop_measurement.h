// The command that ends the foot's measurement when regulated sewing stops:
// 'J' (the same byte that asks for the foot's mode) and a one-byte answer.
// The acknowledge, 'a' (application) and 'p' (the foot was reset into its
// bootloader, traced) all count as stopped; any other byte is a wrong
// answer. The answer is evaluated in the command's own dispatch, after the
// reader has finished its read.
#pragma once

#include <array>
#include <cstdint>

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "regulator/asl/klv_command.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace ASL {

class CStopMeasurement final : public oxf::OMReactive, public CKlvCommand {
 public:
  // On the regulator's thread (the framework's main thread is an assertion
  // failure).
  CStopMeasurement(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread);
  CStopMeasurement(const CStopMeasurement&) = delete;
  CStopMeasurement& operator=(const CStopMeasurement&) = delete;

  // Starts the behaviour; a refusal is a fatal error on the token.
  void start(SYMI::TConfirmationTokenPtr token);
  // From then on no answer is evaluated; the token goes with the event.
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);

  // Resets the point, writes 'J' and reads one byte.
  void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) override;
  void onStreamRead() override;
  void evaluateAnswer() override;

  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

 private:
  using TLeaf = SYM::TChartLeaf<CStopMeasurement>;

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);

  std::array<std::uint8_t, 1> answer_{};
  oxf::OMComponentState root_{*this, "CStopMeasurement"};
  TLeaf working_{*this, "working", root_, &CStopMeasurement::onWorking};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL
