// A component's own key-code handler: the component registers a callback per
// key function (virtual-function code) and the handler calls the newest
// callback of a function when that function fires.
//
// So far the handler knows no keys: nothing subscribes to key messages and
// the key-code map is not consulted; a function fires when machine control
// (or a test) calls `fireVirtualFunction` with its code.
//
// Delegator indexes: each function code the handler has seen gets a slot,
// numbered from 1 in the order the codes were first registered; a callback's
// delegator index is its slot's number. A callback with an index is always
// kept in that slot, whatever code it is registered with again. Each slot
// keeps a stack of callbacks, newest on top; only the top one is called and
// only the top one can be removed.
//
// State observers: an observer registered with an entry and an exit code is
// told when the function of the entry code fires (the key's pressed state
// is entered) and when that of the exit code fires (it is left).
//
// Threads: all operations run on the thread the handler was made for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oxf {
class OMThread;
}

namespace VFM {

class IVirtualFunctionCB;

class IStateObserver {
 public:
  virtual ~IStateObserver() = default;
  virtual void onStateEntry() = 0;
  virtual void onStateExit() = 0;
};

class CKeyCodeHandler {
 public:
  // `deferStart`: the owner starts the handler later, not the constructor.
  CKeyCodeHandler(oxf::OMThread* thread, bool deferStart);
  ~CKeyCodeHandler();
  CKeyCodeHandler(const CKeyCodeHandler&) = delete;
  CKeyCodeHandler& operator=(const CKeyCodeHandler&) = delete;

  // Puts the callback (never null: assertion) on top of the function's stack
  // and gives it its slot's number as its delegator index.
  void addVirtualFunctionCB(std::uint16_t functionCode, IVirtualFunctionCB* callback);
  // Takes the callback (never null: assertion) off its slot's stack when it
  // is on top; nothing for an index of no slot of this handler.
  void removeVirtualFunctionCB(IVirtualFunctionCB* callback);

  // Starts the handler's behaviour; true, also when it runs already.
  bool startBehavior() noexcept { return true; }
  // Registers the observer (never null: assertion) for the pair of codes;
  // false when it is registered for them already.
  bool addStateObserver(std::uint16_t entryCode, std::uint16_t exitCode, IStateObserver* observer);
  // Unregisters it; nothing when it is not registered for the pair.
  void removeStateObserver(std::uint16_t entryCode, std::uint16_t exitCode, IStateObserver* observer);

  // The function of the code fired: the state observers of the code are
  // told, then its newest callback is called; the answer is the callback's,
  // or whether an observer was told when the function has no callback.
  bool fireVirtualFunction(std::uint16_t functionCode);
  // How many callbacks the function's stack holds.
  std::size_t getCallbackCount(std::uint16_t functionCode) const;

  oxf::OMThread* getThread() const noexcept { return myThread; }
  bool isStartDeferred() const noexcept { return myDeferStart; }

 private:
  struct CSlot {
    std::uint16_t functionCode;
    std::vector<IVirtualFunctionCB*> callbacks;  // not owned, newest last
  };
  CSlot* findSlot(std::uint16_t functionCode);
  const CSlot* findSlot(std::uint16_t functionCode) const;

  struct CStateObserverEntry {
    std::uint16_t entryCode;
    std::uint16_t exitCode;
    IStateObserver* observer;  // not owned
  };

  oxf::OMThread* myThread;
  bool myDeferStart;
  std::vector<CSlot> mySlots;
  std::vector<CStateObserverEntry> myStateObservers;
};

}  // namespace VFM
