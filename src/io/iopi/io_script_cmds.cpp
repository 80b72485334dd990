#include "io/iopi/io_script_cmds.h"

#include "io/iopi/io_point_mgr.h"

namespace IOPI {

template <>
struct SCmdPointKind<IDigitalOutput> {
  static constexpr const char* kName = "DigitalOutput";
  static IDigitalOutput* cast(IIOPoint* point) { return castToDigitalOutput(point); }
};

template <>
struct SCmdPointKind<IAnalogOutput> {
  static constexpr const char* kName = "AnalogOutput";
  static IAnalogOutput* cast(IIOPoint* point) { return castToAnalogOutput(point); }
};

template <>
struct SCmdPointKind<IDigitalInput> {
  static constexpr const char* kName = "DigitalInput";
  static IDigitalInput* cast(IIOPoint* point) { return castToDigitalInput(point); }
  static bool read(IDigitalInput& input, std::int32_t& value) { return input.getValue(value); }
};

template <>
struct SCmdPointKind<IAnalogInput> {
  static constexpr const char* kName = "AnalogInput";
  static IAnalogInput* cast(IIOPoint* point) { return castToAnalogInput(point); }
  // One sample; the value taken as signed.
  static bool read(IAnalogInput& input, std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!input.getValue(raw, 1)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
  }
};

template <>
struct SCmdPointKind<IMachinePosition> {
  static constexpr const char* kName = "MachinePosition";
  static IMachinePosition* cast(IIOPoint* point) { return castToMachinePosition(point); }
  static bool read(IMachinePosition& position, std::int32_t& value) { return position.getPosition(value); }
};

template <>
struct SCmdPointKind<INumericIOPoint> {
  static constexpr const char* kName = "numeric IOPoint";
  static INumericIOPoint* cast(IIOPoint* point) { return castToNumericIOPoint(point); }
};

// --- shared ---

template <class Kind>
IIOPoint* TCmdIOPPoint<Kind>::bindPoint(EBringUp bringUp) {
  if (point_ != nullptr) return nullptr;
  IIOPoint* const found = findRegisteredIOPoint(Name);
  point_ = SCmdPointKind<Kind>::cast(found);
  if (point_ == nullptr) return nullptr;
  if (bringUp == eBringUp) {
    (void)found->initialize();
    (void)found->activate();
  }
  return found;
}

template <class Kind>
bool TCmdIOPPoint<Kind>::checkBound(std::int32_t level) {
  if (point_ != nullptr) return true;
  failWith(std::string("Invalid ") + SCmdPointKind<Kind>::kName + " " + Name, level);
  return false;
}

template <class Kind>
void TCmdIOPPoint<Kind>::failWith(const std::string& text, std::int32_t level) {
  this->traceMessage(text, level);
  this->notifyFailed();
}

template <class Kind>
void TCmdIOPOutput<Kind>::setOutput(std::int32_t value) {
  if (this->point_->setValue(static_cast<std::uint32_t>(value))) {
    this->notifySuccessful();
    return;
  }
  this->failWith(std::string("Value could not be set on ") + SCmdPointKind<Kind>::kName + " " + this->Name);
}

template <class Kind>
void TCmdIOPSetValue<Kind>::describe(SERI::ISerContext& context) {
  this->describeValue(context, "Name", this->Name);
  this->describeValue(context, "Value", Value);
}

template <class Kind>
void TCmdIOPSetValue<Kind>::doExecute() {
  if (this->checkBound()) this->setOutput(Value);
}

template <class Kind>
void TCmdIOPVariableToOutput<Kind>::describe(SERI::ISerContext& context) {
  this->describeValue(context, "Name", this->Name);
  this->describeValue(context, "Variable", Variable);
}

template <class Kind>
void TCmdIOPVariableToOutput<Kind>::doExecute() {
  if (!this->checkBound()) return;
  std::int32_t value = 0;
  const CMDI::CVariableContext* variables = this->getVariableContext(false);
  if (variables == nullptr || !variables->getIntValue(Variable, value)) {
    this->failWith("Context contains no variable: " + Variable);
    return;
  }
  this->setOutput(value);
}

template <class Kind>
void TCmdIOPInputToVariable<Kind>::describe(SERI::ISerContext& context) {
  this->describeValue(context, "Name", this->Name);
  this->describeValue(context, "Variable", Variable);
}

template <class Kind>
void TCmdIOPInputToVariable<Kind>::copyToVariable(std::int32_t invalidLevel, std::int32_t readLevel) {
  if (!this->checkBound(invalidLevel)) return;
  std::int32_t value = 0;
  if (!SCmdPointKind<Kind>::read(*this->point_, value)) {
    this->failWith(std::string("Cant read from ") + SCmdPointKind<Kind>::kName + " " + this->Name, readLevel);
    return;
  }
  this->getVariableContext(true)->setValue(Variable, value);
  this->notifySuccessful();
}

template class TCmdIOPPoint<IDigitalOutput>;
template class TCmdIOPPoint<IAnalogOutput>;
template class TCmdIOPPoint<IDigitalInput>;
template class TCmdIOPPoint<IAnalogInput>;
template class TCmdIOPPoint<IMachinePosition>;
template class TCmdIOPPoint<INumericIOPoint>;
template class TCmdIOPOutput<IDigitalOutput>;
template class TCmdIOPOutput<IAnalogOutput>;
template class TCmdIOPSetValue<IDigitalOutput>;
template class TCmdIOPSetValue<IAnalogOutput>;
template class TCmdIOPVariableToOutput<IDigitalOutput>;
template class TCmdIOPVariableToOutput<IAnalogOutput>;
template class TCmdIOPInputToVariable<IDigitalInput>;
template class TCmdIOPInputToVariable<IAnalogInput>;
template class TCmdIOPInputToVariable<IMachinePosition>;

// --- the extended copy ---

void CCmdIOPDigitalInputToVariableEx::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  describeValue(context, "Variable", Variable);
  describeValue(context, "Enable", Enable);
  describeValue(context, "Startup", Startup);
  describeValue(context, "Disable", Disable);
}

