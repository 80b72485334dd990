// The storage device manager as every other package reaches it: the one
// registry of the machine's logical storage devices, installed by the
// program entry for the whole run. Device implementations register and
// unregister their providers; clients find a device by name, list the
// active ones and are told when one comes or goes.
//
// Every operation only queues an event for the manager's thread (the
// thread owner "SDD") and answers true once it is queued; the answer comes
// later as a call of the notification callback on that thread (see
// logic_device.h). A device, once known, stays known: while its provider is
// unregistered it answers every request with an error, and it becomes
// active again when a provider of its name is registered.
#pragma once

#include "storage/sddi/logic_device.h"
#include "system/thmi/thread_owner.h"

namespace SDDI {

class IDeviceMGR : public THMI::IThreadOwner {
 public:
  // Answers deviceNotificationReceiveDevice with the device of exactly that
  // name (null when none has it); a null name is an assertion failure.
  virtual bool getDeviceByName(const char* name, IDeviceNotificationCB* callback) = 0;
  // Answers deviceNotificationReceiveKnownDevices with the devices active
  // when the request is taken, in the order of their first registration.
  virtual bool getKnownDevices(IDeviceNotificationCB* callback) = 0;
  // Tells deviceNotificationOnActivated to every notification callback.
  virtual bool registerDevice(ILogicDeviceProvider* provider) = 0;
  // Adds the callback once and answers it with the known devices.
  virtual bool registerNotificationCB(IDeviceNotificationCB* callback) = 0;
  // Tells deviceNotificationOnPassivated to every notification callback
  // (nothing for a name that was never registered).
  virtual bool unregisterDevice(ILogicDeviceProvider* provider) = 0;
  // Removes the callback if present; no answer.
  virtual bool unregisterNotificationCB(IDeviceNotificationCB* callback) = 0;

  // Asserts when the argument is null or one is installed already.
  static void install(IDeviceMGR* manager);
  // The installed manager, or null.
  static IDeviceMGR* getInstance() noexcept;
  // Deletes the installed manager, if any.
  static void uninstall();

 protected:
  IDeviceMGR() = default;
};

}  // namespace SDDI
