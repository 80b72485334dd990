// Exceptions: the objects in which the machine reports run-time faults.
//
// A part that detects a fault asks `IExmMGR::instance` and, only when it
// answers a manager, makes an exception object with plain `new` (counted
// global allocation) and hands it to `IExmMGR::handleException`. Exceptions
// are never thrown as language exceptions. Each carries a type id (0-31), a
// severity (0 warning, 1 error, 2 fatal, anything else information) and a
// text, and reaches a handler through a double dispatch on its class.
//
// Lifetime: a 16-bit reference count changed under the OS services' lock, so
// the raising thread and the handlers' threads may hold one exception at
// once; the last `release` deletes it. Whoever keeps an exception beyond a
// call adds a reference first.
#pragma once

#include <cstdint>
#include <string>

namespace EXMI {

class IExceptionHandler;

enum EExceptionTypeId : std::int32_t {
  eVYX_Info = 0,
  eVYX_Abort = 1,
  eVYX_HwError = 2,
  eVYX_DataError = 3,
  eVYX_SewError = 4,
  eVYX_EbyError = 5,
  eVYX_KlvError = 6,
  eVYX_RezError = 7,
  eVYX_ConditionViolation = 8,
  eVYX_OutOfMemory = 9,
  eVYX_MemoryPoolEmpty = 10,
  eVYX_MemoryPoolLow = 11,
  eEMM_NotAvailable = 12,
  eEMM_Busy = 13,
  eEMM_HwError = 14,
  eSWC_UnsuportedFunction = 15,
  eSWC_UnavailableXAxis = 16,
  ePDC_TouchOutOfRange = 17,
  eMDC_NotReachable = 18,
  eVYX_ThreadBreak = 19,
  eVYX_ThreadRunOut = 20,
  eVYX_PositioningSpeedNotReached = 21,
  eVYX_GoniometryFailure = 22,
  eVYX_DataNotFound = 23,
  eVYX_DataFormatError = 24,
  eVYX_IllegalSimultaneousMove = 25,
  eVYX_ThreadWatchdogDeadlineMissed = 26,
  eVYX_CurrentOverload = 27,
  eVYX_MainDriveBlocked = 28,
  eVYX_SerialBufferOverflow = 29,
  eVYX_DataCatalogError = 30,
  eVYX_LowMemory = 31,
};

enum ESeverity : std::int32_t { eSeverityWarning = 0, eSeverityError = 1, eSeverityFatal = 2 };

class IException {
 public:
  // Asserts that no reference is left.
  virtual ~IException();
  IException(const IException&) = delete;
  IException& operator=(const IException&) = delete;

  // Asserts that the handler is given; calls its operation for this class.
  virtual void dispatchTo(IExceptionHandler* handler) = 0;

  std::int32_t getTypeId() const noexcept { return typeId_; }
  const std::string& getText() const noexcept { return text_; }
  std::int32_t getSeverity() const noexcept { return severity_; }
  void addRef();
  void release();

 protected:
  IException(std::int32_t typeId, std::string text, std::int32_t severity);

 private:
  std::int32_t typeId_;
  std::string text_;
  std::int16_t refCount_ = 0;
  std::int32_t severity_;
};

// One reference to an exception, given back when this goes: how an
// exception waits in a list until some thread gets to it.
class CExceptionRef {
 public:
  explicit CExceptionRef(IException& exception) : exception_(&exception) { exception.addRef(); }
  CExceptionRef(CExceptionRef&& other) noexcept : exception_(other.exception_) {
    other.exception_ = nullptr;
  }
  CExceptionRef& operator=(CExceptionRef&&) = delete;
  ~CExceptionRef() {
    if (exception_ != nullptr) exception_->release();
  }
  IException& get() const noexcept { return *exception_; }

