/*
 * Runs script commands against UART points: sending a text, reading a number, averaging windows of
 * a sample frame, setting the baud rate and testing a loop-back. The first three work through
 * CUartDevice: doExecute starts a transfer, and the wrapper's callback on the session's thread
 * either asks for the next byte or ends the command. The last two use the point directly.
 * Callbacks and expiries can arrive after a command has ended, so they check isExecuting before
 * they act.
 */
#include "io/iopi/uart_script_cmds.h"

#include <cmath>

#include "core/helpers/number_text.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopi/iopi_trace.h"
#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {

constexpr const char* kContextSource = "iopi/defaultconfig/cuartcontext";
// The longest number or sample text kept; further characters are reported.
constexpr std::size_t kMaxNumberText = 64;

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// "Invalid char received: 0x%2x" on the source.
void traceInvalidChar(TCSI::CTraceSource& source, char c) {
  char hex[helpers::kNumberTextCapacity];
  helpers::formatHex(static_cast<unsigned char>(c), 2, hex);
  traceLine(source, TCSI::eTraceError, std::string("Invalid char received: 0x") + hex);
}

// Appends the character to a number's text, or reports it when the text is
// full.
void appendToNumber(std::string& text, char c, TCSI::CTraceSource& source) {
  if (text.size() < kMaxNumberText) {
    text += c;
  } else {
    traceInvalidChar(source, c);
  }
}

// The value of a number's text in single precision; 0 when it holds none.
double numberOf(const std::string& text) {
  float value = 0;
  if (helpers::scanFloat(text.data(), text.data() + text.size(), value) == 0) return 0.0;
  return static_cast<double>(value);
}

void traceValue(TCSI::CTraceSource& source, const char* head, double value) {
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)->writeCString(head).writeDouble(value);
}

}  // namespace

// --- write a text ---

TCSI::CTraceSource& CCmdIOPUartWriteAsciiString::getTraceSource() {
  static TCSI::CTraceSource source(kClassName, TCSI::eTraceWarning);
  return source;
}

CCmdIOPUartWriteAsciiString::~CCmdIOPUartWriteAsciiString() = default;

void CCmdIOPUartWriteAsciiString::describe(SERI::ISerContext& context) {
  describeValue(context, "UartDeviceName", UartDeviceName);
  describeValue(context, "AsciiData", AsciiData);
}

void CCmdIOPUartWriteAsciiString::doExecute() {
  // The wrapper is kept from run to run, so a changed UartDeviceName counts only after an abort
  // has dropped it.
  if (device_ == nullptr) device_ = std::make_unique<CUartDevice>(UartDeviceName, getSession()->getThread());
  device_->connect();
  // Armed even when connect found no point: write then completes nothing, and only a time-out ends
  // the command.
  startOnce(kWriteTimeoutMs);
  (void)device_->write(AsciiData.data(), static_cast<std::int32_t>(AsciiData.size()), this);
}

void CCmdIOPUartWriteAsciiString::onWriteDone() {
  if (!isExecuting()) return;
  MSGI::CMsgTimerReceiver::stop();
  // disconnect leaves the port locked for this command; the lock goes with the wrapper, in onAbort
  // or at destruction.
  device_->disconnect();
  notifySuccessful();
}

void CCmdIOPUartWriteAsciiString::onTimerExpired() {
  if (!isExecuting()) return;
  device_->cancelWrite();
  MSGI::CMsgTimerReceiver::stop();
  onTimeout();
}

void CCmdIOPUartWriteAsciiString::onTimeout() {
  if (!isExecuting()) return;
  traceLine(getTraceSource(), TCSI::eTraceError, "Uart write timeout ");
  notifyFailed();
}

void CCmdIOPUartWriteAsciiString::onAbort() {
  MSGI::CMsgTimerReceiver::stop();
  device_.reset();
}

// --- read a number ---

TCSI::CTraceSource& CCmdIOPUartReadNumericValue::getTraceSource() {
  static TCSI::CTraceSource source(kClassName, TCSI::eTraceWarning);
  return source;
}

CCmdIOPUartReadNumericValue::~CCmdIOPUartReadNumericValue() = default;

