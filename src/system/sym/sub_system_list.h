// The runners in the order in which the phases visit their managers, with a
// cursor. The order starts as the registration order and is corrected while
// the managers resolve their relations: a manager that another one needs is
// moved in front of it. Used only on the system manager's thread; the list
// does not own the runners.
#pragma once

#include <cstddef>
#include <vector>

namespace THMI {
class IThreadOwner;
}

namespace SYM {

class CSubSystemRunner;

class CSubSystemList {
 public:
  void add(CSubSystemRunner* runner);
  bool isEmpty() const noexcept { return runners_.empty(); }
  std::size_t size() const noexcept { return runners_.size(); }
  const std::vector<CSubSystemRunner*>& getRunners() const noexcept { return runners_; }

  void first() noexcept { cursor_ = 0; }
  void last() noexcept { cursor_ = runners_.empty() ? 0 : runners_.size() - 1; }
  // Advances; false once the cursor has passed the last runner.
  bool next() noexcept;
  // Moves back; false (the cursor stays) when it is on the first runner.
  bool previous() noexcept;
  // The runner under the cursor, or null when the cursor is past the end.
  CSubSystemRunner* current() const noexcept;
  // Puts the cursor on the first runner that is not resolved; false when
  // there is none.
  bool firstUnresolved() noexcept;
  void markCurrentResolved() noexcept;

  // The current runner's manager needs `manager`: moves the needed manager's
  // runner in front of the current one when it comes later. A null manager,
  // the current manager itself, a manager without runner and a cycle are
  // assertion failures.
  void resolveRelation(const THMI::IThreadOwner* manager);

  void sendSystemCalibratedToAll();
  void sendSystemInitializedToAll();

 private:
  std::vector<CSubSystemRunner*> runners_;
  std::size_t cursor_ = 0;
};

}  // namespace SYM
