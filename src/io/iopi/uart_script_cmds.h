// The script commands that work with the machine's UART points and its
// communication channels, and the message that announces bobbin
// recognition.
//
// - `CCmdIOPUartWriteAsciiString` writes a text to a UART; the point must
//   take it within 100 ms ("Uart write timeout ").
// - `CCmdIOPUartReadNumericValue` reads one number, sent as ASCII text and
//   ended by a carriage return, into a session variable; every byte must
//   come within 500 ms of the one before ("Uart read timeout ").
// - `CCmdIOPUartReadAndAnalyseThreadTension` reads a frame of samples ended
//   by a line feed from a measuring device, stores the means of two windows
//   of the frame and replays every sample through trace variables. It waits
//   for its frame as long as the script lets it.
// - `CCmdIOPUartDeviceSetBaudrate` applies a baud rate to a UART point.
// - `CCmdIOPTestUART` tests a UART in loop-back: one byte out, the same byte
//   expected back.
// - `CCmdIOPTestCommunicationChannel` binds a communication channel point.
//
// The three reading and writing commands reach their UART through the
// wrapper (io/iopi/uart_device_wrapper.h), which locks it for them and
// brings its completions onto the session's thread, and trace on sources of
// their own, named after their classes. The read-number command connects
// its wrapper once per number, so that bytes that come in a burst are read
// in turn. Bytes outside a command's format are reported ("Invalid char
// received: 0x%2x") and skipped, and so is every character that would make
// a number or sample longer than 64 characters.
//
// Frame windows: window k starts at the sample (Windowk - 210) / 2.5 and
// holds WindowkSize / 2.5 + 1 samples (both truncated toward zero), so
// sample i stands for the position 210 + 2.5 i. A frame command whose
// windows do not lie inside a frame of FrameSize (1 to 4096) samples, or
// have a negative size, fails before it reads anything, naming the window.
//
// Threads: everything runs on the session's thread; only the points'
// completion calls come from their own threads and are carried over by
// events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/msg_class.h"
#include "io/iopi/communication_channel.h"
#include "io/iopi/iopi_events.h"
#include "io/iopi/timed_cmd.h"
#include "io/iopi/uart_device.h"
#include "io/iopi/uart_device_wrapper.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "scripts/cmdi/cmd.h"
#include "system/sym/state_table.h"
#include "system/tcsi/trace_source.h"

namespace IOPI {

// "UartDeviceName", "AsciiData".
class CCmdIOPUartWriteAsciiString final : public ACmdIOPTimed, public CUartDevice::CUartDeviceWriteCB {
 public:
  static constexpr const char* kClassName = "CCmdIOPUartWriteAsciiString";
  static constexpr std::uint32_t kWriteTimeoutMs = 100;

  // "CCmdIOPUartWriteAsciiString", level 3; built on first use.
  static TCSI::CTraceSource& getTraceSource();

  CCmdIOPUartWriteAsciiString() = default;
  CCmdIOPUartWriteAsciiString(std::string uartDeviceName, std::string asciiData)
      : UartDeviceName(std::move(uartDeviceName)), AsciiData(std::move(asciiData)) {}
  ~CCmdIOPUartWriteAsciiString() override;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onAbort() override;
  using ACmdIOPTimed::onTimeout;
  // "Uart write timeout " and failure.
  void onTimeout() override;
  void onWriteDone() override;

  std::string UartDeviceName;
  std::string AsciiData;

 private:
  void onTimerExpired() override;

  std::unique_ptr<CUartDevice> device_;
};

// "UartDeviceName", "VariableName".
class CCmdIOPUartReadNumericValue final : public ACmdIOPTimed, public CUartDevice::CUartDeviceReadCB {
 public:
  static constexpr const char* kClassName = "CCmdIOPUartReadNumericValue";
  static constexpr std::uint32_t kByteTimeoutMs = 500;

