// The script executer: loading, running, ending, requests from outside and
// the scripts of an archive.
#include "scripts/cmdi/cmd_executer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "core/mmu/bad_alloc.h"
#include "core/msgi/msg_value.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/file_container.h"
#include "storage/fsai/file_access.h"
#include "support/assertion_catcher.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/zip_archive.h"

namespace cmd_executer_test {
namespace {

using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;
using vyxtest::variableOf;
using Outcomes = std::vector<std::string>;

// --- an archive kind of the tests' own, ".tst", held in memory ---

class CMemoryFile final : public FSAI::IReader {
 public:
  explicit CMemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  // Only the end is told apart; other origins count from the start. A seek to the end with offset
  // 0 followed by tell() gives the size.
  bool seek(std::int32_t offset, std::int32_t origin) override {
    position_ = (origin == FSAI::eSeekEnd ? static_cast<std::int32_t>(bytes_.size()) : 0) + offset;
    return true;
  }
  std::int32_t tell() override { return position_; }
  // The count is cut down to what is left. With 10 bytes and the position at 8, a read of 4 gives
  // 2 bytes and moves to 10; the next read gives 0.
  std::int32_t read(void* buffer, std::int32_t count) override {
    const std::int32_t left = static_cast<std::int32_t>(bytes_.size()) - position_;
    const std::int32_t n = std::max(0, std::min(count, left));
    std::copy_n(bytes_.data() + position_, n, static_cast<char*>(buffer));
    position_ += n;
    return n;
  }
  bool isOk() const override { return true; }

 private:
  std::string bytes_;
  std::int32_t position_ = 0;
};

class CNames final : public FSAI::IFileEnumerator {
 public:
  explicit CNames(std::vector<std::string> names) : names_(std::move(names)) {}
  // Past the last name the answer is an empty entry, so a caller may test hasNext() first or look
  // for the empty one.
  FSAI::CFileEnumEntry getNext() override {
    if (next_ == names_.size()) return {};
    return {0, names_[next_++], 0};
  }
  bool hasNext() override { return next_ < names_.size(); }

 private:
  std::vector<std::string> names_;
  std::size_t next_ = 0;
};

using TMembers = std::map<std::string, std::string>;

// Guards archives(): the tests fill it on their own thread while openArchive() reads it for a
// script that is being loaded on the session's thread. Take it around each use of the map.
std::mutex gArchivesLock;
std::map<std::string, TMembers>& archives() {
  static std::map<std::string, TMembers> all;
  return all;
}

// Holds its own copy of the members, so a later change to archives() does not reach a container
// that is already open.
class CMemoryArchive final : public SERI::IFileContainer {
 public:
  explicit CMemoryArchive(TMembers members) : members_(std::move(members)) {}
  void close() override {}
  // A member that is not there has size 0, the same as an empty one; openFile() is what tells them
  // apart.
  std::int32_t getFileSize(const std::string& member) override {
    const auto found = members_.find(member);
    return found != members_.end() ? static_cast<std::int32_t>(found->second.size()) : 0;
  }
  // Only the pattern "*.<extension>" is understood.
  TEnumeratorPtr getEnumerator(const std::string& pattern) override {
    // Dropping the star leaves the ending to look for: "*.xml" becomes ".xml".
    const std::string suffix = pattern.substr(1);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : members_) {
      // The length is tested first because the subtraction is unsigned and would wrap round for a
      // name shorter than the ending. The comparison minds upper and lower case.
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        names.push_back(name);
      }
    }
    return TEnumeratorPtr(new CNames(std::move(names)));
  }
  TReaderPtr openFile(const std::string& member) override {
    const auto found = members_.find(member);
    if (found == members_.end()) return TReaderPtr();
    return TReaderPtr(new CMemoryFile(found->second));
  }
  bool open() override { return true; }

 private:
  TMembers members_;
};

// An unknown path gives an empty pointer, which a load takes for a missing archive. The members
// are copied while the lock is still held.
SERI::IFileContainer::TContainerPtr openArchive(const std::string& path) {
  std::lock_guard lk(gArchivesLock);
  const auto found = archives().find(path);
  if (found == archives().end()) return SERI::IFileContainer::TContainerPtr();
  return SERI::IFileContainer::TContainerPtr(new CMemoryArchive(found->second));
}

// Every opening makes a container of its own and nothing is kept per path, so there is nothing to
// give back.
void releaseArchive(const std::string&) {}

// --- fixture ---

// Notes when the session it belongs to (and so its executer) is deleted.
class CLifeMark final : public CMDI::ICmdContext {
 public:
  // The log is held by reference and written to in the destructor, so it must be declared before
  // the executer that carries this mark can go.
  explicit CLifeMark(vyxtest::CStringLog& log) : log_(log) {}
  ~CLifeMark() override { log_.add("deleted"); }

