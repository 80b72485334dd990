#include "scripts/cmdi/cmd_executer.h"

#include "platform/oxf/om_thread.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmdi_events.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/file_container.h"
#include "serialization/seri/text_file.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace CMDI {

oxf::OMThread* findCallingThread() {
  if (!THM::CThreadMgr::exists()) return nullptr;
  oxf::OMThread* const thread =
      THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId());
  return thread == &oxf::OMThread::getMainThread() ? nullptr : thread;
}

namespace {

constexpr const char* kExecuterSource = "cmdi/defaultconfig/ccmdexecuter";
constexpr const char* kAbortVariable = "$abort";

// The executer's thread: the one given, else the calling thread's.
oxf::OMThread* executerThread(oxf::OMThread* given) {
  oxf::OMThread* const thread = given != nullptr ? given : findCallingThread();
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kExecuterSource);
  return thread;
}

// Reads the root from the input; none when it was not read whole.
std::unique_ptr<CCmdComposite> readScript(SERI::IInputStreamer& input) {
  auto loaded = std::make_unique<CCmdComposite>();
  if (input.isGood()) input.doReadObject(*loaded);
  if (!input.isGood()) return nullptr;
  return loaded;
}

}  // namespace

std::unique_ptr<CCmdComposite> readScriptFile(const std::string& scriptName) {
  bool found = false;
  return readScriptFile(scriptName, found, true);
}

std::unique_ptr<CCmdComposite> readScriptFile(const std::string& scriptName, bool& found, bool traceMissing) {
  std::string folder = "V:";
  std::string file = scriptName;
  const std::size_t backslash = scriptName.find('\\');
  if (backslash != std::string::npos) {
    folder = scriptName.substr(0, backslash + 1);
    file = scriptName.substr(backslash + 1);
  }
  SERI::CTextFileInput input(file, folder, SERI::eFormatByName, false);
  found = input.isOpen();
  std::unique_ptr<CCmdComposite> loaded = readScript(input);
  if (loaded == nullptr && (found || traceMissing)) traceLine(TCSI::eTraceError, "Failed to load: " + scriptName);
  return loaded;
}

CCmdExecuter::CRunning::CRunning(CCmdExecuter& executer, oxf::OMOrState& parent)
    : OMLeafState("running", parent), executer_(executer) {}

oxf::TakeEventStatus CCmdExecuter::CRunning::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evCMDISetSessionVariable_id)) {
    const auto& request = static_cast<evCMDISetSessionVariable&>(ev);
    executer_.onSetSessionVariable(request.getName(), request.getValue());
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evCMDITerminate_id)) {
    // The runtime deletes the executer once this event is handled.
    executer_.setDeleteAfterEnd(true);
    return executer_.transition(executer_.terminated_);
  }
  return oxf::eEventNotConsumed;
}

CCmdExecuter::CCmdExecuter(oxf::OMThread* thread)
    : ACmdReactive(executerThread(thread)),
      session_(std::make_unique<CCmdSession>(getReactiveThread(), this)),
      root_(std::make_unique<CCmdComposite>()) {
  TCSI::assertThat(startBehavior(), kExecuterSource);
  TCSI::CObservablesAdmin::instance().addOther(this);
}

CCmdExecuter::~CCmdExecuter() {
  if (TCSI::CObservablesAdmin::exists()) TCSI::CObservablesAdmin::instance().removeOther(this);
  // The commands stop and leave the session's contexts before the session
  // goes.
  root_->abort();
  root_.reset();
  session_.reset();
}

void CCmdExecuter::replaceRoot(std::unique_ptr<CCmdComposite> loaded) {
  // The old script stops before it goes; a new one is never half read.
  root_->abort();
  running_ = false;
  root_ = std::move(loaded);
}

bool CCmdExecuter::loadScript(const std::string& scriptName) {
  bool found = false;
  return loadFound(scriptName, readScriptFile(scriptName, found, true));
}

CCmdExecuter::ELoad CCmdExecuter::loadScriptIfThere(const std::string& scriptName) {
  bool found = false;
  if (loadFound(scriptName, readScriptFile(scriptName, found, false))) return ELoad::eLoaded;
  return found ? ELoad::eBroken : ELoad::eMissing;
}

bool CCmdExecuter::loadFound(const std::string& scriptName, std::unique_ptr<CCmdComposite> loaded) {
  scriptName_ = scriptName;
  if (loaded == nullptr) return false;
  replaceRoot(std::move(loaded));
  if (traceSource_ == nullptr) {
    traceName_ = scriptName;
    traceSource_ = std::make_unique<TCSI::CTraceSource>(traceName_.c_str(), TCSI::eTraceError);
    session_->setTraceSource(traceSource_.get());
  }
  return true;
}

