#include "core/msgi/receiver_thread.h"

#include "core/msgi/message.h"
#include "core/msgi/msg_channel.h"
#include "core/msgi/msgi_trace.h"
#include "core/msgi/type_name.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace MSGI {
namespace {
constexpr const char* kSource = "msgi/defaultconfig/imsgreceiverthread";
}

static_assert(sizeof(evMSGIReceive) <= IMessage::kReceiveSlotSize, "a receive event must fit a message's slot");

evMSGIReceive::~evMSGIReceive() {
  if (message_ != nullptr && !inSlot_) message_->release();
}

evMSGIReceive* evMSGIReceive::make(IMessage& message, IMsgReceiver& receiver) {
  if (void* slot = message.claimReceiveSlot()) return ::new (slot) evMSGIReceive(&message, &receiver, true);
  // Placed into a block of the pool as into the slot, and the destroying
  // delete gives back either. An allocating new-expression would need a plain
  // delete of the class to give the block back when the constructor throws,
  // and the destroying delete hides the pool's; here nothing can be left
  // behind, as the constructor cannot throw.
  static_assert(noexcept(evMSGIReceive(&message, &receiver)));
  return ::new (getPool().allocate()) evMSGIReceive(&message, &receiver);
}

void evMSGIReceive::operator delete(evMSGIReceive* ev, std::destroying_delete_t) noexcept {
  if (!ev->inSlot_) {
    ev->~evMSGIReceive();
    getPool().free(ev);
    return;
  }
  IMessage* const message = ev->message_;
  ev->~evMSGIReceive();
  message->freeReceiveSlot();
  message->release();
}

void evMSGIReceive::deliver() {
  if (delivered_ || message_ == nullptr) return;
  delivered_ = true;
  // What the message's release and a reply will change last came from the
  // sending thread: fetched now, it arrives while the receiver works.
  message_->prepareRelease();
  prefetchSequenceNumber();
  message_->deliverNow(*receiver_);
  if (inSlot_) return;
  IMessage* const message = message_;
  message_ = nullptr;
  message->release();
}

IMsgReceiverThread::CAutomaton::CAutomaton(oxf::OMThread* thread) : oxf::OMReactive(thread) {
  startBehavior();
}

oxf::TakeEventStatus IMsgReceiverThread::CAutomaton::handleEvent(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evMSGIReceive::kId)) return oxf::eEventNotConsumed;
  static_cast<evMSGIReceive&>(ev).deliver();
  return oxf::eEventConsumed;
}

IMsgReceiverThread::IMsgReceiverThread() {
  TCSI::assertThat(THM::CThreadMgr::exists(), kSource);
  THM::CThreadMgr& threads = THM::CThreadMgr::instance();
  const std::uint32_t osThread = oxf::OMThread::getCurrentOsThreadId();
  thread_ = threads.getThreadByOSThread(osThread);
  TCSI::assertThat(thread_ != nullptr && thread_ != &oxf::OMThread::getMainThread(), kSource);
  priority_ = static_cast<std::uint32_t>(threads.getThreadPriority(osThread));
  automaton_ = new CAutomatonPlace(thread_);
}

IMsgReceiverThread::IMsgReceiverThread(oxf::OMThread* thread) {
  TCSI::assertThat(THM::CThreadMgr::exists(), kSource);
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSource);
  thread_ = thread;
  priority_ = static_cast<std::uint32_t>(THM::CThreadMgr::instance().getThreadPriority(thread->getOsThreadId()));
  automaton_ = new CAutomatonPlace(thread_);
}

IMsgReceiverThread::~IMsgReceiverThread() { delete automaton_; }

void IMsgReceiverThread::post(IMessage& message, IMsgReceiver& receiver) {
  message.addRef();
  evMSGIReceive* const ev = evMSGIReceive::make(message, receiver);
  if (automaton_->automaton.send(ev)) return;
  TCSI::CTraceSource& source = getTraceSource();
  const std::string threadName =
      THM::CThreadMgr::exists()
          ? THM::CThreadMgr::instance().getThreadName(thread_->getOsThreadId())
          : std::string("???");
  TCSI::openTraceLine(source, TCSI::eTraceFatalError, TCSI::eKindDefault)
      ->writeCString("Eventqueue of MsgReceiverThread: ")
      .writeString(threadName)
      .writeCString(" is FULL!");
  TCSI::openTraceLine(source, TCSI::eTraceFatalError, TCSI::eKindDefault)
      ->writeCString("Cant send Msg: ")
      .writeCString(message.getClassName());
  delete ev;  // releases the message
  TCSI::assertionFailed(kSource, __LINE__);
}

void IMsgReceiverThread::setThread(oxf::OMThread* thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSource);
  if (automaton_->automaton.getReactiveThread() == thread) return;
  CAutomatonPlace* const old = automaton_;
  automaton_ = new CAutomatonPlace(thread);
  delete old;
  thread_ = thread;
}

const std::string& IMsgReceiverThread::getName() const {
  std::call_once(nameOnce_, [this] { name_ = getTypeName(typeid(*this)); });
  return name_;
}

}  // namespace MSGI