 private:
  vyxtest::CStringLog& log_;
};

class ScriptExecuter : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    // The suite derived from this one runs the same set-up again, and the static keeps the
    // extension from being registered a second time.
    static const bool registered = [] {
      SERI::IFileContainer::CFactory::getInstance().registerExtension("tst", &openArchive, &releaseArchive);
      return true;
    }();
    (void)registered;
  }
  // An executer made on the session thread, ended at the end of the test.
  CMDI::CCmdExecuter& make() {
    // The constructor insists on a framework thread, so the object is made in a job there. run()
    // comes back after the job is done, which is why the pointer can be used right away.
    CMDI::CCmdExecuter* executer = nullptr;
    sessionRunner().run([&] { executer = new CMDI::CCmdExecuter(); });
    executers_.push_back(executer);
    return *executer;
  }
  bool load(CMDI::CCmdExecuter& executer, const std::string& name) {
    bool loaded = false;
    sessionRunner().run([&] { loaded = executer.loadScript(name); });
    return loaded;
  }
  bool loadString(CMDI::CCmdExecuter& executer, const std::string& text) {
    bool loaded = false;
    sessionRunner().run([&] { loaded = executer.loadScriptString(text); });
    return loaded;
  }
  // Lets the executer go without waiting for its end.
  void forget(CMDI::CCmdExecuter& executer) {
    // Needed for an executer that deletes itself or is terminated by the test: the fixture would
    // otherwise end it once more through a dangling pointer.
    executers_.erase(std::remove(executers_.begin(), executers_.end(), &executer), executers_.end());
  }
};

// The timeout decides how the check behaves: "-1" waits without limit, "0" looks once and fails at
// once, and "250" fails after 250 ms if the variable has not taken the value.
CXmlCommand check(const std::string& timeoutMs, const std::string& name, const std::string& number) {
  return {"CCmdCheckVariable",
          value("TimeoutMs", timeoutMs) + value("Name", quoted(name)) + value("Value", number)};
}
CXmlCommand increment(const std::string& name, const std::string& number) {
  return {"CCmdIncrementVariable", value("Name", quoted(name)) + value("Value", number)};
}

// --- a whole script ---

TEST_F(ScriptExecuter, AScriptWithEveryControlStructureEndsWithItsVariablesAtItsTime) {
  // The times add up to 750 ms: three rounds of 100 make 300, the parallel ends with its 200 ms
  // branch at 500, and the check gives up 250 ms later. The commands around them take no time.
  const std::string text = vyxtest::script({
      vyxtest::setVariable("count", "0"),
      vyxtest::setVariable("delay", "100"),
      // Three rounds of one increment and a wait as long as "delay" says.
      {"CCmdRepeat",
       value("RepeatCount", "3") + value("AbortOnFailure", "1") +
           vyxtest::nested("CommandRepeat",
                           vyxtest::sequence({increment("count", "1"),
                                              {"CCmdWait", value("TimeoutMs", "1", "delay")}}))},
      // One branch waits for the variable that the other sets after 200 ms.
      vyxtest::parallel(vyxtest::sequence({check("-1", "ready", "1"), vyxtest::setVariable("seen", "1")}),
                        vyxtest::sequence({vyxtest::wait("200"), vyxtest::setVariable("ready", "1")})),
      // A check that runs out of time after 250 ms, caught.
      {"CCmdTryCatch",
       vyxtest::nested("CommandTry", check("250", "never", "1")) +
           vyxtest::nested("CommandCatch", vyxtest::setVariable("caught", "1"))},
      {"CCmdConditional",
       vyxtest::nested("CommandCheck",
                       {"CCmdCompareVariable", value("TimeoutMs", "0") + value("Name1", quoted("count")) +
                                                   value("Comparison", quoted("==")) +
                                                   value("Name2", quoted("3"))}) +
           vyxtest::nested("CommandSuccessful",
                           {"CCmdCalculateVariable", value("NameResult", quoted("result")) +
                                                         value("Name1", quoted("count")) +
                                                         value("Calculation", quoted("*")) +
                                                         value("Name2", quoted("10"))}) +
           vyxtest::nested("CommandFailed", {"CCmdFail", ""})},
      {"CCmdTimeToVariable", value("Name", quoted("total"))},
  });
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(loadString(executer, text));
  vyxtest::CExecuterRecorder outcome;
  execute(executer, &outcome);
  // One millisecond before the end nothing may have been reported.
  oxf::VirtualClock::advance(749);
  EXPECT_TRUE(outcome.outcomes().empty());
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@750"});
  // The count of 3 sends the conditional into its success branch, which makes result 3 * 10 = 30.
  // The total is the script's running time, written by the last command.
  const std::map<std::string, double> expected{{"count", 3}, {"ready", 1}, {"seen", 1},
                                               {"caught", 1}, {"result", 30}, {"total", 750}};
  for (const auto& [name, want] : expected) EXPECT_EQ(variableOf(executer, name), want) << name;
  // NaN stands for a variable that does not exist; waiting for one does not create it.
  EXPECT_TRUE(std::isnan(variableOf(executer, "never")));
}