 private:
  IException* exception_;
};

// The handler of exceptions: one operation per exception name, each ending
// in the generic `handleException` unless overridden.
class IExceptionHandler {
 public:
  virtual ~IExceptionHandler() = default;
  // Called by the exception manager for every propagated exception.
  virtual void handle(IException& exception) = 0;
  virtual void handleEMM_Busy(IException& exception) { handleException(exception); }
  virtual void handleEMM_HwError(IException& exception) { handleException(exception); }
  virtual void handleEMM_NotAvailable(IException& exception) { handleException(exception); }
  // Every per-type operation ends here unless overridden; does nothing.
  virtual void handleException(IException& /*exception*/) {}
  virtual void handleMDC_NotReachable(IException& exception) { handleException(exception); }
  virtual void handlePDC_TouchOutOfRange(IException& exception) { handleException(exception); }
  virtual void handleSWC_UnavailableXAxis(IException& exception) { handleException(exception); }
  virtual void handleSWC_UnsuportedFunction(IException& exception) { handleException(exception); }
  virtual void handleVYX_Abort(IException& exception) { handleException(exception); }
  virtual void handleVYX_KlvError(IException& exception) { handleException(exception); }
  virtual void handleVYX_ConditionViolation(IException& exception) { handleException(exception); }
  virtual void handleVYX_CurrentOverload(IException& exception) { handleException(exception); }
  virtual void handleVYX_DataCatalogError(IException& exception) { handleException(exception); }
  virtual void handleVYX_DataError(IException& exception) { handleException(exception); }
  virtual void handleVYX_DataFormatError(IException& exception) { handleException(exception); }
  virtual void handleVYX_DataNotFound(IException& exception) { handleException(exception); }
  virtual void handleVYX_EbyError(IException& exception) { handleException(exception); }
  virtual void handleVYX_GoniometryFailure(IException& exception) { handleException(exception); }
  virtual void handleVYX_HwError(IException& exception) { handleException(exception); }
  virtual void handleVYX_IllegalSimultaneousMove(IException& exception) { handleException(exception); }
  virtual void handleVYX_Info(IException& exception) { handleException(exception); }
  virtual void handleVYX_LowMemory(IException& exception) { handleException(exception); }
  virtual void handleVYX_MainDriveBlocked(IException& exception) { handleException(exception); }
  virtual void handleVYX_MemoryPoolEmpty(IException& exception) { handleException(exception); }
  virtual void handleVYX_MemoryPoolLow(IException& exception) { handleException(exception); }
  virtual void handleVYX_OutOfMemory(IException& exception) { handleException(exception); }
  virtual void handleVYX_PositioningSpeedNotReached(IException& exception) { handleException(exception); }
  virtual void handleVYX_SerialBufferOverflow(IException& exception) { handleException(exception); }
  virtual void handleVYX_SewError(IException& exception) { handleException(exception); }
  virtual void handleVYX_ThreadBreak(IException& exception) { handleException(exception); }
  virtual void handleVYX_ThreadRunOut(IException& exception) { handleException(exception); }
  virtual void handleVYX_ThreadWatchdogDeadlineMissed(IException& exception) { handleException(exception); }
  virtual void handleVYX_RezError(IException& exception) { handleException(exception); }
};

// The exception names, sorted by name for the binary search.
class CExceptionInfo {
 public:
  static const char* getNameById(std::int32_t id);
  static const char* getNameByRow(std::int32_t row);
  static std::int32_t getRowCount() { return 32; }
  // -1 when absent.
  static std::int32_t getRowByName(const char* name);
};

// Information of any type id: (text, severity) makes type 0; (type id,
// severity, text) any other, still dispatched to `handleVYX_Info`.
class CVYX_Info final : public IException {
 public:
  CVYX_Info(const std::string& text, std::int32_t severity) : IException(eVYX_Info, text, severity) {}
  CVYX_Info(std::int32_t typeId, std::int32_t severity, const std::string& text)
      : IException(typeId, text, severity) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CVYX_Abort final : public IException {
 public:
  CVYX_Abort(std::int32_t code, const std::string& location)
      : CVYX_Abort(code, location, "abort handler invoked") {}
  CVYX_Abort(std::int32_t code, const std::string& location, const std::string& text)
      : IException(eVYX_Abort, text, eSeverityFatal), code_(code), location_(location) {}
  void dispatchTo(IExceptionHandler* handler) override;
  std::int32_t getCode() const noexcept { return code_; }
  const std::string& getLocation() const noexcept { return location_; }

 private:
  std::int32_t code_;
  std::string location_;
};

class CVYX_OutOfMemory final : public IException {
 public:
  CVYX_OutOfMemory() : IException(eVYX_OutOfMemory, "Out Of Memory!", eSeverityFatal) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CVYX_LowMemory final : public IException {
 public:
  CVYX_LowMemory()
      : IException(eVYX_LowMemory, "Low Memory. Please Save your Data and restart Machine",
                   eSeverityWarning) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CVYX_MemoryPoolEmpty final : public IException {
 public:
  explicit CVYX_MemoryPoolEmpty(const std::string& poolName)
      : IException(eVYX_MemoryPoolEmpty, "Memory Pool empty: " + poolName, eSeverityFatal),
        poolName_(poolName) {}
  void dispatchTo(IExceptionHandler* handler) override;
  const std::string& getPoolName() const noexcept { return poolName_; }

 private:
  std::string poolName_;
};

class CVYX_MemoryPoolLow final : public IException {
 public:
  CVYX_MemoryPoolLow(const std::string& poolName, std::int32_t freeCount)
      : IException(eVYX_MemoryPoolLow, "Memory Pool low", eSeverityWarning),
        freeCount_(freeCount),
        poolName_(poolName) {}
  void dispatchTo(IExceptionHandler* handler) override;
  std::int32_t getFreeCount() const noexcept { return freeCount_; }
  const std::string& getPoolName() const noexcept { return poolName_; }

 private:
  std::int32_t freeCount_;
  std::string poolName_;
};

class CVYX_DataNotFound final : public IException {
 public:
  CVYX_DataNotFound(const std::string& text, std::int32_t severity, std::int32_t value)
      : IException(eVYX_DataNotFound, text, severity), value_(value) {}
  void dispatchTo(IExceptionHandler* handler) override;
  std::int32_t getValue() const noexcept { return value_; }

 private:
  std::int32_t value_;
};

class CVYX_HwError final : public IException {
 public:
  CVYX_HwError(const std::string& text, std::int32_t severity) : IException(eVYX_HwError, text, severity) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CVYX_DataError final : public IException {
 public:
  CVYX_DataError(const std::string& text, std::int32_t severity) : IException(eVYX_DataError, text, severity) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CSWC_UnsuportedFunction final : public IException {
 public:
  CSWC_UnsuportedFunction(const std::string& text, std::int32_t severity) : IException(eSWC_UnsuportedFunction, text, severity) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CMDC_NotReachable final : public IException {
 public:
  CMDC_NotReachable(const std::string& text, std::int32_t severity) : IException(eMDC_NotReachable, text, severity) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CVYX_ThreadWatchdogDeadlineMissed final : public IException {
 public:
  CVYX_ThreadWatchdogDeadlineMissed(const std::string& text, std::int32_t severity) : IException(eVYX_ThreadWatchdogDeadlineMissed, text, severity) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CVYX_SerialBufferOverflow final : public IException {
 public:
  CVYX_SerialBufferOverflow(const std::string& text, std::int32_t severity) : IException(eVYX_SerialBufferOverflow, text, severity) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CVYX_ThreadBreak final : public IException {
 public:
  explicit CVYX_ThreadBreak(const std::string& text) : IException(eVYX_ThreadBreak, text, eSeverityError) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CVYX_ThreadRunOut final : public IException {
 public:
  explicit CVYX_ThreadRunOut(const std::string& text) : IException(eVYX_ThreadRunOut, text, eSeverityError) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

class CVYX_MainDriveBlocked final : public IException {
 public:
  explicit CVYX_MainDriveBlocked(const std::string& text) : IException(eVYX_MainDriveBlocked, text, eSeverityError) {}
  void dispatchTo(IExceptionHandler* handler) override;
};

}  // namespace EXMI
