// The thread configuration file "ThreadOwnerData.xml": reading it into the
// thread manager's configuration, the items of owners it lacks, and the
// report of what it lacked.
//
// The file is an XMLENV document with a top object of class
// "ThreadOwnerConfiguration" that holds the map "SubsystemConfiguration" from
// a name (an owner's, a registered thread's or a task's) to an item of class
// "THM::ConfigurationItem". It is looked for in
// "V:\VuzuriRovo\ConceptsUtilities\THM", then under "PC_CARD\AppData\", then
// in the data root; a file found in one of the first two places is copied
// into the data root (the buffered file reader does the lookup and the copy).
//
// A file is taken whole or not at all: its items replace those of the same
// names only when the whole file reads without failure, so a damaged file
// leaves every owner with its defaults.
//
// Values the threads could not run with are refused entry by entry: the
// entry is left out, so that owner runs with its defaults (and is listed as
// having no configuration). The ranges, and why:
// - "Priority" 0-31, the configuration priorities. A negative number in the
//   file reads as a huge one and is refused with the rest.
// - "StackSize" 0 (the OS default) up to 16 MiB, twice the usual default
//   stack of a thread; sizes below the runtime's smallest stack are raised
//   to it, so no small size is refused.
// - "EventQueueSize" 10-100000. A manager's runner has its start and one
//   step request queued at once, so it needs 2: with 1 the start failed
//   about every other run, with 0 always. In a quiet run no working thread
//   had more than 3 events waiting; 10 leaves room for bursts of messages.
//   Each place costs memory whether used or not (100,000,000 took 2.1 GB),
//   and a queue that never empties is a fault that a longer one only hides.
//
// Problems are reported to the user through the exception manager, one
// line each: an out-of-range value names the file, the owner, the key and
// the value; a damaged file names the file and its fault. The file is read
// before the exception manager exists, so the reports travel as exception
// messages, which are held until message delivery starts and then logged
// at error level.
//
// The functions take no lock; the thread manager calls them under its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "system/thm/configuration_item.h"

namespace THM {

// The configuration as the thread manager keeps it: items by name.
using TConfiguration = std::map<std::string, std::unique_ptr<CConfigurationItem>>;

inline constexpr const char* kConfigurationFolder = "V:\\VuzuriRovo\\ConceptsUtilities\\THM";
inline constexpr const char* kConfigurationFile = "ThreadOwnerData.xml";

// The ranges of the file's values (see the header comment).
inline constexpr std::uint32_t kMaxConfiguredPriority = 31;
inline constexpr std::uint32_t kMaxConfiguredStackSize = 16u * 1024u * 1024u;
inline constexpr std::uint32_t kMinConfiguredEventQueueSize = 10;
inline constexpr std::uint32_t kMaxConfiguredEventQueueSize = 100000;

// The top object of the file, over a map of items that it fills (and does
// not own). It is also the factory of the map's items.
class CConfigurationLoader final : public SERI::IComplexType, public SERI::IComplexTypeFactory {
 public:
  using TItems = std::map<std::string, CConfigurationItem*>;
  static constexpr const char* kClassName = "ThreadOwnerConfiguration";

  // A null map is an assertion failure.
  explicit CConfigurationLoader(TItems* items);

  const char* getClassName() const override { return kClassName; }
  // The one map "SubsystemConfiguration".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}
  // A new, default item for "THM::ConfigurationItem"; none for any other
  // class, which only a damaged file can name.
  SERI::IComplexType* create(const std::string& className) override;

 private:
  TItems* items_;
};

// Reads the file into the configuration (see the header comment) and adds
// a line to the problems for each value refused and for a damaged file.
// Answers whether a file was found: the configuration counts as loaded then,
// whatever the outcome of the read.
bool loadThreadOwnerConfiguration(TConfiguration& configuration,
                                  std::vector<std::string>& problems);

// Hands the lines to the exception manager as errors of the data format: the
// first three one by one, the rest joined by "; " in a fourth.
void reportConfigurationProblems(const std::vector<std::string>& problems);

// The item of that name; when the configuration lacks it, an item made from
// the owner's defaults (not configured, event-queue size 100) is entered and
// answered.
CConfigurationItem& getOwnerConfigurationItem(TConfiguration& configuration,
                                              const std::string& name,
                                              std::uint32_t defaultPriority, bool defaultShareable,
                                              std::uint32_t defaultStackSize);

// The report: without a loaded file "Configuration file 'ThreadOwnerData.xml'
// not found" (answer true); else "Following Thread-Owners have no
// configuration:" and, in ascending name order, a line "    - <name>" for each
// item that did not come from the file (answer: whether any was listed).
bool makeConfigurationReport(const TConfiguration& configuration, bool loaded, std::string& text);

}  // namespace THM
