// The script commands of the presser-foot pressure stepper axis: a move to a
// step position that waits until the axis stands there, and moves to a
// variable or number of steps, to a position in mm and to a variable or
// number of mm, which wait for the axis's next reported position.
//
// Each command makes its state receiver on its first execution, on the
// session's thread, which is where the receiver hands it the states. No
// command has a time-out of its own: a command whose state never comes ends
// when its script aborts it. Failures are traced at level Error on the
// session's trace.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "axes/pfpi/pfp_messages.h"
#include "scripts/cmdi/cmd.h"
#include "axes/feed/axis_cmds.h"

namespace PFPI {

// Forwards each state message to its command.
template <class TCommand>
using TStateForwarder = AXES::TStateForwarder<CMsgPFPStepperStateChanged, TCommand, "pfpi/defaultconfig/cstatereceiver">;

// What the four commands share: the state receiver, attached before the
// move goes out.
class ACmdPFPStepperMove : public CMDI::ICmd {
 public:
  using CStateReceiver = TStateForwarder<ACmdPFPStepperMove>;

  // A state the receiver heard.
  virtual void onState(const CMsgPFPStepperStateChanged& state) = 0;

 protected:
  // Makes the receiver when there is none, else attaches it again.
  void listen();
  void stopListening();
  // Sends the move in steps or in mm.
  void sendSteps(std::int32_t positionSteps);
  void sendMm(double positionMm);
  // Traces that the text is neither a variable nor a number, and fails.
  void failUndefined(const std::string& text);

 private:
  std::unique_ptr<CStateReceiver> receiver_;
  std::unique_ptr<CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionSender> stepsSender_;
  std::unique_ptr<CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmSender> mmSender_;
};

// A move that succeeds on the first state with a position, whatever it is;
// the receiver stays attached.
class ACmdPFPStepperMoveToAny : public ACmdPFPStepperMove {
 public:
  void onState(const CMsgPFPStepperStateChanged& state) override;
};

// "PositionSteps": succeeds at once when the last state stands there; else
// sends the move and succeeds when a state reports that position.
class CCmdPFPStepperMoveToPosition final : public ACmdPFPStepperMove {
 public:
  const char* getClassName() const override { return "CCmdPFPStepperMoveToPosition"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "PositionSteps", PositionSteps); }
  void doExecute() override;
  void onState(const CMsgPFPStepperStateChanged& state) override;

  std::int32_t PositionSteps = 0;
};

// "Position": a variable name or an integer; moves there, a variable's value
// truncated toward zero.
class CCmdPFPStepperMoveToVariablePosition final : public ACmdPFPStepperMoveToAny {
 public:
  const char* getClassName() const override { return "CCmdPFPStepperMoveToVariablePosition"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "Position", Position); }
  void doExecute() override;

  std::string Position;
};

// "PositionMm": moves there.
class CCmdPFPStepperMoveToPositionMm final : public ACmdPFPStepperMoveToAny {
 public:
  const char* getClassName() const override { return "CCmdPFPStepperMoveToPositionMm"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "PositionMm", PositionMm); }
  void doExecute() override;

  double PositionMm = 0.0;
};

// "PositionMm": a variable name or a number of mm; moves there.
class CCmdPFPStepperMoveToVariableMm final : public ACmdPFPStepperMoveToAny {
 public:
  const char* getClassName() const override { return "CCmdPFPStepperMoveToVariableMm"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "PositionMm", PositionMm); }
  void doExecute() override;

  std::string PositionMm;
};

// Enters the four commands in the command factory.
void registerCommands();

}  // namespace PFPI
