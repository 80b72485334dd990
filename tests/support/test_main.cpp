// The main of every test program. Besides running the tests as GoogleTest's
// own main does, it
// - lists the tests for the registration of the test command
//   (`--vyx_list_tests`: one line per test that runs, "shared <name>" or
//   "own <name>" for those that need a process of their own, see
//   support/own_process.h), and
// - under AddressSanitizer, looks for leaked memory after every eighth test
//   and after the last: many tests share one process, and a leak found only
//   when the process ends would not say which of them leaked, so a leak is
//   blamed on the tests since the last look. A look scans all the memory the
//   process still reaches and costs about as much as a test; after every
//   test it was half of a test program's run. Only memory that nothing points
//   to any more counts, so singletons and pools that live on are no leak;
// - when the test command names the program's files of
//   tests/one_thread_tests.cmake (VYX_THREAD_CHECK_FILES, with the thread
//   counter support/thread_counter.cpp preloaded), fails a test of such a
//   file that starts a thread its list does not allow: none at all, or none
//   but its bed's own (support/bed_threads.h). The ThreadSanitizer stage
//   leaves those files out, so a file that has come to start a thread of the
//   product must come off its list, and this says so where the files still run.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/system_path.h"
#include "support/bed_threads.h"
#include "support/own_process.h"

#if defined(__SANITIZE_ADDRESS__)
#define VYX_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYX_TEST_LEAK_CHECK 1
#endif
#endif
#ifdef VYX_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace vyxtest {
namespace {

struct COwnProcessPattern {
  std::string pattern;
  std::string reason;
};

std::vector<COwnProcessPattern>& ownProcessPatterns() {
  static std::vector<COwnProcessPattern> patterns;
  return patterns;
}

const COwnProcessPattern* ownProcessReason(const std::string& name) {
  for (const COwnProcessPattern& p : ownProcessPatterns()) {
    if (osl::matchesPattern(name, p.pattern)) return &p;
  }
  return nullptr;
}

bool isDisabled(const char* suite, const char* test) {
  const auto disabled = [](std::string_view part) {
    return part.rfind("DISABLED_", 0) == 0 || part.find("/DISABLED_") != std::string_view::npos;
  };
  return disabled(suite) || disabled(test);
}

void listTests() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      if (isDisabled(info.test_suite_name(), info.name())) continue;
      const std::string name = std::string(info.test_suite_name()) + "." + info.name();
      if (const COwnProcessPattern* own = ownProcessReason(name)) {
        std::printf("own %s\t%s\n", name.c_str(), own->reason.c_str());
      } else {
        std::printf("shared %s\n", name.c_str());
      }
    }
  }
}

#ifdef VYX_TEST_LEAK_CHECK
class CLeakCheck final : public testing::EmptyTestEventListener {
 public:
  static constexpr std::size_t kTestsPerLook = 8;

  void OnTestEnd(const testing::TestInfo& info) override {
    // A leak stays unreachable: once found, every later look would report
    // it again and blame the tests after it. The check at the process's end
    // still fails the process.
    if (found_) return;
    since_.push_back(std::string(info.test_suite_name()) + "." + info.name());
    ++ended_;
    if (since_.size() < kTestsPerLook && ended_ < testing::UnitTest::GetInstance()->test_to_run_count()) return;
    const bool leaked = __lsan_do_recoverable_leak_check() != 0;
    if (leaked) {
      found_ = true;
      std::string names;
      for (const std::string& name : since_) names += "\n  " + name;
      ADD_FAILURE() << "one of these tests leaked memory (the LeakSanitizer report above says where it was "
                       "allocated; tests after them in this process are not checked for leaks):"
                    << names;
    }
    since_.clear();
  }

 private:
  std::vector<std::string> since_;
  int ended_ = 0;
  bool found_ = false;
};
#endif

// The files of one program on the lists of tests/one_thread_tests.cmake, a
// line each: "none" or "bed", a blank, and the file's path below tests/.
class CThreadStartCheck final : public testing::EmptyTestEventListener {
 public:
  explicit CThreadStartCheck(const char* listFile)
      : started_(reinterpret_cast<int (*)()>(::dlsym(RTLD_DEFAULT, "vyxThreadsStarted"))), listFile_(listFile) {
    std::ifstream in(listFile);
    std::string kind;
    std::string file;
    while (in >> kind >> file) files_.push_back({"/" + file, kind == "bed"});
  }

  void OnTestSuiteStart(const testing::TestSuite&) override { mark(); }
  void OnTestEnd(const testing::TestInfo& info) override { check(info.file()); }
  void OnTestSuiteEnd(const testing::TestSuite& suite) override {
    // What the suite's own tear-down started.
    if (suite.total_test_count() > 0) check(suite.GetTestInfo(0)->file());
  }

 private:
  struct SListed {
    std::string file;
    bool bedThreads;
  };

  int started() const { return started_ == nullptr ? 0 : started_(); }
  void mark() {
    threads_ = started();
    bedThreads_ = gBedThreadsStarted.load();
  }
  void check(std::string_view file) {
    const SListed* listed = nullptr;
    for (const SListed& entry : files_) {
      if (file.ends_with(entry.file)) listed = &entry;
    }
    if (listed != nullptr) {
      if (started_ == nullptr) {
        ADD_FAILURE() << "the thread counter is not preloaded: the threads of " << file
                      << " cannot be checked against " << listFile_;
      } else {
        const int threads = started() - threads_;
        const int others = threads - (listed->bedThreads ? gBedThreadsStarted.load() - bedThreads_ : 0);
        if (others != 0) {
          ADD_FAILURE() << file << " started " << threads << " thread(s) here, "
                        << (listed->bedThreads ? "more than its bed's own" : "though its tests start none")
                        << ", yet tests/one_thread_tests.cmake lists it as a file the ThreadSanitizer stage "
                           "leaves out: take it off its list, so that the stage builds and runs it";
        }
      }
    }
    mark();
  }

  int (*started_)();
  std::string listFile_;
  std::vector<SListed> files_;
  int threads_ = 0;
  int bedThreads_ = 0;
};

}  // namespace

bool needsOwnProcess(const char* pattern, const char* reason) {
  ownProcessPatterns().push_back({pattern, reason});
  return true;
}

}  // namespace vyxtest

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--vyx_list_tests") == 0) {
      vyxtest::listTests();
      return 0;
    }
  }
#ifdef VYX_TEST_LEAK_CHECK
  testing::UnitTest::GetInstance()->listeners().Append(new vyxtest::CLeakCheck);
#endif
  if (const char* listFile = std::getenv("VYX_THREAD_CHECK_FILES")) {
    testing::UnitTest::GetInstance()->listeners().Append(new vyxtest::CThreadStartCheck(listFile));
  }
  return RUN_ALL_TESTS();
}
