#include "system/tcsi/trace_source.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/mmu/construction_record.h"
#include "serialization/seri/buffer_writers.h"
#include "system/tcsi/forwarding_writer.h"
#include "system/tcsi/trace_writers.h"

namespace TCSI {
namespace detail {
void emitStdOutLine(std::string_view line);
}

namespace {

std::atomic<ITraceController*> gController{nullptr};
std::vector<CTraceSource*>* gSourceList = nullptr;
std::atomic<oxf::OMOSMutex*> gStdOutMutex{nullptr};
TStdOutLineSink* gLineSink = nullptr;

inline void mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) noexcept {
  a -= b; a -= c; a ^= (c >> 13);
  b -= c; b -= a; b ^= (a << 8);
  c -= a; c -= b; c ^= (b >> 13);
  a -= b; a -= c; a ^= (c >> 12);
  b -= c; b -= a; b ^= (a << 16);
  c -= a; c -= b; c ^= (b >> 5);
  a -= b; a -= c; a ^= (c >> 3);
  b -= c; b -= a; b ^= (a << 10);
  c -= a; c -= b; c ^= (b >> 15);
}

// Creates the list on first use; the caller holds the list lock.
std::vector<CTraceSource*>& sourceList() {
  if (gSourceList == nullptr) gSourceList = new std::vector<CTraceSource*>();
  return *gSourceList;
}

// The early lines, kept until a controller takes them. Its lock also orders
// installing a controller against a line finished at that moment: the line
// goes either into the store before the hand-over or to the controller
// after it.
constexpr std::size_t kEarlyTraceLimit = 64 * 1024;
struct CEarlyStore {
  std::mutex m;
  CEarlyTrace trace;
  std::size_t size = 0;
};
// Never destroyed: lines may be written until the very end of the process.
CEarlyStore& earlyStore() {
  static auto* store = new CEarlyStore;
  return *store;
}

void keepEarlyLine(CEarlyTraceLine&& line) {
  CEarlyStore& store = earlyStore();
  std::lock_guard lk(store.m);
  if (ITraceController* controller = gController.load(std::memory_order_acquire)) {
    CEarlyTrace late;
    late.lines.push_back(std::move(line));
    controller->takeEarlyTrace(std::move(late));
    return;
  }
  const std::size_t size = line.text.size() + line.record.size();
  if (store.size + size > kEarlyTraceLimit) {
    ++store.trace.dropped;
    return;
  }
  store.size += size;
  store.trace.lines.push_back(std::move(line));
}

// One early line while its text and its record are being written; kept when
// both writers are done with it.
struct CEarlyLineState {
  explicit CEarlyLineState(std::int32_t l) : level(l) {}
  ~CEarlyLineState() {
    if (level == eTraceFatalError) {
      printKeptLines();
      printTextLines(line.text);
      line.printed = true;
    }
    keepEarlyLine(std::move(line));
  }
  // A fatal line may be the process's last word: the lines kept before it,
  // which say why, are printed ahead of it, each once.
  static void printKeptLines() {
    CEarlyStore& store = earlyStore();
    std::lock_guard lk(store.m);
    if (ITraceController* controller = gController.load(std::memory_order_acquire)) {
      controller->printHeldEarlyTexts();
      return;
    }
    for (CEarlyTraceLine& kept : store.trace.lines) {
      if (kept.printed) continue;
      printTextLines(kept.text);
      kept.printed = true;
    }
  }
  CEarlyLineState(const CEarlyLineState&) = delete;
  CEarlyLineState& operator=(const CEarlyLineState&) = delete;

  const std::int32_t level;
  CEarlyTraceLine line;
};

class CEarlyTextWriter final : public CTextLineWriter {
 public:
  explicit CEarlyTextWriter(std::shared_ptr<CEarlyLineState> state) : state_(std::move(state)) {}
  ~CEarlyTextWriter() override { endLine(); }

 protected:
  void lineDone(std::string_view line) override { state_->line.text += line; }

 private:
  std::shared_ptr<CEarlyLineState> state_;
};

class CEarlyRecordWriter final : public CForwardingWriter {
 public:
  explicit CEarlyRecordWriter(std::shared_ptr<CEarlyLineState> state)
      : state_(std::move(state)), writer_(state_->line.record) {}

 protected:
  BTI::ITypedWriter& target() override { return writer_; }

