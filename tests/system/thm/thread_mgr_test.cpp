// The thread manager: working threads from owner defaults and from the
// configuration file, their names and priorities, take-over of ownerless
// threads, the queries, and tasks that run once.
#include "system/thm/thread_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <fstream>
#include <string>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temp_dir.h"
#include "platform/oxf/om_thread.h"
#include "storage/fsawin32/file_access_factory.h"
#include "core/msgi/msg_channel.h"
#include "support/assertion_catcher.h"
#include "support/system_runtime.h"
#include "system/exm/exm_mgr.h"
#include "system/sym/manager_slot.h"
#include "system/thm/run_once_task.h"

namespace thread_mgr_test {
namespace {

using THM::CThreadMgr;

class COwner final : public THMI::IThreadOwner {
 public:
  COwner(const char* name, unsigned priority, bool window = false)
      : name_(name), priority_(priority), window_(window) {}
  const char* getName() const override { return name_; }
  unsigned getDefaultPriority() const override { return priority_; }
  bool usesWindowThread() const override { return window_; }

 private:
  const char* name_;
  unsigned priority_;
  bool window_;
};

// Asks the kernel instead of the manager: on Linux, comm holds the name a thread currently
// carries, cut to 15 characters. If there is no thread of that id in this process, the file does
// not open and the result is an empty string.
std::string osThreadName(std::uint32_t tid) {
  std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(ConfigurationItem, MapsPrioritiesOntoTheSixLevels) {
  // Lower configured numbers are more urgent. The pairs sit on both sides of each step: 10 still
  // gives level 2 while 11 gives 1, 20 gives 1 while 21 gives 0, and from 31 upwards everything
  // tested ends at -15, even 200.
  constexpr std::array<std::pair<std::uint32_t, std::int32_t>, 11> kCases{{{10, 2},
                                                                           {11, 1},
                                                                           {20, 1},
                                                                           {21, 0},
                                                                           {26, 0},
                                                                           {27, -1},
                                                                           {28, -1},
                                                                           {29, -2},
                                                                           {30, -2},
                                                                           {31, -15},
                                                                           {200, -15}}};
  for (const auto& [priority, level] : kCases) {
    EXPECT_EQ(THM::CConfigurationItem::windowsPriorityOf(priority), level) << priority;
  }
}

TEST(ConfigurationItem, IsNeverShareable) {
  // Both flags are passed as true, so the item is asked to be shareable and still has to answer
  // no.
  const THM::CConfigurationItem item(5, true, true, 0, 100);
  EXPECT_FALSE(item.isShareable());
}

class ThreadManager : public vyxtest::SystemRuntime {
 protected:
  // Reaches the manager that the base runtime has already brought up. A test must not create one
  // itself: a second create() is an assertion, as a later test checks.
  CThreadMgr& mgr() { return CThreadMgr::instance(); }
};

TEST_F(ThreadManager, OwnerWithoutConfigurationGetsAThreadFromItsDefaults) {
  COwner exm("EXM", 5);
  mgr().registerThreadOwner(&exm);
  oxf::OMThread* thread = exm.getThread();
  ASSERT_NE(thread, nullptr);
  // Priority 5 is not above 10, so it maps to level 2. The queue size of 100 and the stack size of
  // 0 are what an owner gets without an entry of its own in the file.
  EXPECT_EQ(thread->getPriority(), 2);
  EXPECT_EQ(thread->getQueueSize(), 100u);
  EXPECT_EQ(thread->getStackSize(), 0u);
  // The name is checked twice, once in the manager's own records and once as the operating system
  // sees it.
  EXPECT_EQ(mgr().getThreadName(thread->getOsThreadId()), "EXM");
  EXPECT_EQ(osThreadName(thread->getOsThreadId()), "EXM");
  std::string report;
  // The return value says that there is something to report, here the missing file; it does not
  // stand for success.
  EXPECT_TRUE(mgr().getConfigurationReport(report));
  EXPECT_EQ(report, "Configuration file 'ThreadOwnerData.xml' not found");
  mgr().unregisterThreadOwner(&exm);
}

TEST_F(ThreadManager, OwnersOfEqualPriorityGetThreadsOfTheirOwn) {
  COwner a("NPX", 1);
  // Same priority as the first owner, so both threads end up at the same level. Equal settings
  // must still not make two owners share a thread.
  COwner b("FFY", 1);
  mgr().registerThreadOwner(&a);
  mgr().registerThreadOwner(&b);
  EXPECT_NE(a.getThread(), b.getThread());
  mgr().unregisterThreadOwner(&a);
  mgr().unregisterThreadOwner(&b);
}

TEST_F(ThreadManager, OwnerlessThreadIsTakenOverByTheNextOwner) {
  COwner first("ADX", 20);
  mgr().registerThreadOwner(&first);
  oxf::OMThread* thread = first.getThread();
  // The id is saved while the owner still has its thread, since after unregistering peekThread()
  // gives null.
  const std::uint32_t tid = thread->getOsThreadId();
  mgr().unregisterThreadOwner(&first);
  EXPECT_EQ(first.peekThread(), nullptr);
  EXPECT_EQ(mgr().getThreadByOSThread(tid), nullptr);
  // The thread itself goes on running without an owner. Only the manager's lookup by id stops
  // finding it, while the kernel shows it under the name for ownerless threads.
  EXPECT_EQ(osThreadName(tid), "No Owner");

  COwner next("MAC", 25);
  mgr().registerThreadOwner(&next);
  // Take-over means the very same thread object with the same id, not a new thread with equal
  // settings.
  EXPECT_EQ(next.getThread(), thread);
  EXPECT_EQ(mgr().getThreadByOSThread(tid), thread);
  // The first owner's 20 had given level 1 and the new owner's 25 gives 0, so a thread that kept
  // its old priority would show up here.
  EXPECT_EQ(thread->getPriority(), 0) << "the new owner's priority";
  EXPECT_EQ(mgr().getThreadName(tid), "MAC");
  mgr().unregisterThreadOwner(&next);
}

TEST_F(ThreadManager, WorkingThreadsAreSelectedByPriorityLevelAsUnsignedLimit) {
  // The four priorities map to the levels 2, 1, 0 and -2, in this order.
  COwner high("FFY", 1), above("ADX", 20), normal("PFP", 22), low("TCS", 30);
  for (COwner* o : {&high, &above, &normal, &low}) mgr().registerThreadOwner(o);
  // Joins the names of the selected threads, each followed by a space, so that one string shows
  // both who was chosen and that nobody else was.
  auto names = [this](std::uint32_t limit) {
    std::string out;
    for (THMI::IWorkingThread* t : mgr().getWorkingThreads(limit)) out += t->getName() + " ";
    return out;
  };
  EXPECT_EQ(names(0), "PFP ");
  // Limit 1 takes the levels 0 and 1. TCS stays out although -2 is less than 1, because as an
  // unsigned number -2 becomes 4294967294. The names are searched for one by one, so the order of
  // the threads does not matter.
  const std::string withAbove = names(1);
  EXPECT_NE(withAbove.find("ADX"), std::string::npos);
  EXPECT_NE(withAbove.find("PFP"), std::string::npos);
  EXPECT_EQ(withAbove.find("FFY"), std::string::npos);
  EXPECT_EQ(withAbove.find("TCS"), std::string::npos);
  for (COwner* o : {&high, &above, &normal, &low}) mgr().unregisterThreadOwner(o);
}

TEST_F(ThreadManager, WindowOwnersShareTheWindowThread) {
  COwner uic("UIC", 30, true);
  COwner uui("UUI", 29, true);
  mgr().registerThreadOwner(&uic);
  mgr().registerThreadOwner(&uui);
  // A window owner gets no thread of its own: both are given the one window thread, whatever their
  // priorities, here 30 and 29.
  EXPECT_EQ(uic.getThread(), THMI::IWinThread::instance()->getThread());
  EXPECT_EQ(uui.getThread(), uic.getThread());
  // The shared thread keeps its own name and takes on neither owner's.
  EXPECT_EQ(mgr().getThreadName(uic.getThread()->getOsThreadId()), "WinThread");
}

TEST_F(ThreadManager, NamesTheEntryThreadMainAndUnknownThreadsQuestionMarks) {
  // The test body runs on the entry thread, so the current id has to be the one the manager calls
  // Main.
  EXPECT_EQ(mgr().getThreadName(oxf::OMThread::getCurrentOsThreadId()), "Main");
  EXPECT_EQ(mgr().getThreadName(1), "???");
}

TEST_F(ThreadManager, SecondManagerOrMissingOwnerIsAnAssertion) {
  // The assertion is caught and its source returned as a string, so the test can go on and compare
  // where it was raised.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CThreadMgr::create(); }),
            "thm/defaultconfig/cthreadmgr");
  EXPECT_EQ(vyxtest::assertionSourceOf([this] { mgr().registerThreadOwner(nullptr); }),
            "thm/defaultconfig/cthreadmgr");
}

// Counts its runs in a variable of the test rather than in itself, so the count can be read
// whatever becomes of the task. The counter is atomic because run() executes on the task's own
// thread, and it must outlive the task.
class CCountingTask final : public THM::CRunOnceTask {
 public:
  explicit CCountingTask(std::atomic<int>& runs) : CRunOnceTask("WSP"), runs_(runs) {}
  void run() override { ++runs_; }

