// The edit command factory: makes a fresh edit command from its name.
//
// The factory keeps one prototype of every command class, registered under
// the command's name; `create` hands out the prototype's clone (its declared
// defaults and nothing else), never the prototype itself. There is one
// factory in the process, made on first use with every command registered;
// the stitch program package destroys it at shutdown. The element tree
// editor reaches it through `IEditCommandFactory`, which is what tests
// replace.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "stitchprogram/processor/rez/edit_command.h"

namespace REZ {

class IEditCommandFactory {
 public:
  virtual ~IEditCommandFactory();
  // A new command of the name; none for a name that is not registered.
  virtual TEditCommandPtr create(const char* name) = 0;
};

class CEditCommandFactory final : public IEditCommandFactory {
 public:
  // The instance, made (with every command registered) when there is none.
  static CEditCommandFactory* instance();
  // Drops the prototypes and deletes the instance, if any.
  static void destroyInstance();

  // Empty; `registerCommands` fills it.
  CEditCommandFactory() = default;
  ~CEditCommandFactory() override = default;
  CEditCommandFactory(const CEditCommandFactory&) = delete;
  CEditCommandFactory& operator=(const CEditCommandFactory&) = delete;

  TEditCommandPtr create(const char* name) override;
  // False for none, and for a name already registered (the first stays).
  bool registerCommand(const TEditCommandPtr& prototype);
  // A default-made prototype of the class.
  template <class TCommand>
  bool registerPrototype() {
    return registerCommand(TEditCommandPtr(new TCommand));
  }
  // One prototype of every command class, in the order of the command table.
  void registerCommands();
  void clear();
  // The registered names, in the order they were registered.
  const std::vector<std::string>& getCommandNames() const noexcept { return names_; }

 private:
  static inline CEditCommandFactory* instance_ = nullptr;

  std::map<std::string, TEditCommandPtr> prototypes_;
  std::vector<std::string> names_;
};

}  // namespace REZ