bool CCmdExecuter::loadScriptString(const std::string& script) {
  const std::string text = script;  // the reader reads it in place
  SERI::CTextFileInput::TReaderPtr reader(
      new SERI::CStringBufferReader(text.data(), static_cast<std::int32_t>(text.size())));
  SERI::CTextFileInput input(reader, SERI::eFormatXmlenv);
  std::unique_ptr<CCmdComposite> loaded = readScript(input);
  if (loaded == nullptr) {
    traceLine(TCSI::eTraceError, "Failed to load in ScriptString");
    return false;
  }
  replaceRoot(std::move(loaded));
  return true;
}

std::int32_t CCmdExecuter::execute(ICmdExecuterCB* callback, bool deleteWhenDone) {
  if (running_) {
    traceLine(TCSI::eTraceWarning, "Script is running already: " + scriptName_);
    return session_->getSessionId();
  }
  callback_ = callback;
  deleteWhenDone_ = deleteWhenDone;
  running_ = true;
  discardPendingNotifications();
  root_->prepare(session_.get());
  root_->initialize();
  root_->execute(this);
  return session_->getSessionId();
}

void CCmdExecuter::setSessionVariable(const std::string& name, double value) {
  post(new evCMDISetSessionVariable(name, value));
}

void CCmdExecuter::terminate() {
  callback_ = nullptr;
  // An end on its way already stands for this one.
  if (end_.claimSend()) post(end_.get());
}

void CCmdExecuter::addCommand(ICmd* command) { root_->addCommand(command); }

oxf::OMThread* CCmdExecuter::getCallbackThread() { return session_->getThread(); }

void CCmdExecuter::onCmdSuccessful() { endRun(true); }

void CCmdExecuter::onCmdFailed() { endRun(false); }

void CCmdExecuter::endRun(bool successful) {
  // Only one end per run: an outcome of a run that has been ended otherwise
  // (an abort request) finds nothing running.
  if (!running_) return;
  running_ = false;
  discardPendingNotifications();
  root_->abort();
  if (successful) {
    session_->notifyContextsSuccessful();
  } else {
    session_->notifyContextsFailed();
  }
  if (ICmdExecuterCB* callback = callback_) {
    if (successful) {
      callback->onCmdExecuterSuccessful();
    } else {
      callback->onCmdExecuterFailed();
    }
  }
  if (deleteWhenDone_) terminate();
}

void CCmdExecuter::onSetSessionVariable(const std::string& name, double value) {
  CVariableContext* variables = session_->getVariableContext(false);
  double held = 0;
  if (variables != nullptr && variables->getValue(name, held)) {
    variables->setValue(name, value);
  } else if (name == kAbortVariable) {
    onCmdFailed();
  }
}

std::string CCmdExecuter::report() { return scriptName_ + ": " + session_->getCurrentCommandText(); }

void CCmdExecuter::writeTo(BTI::ITypedWriter& writer) { writer.writeString(report()); }

namespace {

std::vector<CCmdExecuter*> runArchive(const std::string& archiveName, bool deleteWhenDone) {
  std::vector<CCmdExecuter*> started;
  SERI::IFileContainer::TContainerPtr archive =
      SERI::IFileContainer::CFactory::getInstance().openContainer(archiveName);
  if (archive.isNull()) return started;
  SERI::IFileContainer::TEnumeratorPtr members = archive->getEnumerator("*.xml");
  if (members.isNull()) return started;
  while (members->hasNext()) {
    const FSAI::CFileEnumEntry entry = members->getNext();
    const std::string& member = entry.fileName;
    // Names that begin with "_" are run by name by their users.
    if (member.empty() || member.starts_with('_')) continue;
    auto* executer = new CCmdExecuter();
    if (executer->loadScript(archiveName + "|" + member)) {
      executer->execute(nullptr, deleteWhenDone);
      if (!deleteWhenDone) started.push_back(executer);
    } else {
      executer->terminate();
    }
  }
  return started;
}

}  // namespace

void runScriptsInArchive(const std::string& archiveName) { (void)runArchive(archiveName, true); }

std::vector<CCmdExecuter*> startScriptsInArchive(const std::string& archiveName) {
  return runArchive(archiveName, false);
}

}  // namespace CMDI