// --- wide scripts ---

// A block of commands that all start at once: parallels, two members each,
// split in halves down to the commands.
CXmlCommand parallelBlock(const std::vector<CXmlCommand>& members) {
  // Ends the recursion. The list must not be empty, since halving nothing would go on for ever.
  // Five members split into 2 and 3; five hundred need nine levels, as 2 to the power 9 is 512.
  if (members.size() == 1) return members.front();
  const auto half = members.begin() + static_cast<std::ptrdiff_t>(members.size() / 2);
  return vyxtest::parallel(parallelBlock({members.begin(), half}), parallelBlock({half, members.end()}));
}

// Notes every pool that runs empty while it lives (the exception manager
// would report each as a fatal error).
class CEmptyPools {
 public:
  // The callback is a plain function without an object, so the names live in static storage and
  // are emptied for each new watch. Two of these at the same time would share one list.
  CEmptyPools() : previous_(MMU::CBadAlloc::setMemoryPoolEmptyCallback(&note)) { names().clear(); }
  ~CEmptyPools() { MMU::CBadAlloc::setMemoryPoolEmptyCallback(previous_); }
  CEmptyPools(const CEmptyPools&) = delete;
  CEmptyPools& operator=(const CEmptyPools&) = delete;
  // Gives out a copy made under the lock, as a pool may run empty on another thread while the test
  // looks.
  static std::vector<std::string> taken() {
    std::lock_guard lk(lock());
    return names();
  }

 private:
  static void note(const char* pool, std::int32_t) {
    std::lock_guard lk(lock());
    names().emplace_back(pool);
  }
  // The lock and the list are statics inside functions, made at their first use, so they exist
  // whenever the callback is called.
  static std::mutex& lock() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& names() {
    static std::vector<std::string> all;
    return all;
  }
  MMU::CBadAlloc::TMemoryPoolEmptyCallback previous_;
};

class WideScripts : public ScriptExecuter {
 protected:
  // Runs the block after setting "n" to 0: the script must end once,
  // successfully, with "n" counted up to `count`, and no pool run empty.
  void expectCountingRunSucceeds(const CXmlCommand& block, double count) {
    // The watch begins before the executer is made, so that loading is covered as well as running.
    CEmptyPools emptyPools;
    CMDI::CCmdExecuter& executer = make();
    ASSERT_TRUE(loadString(executer, vyxtest::script({vyxtest::setVariable("n", "0"), block})));
    vyxtest::CExecuterRecorder outcome;
    execute(executer, &outcome);
    // The session's queue cannot take all starts at once: the rest wait
    // their turn and come in at the next ticks.
    oxf::VirtualClock::advance(1000);
    ASSERT_EQ(outcome.outcomes().size(), 1u);
    // Tests that the text begins with "successful@". The time after it is left open because starts
    // that do not fit into the queue come in at later ticks.
    EXPECT_EQ(outcome.outcomes().front().rfind("successful@", 0), 0u) << outcome.outcomes().front();
    EXPECT_EQ(variableOf(executer, "n"), count);
    EXPECT_EQ(CEmptyPools::taken(), Outcomes{});
  }
};

TEST_F(WideScripts, FiveHundredCommandsStartedAtOnceAllRunAndTheScriptSucceeds) {
  // Each waits 100 ms, so all five hundred wait at the same time, then counts.
  const std::vector<CXmlCommand> members(500, vyxtest::sequence({vyxtest::wait("100"), increment("n", "1")}));
  expectCountingRunSucceeds(parallelBlock(members), 500);
}

