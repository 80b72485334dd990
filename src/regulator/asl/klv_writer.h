// The sending side of the foot link: a statechart that carries one byte
// sequence at a time to the UART point "uartKlv" and tells the sender once
// the point has taken the bytes.
//
// Threads: requests come on the regulator's thread; the point's confirmation
// may come from any thread and only posts the writer's one kept stream-sent
// event, so the confirmation is handled after the transition that started
// the write. The caller's bytes are sent in place: they must stay valid
// until the write is confirmed.
#pragma once

#include <cstdint>

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "regulator/asl/asl_events.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace IOPI {
class IStreamWriter;
class IUartDevice;
}  // namespace IOPI

namespace ASL {

class IKLVWriterCB;

class CKLVWriter final : public oxf::OMReactive {
 public:
  static constexpr const char* kPointName = "uartKlv";

  // On the regulator's thread (the framework's main thread is an assertion
  // failure).
  explicit CKLVWriter(oxf::OMThread* thread);
  ~CKLVWriter() override;
  CKLVWriter(const CKLVWriter&) = delete;
  CKLVWriter& operator=(const CKLVWriter&) = delete;

  // Finds the point "uartKlv" and its stream writer; false when there is no
  // point manager, no such point, or the point is no UART.
  bool connect();
  // The stream needs no opening: true once connected.
  bool openStream() const noexcept { return streamWriter_ != nullptr; }
  // Starts the behaviour; a refusal is a fatal error on the token.
  void start(SYMI::TConfirmationTokenPtr token);
  // From now on every request is ignored; the token is answered once the
  // request has been taken.
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);
  // Sends `length` bytes at `data` and calls the callback once they are out.
  // A write while one is pending, or no callback, is an assertion failure.
  void write(const std::uint8_t* data, std::int32_t length, IKLVWriterCB* callback);
  // The bytes are out (from the point's callback; commands use it to bring
  // a writer that waits for a confirmation back to idle).
  void notifyStreamSent();

  IOPI::IUartDevice* getUartDevice() const noexcept { return device_; }
  bool isIdle() const noexcept { return idle_.isActive(); }
  bool isWriting() const noexcept { return writing_.isActive(); }
  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

 private:
  using TLeaf = SYM::TChartLeaf<CKLVWriter>;
  using TComposite = SYM::TChartComposite<CKLVWriter>;

  oxf::TakeEventStatus onWriter(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWriting(oxf::OMEvent& ev);
  // Calls the pending callback and clears it.
  void releaseCallback();

  oxf::OMKeptEvent<evASLOnStreamSent> streamSent_;
  IKLVWriterCB* callback_ = nullptr;
  IOPI::IStreamWriter* streamWriter_ = nullptr;
  IOPI::IUartDevice* device_ = nullptr;

  oxf::OMComponentState root_{*this, "CKLVWriter"};
  TComposite writer_{*this, "Writer", root_, &CKLVWriter::onWriter};
  TLeaf idle_{*this, "idle", writer_, &CKLVWriter::onIdle};
  TLeaf writing_{*this, "writing", writer_, &CKLVWriter::onWriting};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL
