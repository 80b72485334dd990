#include "emulator/pfe/stateful_kinds.h"

#include <climits>
#include <cmath>

namespace PFE {
namespace {

// Brings a position back into [0, 1) by one revolution at most.
double foldOnce(double position) {
  if (position >= 1.0) return position - 1.0;
  if (position < 0.0) return position + 1.0;
  return position;
}

}  // namespace

// --- clutch ---

void CClutch::resolve() {
  initialPosition_ = getAttribute("InitialValue").asFloat();
  loadPersistentValue(initialPosition_);
  minimum_ = getAttribute("MinValue").asFloat();
  maximum_ = getAttribute("MaxValue").asFloat();
  declutch_ = &takeInput("InputDeclutch");
  input_ = &takeInput("InputValue");
}

double CClutch::evaluate() {
  const double input = input_->getValue();
  if (firstEvaluation_) {
    position_ = initialPosition_;
    firstEvaluation_ = false;
  } else if (declutch_->getValue() == 0.0) {
    double step = input - lastInput_;
    if (step > 0.5) {
      step -= 1.0;
    } else if (step <= -0.5) {
      step += 1.0;
    }
    position_ += step;
    if (maximum_ != minimum_) {
      if (minimum_ > position_) {
        position_ = minimum_;
      } else if (maximum_ < position_) {
        position_ = maximum_;
      }
    }
    position_ = foldOnce(position_);
  }
  lastInput_ = input;
  return position_;
}

void CClutch::onMessage(PFEI::CMsgPFESaveItemValues&) { savePersistentValue(); }

// --- derivation ---

void CDerivation::resolve() {
  input_ = &takeInput("Input");
  timeOut_ = getAttribute("TimeOut").asFloat();
}

double CDerivation::evaluate() {
  ticks_ = 0;
  const double input = input_->getValue();
  if (firstEvaluation_) {
    lastInput_ = input;
    firstEvaluation_ = false;
    result_ = 0.0;
    return result_;
  }
  double step = input - lastInput_;
  if (step == 0.0) {
    result_ = 0.0;
    return result_;
  }
  // -0.5 itself stays: unlike the clutch, the derivation folds below it only.
  if (step > 0.5) {
    step -= 1.0;
  } else if (step < -0.5) {
    step += 1.0;
  }
  lastInput_ = input;
  result_ = step;
  return result_;
}

void CDerivation::onMessage(CMsgPFETick&) {
  BTI::CMutexGuard guard(getNetworkLock());
  if (ticks_ < INT_MAX) ++ticks_;
  if (static_cast<double>(ticks_) >= std::trunc(timeOut_ * 100.0)) trigger();
}

// --- rotor ---

CRotor::CRotor() { CMsgPFETick::CMsgPFETickReceiver::setSynchronous(true); }

void CRotor::resolve() {
  position_ = getAttribute("InitialValue").asFloat();
  loadPersistentValue(position_);
  input_ = &takeInput("Input");
}

void CRotor::onMessage(CMsgPFETick&) {
  BTI::CMutexGuard guard(getNetworkLock());
  // The first tick only starts the time base; every step is one tick long,
  // whatever time really passed.
  OSSI::ossGetTimeStamp(lastTick_);
  if (firstTick_) {
    firstTick_ = false;
    return;
  }
  position_ = foldOnce(getValue() + input_->getValue() * 0.01);
  trigger();
}

void CRotor::onMessage(PFEI::CMsgPFESaveItemValues&) { savePersistentValue(); }

// --- mono-flop ---

CMonoflop::CMonoflop() { setSynchronous(true); }

void CMonoflop::resolve() {
  time_ = getAttribute("Time").asUnsigned();
  inputB_ = &takeInput("InputB");
  inputNotA_ = &takeInput("InputNotA");
  inputNotReset_ = &takeInput("InputNotReset");
}

double CMonoflop::evaluate() {
  double result = getCachedValue();
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  if (running_) {
    const double elapsed = OSSI::ossGetTimeStampDiff(start_, now) / 1'000'000.0;
    if (static_cast<double>(time_) < elapsed) {
      result = 0.0;
      running_ = false;
    }
  }
  const double b = inputB_->getValue();
  const double notA = inputNotA_->getValue();
  const double notReset = inputNotReset_->getValue();
  if (notReset == 0.0) {
    result = 0.0;
  } else if (notA > 0.0 || b == 0.0) {
    if (!running_) result = 0.0;
  } else {
    // The first branch whose inputs apply decides, fired or not.
    bool fire = false;
    if (notReset > 0.0 && notA == 0.0) {
      fire = previousNotA_ > 0.0;
    } else if (notReset > 0.0 && b > 0.0) {
      fire = previousB_ == 0.0;
    } else if (notA == 0.0 && b > 0.0) {
      fire = previousNotReset_ == 0.0 && notReset > 0.0;
    }
    if (fire) {
      result = 1.0;
      running_ = true;
      start_ = now;
    }
  }
  previousNotA_ = notA;
  previousB_ = b;
  previousNotReset_ = notReset;
  return result;
}

void CMonoflop::onMessage(CMsgPFETick&) {
  BTI::CMutexGuard guard(getNetworkLock());
  trigger();
}

// --- D flip-flop ---

void CDFlipflop::resolve() {
  clock_ = &takeInput("InputClock");
  data_ = &takeInput("InputData");
  notReset_ = &takeInput("InputNotReset");
  notSet_ = &takeInput("InputNotSet");
}

double CDFlipflop::evaluate() {
  double result = getCachedValue();
  const double clock = clock_->getValue();
  if (notSet_->getValue() == 0.0) {
    result = 1.0;
  } else if (notReset_->getValue() == 0.0) {
    result = 0.0;
  } else if (previousClock_ == 0.0 && clock > 0.0) {
    result = data_->getValue();
  }
  previousClock_ = clock;
  return result;
}

}  // namespace PFE
