// The value table of a script: a named map from key to value (both doubles)
// that the command registers in its session when it executes, so that later
// commands (`CCmdMapVariableValues`) translate variables through it.
//
// Script form: "Name", "Type" (read and written, used by nothing), "Size",
// then that many pairs of "Key" and "Value". Reading empties the table first;
// a later pair with an equal key replaces the earlier one, and a pair whose
// key is not a number is left out. Writing emits the
// entries in ascending key order. Reading stops at the first pair the input
// does not hold, so a "Size" larger than the input costs nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "scripts/cmdi/cmd.h"

namespace CMDI {

class CCmdValueMapping final : public ICmd {
 public:
  // The session's tables by name (the commands are not owned).
  class CValueMappingContext final : public ICmdContext {
   public:
    // The table registered under the name, or none.
    CCmdValueMapping* findMapping(const std::string& name) const;
    // With add: registers the table under its name, replacing the entry of
    // that name; without: removes the entry of the table's name, if any.
    void setMapping(CCmdValueMapping& mapping, bool add);

   private:
    std::map<std::string, CCmdValueMapping*> mappings_;
  };

  const char* getClassName() const override { return "CCmdValueMapping"; }
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  void describe(SERI::ISerContext& context) override;
  // Registers the table in the session and succeeds.
  void doExecute() override;
  // Removes the entry of its name from the session.
  void onAbort() override;

  // The value stored for exactly that key (NaN is no key).
  bool lookup(double key, double& value) const;
  // The session's registry, made and added when missing; none before
  // `prepare`.
  CValueMappingContext* getMappingContext();

  std::string name;
  std::int32_t type = 0;
  std::map<double, double> table;

 private:
  // While reading: the pairs are read one after the other as long as the
  // streamer is good.
  SERI::IInputStreamer* reader_ = nullptr;
  std::int32_t size_ = 0;
};

}  // namespace CMDI