void CCmdIOPDigitalInputToVariableEx::onInitialize() {
  IIOPoint* const found = bindPoint(eLeaveAlone);
  if (found == nullptr) return;
  if (Startup) (void)found->initialize();
  if (Enable) (void)found->activate();
}

void CCmdIOPDigitalInputToVariableEx::onAbort() {
  if (point_ != nullptr && Disable) (void)point_->deactivate();
}

// --- ranges ---

void CCmdIOPRangesToVariables::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  describeValue(context, "VariableMinRange", VariableMinRange);
  describeValue(context, "VariableMaxRange", VariableMaxRange);
}

void CCmdIOPRangesToVariables::doExecute() {
  if (!checkBound()) return;
  CMDI::CVariableContext* const variables = getVariableContext(true);
  variables->setValue(VariableMinRange, point_->getRangeMin());
  variables->setValue(VariableMaxRange, point_->getRangeMax());
  notifySuccessful();
}

// --- waiting for a value ---

void CCmdIOPDigitalInputCheckValue::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "Name", Name);
  describeValue(context, "Value", Value);
  describeValue(context, "PollingTimeMs", PollingTimeMs);
}

bool CCmdIOPDigitalInputCheckValue::check() {
  std::int32_t value = 0;
  return point_->getValue(value) && value == Value;
}

void CCmdIOPDigitalInputCheckValue::doExecute() {
  if (!checkBound()) return;
  if (check()) {
    notifySuccessful();
    return;
  }
  if (TimeoutMs == 0) {
    notifyFailed();
    return;
  }
  if (PollingTimeMs <= 0) {
    failWith("PollingTimeMs " + std::to_string(PollingTimeMs) + " is no polling period");
    return;
  }
  elapsedMs_ = 0;
  startTimeout(PollingTimeMs);
}

void CCmdIOPDigitalInputCheckValue::onTimeout() {
  if (!isExecuting()) return;
  if (check()) {
    notifySuccessful();
    return;
  }
  if (TimeoutMs > 0) {
    elapsedMs_ += PollingTimeMs;
    if (elapsedMs_ >= TimeoutMs) {
      notifyFailed();
      return;
    }
  }
  startTimeout(PollingTimeMs);
}

}  // namespace IOPI
