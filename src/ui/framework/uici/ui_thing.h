// The life cycle of the UI's objects: every object that takes part in the UI
// subsystem's phases is a thing, passes each phase on to the things it
// lists in its child container, and confirms the phases that finish later
// through UI confirmation tokens. Behaviours are things that also run on a
// thread (a statechart) and are started there.
//
// Confirmation by reference: the container hands its own copy of the token
// to each child and lets its argument go when it returns, so the token lives
// exactly as long as some child still holds a copy; a container without
// children confirms at once.
//
// Nothing here locks; the calls come on the caller's thread, and the things
// with a statechart turn them into events of their own thread.
#pragma once

#include <memory>
#include <vector>

#include "ui/framework/uici/ui_confirmation_token.h"

namespace oxf {
class OMThread;
}

namespace UICI {

// How a UI confirmation token tells the object that made it how the phase
// ended.
class IUIConfirmationCB {
 public:
  virtual ~IUIConfirmationCB() = default;
  // Every holder let go of the token and no failure was reported on it.
  virtual void onUIConfirmDone() = 0;
  // A failure was reported on the token.
  virtual void onUIConfirmFailed() = 0;
};

class CUIThingContainer;

class IUIThing {
 public:
  IUIThing();
  // Terminates and deletes the child container, if there is one; the
  // children themselves are not deleted.
  virtual ~IUIThing();
  IUIThing(const IUIThing&) = delete;
  IUIThing& operator=(const IUIThing&) = delete;

  // The defaults pass the phase on to the child container.
  virtual bool create();
  virtual void deinitialize(CUIConfirmationTokenPtr token);
  virtual void initialize(CUIConfirmationTokenPtr token);
  virtual bool readConfiguration();
  virtual bool resolveRelations();
  virtual void terminate();

  // The child container, made on the first call.
  CUIThingContainer& getContainer();

 private:
  std::unique_ptr<CUIThingContainer> container_;
};

class IUIBehavior : public IUIThing {
 public:
  // Attaches the object's statechart (if any) to the thread and starts it;
  // true on success.
  virtual bool startBehavior(oxf::OMThread* thread) = 0;
  // Begins normal operation.
  virtual void start() = 0;
};

// The things a thing contains, in order of addition, not owned; the
// behaviours among them are listed once more for starting.
class CUIThingContainer final : public IUIBehavior {
 public:
  // Asserts on a null thing and on one already listed.
  void addThing(IUIThing* thing);

  // Every thing is called, also after one answered false; true when all
  // answered true.
  bool create() override;
  bool readConfiguration() override;
  bool resolveRelations() override;
  // Each thing gets its own copy of the token.
  void initialize(CUIConfirmationTokenPtr token) override;
  void deinitialize(CUIConfirmationTokenPtr token) override;
  bool startBehavior(oxf::OMThread* thread) override;
  void start() override;
  // Terminates every thing, then empties both lists.
  void terminate() override;
  // Empties both lists without terminating anything: for an owner that goes
  // before its children were terminated and deletes them itself.
  void forgetAll() noexcept;

  const std::vector<IUIThing*>& getThings() const noexcept { return things_; }
  const std::vector<IUIBehavior*>& getBehaviors() const noexcept { return behaviors_; }

 private:
  std::vector<IUIThing*> things_;
  std::vector<IUIBehavior*> behaviors_;
};

}  // namespace UICI