TEST_F(WideScripts, TwentyNestedParallelBlocksOfTwentyAllRunAndTheScriptSucceeds) {
  // Every block holds nineteen commands and the next block (the innermost
  // twenty commands). The commands of one block take turns under a lock of
  // their block for 10 ms each; the blocks hold twenty different locks at
  // the same time.
  auto member = [](int level) {
    // The lock's number is 9000 plus the level, so members of the same block exclude one another
    // and those of different blocks do not. The wait and the increment both happen while the lock
    // is held.
    return CXmlCommand{"CCmdLock", value("Id", std::to_string(9000 + level)) +
                                       vyxtest::nested("NestedCommands",
                                                       vyxtest::sequence({vyxtest::wait("10"), increment("n", "1")}))};
  };
  CXmlCommand inner = parallelBlock(std::vector<CXmlCommand>(20, member(19)));
  for (int level = 18; level >= 0; --level) {
    // The next block on top, so that twenty blocks stay within the depth
    // that a script may nest its objects to.
    inner = vyxtest::parallel(inner, parallelBlock(std::vector<CXmlCommand>(19, member(level))));
  }
  // Levels 18 down to 0 are nineteen blocks of nineteen, and the innermost has twenty: 361 + 20 =
  // 381. A block needs at most 20 * 10 = 200 ms for its turns, well within the 1000 ms that the
  // clock is moved.
  expectCountingRunSucceeds(inner, 19 * 19 + 20);
}

TEST_F(ScriptExecuter, ALoadedScriptTracesUnderItsNameNestedLinesIndented) {
  vyxtest::CDataRoot root;
  root.write("trace.xml", vyxtest::script({{"CCmdXXXYYY", value("MyArgument", "7")}, vyxtest::wait("10")}));
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(load(executer, "trace.xml"));
  // The trace source comes with a successful load from a file, so the level can be set only after
  // it.
  ASSERT_NE(executer.getSession()->getTraceSource(), nullptr);
  executer.getSession()->getTraceSource()->setLevel(TCSI::eTraceInfo);
  execute(executer, nullptr);
  oxf::VirtualClock::advance(10);
  // The composite is at the left edge and its commands three spaces further in. Its own
  // "successful" comes last because it ends after its last command, and the arguments are printed
  // behind the name in both lines of a command.
  EXPECT_EQ(lines_->lines(), (Outcomes{
                                 "trace.xml/Info/Default> executing:  CCmdComposite",
                                 "trace.xml/Info/Default>    executing:  CCmdXXXYYY  MyArgument=7 ",
                                 "trace.xml/Info/Default>    successful: CCmdXXXYYY  MyArgument=7 ",
                                 "trace.xml/Info/Default>    executing:  CCmdWait  TimeoutMs=10 ",
                                 "trace.xml/Info/Default>    successful: CCmdWait  TimeoutMs=10 ",
                                 "trace.xml/Info/Default> successful: CCmdComposite",
                             }));
}

// --- loading ---

TEST_F(ScriptExecuter, ScriptsAreFoundInTheDataRootAndBelowTheFolderBeforeTheFirstBackslash) {
  vyxtest::CDataRoot root;
  const std::string body = vyxtest::script({vyxtest::setVariable("ran", "1")});
  root.write("top.xml", body);
  std::filesystem::create_directories(root.file("scripts/deeper"));
  root.write("scripts/deeper/inner.xml", body);
  // The first two names lead to the same file, with and without the "V:\" prefix; the third goes
  // down two folders.
  for (const char* name : {"top.xml", "V:\\top.xml", "V:\\scripts\\deeper\\inner.xml"}) {
    CMDI::CCmdExecuter& executer = make();
    EXPECT_TRUE(load(executer, name)) << name;
    // The name is kept as it was given, prefix included, and not as the path that it was resolved
    // to.
    EXPECT_EQ(executer.getScriptName(), name);
    vyxtest::CExecuterRecorder outcome;
    execute(executer, &outcome);
    EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"}) << name;
  }
}