 private:
  std::shared_ptr<CEarlyLineState> state_;
  SERI::CBinaryBufferWriter writer_;
};

// The text of a line sent to the host while the controller has not settled:
// handed to the controller when the line ends, which prints it should no
// host answer (or to standard output at once once no controller is there).
class CHeldTextWriter final : public CTextLineWriter {
 public:
  CHeldTextWriter() = default;
  ~CHeldTextWriter() override {
    endLine();
    CEarlyStore& store = earlyStore();
    std::lock_guard lk(store.m);
    if (ITraceController* controller = gController.load(std::memory_order_acquire)) {
      controller->holdLineText(std::move(text_));
    } else {
      printTextLines(text_);
    }
  }
  CHeldTextWriter(const CHeldTextWriter&) = delete;
  CHeldTextWriter& operator=(const CHeldTextWriter&) = delete;

 protected:
  void lineDone(std::string_view line) override { text_ += line; }

 private:
  std::string text_;
};

// A line written while no controller is installed: its text and its log
// record, the same as a disconnected controller would make.
TWriterPtr openEarlyLine(const CTraceSource& source, std::int32_t level, std::int32_t kind) {
  auto state = std::make_shared<CEarlyLineState>(level);
  TWriterPtr text(new CEarlyTextWriter(state));
  text->writeString(formatLineHead(source, level, kind));
  TWriterPtr record(new CTraceWriter(source.getHash(), level, kind,
                                     TWriterPtr(new CEarlyRecordWriter(state)),
                                     CTraceWriter::eRawAsByteArrays));
  return TWriterPtr(new CTeeWriter(text, record));
}

// The head "SRC/Level/Kind> " in its pieces.
std::array<std::string_view, 6> headPieces(const CTraceSource& source, std::int32_t level,
                                           std::int32_t kind) noexcept {
  return {source.getName() != nullptr ? source.getName() : "", "/", getLevelName(level), "/",
          getKindName(kind), "> "};
}

TWriterPtr openStdOutLine(const CTraceSource& source, std::int32_t level, std::int32_t kind) {
  return TWriterPtr(new CStdOutWriter(source, level, kind));
}

// A whole line of text on standard output, as a standard-output writer with
// the text in it writes it, without making one.
void printStdOutLine(const CTraceSource& source, std::int32_t level, std::int32_t kind,
                     std::string_view text) {
  // A usual line is put together on the stack, a longer one on the heap.
  std::array<char, 256> room;
  std::string longer;
  const auto head = headPieces(source, level, kind);
  const std::string_view pieces[] = {head[0], head[1], head[2], head[3], head[4], head[5], text, "\n"};
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  char* out = room.data();
  if (size > room.size()) {
    longer.resize(size);
    out = longer.data();
  }
  std::size_t at = 0;
  for (const std::string_view piece : pieces) {
    piece.copy(out + at, piece.size());
    at += piece.size();
  }
  oxf::OMOSMutex& mutex = getStdOutMutex();
  mutex.lock();
  detail::emitStdOutLine(std::string_view(out, size));
  mutex.unlock();
}

// A line under an installed controller: to the host when it is connected (a
// fatal line on standard output too), else on standard output; and into the
// log when the controller keeps one.
TWriterPtr openControlledLine(ITraceController& controller, const TWriterPtr& log, bool connected,
                              const CTraceSource& source, std::int32_t level, std::int32_t kind) {
  // The lines that wait for the controller to settle say why: ahead of it.
  if (level == eTraceFatalError) controller.printHeldEarlyTexts();
  TWriterPtr line;
  if (connected) {
    line = TWriterPtr(new CTraceWriter(source.getHash(), level, kind,
                                       controller.openTracePortWriter()));
    if (level == eTraceFatalError) {
      line = TWriterPtr(new CTeeWriter(openStdOutLine(source, level, kind), line));
    } else if (controller.holdsLineTexts()) {
      TWriterPtr text(new CHeldTextWriter);
      text->writeString(formatLineHead(source, level, kind));
      line = TWriterPtr(new CTeeWriter(text, line));
    }
  } else {
    line = openStdOutLine(source, level, kind);
  }
  if (log.isNull()) return line;
  return TWriterPtr(new CTeeWriter(
      line, TWriterPtr(new CTraceWriter(source.getHash(), level, kind, log,
                                        CTraceWriter::eRawAsByteArrays))));
}

}  // namespace