  // "CCmdIOPUartReadNumericValue", level 3; built on first use.
  static TCSI::CTraceSource& getTraceSource();

  CCmdIOPUartReadNumericValue() = default;
  CCmdIOPUartReadNumericValue(std::string uartDeviceName, std::string variableName)
      : UartDeviceName(std::move(uartDeviceName)), VariableName(std::move(variableName)) {}
  ~CCmdIOPUartReadNumericValue() override;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onAbort() override;
  void onReadDone() override;

  std::string UartDeviceName;
  std::string VariableName;

 private:
  // "Uart read timeout " and failure.
  void onTimerExpired() override;
  void requestByte();
  void dropDevice();

  std::string text_;
  char byte_ = 0;
  std::unique_ptr<CUartDevice> device_;
};

// "UartDeviceName", "Window1", "Window1Size", "Window1Variable", "Window2",
// "Window2Size", "Window2Variable", "ActualValueTraceVariable",
// "Window1TraceVariable", "Window2TraceVariable", "FrameSize".
class CCmdIOPUartReadAndAnalyseThreadTension final : public CMDI::ICmd,
                                                     public CUartDevice::CUartDeviceReadCB {
 public:
  static constexpr std::int32_t kMaxFrameSize = 4096;

  // "CCmdIOPUartReadAndAnalyseThreadTension", level 3; built on first use.
  static TCSI::CTraceSource& getTraceSource();

  CCmdIOPUartReadAndAnalyseThreadTension() = default;
  ~CCmdIOPUartReadAndAnalyseThreadTension() override;

  const char* getClassName() const override { return "CCmdIOPUartReadAndAnalyseThreadTension"; }
  void describe(SERI::ISerContext& context) override;
  // Makes and connects the wrapper when there is none.
  void onInitialize() override;
  void doExecute() override;
  void onAbort() override;
  void onTimeout() override;
  void onReadDone() override;

  std::string UartDeviceName;
  std::int32_t Window1 = 0;
  std::int32_t Window1Size = 0;
  std::string Window1Variable;
  std::int32_t Window2 = 0;
  std::int32_t Window2Size = 0;
  std::string Window2Variable;
  std::string ActualValueTraceVariable;
  std::string Window1TraceVariable;
  std::string Window2TraceVariable;
  std::int32_t FrameSize = 0;

 private:
  // A window of the frame: its first sample and how many it holds.
  struct SWindow {
    std::int64_t first = 0;
    std::int64_t count = 0;
    bool holds(std::size_t index) const noexcept {
      const auto i = static_cast<std::int64_t>(index);
      return i >= first && i < first + count;
    }
  };

  static SWindow windowOf(std::int32_t position, std::int32_t size);
  // Empty when both windows lie inside the frame, else what is wrong.
  std::string checkWindows() const;
  void connectDevice();
  void requestByte();
  void addSample(double value);
  void completeFrame();
  double meanOf(const SWindow& window) const;

  std::string text_;
  char byte_ = 0;
  std::vector<double> samples_;
  // Samples of the frame beyond those kept (a frame too long to be valid).
  std::int64_t surplus_ = 0;
  std::unique_ptr<CUartDevice> device_;
};

// "UartDeviceName", "Baudrate": configures the point with the baud rate
// (without locking it); fails when the point is missing or refuses.
class CCmdIOPUartDeviceSetBaudrate final : public CMDI::ICmd {
 public:
  CCmdIOPUartDeviceSetBaudrate() = default;
  CCmdIOPUartDeviceSetBaudrate(std::string uartDeviceName, std::int32_t baudrate)
      : UartDeviceName(std::move(uartDeviceName)), Baudrate(baudrate) {}