void CCmdIOPUartReadNumericValue::describe(SERI::ISerContext& context) {
  describeValue(context, "UartDeviceName", UartDeviceName);
  describeValue(context, "VariableName", VariableName);
}

void CCmdIOPUartReadNumericValue::doExecute() {
  text_.clear();
  if (device_ == nullptr) device_ = std::make_unique<CUartDevice>(UartDeviceName, getSession()->getThread());
  // Once per number: a restart before every byte would drop the bytes that
  // came with the one before.
  device_->connect();
  requestByte();
}

void CCmdIOPUartReadNumericValue::requestByte() {
  // The timer starts anew for each byte, so it limits the gap between bytes and not the whole
  // number.
  startOnce(kByteTimeoutMs);
  (void)device_->read(&byte_, 1, this);
}

// Handles one character per call until a carriage return. For "12.5 g" and a carriage return, four
// characters are gathered, the space and the g are skipped, and 12.5 is stored under VariableName.
void CCmdIOPUartReadNumericValue::onReadDone() {
  if (!isExecuting()) return;
  MSGI::CMsgTimerReceiver::stop();
  const char c = byte_;
  if (isDigit(c) || c == '.' || c == '+' || c == '-') {
    appendToNumber(text_, c, getTraceSource());
  } else if (c == '\r') {
    // A carriage return with nothing gathered stores 0 and still succeeds.
    const double value = numberOf(text_);
    traceValue(getTraceSource(), "CCmdIOPUartReadNumericValue: ", value);
    getVariableContext(true)->setValue(VariableName, value);
    device_->disconnect();
    notifySuccessful();
    return;
  } else if (c != ';' && c != '\0' && c != ' ' && c != 'g' && c != '\n') {
    traceInvalidChar(getTraceSource(), c);
  }
  requestByte();
}

void CCmdIOPUartReadNumericValue::onTimerExpired() {
  if (!isExecuting()) return;
  // Cancelled before the failure is reported, so the next run can start a read without meeting one
  // still pending.
  device_->cancelRead();
  MSGI::CMsgTimerReceiver::stop();
  traceLine(getTraceSource(), TCSI::eTraceError, "Uart read timeout ");
  notifyFailed();
}

void CCmdIOPUartReadNumericValue::dropDevice() {
  if (device_ != nullptr) device_->disconnect();
  device_.reset();
}

void CCmdIOPUartReadNumericValue::onAbort() {
  MSGI::CMsgTimerReceiver::stop();
  dropDevice();
  text_.clear();
}

// --- read and analyse a frame ---

TCSI::CTraceSource& CCmdIOPUartReadAndAnalyseThreadTension::getTraceSource() {
  static TCSI::CTraceSource source("CCmdIOPUartReadAndAnalyseThreadTension", TCSI::eTraceWarning);
  return source;
}

CCmdIOPUartReadAndAnalyseThreadTension::~CCmdIOPUartReadAndAnalyseThreadTension() = default;

void CCmdIOPUartReadAndAnalyseThreadTension::describe(SERI::ISerContext& context) {
  describeValue(context, "UartDeviceName", UartDeviceName);
  describeValue(context, "Window1", Window1);
  describeValue(context, "Window1Size", Window1Size);
  describeValue(context, "Window1Variable", Window1Variable);
  describeValue(context, "Window2", Window2);
  describeValue(context, "Window2Size", Window2Size);
  describeValue(context, "Window2Variable", Window2Variable);
  describeValue(context, "ActualValueTraceVariable", ActualValueTraceVariable);
  describeValue(context, "Window1TraceVariable", Window1TraceVariable);
  describeValue(context, "Window2TraceVariable", Window2TraceVariable);
  describeValue(context, "FrameSize", FrameSize);
}

