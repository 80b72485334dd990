// The out-operations of stitch execution: each turns the processor's
// control-link and state-output changes of its parameters into published
// parameters or into work of the sewing controller.
//
// The operations registry routes each of the processor's ten notifications,
// with the parameter id, to the out-operation bound to that id, else to a
// plain `COutOperation`. The plain one fetches the processor's parameter of
// the id (the control link, or the state output) and publishes a copy
// through the sewing controller; entering a control link's scope then
// activates the key function bound to the id; leaving a scope deactivates it
// first (control links only) and publishes the id without a value, minimum
// or maximum. A fetch that the processor cannot answer is traced and
// publishes nothing; a fetch answered with another id is an assertion
// failure.
//
// What is published is never changed afterwards. A fetched parameter that
// only the operation holds (the processor made it for the answer) goes out
// as it is; one that somebody else holds too (a link's own parameter) goes
// out as a copy, so a later change there cannot reach what was published.
// The empty parameter of a scope exit is made once per id and published
// again at each exit. Likewise the copy of a link's own parameter: the copy
// published last under an id goes out again for as long as the link holds
// the same values, so a link that leaves and enters its scope at every
// stitch costs no new parameter, and the queue that takes it drops none.
// Each subclass (out_op_*.h) carries its own work on top of this in its one
// `onNotification`; the recording one below is a probe that does none.
//
// Threads: everything runs on the sewing controller's thread; no lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/swc_in_out_operation.h"

namespace SWC {

class ISewingController;
class CSwcFunctionChainFootControllerBackKick;
class CSwcLMSSensorCB;

// One line of the level that names a parameter: the head, the id's name and
// the tail. Lines like these are written at every scope change of an id the
// processor has no link of, so the text is put together on the stack when
// it fits, and not at all when the level is off.
void traceNamed(std::int32_t level, std::string_view head, std::int32_t id, std::string_view tail);

// The processor's ten notifications about an id, in slot order: five about
// its control link (CL), five about its state output (SO).
enum ENotification : std::uint8_t {
  eCLChangeRange,
  eCLChangeScope,
  eCLChangeValue,
  eCLEnterScope,
  eCLExitScope,
  eSOChangeRange,
  eSOChangeScope,
  eSOChangeValue,
  eSOEnterScope,
  eSOExitScope,
};
inline constexpr std::size_t kNotificationCount = 10;

// The handler of each notification by name, in slot order; the traces of
// the routing write it without its "on".
inline constexpr std::array<const char*, kNotificationCount> kNotificationHandlers{
    "onCLChangeRange", "onCLChangeScope", "onCLChangeValue", "onCLEnterScope", "onCLExitScope",
    "onSOChangeRange", "onSOChangeScope", "onSOChangeValue", "onSOEnterScope", "onSOExitScope",
};
constexpr const char* handlerOf(ENotification notification) { return kNotificationHandlers[notification]; }

constexpr bool isStateOutput(ENotification notification) { return notification >= eSOChangeRange; }
constexpr bool isScopeExit(ENotification notification) {
  return notification == eCLExitScope || notification == eSOExitScope;
}
// Whether the notification is one of the set.
constexpr bool isOneOf(ENotification notification, std::initializer_list<ENotification> set) {
  for (const ENotification member : set) {
    if (member == notification) return true;
  }
  return false;
}

class COutOperation : public CSwcInOutOperation {
 public:
  // No controller is an assertion failure.
  explicit COutOperation(ISewingController* controller);
  COutOperation(const COutOperation&) = delete;
  COutOperation& operator=(const COutOperation&) = delete;
  ~COutOperation() override;

