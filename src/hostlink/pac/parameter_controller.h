// The parameter controller: a host program watches, changes and saves the
// machine's parameters over port 1 of the host link.
//
// Requests (host to machine), one per protocol message, little-endian
// signed 32-bit fields read from the start; bytes after the fields of the
// command are ignored:
//
//   1 id        start listening: the value last published for the id is
//               sent at once (when there is one), and every later change
//   2 id        stop listening
//   3 id value  change: a request to the id's owner, by the catalogue's type
//               of the id: a long as sent, a bool from 0 or 1 only, a float
//               from the whole number; the parameter system checks it first
//               (param_change_check.h): a value outside the limits the
//               owner published, an id of another type (text, list, byte
//               array) or one the catalogue lacks is refused, answered with
//               a refusal message, and nothing is asked or published
//   5 id        save the parameter settings (the id only names the line)
//
// Commands 1 to 3 take the ids 0 to 640. Anything else, a payload shorter
// than its command's fields, or an id out of range is traced and dropped;
// code 4 is the machine's own and is refused like any unknown command.
//
// Parameter messages (machine to host): one string (16-bit length, text) per
// protocol message, "4 <id> <value>": a long or a bool (0 or 1) in decimal,
// a float with six decimals, a text whole and unchanged. Values of other
// types and missing values are not sent. A refused change is answered with
// "6 <id> <why>", the parameter system's text (at most 65535 bytes).
//
// Listening lasts until the host stops it or a parameter message fails to
// go out; from that failure on the host listens to nothing and must start
// again. A link loss by itself changes nothing.
//
// Pace: the controller takes the host's requests no faster than the machine
// answers them, so that a host sending at full speed never fills a queue of
// the machine. After a change it takes the next request once the owner's
// answer, the value it published for the id, has been taken by every
// receiver of it (the controller among them), and no sooner than the next
// tick of the framework's clock (10 ms), so that what those do in turn
// (a new speed for the drive, say, and the drive's results of it) settles
// before the next change; or once 100 ms have passed, for an owner that
// answers nothing. While 8 of its messages wait to go out
// it takes none. Meanwhile the requests wait at the port, and once enough
// wait there the host link stops reading the socket: the host's sends wait,
// and every request is answered in turn.
//
// Threads: requests, change and save messages, the parameter notifications
// (the receiver's thread is the controller's) and every parameter message
// run on the controller's working thread, so messages leave in the order of
// the notifications. The port callbacks come on the host link's threads and
// only post events; a send confirmation only counts, and posts only when it
// makes room for requests held back by the messages waiting to go out.
#pragma once

#include <atomic>
#include <bitset>
#include <cstdint>
#include <string>

#include "core/msgi/last_message.h"
#include "hostlink/spdi/port_use.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "system/sym/state_table.h"

namespace PAC {

class CParameterController final
    : public oxf::OMReactive,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public SPDI::IProtokollCB,
      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
 public:
  static constexpr std::uint8_t kPortNumber = 1;
  enum ECommand : std::int32_t {
    eStartListening = 1,
    eStopListening = 2,
    eChange = 3,
    eParameterMessage = 4,
    eSave = 5,
    // The machine's answer to a change it refused.
    eRefusalMessage = 6,
  };
  static constexpr std::int32_t kLowestId = 0;
  static constexpr std::int32_t kHighestId = PARI::kParameterTableSize - 1;
  // How long a change waits for its owner's answer before the next request.
  static constexpr std::uint32_t kAnswerWaitMs = 100;
  // Messages to the host that may wait to go out while requests are taken.
  static constexpr std::int32_t kMaxUnsent = 8;

  // Bound to the thread (assertion without one), which is also the
  // receiver's; listens to no id.
  explicit CParameterController(oxf::OMThread* thread);
  // Leaves every id's filter.
  ~CParameterController() override;

  // Opens port 1; false without host link or when the number is taken.
  bool resolveRelations() { return port_.open(kPortNumber, this); }
  // Gives the port back (when the host link has not closed it already).
  void closePort() { port_.close(); }

  // Port 1's callbacks (the host link's threads).
  void onConnectionFailed() override;
  void onReceived() override;
  void onSent() override;
  void onPortClosed() override { port_.forget(); }

  // Takes the requests the port holds, in arrival order, while the machine
  // has room for them (see Pace above).
  void processPendingRequests();
  // A change waits for its owner's answer, or too many messages wait to go
  // out.
  bool isBusy() const noexcept { return awaitedId_ >= 0 || unsent_.load() >= kMaxUnsent; }
  // One request.
  void processRequest(BTI::ITypedReader& request);
  void startListening(std::int32_t id);
  void stopListening(std::int32_t id);
  // Disables the filters of every id.
  void stopListeningAll();
  void changeParameter(std::int32_t id, std::int32_t value);
  // "6 <id> <why>" to the host.
  void sendRefusal(std::int32_t id, const std::string& why);
  // The parameter message of the parameter (none: nothing).
  void sendParameter(const PARI::TParameterConstPtr& parameter);
  // Every delivered notification of an id listened to.
  void onParameterChanged(const PARI::TParameterConstPtr& parameter);
  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  // The text of a parameter message; empty (with its line traced) when the
  // value is not sent.
  static std::string formatParameter(std::int32_t id, const PARI::CVariant* value);

 private:
  using TLeaf = SYM::TLeaf<CParameterController>;
  oxf::TakeEventStatus onInitialized(oxf::OMEvent& ev);
  // One message to the host was confirmed (sent or failed); true when as
  // many as hold the requests back waited before.
  bool confirmOne() noexcept;
  // Sends one message to the host, counted until it is confirmed.
  template <class F>
  void sendToHost(F&& fill);
  // The change in flight is answered (or waited for long enough): the next
  // requests are taken.
  void endAwaiting();
  // Whether every other receiver has let go of the answer; if not, looks
  // again at the next tick.
  void lookAtAnswer();
  // The id's notifications reach the controller while the host listens to it
  // or a change of it waits for its answer.
  void updateFilter(std::int32_t id);

  SPDI::CPortUse port_;
  SPDI::CPortNotice received_;
  SPDI::CPortNotice sent_;
  SPDI::CPortNotice failed_;
  // The ids the host listens to.
  std::bitset<PARI::kParameterTableSize> listened_;
  // The id of the change that waits for its owner's answer (-1: none).
  std::int32_t awaitedId_ = -1;
  oxf::OMTimeoutHandle answerWait_;
  // The owner's answer to the change in flight, held until the others have
  // let go of it, and the looks at it.
  MSGI::TMessageRef<PARI::CMsgPARParameterChanged> answer_;
  SPDI::CPortNotice look_;
  oxf::OMTimeoutHandle nextLook_;
  // The tick since the change went out has come.
  bool tickPassed_ = false;
  // Messages to the host not yet confirmed (sent or failed).
  std::atomic<std::int32_t> unsent_{0};
  oxf::OMComponentState root_{*this, "CParameterController"};
  TLeaf initialized_{*this, "initialized", root_, &CParameterController::onInitialized};
};

}  // namespace PAC