// Turns a window's position and size into a first sample and a count, with 2.5 units per sample
// and sample 0 at position 210. Position 260 with size 25 gives first = 50 / 2.5 = 20 and count =
// 10 + 1 = 11, so samples 20 to 30. Truncation goes towards zero: 208 still gives sample 0 (from
// -0.8), while 207 gives -1, which checkWindows refuses. Size 0 gives one sample.
CCmdIOPUartReadAndAnalyseThreadTension::SWindow CCmdIOPUartReadAndAnalyseThreadTension::windowOf(
    std::int32_t position, std::int32_t size) {
  SWindow window;
  window.first = static_cast<std::int64_t>(std::trunc((static_cast<double>(position) - 210.0) / 2.5));
  window.count = static_cast<std::int64_t>(std::trunc(static_cast<double>(size) / 2.5)) + 1;
  return window;
}

// Returns a fault text, or an empty one when both windows lie within the frame; meanOf indexes
// unchecked and relies on this. Samples 20 to 30 need a FrameSize of at least 31.
std::string CCmdIOPUartReadAndAnalyseThreadTension::checkWindows() const {
  if (FrameSize < 1 || FrameSize > kMaxFrameSize) {
    return "FrameSize " + std::to_string(FrameSize) + " outside 1 to " + std::to_string(kMaxFrameSize);
  }
  const struct {
    const char* name;
    std::int32_t position;
    std::int32_t size;
  } windows[] = {{"Window1", Window1, Window1Size}, {"Window2", Window2, Window2Size}};
  for (const auto& w : windows) {
    // A size of -3 would give a count of 0 and leave meanOf dividing by zero.
    if (w.size < 0) return std::string(w.name) + "Size " + std::to_string(w.size) + " is negative";
    const SWindow window = windowOf(w.position, w.size);
    if (window.first < 0 || window.first + window.count > FrameSize) {
      return std::string(w.name) + " " + std::to_string(w.position) + " with size " + std::to_string(w.size) +
             " lies outside the frame of " + std::to_string(FrameSize) + " samples";
    }
  }
  return {};
}

void CCmdIOPUartReadAndAnalyseThreadTension::connectDevice() {
  device_ = std::make_unique<CUartDevice>(UartDeviceName, getSession()->getThread());
  device_->connect();
}

// Connecting here and not in each run spares the point a restart, which would drop the bytes it
// already holds.
void CCmdIOPUartReadAndAnalyseThreadTension::onInitialize() {
  if (device_ == nullptr) connectDevice();
}

void CCmdIOPUartReadAndAnalyseThreadTension::doExecute() {
  const std::string fault = checkWindows();
  if (!fault.empty()) {
    traceLine(getTraceSource(), TCSI::eTraceError, fault);
    notifyFailed();
    return;
  }
  // An abort took the wrapper away.
  if (device_ == nullptr) connectDevice();
  text_.clear();
  samples_.clear();
  surplus_ = 0;
  requestByte();
}

// No timer runs per byte, unlike in the number reader: a frame that stays incomplete ends through
// onTimeout.
void CCmdIOPUartReadAndAnalyseThreadTension::requestByte() { (void)device_->read(&byte_, 1, this); }

// A zero byte closes a sample and a line feed closes the frame. A zero byte with no text before it
// adds a sample of 0, while text that no zero byte has closed when the line feed comes is not
// counted. A minus sign is reported as invalid here.
void CCmdIOPUartReadAndAnalyseThreadTension::onReadDone() {
  if (!isExecuting()) return;
  const char c = byte_;
  if (isDigit(c) || c == '.' || c == ';') {
    appendToNumber(text_, c, getTraceSource());
  } else if (c == '\0') {
    const double value = numberOf(text_);
    traceValue(getTraceSource(), "", value);
    addSample(value);
    text_.clear();
  } else if (c == '\n') {
    completeFrame();
    return;
  } else if (c != '\r') {
    traceInvalidChar(getTraceSource(), c);
  }
  requestByte();
}

// Keeps up to FrameSize + 1 samples and only counts the rest. With FrameSize 3, five samples leave
// four stored and surplus_ at 1, which completeFrame adds up to 5.
void CCmdIOPUartReadAndAnalyseThreadTension::addSample(double value) {
  // One more than a frame holds is enough to know that it is too long.
  if (samples_.size() > static_cast<std::size_t>(FrameSize)) {
    ++surplus_;
    return;
  }
  // Neighbouring samples never look alike to the variables' listeners.
  if (!samples_.empty() && value == samples_.back()) value += 0.00001;
  // The comparison is with the stored value, so 5, 5, 5 is kept as 5, 5.00001, 5; the additions
  // also enter the means.
  samples_.push_back(value);
}