  const char* getClassName() const override { return "CCmdIOPUartDeviceSetBaudrate"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string UartDeviceName;
  std::int32_t Baudrate = 0;
};

// "Name", "TimeoutMs" (1 unless the script says otherwise): sends "B" and
// expects it back within TimeoutMs (0: fails at once after sending; a
// negative time: waits until aborted). The point is locked and kept with the
// command's context as its callback until the command is aborted.
class CCmdIOPTestUART final : public CMDI::ICmd {
 public:
  // The context's side: receptions of the point, on the session's thread.
  class CUARTContext final : public oxf::OMReactive, public IUartDeviceCB {
   public:
    CUARTContext(CCmdIOPTestUART& owner, oxf::OMThread* thread);

    void onError(std::int32_t /*errorCode*/) override {}
    // On the point's thread: posts the context's reception event.
    void onDataReceived() override;
    void onDataSent() override {}

   private:
    oxf::TakeEventStatus inWaitResponse(oxf::OMEvent& ev);

    CCmdIOPTestUART& owner_;
    TKeptEvent<evIOPIUARTReceived> received_;
    oxf::OMComponentState root_{*this, "CUARTContext"};
    SYM::TLeaf<CUARTContext> waitResponse_{*this, "stateWaitResponse", root_, &CUARTContext::inWaitResponse};
  };

  CCmdIOPTestUART() = default;
  CCmdIOPTestUART(std::string name, std::int32_t timeoutMs) : Name(std::move(name)), TimeoutMs(timeoutMs) {}
  // Gives back a point it locked, as an abort does.
  ~CCmdIOPTestUART() override;

  const char* getClassName() const override { return "CCmdIOPTestUART"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override;
  void onAbort() override;
  void onTimeout() override;
  // The context's reception: success when the byte came back.
  void checkResponse();

  bool isPrepared() const noexcept { return prepared_; }
  bool isLocked() const noexcept { return locked_; }

  std::string Name;
  std::int32_t TimeoutMs = 1;

 private:
  static constexpr char kTestText[] = "B";

  CUARTContext& context();
  // The point back: unlocked, no callback, out of service, forgotten.
  void releasePoint();

  char received_ = ' ';
  bool prepared_ = false;
  bool locked_ = false;
  IUartDevice* device_ = nullptr;
  std::unique_ptr<CUARTContext> context_;
};

// "Name", "Text", "TimeoutMs": binds and initialises the channel of the name
// when one is registered, and succeeds.
class CCmdIOPTestCommunicationChannel final : public CMDI::ICmd {
 public:
  // Hears nothing; not registered with the channel.
  class CCommunicationChannelCB final : public ICommunicationChannelCB {
   public:
    void onConnected() override {}
    void onDisconnected() override {}
    void onReceived(std::int32_t /*length*/) override {}
    void onSent(std::int32_t /*length*/) override {}
    void onTransmissionError() override {}
  };

  const char* getClassName() const override { return "CCmdIOPTestCommunicationChannel"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override { notifySuccessful(); }

  ICommunicationChannel* getChannel() const noexcept { return channel_; }

  std::string Name;
  std::string Text;
  std::int32_t TimeoutMs = 0;

 private:
  ICommunicationChannel* channel_ = nullptr;
};

// "BobbinRecognised": the machine recognised a bobbin, or lost it.
class CMsgIOPBobbinRecognition final
    : public MSGI::TMessage<CMsgIOPBobbinRecognition, "CMsgIOPBobbinRecognition"> {
 public:
  CMsgIOPBobbinRecognition() = default;
  explicit CMsgIOPBobbinRecognition(bool recognised) : BobbinRecognised(recognised) {}

  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgIOPBobbinRecognisedSender : public MSGI::IMsgSender {
   public:
    CMsgIOPBobbinRecognisedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool recognised) { return IMsgSender::send(new CMsgIOPBobbinRecognition(recognised)); }
    using IMsgSender::send;
  };

  class CMsgIOPBobbinRecognisedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgIOPBobbinRecognisedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgIOPBobbinRecognition& message) = 0;
  };

  bool BobbinRecognised = false;
};

}  // namespace IOPI