std::uint32_t lookup2Hash(const void* data, std::uint32_t length, std::uint32_t initval) noexcept {
  const auto* k = static_cast<const std::uint8_t*>(data);
  std::uint32_t a = 0x9e3779b9U;
  std::uint32_t b = 0x9e3779b9U;
  std::uint32_t c = initval;
  std::uint32_t len = length;
  const auto word = [](const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
  };
  while (len >= 12) {
    a += word(k);
    b += word(k + 4);
    c += word(k + 8);
    mix(a, b, c);
    k += 12;
    len -= 12;
  }
  c += length;
  // The lowest byte of c is taken by the length.
  switch (len) {
    case 11: c += std::uint32_t{k[10]} << 24; [[fallthrough]];
    case 10: c += std::uint32_t{k[9]} << 16; [[fallthrough]];
    case 9: c += std::uint32_t{k[8]} << 8; [[fallthrough]];
    case 8: b += std::uint32_t{k[7]} << 24; [[fallthrough]];
    case 7: b += std::uint32_t{k[6]} << 16; [[fallthrough]];
    case 6: b += std::uint32_t{k[5]} << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += std::uint32_t{k[3]} << 24; [[fallthrough]];
    case 3: a += std::uint32_t{k[2]} << 16; [[fallthrough]];
    case 2: a += std::uint32_t{k[1]} << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    default: break;
  }
  mix(a, b, c);
  return c;
}

CTraceSource::CTraceSource(const char* name, std::int32_t defaultLevel)
    : defaultLevel_(defaultLevel), name_(name), currentLevel_(defaultLevel) {
  BTI::CMutexGuard guard(getTraceSourceListLock());
  sourceList().push_back(this);
  const std::string_view n = name_ != nullptr ? std::string_view(name_) : std::string_view();
  hash_ = lookup2Hash(n.data(), static_cast<std::uint32_t>(n.size()), 1);
  MMU::noteConstruction(MMU::eBuiltTraceSource, name_);
}

CTraceSource::~CTraceSource() {
  BTI::CMutexGuard guard(getTraceSourceListLock());
  if (gSourceList == nullptr) return;
  auto& list = *gSourceList;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
  if (list.empty()) {
    delete gSourceList;
    gSourceList = nullptr;
    deleteStdOutMutex();
  }
}

std::vector<CTraceSource*>& getTraceSourceList() { return sourceList(); }

BTI::CMutex& getTraceSourceListLock() {
  static BTI::CMutex lock;
  return lock;
}

TWriterPtr openTraceLine(const CTraceSource& source, std::int32_t level, std::int32_t kind) {
  ITraceController* controller = getCurrentTraceController();
  if (controller == nullptr) return openEarlyLine(source, level, kind);
  // Every line is kept in the log file as well, as the same record that a
  // connected host gets (callers test the level before they open a line).
  const TWriterPtr log = controller->openLogWriter();
  return openControlledLine(*controller, log, controller->isConnected(), source, level, kind);
}

TWriterPtr openTraceLineRaw(const char* logName) {
  ITraceController* controller = getCurrentTraceController();
  if (controller == nullptr) return TWriterPtr(new CNullWriter);
  return controller->openLogToFileWriter(logName);
}

void traceText(const CTraceSource& source, std::int32_t level, std::int32_t kind,
               std::string_view text) {
  if (!isTraceEnabled(source, level)) return;
  ITraceController* controller = getCurrentTraceController();
  if (controller == nullptr) {
    openEarlyLine(source, level, kind)->writeString(std::string(text));
    return;
  }
  const TWriterPtr log = controller->openLogWriter();
  const bool connected = controller->isConnected();
  // A line for standard output alone is printed as it stands.
  if (!connected && log.isNull()) return printStdOutLine(source, level, kind, text);
  openControlledLine(*controller, log, connected, source, level, kind)->writeString(std::string(text));
}

bool isTraceControllerConnected() {
  ITraceController* controller = getCurrentTraceController();
  return controller != nullptr && controller->isLogToFileEnabled();
}

const char* getLevelName(std::int32_t level) noexcept {
  switch (level) {
    case eTraceFatalError: return "FatalError";
    case eTraceError: return "Error";
    case eTraceWarning: return "Warning";
    case eTraceInfo: return "Info";
    default: return "Off";
  }
}

const char* getKindName(std::int32_t kind) noexcept {
  switch (kind) {
    case eKindDefault: return "Default";
    case eKindIn: return "In";
    case eKindOut: return "Out";
    case eKindProcessing: return "Processing";
    case eKindMaster: return "Master";
    case eKindSlave: return "Slave";
    case eKindManual: return "Manual";
    case eKindHardware: return "Hardware";
    default: return "Undefined";
  }
}