// Needs a complete frame and windows passed by checkWindows: then all indices exist and count is
// at least 1.
double CCmdIOPUartReadAndAnalyseThreadTension::meanOf(const SWindow& window) const {
  double sum = 0;
  for (std::int64_t i = window.first; i < window.first + window.count; ++i) {
    sum += samples_[static_cast<std::size_t>(i)];
  }
  return sum / static_cast<double>(window.count);
}

// Publishes a frame once its line feed has come. The means are set only when exactly FrameSize
// samples arrived; otherwise both window variables are left as they were. The trace variables get
// the stored samples and the command ends as successful in either case.
void CCmdIOPUartReadAndAnalyseThreadTension::completeFrame() {
  const SWindow window1 = windowOf(Window1, Window1Size);
  const SWindow window2 = windowOf(Window2, Window2Size);
  CMDI::CVariableContext* const variables = getVariableContext(true);
  const std::int64_t count = static_cast<std::int64_t>(samples_.size()) + surplus_;
  if (count != FrameSize) {
    traceLine(getTraceSource(), TCSI::eTraceError, "received only: " + std::to_string(count) + " values!");
  } else {
    variables->setValue(Window1Variable, meanOf(window1));
    variables->setValue(Window2Variable, meanOf(window2));
  }
  // Both levels rise by 0.000001 per sample, so that successive values differ even where the
  // window state does not change. Sample 20 gets 100.000021 inside a window and 0.000021 outside.
  double inside = 100.0;
  double outside = 0.0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    inside += 0.000001;
    outside += 0.000001;
    variables->setValue(ActualValueTraceVariable, samples_[i]);
    variables->setValue(Window1TraceVariable, window1.holds(i) ? inside : outside);
    variables->setValue(Window2TraceVariable, window2.holds(i) ? inside : outside);
  }
  for (const double sample : samples_) traceValue(getTraceSource(), "", sample);
  samples_.clear();
  surplus_ = 0;
  notifySuccessful();
}

void CCmdIOPUartReadAndAnalyseThreadTension::onTimeout() {
  if (!isExecuting()) return;
  device_->cancelRead();
  notifyFailed();
}

void CCmdIOPUartReadAndAnalyseThreadTension::onAbort() {
  if (device_ != nullptr) device_->disconnect();
  device_.reset();
  text_.clear();
}

// --- baud rate ---

void CCmdIOPUartDeviceSetBaudrate::describe(SERI::ISerContext& context) {
  describeValue(context, "UartDeviceName", UartDeviceName);
  describeValue(context, "Baudrate", Baudrate);
}

void CCmdIOPUartDeviceSetBaudrate::doExecute() {
  CUartSettings settings;
  // Every setting but the baud rate goes out with its default: 8 data bits and 0 for the rest,
  // whatever the point used before.
  settings.initUartSettings();
  IIOPointMGR* const manager = getIOPointMGR();
  IUartDevice* const device =
      castToUartDevice(manager != nullptr ? manager->getIOPoint(UartDeviceName) : nullptr);
  if (device == nullptr) {
    notifyFailed();
    return;
  }
  (void)device->initialize();
  (void)device->activate();
  settings.setUartSettingsBaudrate(static_cast<std::uint32_t>(Baudrate));
  const bool configured = device->configure(settings);
  (void)device->deactivate();
  if (configured) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// --- loop-back test ---

CCmdIOPTestUART::CUARTContext::CUARTContext(CCmdIOPTestUART& owner, oxf::OMThread* thread)
    : OMReactive(thread), owner_(owner) {
  TCSI::assertThat(startBehavior(), kContextSource);
}

void CCmdIOPTestUART::CUARTContext::onDataReceived() {
  // Runs on the point's thread, so it only posts. received_ is this context's event, not the
  // command's byte of the same name.
  TCSI::assertThat(received_.post(*this), kContextSource);
}

oxf::TakeEventStatus CCmdIOPTestUART::CUARTContext::inWaitResponse(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evIOPIUARTReceived_id)) return oxf::eEventNotConsumed;
  received_.taken();
  // The state is entered again, ready for the answer of a later run, while the command checks the
  // byte on the session's thread.
  return transition(waitResponse_, [this] { owner_.checkResponse(); });
}