TEST_F(ScriptExecuter, EveryFailureOfALoadIsTracedAndKeepsTheScriptLoadedBefore) {
  struct Case {
    const char* what;
    std::string text;
    const char* line;  // besides "Failed to load in ScriptString"
  };
  // The rows go deeper step by step: the XML itself, the root object, its command list, a
  // command's class, an attribute that is not there and one that is no number. An empty line means
  // that nothing beyond the general message is asked for.
  const std::vector<Case> kCases{
      {"not XML", "<OBJECT><CCmdComposite>", ""},
      {"no composite at the root", "<OBJECT><CCmdWait><TimeoutMs>1</TimeoutMs></CCmdWait></OBJECT>",
       "failed to parse IComplexType: CCmdComposite"},
      {"no command list", "<OBJECT><CCmdComposite/></OBJECT>",
       "failed to parse ICollectionAttribute: Commands"},
      {"an unknown command", vyxtest::script("<Element TYPE=\"CCmdNoSuch\"/>", 1),
       "CMDI::ICmdFactory: no class creator registered for class: CCmdNoSuch"},
      {"a missing attribute", vyxtest::script({{"CCmdWait", ""}}),
       "failed to parse ISimpleAttribute: TimeoutMs"},
      {"a bad value", vyxtest::script({vyxtest::wait("soon")}), "failed to read the number of: TimeoutMs"},
      {"empty", "", ""},
  };
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(loadString(executer, vyxtest::script({vyxtest::setVariable("kept", "1")})));
  for (const Case& c : kCases) {
    // A new capture for this case, so that the same message from the case before cannot satisfy
    // the checks.
    lines_.emplace();
    EXPECT_FALSE(loadString(executer, c.text)) << c.what;
    EXPECT_TRUE(traced("CMDI/Error/Default> Failed to load in ScriptString")) << c.what;
    EXPECT_TRUE(traced(c.line)) << c.what << ": " << c.line;
  }
  vyxtest::CExecuterRecorder outcome;
  // After all the failed loads the first script is still in place and runs, which shows that a
  // load replaces the old script only when it succeeds.
  execute(executer, &outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"});
  EXPECT_EQ(variableOf(executer, "kept"), 1);
}

TEST_F(ScriptExecuter, AScriptThatCannotBeReadNamesItself) {
  vyxtest::CDataRoot root;
  std::filesystem::create_directories(root.file("inside"));
  // This script is whole and really exists just above the data root, so the names with ".." fail
  // because they leave the root and not because nothing is there.
  std::ofstream(root.path() + "/../escape.xml") << vyxtest::script({vyxtest::setVariable("x", "1")});
  root.write("broken.xml", "<OBJECT><CCmdComposite>");
  for (const char* name : {"missing.xml", "broken.xml", "..\\escape.xml", "V:\\..\\escape.xml",
                           "inside\\..\\..\\escape.xml", "nowhere.tst|a.xml"}) {
    lines_.emplace();
    CMDI::CCmdExecuter& executer = make();
    EXPECT_FALSE(load(executer, name)) << name;
    EXPECT_TRUE(traced(std::string("CMDI/Error/Default> Failed to load: ") + name)) << name;
    // A failed load leaves the session without a trace source; compare the successful load by
    // name, which brings one.
    EXPECT_EQ(executer.getSession()->getTraceSource(), nullptr) << name;
  }
  // The file lies outside the data root's folder and has to be removed by hand.
  std::filesystem::remove(root.path() + "/../escape.xml");
}

TEST_F(ScriptExecuter, AnArchiveMemberIsLoadedByItsName) {
  {
    std::lock_guard lk(gArchivesLock);
    // The bar separates the archive's path from the member's name: the part before it is the key
    // here, the part after it the key in the members.
    archives()["startupscripts.tst"] = {{"_action_startusc.xml", vyxtest::script({vyxtest::setVariable("started", "1")})}};
  }
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(load(executer, "startupscripts.tst|_action_startusc.xml"));
  vyxtest::CExecuterRecorder outcome;
  execute(executer, &outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"});
  EXPECT_EQ(variableOf(executer, "started"), 1);
  EXPECT_FALSE(load(executer, "startupscripts.tst|_missing.xml"));
}

// A caller to whom a missing script is no fault hears it apart from a
// broken one: a file, an archive or a member that is not there is traced
// nowhere; one that is there and does not read is traced as any load; a
// whole one loads.
TEST_F(ScriptExecuter, ALoadIfThereTellsAMissingScriptFromABrokenOne) {
  using ELoad = CMDI::CCmdExecuter::ELoad;
  vyxtest::CDataRoot root;
  root.write("broken.xml", "<OBJECT><CCmdComposite>");
  {
    std::lock_guard lk(gArchivesLock);
    archives()["present.tst"] = {{"whole.xml", vyxtest::script({vyxtest::setVariable("x", "1")})},
                                 {"cut.xml", "<OBJECT><CCmdComposite>"}};
  }
  // Missing covers three levels: the file, the archive, and the member of an archive that does
  // exist. Broken needs something that was found and could not be read.
  const std::vector<std::pair<const char*, ELoad>> kCases{
      {"missing.xml", ELoad::eMissing},        {"nowhere.tst|a.xml", ELoad::eMissing},
      {"present.tst|absent.xml", ELoad::eMissing}, {"broken.xml", ELoad::eBroken},
      {"present.tst|cut.xml", ELoad::eBroken},  {"present.tst|whole.xml", ELoad::eLoaded}};
  for (const auto& [name, expected] : kCases) {
    lines_.emplace();
    CMDI::CCmdExecuter& executer = make();
    ELoad got = ELoad::eLoaded;
    sessionRunner().run([&] { got = executer.loadScriptIfThere(name); });
    EXPECT_EQ(got, expected) << name;
    // Compares two truths, so it also demands that the message is absent for a missing and for a
    // loaded script.
    EXPECT_EQ(traced(std::string("CMDI/Error/Default> Failed to load: ") + name), expected == ELoad::eBroken)
        << name;
  }
}

TEST_F(ScriptExecuter, MadeOnAThreadWithoutAFrameworkThreadIsAnAssertionFailure) {
  // The test's own thread belongs to no framework thread. The second attempt names the main thread
  // outright and is refused just the same.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { new CMDI::CCmdExecuter(); }),
            "cmdi/defaultconfig/ccmdexecuter");
  EXPECT_EQ(vyxtest::assertionSourceOf([] { new CMDI::CCmdExecuter(&oxf::OMThread::getMainThread()); }),
            "cmdi/defaultconfig/ccmdexecuter");
}

// --- running ---

TEST_F(ScriptExecuter, ASuccessfulScriptCallsBackOnceAndWithDeleteWhenDoneGoes) {
  vyxtest::CStringLog life;
  CMDI::CCmdExecuter& executer = make();
  // The run below deletes the executer at its end, so the fixture must not know it any more.
  forget(executer);
  executer.getSession()->addContext(new CLifeMark(life));
  ASSERT_TRUE(loadString(executer, vyxtest::script({vyxtest::wait("100")})));
  vyxtest::CExecuterRecorder outcome;
  // The last argument asks for deletion when done. The mark sits in the session and notes that
  // this happened without a call to terminate().
  execute(executer, &outcome, true);
  oxf::VirtualClock::advance(500);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@100"});
  EXPECT_EQ(life.entries(), Outcomes{"deleted"});
}

TEST_F(ScriptExecuter, RunningAgainKeepsTheSessionAndItsVariables) {
  CMDI::CCmdExecuter& executer = make();
  // The script tells its runs apart: at first "runs" does not exist, so the check fails and it is
  // set to 1. The second time the check finds 1 and sets 2. With a new session the second run
  // would end at 1 again.
  ASSERT_TRUE(loadString(executer, vyxtest::script({
                                       {"CCmdConditional",
                                        vyxtest::nested("CommandCheck", check("0", "runs", "1")) +
                                            vyxtest::nested("CommandSuccessful", vyxtest::setVariable("runs", "2")) +
                                            vyxtest::nested("CommandFailed", vyxtest::setVariable("runs", "1"))},
                                   })));
  vyxtest::CExecuterRecorder outcome;
  std::int32_t first = 0;
  std::int32_t second = 0;
  sessionRunner().run([&] { first = executer.execute(&outcome, false); });
  EXPECT_EQ(variableOf(executer, "runs"), 1);
  sessionRunner().run([&] { second = executer.execute(&outcome, false); });
  EXPECT_EQ(variableOf(executer, "runs"), 2);
  // execute() answers with the session's number, which stays the same because the session does.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, executer.getSession()->getSessionId());
  EXPECT_EQ(outcome.outcomes(), (Outcomes{"successful@0", "successful@0"}));
}

TEST_F(ScriptExecuter, TerminatingARunningScriptCallsNobodyAndDeletesEverything) {
  vyxtest::CStringLog life;
  CMDI::CCmdExecuter& executer = make();
  forget(executer);
  executer.getSession()->addContext(new CLifeMark(life));
  ASSERT_TRUE(loadString(executer, vyxtest::script({vyxtest::wait("1000")})));
  vyxtest::CExecuterRecorder outcome;
  execute(executer, &outcome, true);
  oxf::VirtualClock::advance(100);
  // Called from the test's thread while the wait is still running. The clock then goes past the
  // wait's end at 1000 ms, where a surviving script would have called back.
  executer.terminate();
  oxf::VirtualClock::advance(2000);
  EXPECT_TRUE(outcome.outcomes().empty());
  EXPECT_EQ(life.entries(), Outcomes{"deleted"});
}

TEST_F(ScriptExecuter, AbortRequestEndsTheRunningScriptAsFailed) {
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(loadString(executer, vyxtest::script({vyxtest::setVariable("v", "0"), vyxtest::wait("1000"),
                                                    vyxtest::setVariable("after", "1")})));
  vyxtest::CExecuterRecorder outcome;
  execute(executer, &outcome);
  oxf::VirtualClock::advance(300);
  // The name "$abort" is a request to the executer and not a variable. It is sent at 300 ms, and
  // the run ends as failed at that time without waiting for the 1000 ms to pass.
  executer.setSessionVariable("$abort", 1);
  oxf::VirtualClock::advance(2000);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"failed@300"});
  EXPECT_TRUE(std::isnan(variableOf(executer, "after")));
  EXPECT_TRUE(std::isnan(variableOf(executer, "$abort"))) << "the request makes no variable";
}