ITraceController* getCurrentTraceController() noexcept {
  return gController.load(std::memory_order_acquire);
}

void setCurrentTraceController(ITraceController* controller) {
  CEarlyStore& store = earlyStore();
  std::lock_guard lk(store.m);
  gController.store(controller, std::memory_order_release);
  if (controller == nullptr || (store.trace.lines.empty() && store.trace.dropped == 0)) return;
  store.size = 0;
  controller->takeEarlyTrace(std::exchange(store.trace, CEarlyTrace{}));
}

void stopWaitingToSettle() {
  // Under the lock that removes a controller, so the one called is still there.
  CEarlyStore& store = earlyStore();
  std::lock_guard lk(store.m);
  if (ITraceController* controller = gController.load(std::memory_order_acquire)) {
    controller->stopWaitingToSettle();
  }
}

CEarlyTrace takeEarlyTrace() {
  CEarlyStore& store = earlyStore();
  std::lock_guard lk(store.m);
  store.size = 0;
  return std::exchange(store.trace, CEarlyTrace{});
}

std::string formatLineHead(const CTraceSource& source, std::int32_t level, std::int32_t kind) {
  std::string head;
  head.reserve(48);
  appendLineHead(head, source, level, kind);
  return head;
}

void appendLineHead(std::string& text, const CTraceSource& source, std::int32_t level,
                    std::int32_t kind) {
  for (const std::string_view piece : headPieces(source, level, kind)) text += piece;
}

oxf::OMOSMutex& getStdOutMutex() {
  // Every line asks twice: once made, the mutex is found without a lock.
  if (oxf::OMOSMutex* const made = gStdOutMutex.load(std::memory_order_acquire)) return *made;
  // Made under the list lock so two threads cannot both make it.
  BTI::CMutexGuard guard(getTraceSourceListLock());
  if (gStdOutMutex.load(std::memory_order_relaxed) == nullptr) {
    gStdOutMutex.store(new oxf::OMOSMutex, std::memory_order_release);
  }
  return *gStdOutMutex.load(std::memory_order_relaxed);
}

void deleteStdOutMutex() {
  BTI::CMutexGuard guard(getTraceSourceListLock());
  delete gStdOutMutex.exchange(nullptr, std::memory_order_acq_rel);
}

void setStdOutLineSink(TStdOutLineSink sink) {
  delete gLineSink;
  gLineSink = sink ? new TStdOutLineSink(std::move(sink)) : nullptr;
}

namespace detail {
// Hands a finished line to the installed sink or to standard output.
void emitStdOutLine(std::string_view line) {
  if (gLineSink != nullptr) {
    (*gLineSink)(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}
}  // namespace detail

void printTextLines(std::string_view lines) {
  oxf::OMOSMutex& mutex = getStdOutMutex();
  mutex.lock();
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size() - 1) + 1;
    detail::emitStdOutLine(lines.substr(0, end));
    lines.remove_prefix(end);
  }
  mutex.unlock();
}

CTraceTimer::CTraceTimer(CTraceSource& source, std::int32_t level, std::int32_t kind,
                         const char* text)
    : source_(source), level_(level), kind_(kind), text_(text) {
  if (isTraceEnabled(source_, level_)) {
    started_ = OSSI::ossGetTimeStamp(start_) != 0;
    const std::string dots(static_cast<std::size_t>(std::clamp(source_.indentation().load(), 0, 99)), '.');
    openTraceLine(source_, level_, kind_)
        ->writeCString("Time: ")
        .writeString(dots)
        .writeCString(text_)
        .writeCString("...");
  }
  ++source_.indentation();
}

CTraceTimer::~CTraceTimer() {
  --source_.indentation();
  if (!isTraceEnabled(source_, level_)) return;
  std::int32_t elapsedUs = 0;
  OSSI::TTimeStamp end = 0;
  if (started_ && OSSI::ossGetTimeStamp(end) != 0) elapsedUs = OSSI::ossGetTimeStampDiff(start_, end);
  const std::string dots(static_cast<std::size_t>(std::clamp(source_.indentation().load(), 0, 99)), '.');
  openTraceLine(source_, level_, kind_)
      ->writeCString("Time: ")
      .writeString(dots)
      .writeCString(text_)
      .writeCString(" delayed ")
      .writeLong(elapsedUs)
      .writeCString(" us");
}

}  // namespace TCSI