CCmdIOPTestUART::~CCmdIOPTestUART() {
  // A point it never locked belongs to somebody else.
  if (locked_) releasePoint();
}

void CCmdIOPTestUART::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

CCmdIOPTestUART::CUARTContext& CCmdIOPTestUART::context() {
  if (context_ == nullptr) context_ = std::make_unique<CUARTContext>(*this, getSession()->getThread());
  return *context_;
}

void CCmdIOPTestUART::onInitialize() {
  (void)context();
  IIOPointMGR* const manager = getIOPointMGR();
  device_ = castToUartDevice(manager != nullptr ? manager->getIOPoint(Name) : nullptr);
}

// Prepares the point in the first run, and again while that has not succeeded, then sends one byte
// and waits for its echo.
void CCmdIOPTestUART::doExecute() {
  if (!prepared_ && device_ != nullptr) {
    if (!locked_) locked_ = device_->lock();
    if (locked_) {
      (void)device_->initialize();
      (void)device_->deactivate();
      prepared_ = device_->setCallback(&context());
      prepared_ = prepared_ && device_->activate();
      IStreamReader* const reader = device_->getStreamReader();
      IStreamWriter* const writer = device_->getStreamWriter();
      prepared_ = prepared_ && reader != nullptr && reader->isReady();
      prepared_ = prepared_ && writer != nullptr && writer->isReady();
    }
  }
  if (!prepared_ || !locked_) {
    notifyFailed();
    return;
  }
  (void)device_->deactivate();
  prepared_ = device_->setCallback(&context());
  prepared_ = prepared_ && device_->activate();
  // Overwritten so that an earlier run's echo cannot pass for this one. The read is asked for
  // before the write, so a buffer waits when the byte returns.
  received_ = ' ';
  (void)device_->getStreamReader()->read(&received_, 1);
  (void)device_->getStreamWriter()->write(kTestText, 1);
  // A value above 0 limits the wait, 0 fails at once after sending, and a negative one sets no
  // limit here.
  if (TimeoutMs > 0) {
    startTimeout(TimeoutMs);
  } else if (TimeoutMs == 0) {
    notifyFailed();
  }
}

void CCmdIOPTestUART::checkResponse() {
  // An echo that comes after the time-out is dropped here.
  if (!isExecuting()) return;
  if (received_ == kTestText[0]) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void CCmdIOPTestUART::onTimeout() {
  if (isExecuting()) notifyFailed();
}

void CCmdIOPTestUART::releasePoint() {
  if (device_ == nullptr) return;
  if (locked_) {
    // The context goes with the abort: the point must not call it.
    (void)device_->setCallback(nullptr);
    (void)device_->unlock();
    locked_ = false;
  }
  (void)device_->deactivate();
  // Without a point, doExecute fails until onInitialize has looked it up again.
  device_ = nullptr;
}

void CCmdIOPTestUART::onAbort() {
  releasePoint();
  prepared_ = false;
  context_.reset();
}

// --- channel test ---

void CCmdIOPTestCommunicationChannel::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  describeValue(context, "Text", Text);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

void CCmdIOPTestCommunicationChannel::onInitialize() {
  // A name that yields no channel leaves channel_ null and is not reported here.
  channel_ = castToCommunicationChannel(findRegisteredIOPoint(Name));
  if (channel_ != nullptr) (void)channel_->initialize();
}

// --- bobbin message ---

void CMsgIOPBobbinRecognition::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> recognised("BobbinRecognised", &BobbinRecognised);
  context.addSimple(recognised);
}

void CMsgIOPBobbinRecognition::dispatchTo(MSGI::IMsgReceiver& receiver) {
  // The cast is unchecked, so the receiver passed in has to be one for this message.
  static_cast<CMsgIOPBobbinRecognisedReceiver&>(receiver).onMessage(*this);
}

}  // namespace IOPI
