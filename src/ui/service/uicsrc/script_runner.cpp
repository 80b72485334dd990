#include "ui/service/uicsrc/script_runner.h"

#include <algorithm>
#include <cctype>

#include "system/symi/run_modes.h"

namespace UICSrc {

namespace {
// Default, Idle and IdlePAM, the sub modes up to this one, have no script.
constexpr std::int32_t kLastSubModeWithoutScript = 2;
}  // namespace

CUICSrcScriptRunner::CUICSrcScriptRunner() {
  // Output lines are taken only while a script runs.
  CMsgCMDOutputReceiver::detachFromChannel();
}

CUICSrcScriptRunner::~CUICSrcScriptRunner() {
  if (textProvider_ != nullptr) textProvider_->release();
}

std::string CUICSrcScriptRunner::getScriptName(std::int32_t subMode) {
  if (subMode <= kLastSubModeWithoutScript || subMode >= SYMI::eLastSubMode) return {};
  // Appended to one string: the chain of temporaries that operator+ makes
  // has GCC 12 at -O2 report a copy past a temporary's end that none makes.
  std::string name(kArchive);
  name += '|';
  name += SYMI::getSubModeText(subMode);
  name += ".xml";
  return name;
}

std::size_t CUICSrcScriptRunner::shownLength(const std::string& text, std::size_t capacity) noexcept {
  if (text.size() <= capacity || capacity == 0) return std::min(text.size(), capacity);
  const std::size_t amp = text.rfind('&', capacity - 1);
  if (amp == std::string::npos || amp + 1 >= text.size() || text[amp + 1] != '#') return capacity;
  std::size_t end = amp + 2;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) ++end;
  // A reference whose ";" lies beyond the kept bytes goes whole.
  const bool reference = end > amp + 2 && end < text.size() && text[end] == ';';
  return reference && end >= capacity ? amp : capacity;
}

void CUICSrcScriptRunner::runScript(std::int32_t /*runMode*/, std::int32_t subMode, std::int32_t command) {
  if (command < SRCI::eTestStart || command > SRCI::eTestStop) return;
  if (command == SRCI::eTestStop || executer_ != nullptr) {
    if (executer_ != nullptr) requestAbort();
    return;
  }
  const std::string name = getScriptName(subMode);
  if (name.empty()) return;
  // Several test pages start a test that another subsystem carries out and
  // reports (the update controller's save and load of the customer
  // settings, the regulator's sensor test): the data gives those sub modes
  // no script, and a missing one is no fault; one that is there but does
  // not read is reported by the executer.
  CMDI::CCmdExecuter* executer = new CMDI::CCmdExecuter();
  if (executer->loadScriptIfThere(name) != CMDI::CCmdExecuter::ELoad::eLoaded) {
    executer->terminate();
    executer = nullptr;
  }
  if (executer == nullptr) {
    status_ = kFailedToLoad + name;
    notifyChanged();
    return;
  }
  executer_ = executer;
  // Held until the executer has called back.
  addRef();
  status_ = kRunning;
  CMsgCMDOutputReceiver::attachToChannel();
  sessionId_ = executer->execute(this, false);
  notifyChanged();
  (void)CMsgSRCTestResponseSender::send(SRCI::eTestRunning);
}

void CUICSrcScriptRunner::requestAbort() { executer_->setSessionVariable(kAbortVariable, 1.0); }

void CUICSrcScriptRunner::endRun(bool passed) {
  if (executer_ == nullptr) return;
  CMsgCMDOutputReceiver::detachFromChannel();
  executer_->terminate();
  executer_ = nullptr;
  status_ = passed ? kSuccessful : kFailed;
  // The page shows the end before anybody waiting for the test hears it.
  notifyChanged();
  (void)CMsgSRCTestResponseSender::send(passed ? SRCI::eTestPassed : SRCI::eTestFailed);
  // May be the last reference: nothing of the runner is touched after it.
  release();
}

void CUICSrcScriptRunner::abandonRun() {
  if (executer_ == nullptr) return;
  CMsgCMDOutputReceiver::detachFromChannel();
  executer_->terminate();
  executer_ = nullptr;
  // May be the last reference.
  release();
}

void CUICSrcScriptRunner::clearStatus() {
  status_.clear();
  notifyChanged();
}

UIF::IUIFTextProvider* CUICSrcScriptRunner::getTextProvider() {
  const std::size_t kept = shownLength(status_, kTextCapacity);
  std::copy_n(status_.begin(), kept, text_.begin());
  text_[kept] = '\0';
  if (textProvider_ == nullptr) {
    textProvider_ = new UIF::CUIFSimpleTextProvider(text_.data(), false);
    textProvider_->addRef();
  }
  return textProvider_;
}

void CUICSrcScriptRunner::onMessage(CMDI::CMsgCMDOutput& message) {
  if (executer_ == nullptr || message.getSessionId() != sessionId_) return;
  status_ = message.getText();
  notifyChanged();
}

void CUICSrcScriptRunner::onMessage(SRCI::CMsgSRCTestResponse& message) {
  if (executer_ == nullptr) return;
  if (message.getResponse() == SRCI::eTestPassed) {
    endRun(true);
  } else if (message.getResponse() == SRCI::eTestFailed) {
    endRun(false);
  }
}

void CUICSrcScriptRunner::onMessage(SRCI::CMsgSRCTestUserConfirmed& /*message*/) {
  if (executer_ != nullptr) requestAbort();
}

}  // namespace UICSrc
