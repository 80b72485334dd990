// The external medium manager as the rest of the system reaches it: the
// medium with its loop-back check, and the notifications for whoever works
// with a medium. Nothing in this program installs a manager yet, so every
// caller must expect none.
#pragma once

namespace EMFI {

// The current external medium.
class IEmfMedium {
 public:
  virtual ~IEmfMedium() = default;
  virtual bool isLoopBackOk() = 0;
};

// What a user of the medium hears; both are empty by default.
class IMediumNotificationCB {
 public:
  virtual ~IMediumNotificationCB() = default;
  virtual void onMediumEvent() {}
  // The medium failed: a task that works with it has failed.
  virtual void onMediumFailure() {}
};

class IEmfMGR {
 public:
  virtual ~IEmfMGR() = default;

  // The installed manager, or null.
  static IEmfMGR* getInstance() noexcept;
  // Installs the manager; an assertion when it is null or one is installed.
  static void setInstance(IEmfMGR* manager);
  // Removes the installed manager without deleting it (for tests, which run
  // many start-ups in one process).
  static void resetInstance() noexcept;

  // The medium, or null.
  virtual IEmfMedium* getMedium() = 0;
  virtual void registerMediumNotification(IMediumNotificationCB* callback) = 0;
  virtual void unregisterMediumNotification(IMediumNotificationCB* callback) = 0;
};

}  // namespace EMFI
