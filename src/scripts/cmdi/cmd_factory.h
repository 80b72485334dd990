// The command factory: turns the class name that a script gives a command
// into a new command object. Every package registers a creator for each of
// its command classes while the program starts; the script readers call
// `create` for every element whose type names a command.
//
// Threads: registration and creation may happen on any thread; the creator
// map is guarded by a reader-writer lock, so scripts loaded on several
// threads at once only share the read side.
#pragma once

#include <map>
#include <shared_mutex>
#include <string>
#include <vector>

#include "serialization/seri/global_factory.h"

namespace CMDI {

class ICmd;

class ICmdFactory : public SERI::IComplexTypeFactory {
 public:
  using TCreator = ICmd* (*)();

  // Enters the creator under the name; a later one replaces an earlier one.
  // A null creator is an assertion failure.
  void registerCreator(const std::string& className, TCreator creator);
  // A new command of the class (the caller's), or none with the error line
  // "CMDI::ICmdFactory: no class creator registered for class: <name>".
  SERI::IComplexType* create(const std::string& className) override;
  // The same, typed.
  ICmd* createCommand(const std::string& className);
  // The registered class names in order.
  std::vector<std::string> getClassNames() const;
  // Forgets every creator.
  void clear();

 private:
  mutable std::shared_mutex m_;
  std::map<std::string, TCreator> creators_;
};

// The factory of the process, made on first use.
ICmdFactory& getCmdFactory();

// Writes "CmdXMLDictionary.xml" in the data root: a script whose composite
// holds one new command of every registered class, in name order. Answers
// whether the file was written.
bool writeCmdDictionary();

namespace detail {
// Empties the process's factory, as a new process starts it (for tests,
// which run many starts in one process: a start whose packages registered
// nothing must not find the creators an earlier start's entry entered).
void forgetCreators();
}  // namespace detail

}  // namespace CMDI
