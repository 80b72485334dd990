// Control links: the operands through which a running stitch program takes
// values from outside. A link is bound to one parameter object, which it
// shares (an element's own property, or a machine default parameter); its
// value is that parameter's current value, read afresh at every `getValue`.
//
// Change flow. The processor writes a new value into the link's parameter
// and, when its caller asks for it, calls `notify`, which tells every
// registered observer the parameter's id, front to back in registration
// order. Operand trees that hold the link see the new value at their next
// evaluation; nothing is cached.
//
// Observers are raw pointers, not owned, each held at most once: an
// observer must leave the list (`removeControlLinkObserver`, or the
// processor's `removeAllControlLinkObservers`) before it is destroyed. One
// that an earlier observer removes during a `notify` is not called any more.
//
// Links are never stored: their parameters belong to the running program,
// and elements make their links when they are built. Writing one is a
// programming error (assertion); reading one is refused as a damaged stitch
// program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

// Told which parameter changed (elements, the processor).
class IControlLinkObserver {
 public:
  virtual ~IControlLinkObserver() = default;
  virtual void onControlLinkChanged(std::uint32_t parameterId) = 0;
};

// A control link over an element property ("ControlOperation").
class CControlLink : public IOperand {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/ccontrollink";

  // Without a parameter (as the operand factory makes it).
  CControlLink() = default;
  // Shares the parameter.
  explicit CControlLink(const PARI::TParameterPtr& parameter) : parameter_(parameter) {}

  // Refuses: a stored stitch program holds no control links.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return "ControlOperation"; }
  // Reached only by writing a link: a programming error.
  void describe(SERI::ISerContext& context) override;

  // Moves an observer that is there to the end; none is ignored.
  void addControlLinkObserver(IControlLinkObserver* observer) override;
  bool canHaveOperandOfType(std::int32_t /*typeCode*/) const override { return false; }
  std::uint32_t getCountOfOperands() const override { return 0; }
  PARI::TParameterPtr getInitialParameter() const override { return initialParameter_; }
  std::int32_t getOperationType() const override { return eControlLink; }
  PARI::TParameterPtr getParameter() const override { return parameter_; }
  // Writes 0.0, then the parameter's effective TEMP value (TEMP, else USER,
  // else DEFAULT; TEMP within its limits) as a double. False, with the 0.0
  // left, without a parameter, without a value, or with a value that is no
  // number (a text, a vector). False without a destination.
  bool getValue(double* value) const override;
  // A parameter is there.
  bool isValid() const override { return !parameter_.isNull(); }
  // A link sharing the same parameter; no observers, no initial parameter.
  TOperandPtr makeCopy() const override;
  // The observers, front to back, with the parameter's id; nothing without a
  // parameter.
  void notify() override;
  void removeAllControlLinkObservers() override { observers_.clear(); }
  void removeControlLinkObserver(IControlLinkObserver* observer) override;
  // Keeps a copy of the parameter; none is an assertion failure.
  bool setInitialParameter(const PARI::TParameterPtr& parameter) override;
  // In place of the parameter shared so far; the observers are not told.
  void setParameter(const PARI::TParameterPtr& parameter) override { parameter_ = parameter; }

  // The observers in their order.
  const std::vector<IControlLinkObserver*>& getObservers() const noexcept { return observers_; }

 private:
  PARI::TParameterPtr parameter_;
  PARI::TParameterPtr initialParameter_;
  std::vector<IControlLinkObserver*> observers_;
};

// A control link over a machine default parameter ("MachineControlOperation").
class CMachineControlLink final : public CControlLink {
 public:
  CMachineControlLink() = default;
  explicit CMachineControlLink(const PARI::TParameterPtr& parameter) : CControlLink(parameter) {}

  const char* getClassName() const override { return "MachineControlOperation"; }
  void describe(SERI::ISerContext& context) override;
  const std::string& getDescription() override {
    return describeAs("returns the current value of a machine default parameter");
  }
  std::int32_t getOperationType() const override { return eMachineControlLink; }
  // A machine link sharing the same parameter, without the factory.
  TOperandPtr makeCopy() const override;

  // The factory the operand factory hands on; kept, not used.
  IMachineDefaultFactory* getMachineDefaultFactory() const noexcept { return factory_; }
  void setMachineDefaultFactory(IMachineDefaultFactory* factory) noexcept { factory_ = factory; }

 private:
  IMachineDefaultFactory* factory_ = nullptr;
};

}  // namespace REZ
