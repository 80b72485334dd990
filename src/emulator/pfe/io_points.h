// The simulated I/O points: the nodes of the network that the machine
// software finds by name in the I/O point manager and reads or writes as its
// hardware.
//
// Directions. "Input" and "Output" in a point's name are seen from the
// machine software, in an expression base's name from the network. A point
// the machine writes (an output point) is therefore an input expression: the
// written value enters the network by `trigger` and everything downstream is
// recomputed before the write returns. A point the machine reads (an input
// point) is an output expression: its value is that of its sub-expression
// "Value".
//
// Records. Every point owns a record of its identity (`CIOPoint`: PointId,
// Description) or of its identity and range (`CNumericIOPoint`), read from
// the node's attributes. The record registers the point with the I/O point
// manager and takes it out again when the point goes, so that a network
// given up half built leaves no point behind. A point id that is registered
// already, or the emulator's own "IO_IicDevice", is a fault of the network
// file.
//
// Threads. Writes come on the machine software's threads and run under the
// network lock. Reads of input points take the cached value without the lock.
// Interrupt callbacks run on the writer's thread with the lock held; a
// callback that writes another point is carried out right after the
// propagation in progress, before the first write returns. A callback that is
// removed is not called once the removal returns.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "emulator/pfe/expression.h"
#include "emulator/pfei/item_messages.h"
#include "io/iopi/io_point_kinds.h"

namespace PFE {

// A value of the network as the 32-bit word a point delivers: truncated
// toward zero, its low 32 bits (two's complement for negative values); a value
// that is not finite gives 0.
std::uint32_t toPointWord(double value) noexcept;

// A point's identity and where it is registered.
class CIOPoint {
 public:
  CIOPoint() = default;
  virtual ~CIOPoint();
  CIOPoint(const CIOPoint&) = delete;
  CIOPoint& operator=(const CIOPoint&) = delete;

  // PointId (only while it is empty: a class may preset it) and Description.
  virtual void readAttributes(CExpression& node);
  // Registers the point under PointId when a manager is installed.
  void registerPoint(IOPI::IIOPoint* point);

  std::string Description;
  std::string PointId;

 private:
  bool registered_ = false;
};

// A point's identity and its range of values.
class CNumericIOPoint : public CIOPoint {
 public:
  // The base's attributes, then RangeMin and RangeMax.
  void readAttributes(CExpression& node) override;
  std::uint32_t getRangeMax() const noexcept { return RangeMax; }
  std::uint32_t getRangeMin() const noexcept { return RangeMin; }

  std::uint32_t RangeMax = 1;
  std::uint32_t RangeMin = 0;
};

// The life-cycle operations of a simulated point: every one succeeds.
template <class Kind>
class TSimPoint : public Kind {
 public:
  bool deactivate() override { return true; }
  bool activate() override { return true; }
  bool initialize() override { return true; }
};

// A simulated point with a range, answered from its record.
template <class Kind>
class TSimNumericPoint : public TSimPoint<Kind> {
 public:
  std::int32_t getRangeMax() override { return static_cast<std::int32_t>(record_.getRangeMax()); }
  std::int32_t getRangeMin() override { return static_cast<std::int32_t>(record_.getRangeMin()); }

 protected:
  CNumericIOPoint& record() noexcept { return record_; }

 private:
  CNumericIOPoint record_;
};

using CSaveItemValuesReceiver = PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver;

// A node whose value is set from outside the network. Its value starts as
// InitialValue, or as the value stored by an earlier run, and is stored again
// when the item values are saved. With the attribute KeepValue
// (UnsignedInteger) 0 the node keeps nothing from one run to the next: it
// starts as InitialValue every time and stores nothing (a key of the panel
// is never held across a restart).
class CInputExpression : public CExpression, public CSaveItemValuesReceiver {
 public:
  // InitialValue, then the stored value over it unless KeepValue is 0.
  void resolve() override;
  double evaluate() override { return value_.load(std::memory_order_relaxed); }
  bool isInput() const override { return true; }
  void onMessage(PFEI::CMsgPFESaveItemValues& message) override;

  // Takes the value and propagates it before returning.
  void setInputValue(double value);

 private:
  std::atomic<double> value_{0.0};
  bool keepValue_ = true;
};

// A node whose value is read from outside: that of its sub-expression "Value".
class COutputExpression : public CExpression {
 public:
  void resolve() override;
  double evaluate() override { return value_->getValue(); }

