#include "support/system_runtime.h"

#include <algorithm>
#include <string_view>

#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "support/bed_threads.h"
#include "system/tcsi/trace_source.h"
#include "system/tcsi/trace_writers.h"
#include "system/thm/thread_mgr.h"

namespace vyxtest {

namespace {

// Whether the line ends with the text.
bool endsWith(const std::string& line, const std::string& text) {
  return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
}

}  // namespace

void CDisconnectedController::drain() { ++drains; }

void CDisconnectedController::waitUntilSettled() {
  if (settleMs <= 0 || settleWaitStopped.load()) return;
  settling = true;
  (void)settled_.wait(settleMs);
  settling = false;
}

void CDisconnectedController::stopWaitingToSettle() {
  settleWaitStopped = true;
  settled_.signal();
}

void CDisconnectedController::logSnapshot(std::vector<TCSI::TraceLogEntry>&) {}

TCSI::TWriterPtr CDisconnectedController::openLogWriter() { return {}; }

void CDisconnectedController::assertionFailed(std::uint32_t, const char*, std::int32_t) {}

TCSI::TWriterPtr CDisconnectedController::openLogToFileWriter(const char*) {
  return TCSI::TWriterPtr(new TCSI::CNullWriter);
}

TCSI::TWriterPtr CDisconnectedController::openTracePortWriter() { return TCSI::TWriterPtr(new TCSI::CNullWriter); }

void CDisconnectedController::getTime(std::int32_t& s, std::uint32_t& ms) {
  s = 0;
  ms = 0;
}

bool CDisconnectedController::isLogToFileEnabled() { return false; }

bool CDisconnectedController::isConnected() { return false; }

CLineCapture::CLineCapture() {
  TCSI::setCurrentTraceController(&controller_);
  TCSI::setStdOutLineSink([this](std::string_view line) {
    std::lock_guard lk(m_);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    lines_.push_back(std::move(text));
  });
}

CLineCapture::~CLineCapture() {
  TCSI::setStdOutLineSink(nullptr);
  TCSI::setCurrentTraceController(nullptr);
}

std::vector<std::string> CLineCapture::lines() {
  std::lock_guard lk(m_);
  return lines_;
}

void CLineCapture::clear() {
  std::lock_guard lk(m_);
  lines_.clear();
}

bool CLineCapture::has(const std::string& text) {
  std::lock_guard lk(m_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return endsWith(l, text); });
}

int CLineCapture::indexOf(const std::string& text) {
  std::lock_guard lk(m_);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (endsWith(lines_[i], text)) return static_cast<int>(i);
  }
  return -1;
}

CTestWinThread::CTestWinThread() {
  gBedThreadsStarted.fetch_add(1);
  thread_.start();
}

oxf::OMThread* CTestWinThread::getThread() { return down_ ? nullptr : &thread_; }

void CTestWinThread::shutdown() {
  down_ = true;
  thread_.end();
}

void SystemRuntime::SetUp() {
  oxf::VirtualClock::enable();
  ASSERT_TRUE(oxf::OXF::initialize());
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  THMI::IWinThread::setInstance(new CTestWinThread());
  THM::CThreadMgr::create();
}

void SystemRuntime::TearDown() {
  oxf::VirtualClock::drain();
  if (THM::CThreadMgr::exists()) THM::CThreadMgr::destroyInstance();
  THMI::IWinThread::destroyInstance();
  OSSI::IOSServiceMGR::uninstall();
  oxf::OXF::end();
  oxf::VirtualClock::disable();
}

}  // namespace vyxtest
