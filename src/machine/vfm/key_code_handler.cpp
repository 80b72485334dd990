#include "machine/vfm/key_code_handler.h"

#include <algorithm>

#include "machine/vfm/virtual_function_cb.h"
#include "system/tcsi/assertion.h"

namespace VFM {

namespace {
constexpr const char* kSource = "vfm/defaultconfig/ckeycodehandler";
}  // namespace

CKeyCodeHandler::CKeyCodeHandler(oxf::OMThread* thread, bool deferStart)
    : myThread(thread), myDeferStart(deferStart) {}

CKeyCodeHandler::~CKeyCodeHandler() = default;

CKeyCodeHandler::CSlot* CKeyCodeHandler::findSlot(std::uint16_t functionCode) {
  const auto found = std::find_if(mySlots.begin(), mySlots.end(), [functionCode](const CSlot& slot) {
    return slot.functionCode == functionCode;
  });
  return found == mySlots.end() ? nullptr : &*found;
}

const CKeyCodeHandler::CSlot* CKeyCodeHandler::findSlot(std::uint16_t functionCode) const {
  return const_cast<CKeyCodeHandler*>(this)->findSlot(functionCode);
}

void CKeyCodeHandler::addVirtualFunctionCB(std::uint16_t functionCode, IVirtualFunctionCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  const std::int32_t handle = callback->getDelegatorIndex();
  CSlot* slot = nullptr;
  if (handle > 0 && static_cast<std::size_t>(handle) <= mySlots.size()) {
    slot = &mySlots[static_cast<std::size_t>(handle) - 1];
  } else {
    slot = findSlot(functionCode);
    if (slot == nullptr) {
      mySlots.push_back(CSlot{functionCode, {}});
      slot = &mySlots.back();
    }
    callback->setDelegatorIndex(static_cast<std::int32_t>(slot - mySlots.data()) + 1);
  }
  slot->callbacks.push_back(callback);
}

void CKeyCodeHandler::removeVirtualFunctionCB(IVirtualFunctionCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  const std::int32_t handle = callback->getDelegatorIndex();
  if (handle <= 0 || static_cast<std::size_t>(handle) > mySlots.size()) return;
  std::vector<IVirtualFunctionCB*>& callbacks = mySlots[static_cast<std::size_t>(handle) - 1].callbacks;
  if (!callbacks.empty() && callbacks.back() == callback) callbacks.pop_back();
}

bool CKeyCodeHandler::addStateObserver(std::uint16_t entryCode, std::uint16_t exitCode,
                                       IStateObserver* observer) {
  TCSI::assertThat(observer != nullptr, kSource);
  for (const CStateObserverEntry& entry : myStateObservers) {
    if (entry.entryCode == entryCode && entry.exitCode == exitCode && entry.observer == observer) {
      return false;
    }
  }
  myStateObservers.push_back(CStateObserverEntry{entryCode, exitCode, observer});
  return true;
}

void CKeyCodeHandler::removeStateObserver(std::uint16_t entryCode, std::uint16_t exitCode,
                                          IStateObserver* observer) {
  std::erase_if(myStateObservers, [&](const CStateObserverEntry& entry) {
    return entry.entryCode == entryCode && entry.exitCode == exitCode && entry.observer == observer;
  });
}

bool CKeyCodeHandler::fireVirtualFunction(std::uint16_t functionCode) {
  bool told = false;
  // A copy: an observer may unregister itself while it is told.
  const std::vector<CStateObserverEntry> observers = myStateObservers;
  for (const CStateObserverEntry& entry : observers) {
    if (entry.entryCode == functionCode) {
      entry.observer->onStateEntry();
      told = true;
    }
    if (entry.exitCode == functionCode) {
      entry.observer->onStateExit();
      told = true;
    }
  }
  CSlot* slot = findSlot(functionCode);
  if (slot == nullptr || slot->callbacks.empty()) return told;
  return slot->callbacks.back()->onVirtualFunctionCalled();
}

std::size_t CKeyCodeHandler::getCallbackCount(std::uint16_t functionCode) const {
  const CSlot* slot = findSlot(functionCode);
  return slot == nullptr ? 0 : slot->callbacks.size();
}

}  // namespace VFM