 private:
  CExpression* value_ = nullptr;
};

// An output of the machine: a written value goes into the network as it is
// (0 to 4294967295).
template <class Kind>
class TOutputPoint : public TSimNumericPoint<Kind>, public CInputExpression {
 public:
  // The record, then InitialValue and the stored value.
  void resolve() override {
    this->record().readAttributes(*this);
    CInputExpression::resolve();
  }
  void registerPoints() override {
    this->record().registerPoint(this);
    CExpression::registerPoints();
  }
  bool setValue(std::uint32_t value) override {
    setInputValue(static_cast<double>(value));
    return true;
  }
};

// An input of the machine: the network's value of "Value".
template <class Kind>
class TInputPoint : public COutputExpression, public TSimNumericPoint<Kind> {
 public:
  // The record, then the input "Value".
  void resolve() override {
    this->record().readAttributes(*this);
    COutputExpression::resolve();
  }
  void registerPoints() override {
    this->record().registerPoint(this);
    CExpression::registerPoints();
  }
};

class CAnalogOutputPoint final : public TOutputPoint<IOPI::IAnalogOutput> {
 public:
  static constexpr const char* kClassName = "AnalogOutputPoint";
  const char* getClassName() const override { return kClassName; }
};

class CDigitalOutputPoint final : public TOutputPoint<IOPI::IDigitalOutput> {
 public:
  static constexpr const char* kClassName = "DigitalOutputPoint";
  const char* getClassName() const override { return kClassName; }
};

// The machine's analog inputs: the network's value as a word.
class CAnalogInputPoint final : public TInputPoint<IOPI::IAnalogInput> {
 public:
  static constexpr const char* kClassName = "AnalogInputPoint";
  const char* getClassName() const override { return kClassName; }
  // The filter count is of no use to a computed value.
  bool getValue(std::uint32_t& value, std::uint16_t filterCount) override;
};

// The callback of a digital input: set, replaced and removed from the
// machine's threads, called under the network lock.
class CInterruptCallback {
 public:
  void set(IOPI::IInterruptCB* callback) noexcept { callback_.store(callback); }
  // Takes the callback out when it is the one installed; waits for a call in
  // progress on another thread.
  void remove(IOPI::IInterruptCB* callback);
  // Under the network lock.
  IOPI::IInterruptCB* get() const noexcept { return callback_.load(); }

 private:
  std::atomic<IOPI::IInterruptCB*> callback_{nullptr};
};

// The machine's digital inputs: the network's value as a word; every change
// of the value is told to the installed callback.
class CDigitalInputPoint : public TInputPoint<IOPI::IDigitalInput> {
 public:
  static constexpr const char* kClassName = "DigitalInputPoint";
  const char* getClassName() const override { return kClassName; }
  void onValueChanged(double value) override;
  bool getValue(std::int32_t& value) override;
  bool setInterruptCB(IOPI::IInterruptCB* callback) override;
  bool removeInterruptCB(IOPI::IInterruptCB* callback) override;

 private:
  CInterruptCallback callback_;
};

// A digital input whose masked bits are kept from every value until the next
// read, so that a reader that polls misses no pulse; it calls no callback.
class CDigitalInputPointWithAutoDelete final : public CDigitalInputPoint {
 public:
  static constexpr const char* kClassName = "DigitalInputPointWithAutoDelete";
  const char* getClassName() const override { return kClassName; }
  // The base's attributes and AutoDeleteMask.
  void resolve() override;
  void onValueChanged(double value) override;
  // The unmasked bits of the present value and the masked bits seen since the
  // last read; clears the latter.
  bool getValue(std::int32_t& value) override;

 private:
  std::uint32_t autoDeleteMask_ = 0;
  std::atomic<std::uint32_t> latched_{0};
};

// A second name for a registered point: the manager answers the source's
// point under PointId. A source that is not registered leaves the name
// unregistered (the manager has warned).
class CClonedIOPoint final : public CExpression {
 public:
  static constexpr const char* kClassName = "ClonedIOPoint";
  const char* getClassName() const override { return kClassName; }
  // PointId, CloneOf and the source node's PointId.
  void resolve() override;
  double evaluate() override { return 0.0; }
  // The source's point id.
  std::string getPointId() const override { return sourcePointId_; }
  void registerPoints() override;

 private:
  CIOPoint record_;
  std::string cloneOf_;
  std::string sourcePointId_;
};

}  // namespace PFE
