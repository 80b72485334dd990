// The thread manager: working threads from owner defaults, their names and
// priorities, take-over of ownerless threads, the queries, the lookup of the
// configuration file, and tasks that run once.
#include "system/thm/thread_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/oxf/om_thread.h"
#include "support/assertion_catcher.h"
#include "support/system_runtime.h"
#include "system/thm/run_once_task.h"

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

std::string osThreadName(std::uint32_t tid) {
  std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(ConfigurationItem, MapsPrioritiesOntoTheSixLevels) {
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
  const THM::CConfigurationItem item(5, true, true, 0, 100);
  EXPECT_FALSE(item.isShareable());
}

class ThreadManager : public vyxtest::SystemRuntime {
 protected:
  CThreadMgr& mgr() { return CThreadMgr::instance(); }
};

TEST_F(ThreadManager, OwnerWithoutConfigurationGetsAThreadFromItsDefaults) {
  COwner exm("EXM", 5);
  mgr().registerThreadOwner(&exm);
  oxf::OMThread* thread = exm.getThread();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(thread->getPriority(), 2);
  EXPECT_EQ(thread->getQueueSize(), 100u);
  EXPECT_EQ(thread->getStackSize(), 0u);
  EXPECT_EQ(mgr().getThreadName(thread->getOsThreadId()), "EXM");
  EXPECT_EQ(osThreadName(thread->getOsThreadId()), "EXM");
  std::string report;
  EXPECT_TRUE(mgr().getConfigurationReport(report));
  EXPECT_EQ(report, "Configuration file 'ThreadOwnerData.xml' not found");
  mgr().unregisterThreadOwner(&exm);
}

TEST_F(ThreadManager, OwnersOfEqualPriorityGetThreadsOfTheirOwn) {
  COwner a("NPX", 1);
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
  const std::uint32_t tid = thread->getOsThreadId();
  mgr().unregisterThreadOwner(&first);
  EXPECT_EQ(first.peekThread(), nullptr);
  EXPECT_EQ(mgr().getThreadByOSThread(tid), nullptr);
  EXPECT_EQ(osThreadName(tid), "No Owner");

  COwner next("MAC", 25);
  mgr().registerThreadOwner(&next);
  EXPECT_EQ(next.getThread(), thread);
  EXPECT_EQ(mgr().getThreadByOSThread(tid), thread);
  EXPECT_EQ(thread->getPriority(), 0) << "the new owner's priority";
  EXPECT_EQ(mgr().getThreadName(tid), "MAC");
  mgr().unregisterThreadOwner(&next);
}

TEST_F(ThreadManager, WorkingThreadsAreSelectedByPriorityLevelAsUnsignedLimit) {
  COwner high("FFY", 1), above("ADX", 20), normal("PFP", 22), low("TCS", 30);
  for (COwner* o : {&high, &above, &normal, &low}) mgr().registerThreadOwner(o);
  auto names = [this](std::uint32_t limit) {
    std::string out;
    for (THMI::IWorkingThread* t : mgr().getWorkingThreads(limit)) out += t->getName() + " ";
    return out;
  };
  EXPECT_EQ(names(0), "PFP ");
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
  EXPECT_EQ(uic.getThread(), THMI::IWinThread::instance()->getThread());
  EXPECT_EQ(uui.getThread(), uic.getThread());
  EXPECT_EQ(mgr().getThreadName(uic.getThread()->getOsThreadId()), "WinThread");
}

TEST_F(ThreadManager, NamesTheEntryThreadMainAndUnknownThreadsQuestionMarks) {
  EXPECT_EQ(mgr().getThreadName(oxf::OMThread::getCurrentOsThreadId()), "Main");
  EXPECT_EQ(mgr().getThreadName(1), "???");
}

TEST_F(ThreadManager, SecondManagerOrMissingOwnerIsAnAssertion) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CThreadMgr::create(); }),
            "thm/defaultconfig/cthreadmgr");
  EXPECT_EQ(vyxtest::assertionSourceOf([this] { mgr().registerThreadOwner(nullptr); }),
            "thm/defaultconfig/cthreadmgr");
}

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
  task->addRef();
  task->start();
  EXPECT_TRUE(task->isStarted());
  task->join();
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(vyxtest::assertionSourceOf([task] { task->start(); }), "thm/defaultconfig/cruntask");
  task->release();
}

// The configuration file: its three places and the copy into the data root.
class ConfigurationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vyx-thm-XXXXXX";
    root_ = ::mkdtemp(pattern);
    osl::setDataRoot(root_);
  }
  void TearDown() override {
    osl::setDataRoot("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void put(const std::string& relative, const std::string& content) {
    const std::string path = root_ + "/" + relative;
    ASSERT_FALSE(osl::createDirectories(path.substr(0, path.rfind('/'))));
    ASSERT_FALSE(osl::writeFileAtomically(path, content));
  }
  std::string content(const std::string& relative) {
    std::string bytes;
    return osl::readWholeFile(root_ + "/" + relative, bytes) ? std::string("<none>") : bytes;
  }
  std::string root_;
};

TEST_F(ConfigurationFile, IsLookedForInItsFolderThenOnTheCardThenInTheRoot) {
  EXPECT_EQ(CThreadMgr::findConfigurationFile(), "");
  put("ThreadOwnerData.xml", "root");
  EXPECT_EQ(CThreadMgr::findConfigurationFile(), root_ + "/ThreadOwnerData.xml");
  put("PC_CARD/AppData/ThreadOwnerData.xml", "card");
  EXPECT_EQ(CThreadMgr::findConfigurationFile(), root_ + "/PC_CARD/AppData/ThreadOwnerData.xml");
  EXPECT_EQ(content("ThreadOwnerData.xml"), "card") << "copied into the data root";
  put("VuzuriRovo/ConceptsUtilities/THM/ThreadOwnerData.xml", "folder");
  EXPECT_EQ(CThreadMgr::findConfigurationFile(),
            root_ + "/VuzuriRovo/ConceptsUtilities/THM/ThreadOwnerData.xml");
  EXPECT_EQ(content("ThreadOwnerData.xml"), "folder");
}

}  // namespace