TEST_F(ScriptExecuter, AfterAnAbortTheNextRunIsTracedFromTheLeftAgain) {
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(loadString(executer, vyxtest::script({vyxtest::wait("1000")})));
  // The session keeps a pointer to this local object, so it is taken out of the session again
  // before the test ends.
  TCSI::CTraceSource source("AGAIN", TCSI::eTraceInfo);
  executer.getSession()->setTraceSource(&source);
  execute(executer, nullptr);
  executer.setSessionVariable("$abort", 1);
  // Lets the abort be carried out before the capture is renewed, so that its lines do not mix with
  // those of the second run.
  oxf::VirtualClock::drain();
  lines_.emplace();
  execute(executer, nullptr);
  // The aborted run stopped inside the composite, one level in. An indent left over from there
  // would push both lines to the right.
  EXPECT_EQ(lines_->lines(), (Outcomes{"AGAIN/Info/Default> executing:  CCmdComposite",
                                       "AGAIN/Info/Default>    executing:  CCmdWait  TimeoutMs=1000 "}));
  executer.setSessionVariable("$abort", 1);
  oxf::VirtualClock::drain();
  executer.getSession()->setTraceSource(nullptr);
}

TEST_F(ScriptExecuter, OneEndPerRunAlsoWhenAnAbortRequestMeetsTheEnd) {
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(loadString(executer, vyxtest::script({vyxtest::wait("1000")})));
  vyxtest::CExecuterRecorder outcome;
  execute(executer, &outcome);
  // Both calls are made in one job, so the end is queued first and the abort request finds it
  // already on its way. The caller hears the first of the two and nothing after it.
  sessionRunner().run([&] {
    executer.getRootCommand()->notifySuccessful();  // the end is on its way
    executer.setSessionVariable("$abort", 1);
  });
  oxf::VirtualClock::advance(2000);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"});
}