 private:
  std::atomic<int>& runs_;
};

TEST_F(ThreadManager, TaskRunsOnceOnItsOwnThreadAndGoesWithItsLastReference) {
  std::atomic<int> runs{0};
  auto* task = new CCountingTask(runs);
  // The test takes a reference of its own before starting. Without it the task could be gone as
  // soon as its run ends, and isStarted(), join() and the second start() would touch a deleted
  // object.
  task->addRef();
  task->start();
  EXPECT_TRUE(task->isStarted());
  // Waits for the end of the run, so the count read next is final.
  task->join();
  EXPECT_EQ(runs.load(), 1);
  // A task that has finished still counts as started, so starting it again is an assertion and not
  // a second run.
  EXPECT_EQ(vyxtest::assertionSourceOf([task] { task->start(); }), "thm/defaultconfig/cruntask");
  // Gives up the test's reference. There is no delete, since the task goes with its last
  // reference.
  task->release();
}

// A configuration file, and one of its entries.
std::string configurationOf(const std::string& entries) {
  return "<root>\r\n<ThreadOwnerConfiguration ID=\"1\">\r\n<SubsystemConfiguration>\r\n" +
         entries + "</SubsystemConfiguration>\r\n</ThreadOwnerConfiguration>\r\n</root>\r\n";
}
// Only the owner, the priority and the queue size vary; each entry asks for sharing and a stack of
// 65536. The numbers are passed as text so that a test can also write values such as -1.
std::string entry(const char* owner, const char* priority, const char* queueSize) {
  return std::string("<e><Key>") + owner +
         "</Key>\r\n<Value v=\"THM::ConfigurationItem\">\r\n<Priority>" + priority +
         " </Priority>\r\n<Shareable>1 </Shareable>\r\n<StackSize>65536 </StackSize>\r\n"
         "<EventQueueSize>" +
         queueSize + " </EventQueueSize>\r\n</Value>\r\n</e>\r\n";
}

// The thread manager over a data root that holds a configuration file.
class ConfiguredThreadManager : public vyxtest::SystemRuntime {
 protected:
  // The data root, the file and the file access have to stand before the base SetUp, which brings
  // up the manager that reads them. configuration() is called from here and not from a
  // constructor, so the override of a derived fixture takes effect.
  void SetUp() override {
    MSGI::detail::resetMessageDelivery();
    osl::setDataRoot(root_.path());
    osl_test::writeText(root_ / "VuzuriRovo/ConceptsUtilities/THM/ThreadOwnerData.xml",
                        configuration());
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory);
    SystemRuntime::SetUp();
  }
  // Runs in the reverse order: the runtime goes down while the file access and the data root are
  // still in place, and only then are these taken away.
  void TearDown() override {
    SystemRuntime::TearDown();
    FSAI::deleteFileAccessFactory();
    osl::setDataRoot("");
    MSGI::detail::resetMessageDelivery();
  }
  // One valid entry: 27 maps to level -1, and the queue of 200 differs from the default 100, so
  // values from the file can be told from an owner's own.
  virtual std::string configuration() const { return configurationOf(entry("EXM", "27", "200")); }
  CThreadMgr& mgr() { return CThreadMgr::instance(); }
  osl_test::CTempDir root_;
};

// The same with values the threads could not run with, five of them.
class MisconfiguredThreadManager : public ConfiguredThreadManager {
 protected:
  // EXM is wrong in both values, TCS and MSB have a queue of 0, and SPD is one above the largest
  // queue size. TCS stands before MSB and SPD here, which lets the test see that the reports are
  // ordered by name.
  std::string configuration() const override {
    return configurationOf(entry("EXM", "-1", "1") + entry("TCS", "30", "0") +
                           entry("MSB", "12", "0") + entry("SPD", "12", "100001"));
  }
};

TEST_F(ConfiguredThreadManager, OwnerRunsWithItsEntryAndOwnersWithoutOneAreReported) {
  COwner exm("EXM", 5);
  COwner tcs("TCS", 30);
  mgr().registerThreadOwner(&exm);
  mgr().registerThreadOwner(&tcs);
  // The owner's own priority 5 would have given level 2; -1 comes from the 27 in the file.
  EXPECT_EQ(exm.getThread()->getPriority(), -1);
  EXPECT_EQ(exm.getThread()->getQueueSize(), 200u);
  EXPECT_EQ(exm.getThread()->getStackSize(), 65536u);
  // TCS has no entry, so its own 30 gives -2 and the queue size falls back to 100.
  EXPECT_EQ(tcs.getThread()->getPriority(), -2);
  EXPECT_EQ(tcs.getThread()->getQueueSize(), 100u);
  ASSERT_NE(mgr().getConfigurationItem("EXM"), nullptr);
  // The entry says 1 for sharing, which the item does not take over.
  EXPECT_FALSE(mgr().getConfigurationItem("EXM")->isShareable());
  EXPECT_TRUE(mgr().isConfigurationLoaded());
  std::string report;
  EXPECT_TRUE(mgr().getConfigurationReport(report));
  EXPECT_EQ(report, "Following Thread-Owners have no configuration:\n    - TCS");
  // Found outside the data root, so also copied into it.
  EXPECT_TRUE(osl::fileSize(root_ / "ThreadOwnerData.xml").has_value());
  mgr().unregisterThreadOwner(&exm);
  mgr().unregisterThreadOwner(&tcs);
}

TEST_F(MisconfiguredThreadManager, RefusedValuesAreReportedByTheExceptionManagerOnceMessagesFlow) {
  // Starts capturing before anything can be reported, so that the later check for no lines means
  // something.
  vyxtest::CLineCapture capture;
  COwner owner("EXM", 5);
  mgr().registerThreadOwner(&owner);
  // The owner runs with its own defaults.
  EXPECT_EQ(owner.getThread()->getPriority(), 2);
  EXPECT_EQ(owner.getThread()->getQueueSize(), 100u);
  EXPECT_EQ(owner.getThread()->getStackSize(), 0u);
  std::string report;
  EXPECT_TRUE(mgr().getConfigurationReport(report));
  // Only EXM is listed. The entries of TCS, MSB and SPD were refused as well, but no such owners
  // have registered in this test.
  EXPECT_EQ(report, "Following Thread-Owners have no configuration:\n    - EXM");
  // The file was read before any exception manager existed: the lines wait
  // for message delivery, and the last ones share a message, so as not to
  // use up the messages' pool.
  EXPECT_TRUE(capture.lines().empty());
  // The exception manager has to be in its slot before delivery starts, because the waiting
  // messages are meant for it.
  EXM::CExmMGR exm;
  SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm, "test");
  MSGI::startMessageDelivery();
  const std::string head = "EXM/Error/Default> Exception: VYX_DataFormatError Info: ";
  // Five problems arrive as four lines: the first three have a message each, and the fourth
  // message joins the remaining two with a semicolon. They come by owner name, and for EXM the
  // priority comes before the queue size.
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{
                head + "ThreadOwnerData.xml: EXM Priority -1 is outside 0-31, EXM keeps "
                       "its defaults",
                head + "ThreadOwnerData.xml: EXM EventQueueSize 1 is outside 10-100000, EXM "
                       "keeps its defaults",
                head + "ThreadOwnerData.xml: MSB EventQueueSize 0 is outside 10-100000, MSB "
                       "keeps its defaults",
                head + "ThreadOwnerData.xml: SPD EventQueueSize 100001 is outside 10-100000, SPD "
                       "keeps its defaults; ThreadOwnerData.xml: TCS EventQueueSize 0 is outside "
                       "10-100000, TCS keeps its defaults"}));
  mgr().unregisterThreadOwner(&owner);
}

}  // namespace
}  // namespace thread_mgr_test