  // ---- in slot order ----
  // Nothing here.
  virtual void reservedOperation1(std::int32_t value);
  // The parameter may be replaced in place.
  virtual void reservedOperation2(PARI::TParameterPtr& parameter);
  // The processor's control-link notifications, with the parameter id;
  // each is handed to `onNotification`.
  void onCLChangeRange(std::int32_t id) { onNotification(eCLChangeRange, id); }
  void onCLChangeScope(std::int32_t id) { onNotification(eCLChangeScope, id); }
  void onCLChangeValue(std::int32_t id) { onNotification(eCLChangeValue, id); }
  void onCLEnterScope(std::int32_t id) { onNotification(eCLEnterScope, id); }
  void onCLExitScope(std::int32_t id) { onNotification(eCLExitScope, id); }
  // The processor's state-output notifications, likewise.
  void onSOChangeRange(std::int32_t id) { onNotification(eSOChangeRange, id); }
  void onSOChangeScope(std::int32_t id) { onNotification(eSOChangeScope, id); }
  void onSOChangeValue(std::int32_t id) { onNotification(eSOChangeValue, id); }
  void onSOEnterScope(std::int32_t id) { onNotification(eSOEnterScope, id); }
  void onSOExitScope(std::int32_t id) { onNotification(eSOExitScope, id); }
  // What the operation does on a notification of the id. Here the common
  // path described above. An operation with steps of its own replaces it,
  // adds its steps for the notifications it names and calls this one for
  // the common path, of the same notification or, where it says so, of
  // another.
  virtual void onNotification(ENotification notification, std::int32_t id);
  // Called by both exit-scope handlers between the replacement of the
  // current parameter by the empty one and its publication; nothing here.
  virtual void prepareExitScope();

  // Reads what the operation needs of the configuration; true when done.
  virtual bool readConfiguration();
  // The class name, for traces.
  virtual const char* getOperationName() const;

  // The parameter fetched last, or the empty one of an exited scope; none
  // before the first notification.
  const PARI::TParameterConstPtr& getCurrentParameter() const { return myCurrentParameter; }

 protected:
  // The processor's control link / state output of the id becomes the
  // current parameter; false (traced) when the processor has none.
  bool fetchControlLink(std::int32_t id);
  bool fetchStateOutput(std::int32_t id);
  // Publishes the current parameter (a copy when somebody else holds it
  // too); without one, traces that the id is not supported.
  void publish(std::int32_t id);
  void setCurrentParameter(const PARI::TParameterConstPtr& parameter) { myCurrentParameter = parameter; }
  // Publishes a copy of a parameter that somebody else holds and may change
  // later: the copy published last under its id while it still holds the
  // same values, else a new copy, kept for the next time. None is ignored.
  void publishCopyOf(const PARI::TParameterConstPtr& parameter);
  // Publishes the id without a value, minimum or maximum.
  void publishEmpty(std::int32_t id);

 private:
  bool fetch(std::int32_t id, bool stateOutput);
  // The current parameter becomes the id without a value, minimum or
  // maximum, is prepared and published.
  void exitScope(std::int32_t id);
  // The id without a value, minimum or maximum; made at the id's first exit.
  const PARI::TParameterConstPtr& emptyParameter(std::int32_t id);

  // By ascending id, with the place of the entry found last: the exits of
  // the control link and the state output of an id come one after the
  // other, and a processor that sends the ids in ascending order meets the
  // next entry next.
  struct SParametersById {
    std::vector<std::pair<std::int32_t, PARI::TParameterConstPtr>> entries;
    std::size_t lastFound = 0;
  };
  // The entry of the id, a null one added when there is none; the entry
  // found last and the one after it are looked at before any search.
  static PARI::TParameterConstPtr& entryOf(SParametersById& parameters, std::int32_t id);

  PARI::TParameterConstPtr myCurrentParameter;
  SParametersById myEmptyParameters;
  SParametersById myPublishedCopies;
};

// An out-operation that records each of the ten notifications with its id
// and does nothing more: a probe of what reaches an operation, in order.
class CRecordingOutOperation : public COutOperation {
 public:
  using COutOperation::COutOperation;
  // Records the notification's handler name.
  void onNotification(ENotification notification, std::int32_t id) override;
};

}  // namespace SWC