TEST_F(ScriptExecuter, VariableRequestsChangeOnlyVariablesTheScriptMade) {
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(loadString(executer, vyxtest::script({vyxtest::setVariable("go", "0"), check("-1", "go", "1")})));
  vyxtest::CExecuterRecorder outcome;
  execute(executer, &outcome);
  // The script has made "go" but not "other", so this request changes nothing and the check keeps
  // waiting.
  executer.setSessionVariable("other", 1);
  oxf::VirtualClock::advance(100);
  EXPECT_TRUE(std::isnan(variableOf(executer, "other")));
  EXPECT_TRUE(outcome.outcomes().empty());
  executer.setSessionVariable("go", 1);
  oxf::VirtualClock::advance(100);
  // The check had no time limit and ends at the moment the request arrives, at 100 ms.
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@100"});
}

TEST_F(ScriptExecuter, AbortSessionInOneBranchEndsTheScriptAndStopsTheOther) {
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(loadString(executer, vyxtest::script({vyxtest::parallel(
                                       vyxtest::sequence({vyxtest::wait("500"), vyxtest::setVariable("late", "1")}),
                                       vyxtest::sequence({vyxtest::wait("100"), {"CCmdAbortSession", ""}}))})));
  vyxtest::CExecuterRecorder outcome;
  execute(executer, &outcome);
  oxf::VirtualClock::advance(1000);
  // The second branch asks for the end at 100 ms. The first would have set "late" at 500, and the
  // clock has passed that without it.
  EXPECT_EQ(outcome.outcomes(), Outcomes{"failed@100"});
  EXPECT_TRUE(std::isnan(variableOf(executer, "late")));
  EXPECT_FALSE(executer.getRootCommand()->isExecuting());
}

TEST_F(ScriptExecuter, TheReportNamesTheScriptAndTheCommandThatRunsNow) {
  vyxtest::CDataRoot root;
  root.write("report.xml", vyxtest::script({vyxtest::wait("100")}));
  CMDI::CCmdExecuter& executer = make();
  ASSERT_TRUE(load(executer, "report.xml"));
  EXPECT_EQ(executer.report(), "report.xml: not running");
  execute(executer, nullptr);
  // The report shows the command that is waiting and not the composite around it, with the same
  // arguments as in the trace.
  EXPECT_EQ(executer.report(), "report.xml: CCmdWait  TimeoutMs=100 ");
  std::string written;
  {
    SERI::CStringBufferWriter writer(written);
    // The executer's report also turns up in the administrator's general output, so it is
    // registered there without the test doing anything for it.
    TCSI::CObservablesAdmin::instance().writeOthers(writer);
  }
  EXPECT_NE(written.find("report.xml: CCmdWait"), std::string::npos);
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(executer.report(), "report.xml: not running");
}

// --- the scripts of an archive ---

