// The kinds of network nodes that keep state: the simulated mechanics that
// move with time (a rotor driven by a speed, a clutch that follows it, a
// speed measured from a position) and two flip-flops.
//
// Positions are in revolutions, 0 <= p < 1. The rotor, the mono-flop and the
// derivation step on the emulator's tick (tick_msg.h): the rotor and the
// mono-flop inside the ticker's send, the derivation posted to its thread,
// the emulator's thread either way since the nodes are made there. A tick
// step runs under the network lock, so it never meets a propagation that
// another thread runs, and ends by triggering the node. The clutch and the
// rotor keep their position from one run to the next: it is read back in
// `resolve` over the configured initial value, and stored when the item
// values are saved (`CMsgPFESaveItemValues`). A tick is taken as 10 ms.
#pragma once

#include <cstdint>

#include "core/ossi/os_service_mgr.h"
#include "emulator/pfe/expression.h"
#include "emulator/pfe/tick_msg.h"
#include "emulator/pfei/item_messages.h"

namespace PFE {

using CSaveItemValuesReceiver = PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver;

// Follows the movement of InputValue the shorter way round while
// InputDeclutch is zero, held within MinValue..MaxValue when they differ, and
// holds its position while InputDeclutch is non-zero.
class CClutch final : public CExpression, public CSaveItemValuesReceiver {
 public:
  static constexpr const char* kClassName = "Clutch";
  const char* getClassName() const override { return kClassName; }
  void resolve() override;
  double evaluate() override;
  void onMessage(PFEI::CMsgPFESaveItemValues& message) override;

 private:
  CExpression* declutch_ = nullptr;
  CExpression* input_ = nullptr;
  double position_ = 0.0;
  double lastInput_ = 0.0;
  bool firstEvaluation_ = true;
  double initialPosition_ = 1.0;
  double minimum_ = 0.0;
  double maximum_ = 0.0;
};

// The movement of Input since its previous evaluation, folded into
// (-0.5, 0.5]; 0 once Input has not moved for TimeOut seconds.
class CDerivation final : public CExpression, public CMsgPFETick::CMsgPFETickReceiver {
 public:
  static constexpr const char* kClassName = "Derivation";
  const char* getClassName() const override { return kClassName; }
  void resolve() override;
  double evaluate() override;
  void onMessage(CMsgPFETick& message) override;

 private:
  CExpression* input_ = nullptr;
  double timeOut_ = 0.0;
  double result_ = 0.0;
  double lastInput_ = 0.0;
  bool firstEvaluation_ = true;
  std::int32_t ticks_ = 0;
};

// Integrates Input, a speed in revolutions per second, into a position: one
// step of Input x 0.01 per tick.
class CRotor final : public CExpression,
                     public CMsgPFETick::CMsgPFETickReceiver,
                     public CSaveItemValuesReceiver {
 public:
  static constexpr const char* kClassName = "Rotor";
  CRotor();
  const char* getClassName() const override { return kClassName; }
  void resolve() override;
  double evaluate() override { return position_; }
  void onMessage(CMsgPFETick& message) override;
  void onMessage(PFEI::CMsgPFESaveItemValues& message) override;

 private:
  CExpression* input_ = nullptr;
  double position_ = 0.0;
  bool firstTick_ = true;
  OSSI::TTimeStamp lastTick_ = 0;
};

// A retriggerable mono-flop: active-high InputB, active-low InputNotA and
// InputNotReset; 1.0 for Time seconds after it fires.
class CMonoflop final : public CExpression, public CMsgPFETick::CMsgPFETickReceiver {
 public:
  static constexpr const char* kClassName = "Monoflop";
  CMonoflop();
  const char* getClassName() const override { return kClassName; }
  void resolve() override;
  double evaluate() override;
  void onMessage(CMsgPFETick& message) override;

 private:
  CExpression* inputB_ = nullptr;
  CExpression* inputNotA_ = nullptr;
  CExpression* inputNotReset_ = nullptr;
  std::uint32_t time_ = 0;
  bool running_ = false;
  OSSI::TTimeStamp start_ = 0;
  double previousB_ = 0.0;
  double previousNotA_ = 0.0;
  double previousNotReset_ = 0.0;
};

// A D flip-flop with active-low set and reset, taking InputData on a rising
// edge of InputClock.
class CDFlipflop final : public CExpression {
 public:
  static constexpr const char* kClassName = "DFlipflop";
  const char* getClassName() const override { return kClassName; }
  void resolve() override;
  double evaluate() override;

 private:
  CExpression* clock_ = nullptr;
  CExpression* data_ = nullptr;
  CExpression* notReset_ = nullptr;
  CExpression* notSet_ = nullptr;
  double previousClock_ = 0.0;
};

}  // namespace PFE