// The names of the values that scripts send.
class CValueNames final : public MSGI::CMsgValue::CMsgValueReceiver {
 public:
  // Called on the receiving thread while the test reads from its own, so the names go into the
  // shared log type and not into a bare vector.
  void onMessage(MSGI::CMsgValue& message) override { log.add(message.Name); }
  vyxtest::CStringLog log;
};

// A script that sends the value of its name after 50 ms.
std::string announce(const char* name) {
  // The variable is set before the command that sends it. The 50 ms give the test a moment at
  // which the scripts have started and none has sent yet.
  return vyxtest::script({vyxtest::wait("50"), vyxtest::setVariable(name, "1"),
                          {"CCmdSendVariable", value("Name", quoted(name))}});
}

TEST_F(ScriptExecuter, AnArchiveRunsItsScriptsWhoseNamesDoNotBeginWithAnUnderscore) {
  auto& receiving = thread("RECEIVER", 12);
  auto values = makeOn<CValueNames>(receiving);
  // Delivery has to run before the scripts send, and the receiver is made before that.
  MSGI::startMessageDelivery();
  {
    std::lock_guard lk(gArchivesLock);
    // Two of the five are to send: the underscore rules out "_b.xml", the ending rules out
    // "c.txt", and "e.xml" cannot be read. The broken one must not keep the others from starting.
    archives()["startup.tst"] = {{"a.xml", announce("a")},
                                 {"_b.xml", announce("b")},
                                 {"c.txt", announce("c")},
                                 {"d.xml", announce("d")},
                                 {"e.xml", "<OBJECT><CCmdComposite>"}};
  }
  sessionRunner().run([] { CMDI::runScriptsInArchive("startup.tst"); });
  // An archive that does not exist is passed over and starts nothing.
  sessionRunner().run([] { CMDI::runScriptsInArchive("absent.tst"); });
  EXPECT_TRUE(traced("Failed to load: startup.tst|e.xml"));
  EXPECT_TRUE(values->log.entries().empty()) << "all started at once, none ended yet";
  oxf::VirtualClock::advance(100);
  Outcomes sent = values->log.entries();
  // The scripts end at the same time in no promised order, so the names are sorted before they are
  // compared.
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (Outcomes{"a", "d"}));
  // The receiver was made on this thread and is destroyed there too, before the thread goes.
  receiving.run([&] { values.reset(); });
}

TEST_F(ScriptExecuter, AnArchiveOfTwoHundredScriptsStartsAndEndsThemAllAtOnce) {
  // Two hundred executers, each with a session and commands of its own, exist at the same time
  // here, which is what puts the pools under load.
  CEmptyPools emptyPools;
  {
    std::lock_guard lk(gArchivesLock);
    TMembers& members = archives()["wide.tst"];
    for (int i = 0; i < 200; ++i) {
      members["s" + std::to_string(i) + ".xml"] = vyxtest::script({vyxtest::wait("50"), vyxtest::setVariable("done", "1")});
    }
  }
  sessionRunner().run([] { CMDI::runScriptsInArchive("wide.tst"); });
  // The scripts wait 50 ms, so twice that time covers their end and the deletion after it.
  oxf::VirtualClock::advance(100);
  // Each executer has deleted itself by now (the leak check sees any left).
  EXPECT_EQ(CEmptyPools::taken(), Outcomes{});
}

TEST_F(ScriptExecuter, TheScriptsOfAZipArchiveRunThroughTheZipContainer) {
  vyxtest::CDataRoot root;
  PLA::CZIPFileHandler zipFiles;
  auto& receiving = thread("RECEIVER", 12);
  auto values = makeOn<CValueNames>(receiving);
  MSGI::startMessageDelivery();
  // Beyond the memory archive this one holds a folder entry, a name in capitals and a script
  // inside a folder. "A.XML" counts as a script and so does "Scripts/d.xml", so the same two names
  // are sent.
  root.write("startup.zip", vyxtest::makeZip({{"Scripts/", "", 0},
                                              {"A.XML", announce("a")},
                                              {"_b.xml", announce("b")},
                                              {"c.txt", announce("c")},
                                              {"Scripts/d.xml", announce("d"), 0},
                                              {"e.xml", "<OBJECT><CCmdComposite>"}}));
  sessionRunner().run([] { CMDI::runScriptsInArchive("startup.zip"); });
  // The script is named in the message by the archive, the bar and the member, as for the archive
  // held in memory.
  EXPECT_TRUE(traced("Failed to load: startup.zip|e.xml"));
  oxf::VirtualClock::advance(100);
  Outcomes sent = values->log.entries();
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (Outcomes{"a", "d"}));
  receiving.run([&] { values.reset(); });
}

}  // namespace
}  // namespace cmd_executer_test
