/*
 * Checks the two process-wide registries: one maps class names to creator functions, the other
 * maps archive extensions to a pair of open and release functions. The container side runs on a
 * stub whose callbacks write what they were asked into one shared log, so a test drives the
 * factory and then reads the log to see which kind was chosen and with what path. Registrations
 * outlive the single test, while the log is reset before each one.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "serialization/seri/file_container.h"
#include "serialization/seri/global_factory.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"
#include "test_types.h"

namespace factories_test {
namespace {

// --- global factory ---

SERI::IComplexType* makeEmpty() { return new seritest::CEmpty; }

// Registers during static initialisation, so the name is known before a test body runs. The key
// differs from the class name of what is made, which lets the lookup test tell the two apart.
const SERI::CGlobalFactory::CRegistrar kRegistrar("TST::Registered", &makeEmpty);

TEST(GlobalFactory, CreatesRegisteredClassesByName) {
  std::unique_ptr<SERI::IComplexType> object(
      SERI::CGlobalFactory::getInstance().create("TST::Registered"));
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->getClassName(), "TST::CEmpty");
}

// The name asked for differs from the registered one only in case, so this also shows that class
// names, unlike extensions, are matched case-sensitively.
TEST(GlobalFactory, UnknownNameGivesNothingAndAnErrorTrace) {
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(SERI::CGlobalFactory::getInstance().create("tst::registered"), nullptr);
  ASSERT_EQ(trace.lines.size(), 1u);
  EXPECT_EQ(trace.lines[0],
            "SERI/Error/Default> SERI::CGlobalFactory: no class creator registered for class: "
            "tst::registered");
}

// Even the same creator under the same name is refused; registering is not idempotent.
TEST(GlobalFactory, DuplicateNameAndNullCreatorAreAssertions) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] {
              SERI::CGlobalFactory::getInstance().registerCreator("TST::Registered", &makeEmpty);
            }),
            "seri/defaultconfig/cglobalfactory");
  // The temporary registers in its constructor, so the null creator is caught there and not at a
  // later create.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SERI::CGlobalFactory::CRegistrar("TST::Null", nullptr); }),
            "seri/defaultconfig/cglobalfactory");
}

// --- file containers ---

// A container of the kind "tst" whose members are "a.xml" and "bc".
struct SContainerLog {
  std::vector<std::string> opened;
  std::vector<std::string> released;
  // Names asked of a container, including those it does not have.
  std::vector<std::string> members;
  // What the stub's open() answers; false plays an archive that exists as an object but cannot be
  // opened.
  bool openAnswer = true;
};

// The callbacks are plain functions without a context argument, so they and the tests meet in this
// one object.
SContainerLog& containerLog() {
  static SContainerLog log;
  return log;
}

// Only needs to exist: the tests ask whether a reader came back and do not read from it.
class CMemberReader final : public FSAI::IReader {
 public:
  bool seek(std::int32_t, std::int32_t) override { return true; }
  std::int32_t tell() override { return 0; }
  std::int32_t read(void*, std::int32_t) override { return 0; }
  bool isOk() const override { return true; }
};

class CTestContainer final : public SERI::IFileContainer {
 public:
  void close() override {}
  std::int32_t getFileSize(const std::string&) override { return 0; }
  TEnumeratorPtr getEnumerator(const std::string&) override { return TEnumeratorPtr(); }
  TReaderPtr openFile(const std::string& member) override {
    // Logged before the name is checked, so a failed lookup still shows which member was asked
    // for.
    containerLog().members.push_back(member);
    if (member != "a.xml" && member != "bc") return TReaderPtr();
    return TReaderPtr(new CMemberReader);
  }
  bool open() override { return containerLog().openAnswer; }
};

// Hands out a container even when openAnswer is false; the refusal then comes from open().
SERI::IFileContainer::TContainerPtr openTst(const std::string& path) {
  containerLog().opened.push_back(path);
  return SERI::IFileContainer::TContainerPtr(new CTestContainer);
}

void releaseTst(const std::string& path) { containerLog().released.push_back(path); }

// The prefix tells in the log which kind's release function ran.
void releaseOther(const std::string& path) { containerLog().released.push_back("other:" + path); }

SERI::IFileContainer::TContainerPtr openOther(const std::string&) {
  return SERI::IFileContainer::TContainerPtr();
}

class FileContainers : public ::testing::Test {
 protected:
  // Done per suite and not per test, because registering an extension again is an assertion.
  static void SetUpTestSuite() {
    // Registered in upper case but found by "s.tst" below: the key is folded to lower case on both
    // sides.
    SERI::IFileContainer::CFactory::getInstance().registerExtension("TST", &openTst, &releaseTst);
    SERI::IFileContainer::CFactory::getInstance().registerExtension("noext", &openOther,
                                                                    &releaseOther);
  }
  void SetUp() override { containerLog() = SContainerLog(); }
};

// The extension comes from the part before the first bar, so the dots in "dir.v2" and "a.xml" do
// not disturb it. Later bars vanish from the member: "dir.v2/s.tst|b|c" asks the archive
// "dir.v2/s.tst" for "bc". The archive path itself keeps its case. Without a bar, or with nothing
// after it, no archive is opened.
TEST_F(FileContainers, MemberPathsOpenTheArchiveByItsLowerCaseExtension) {
  struct Case {
    const char* path;
    bool found;
    const char* archive;
    const char* member;
  };
  static constexpr std::array<Case, 5> cases{{
      {"Scripts.TST|a.xml", true, "Scripts.TST", "a.xml"},
      {"dir.v2/s.tst|b|c", true, "dir.v2/s.tst", "bc"},
      {"s.tst|missing", false, "s.tst", "missing"},
      {"s.tst|", false, "", ""},
      {"s.tst", false, "", ""},
  }};
  for (const Case& c : cases) {
    containerLog() = SContainerLog();
    EXPECT_EQ(!SERI::IFileContainer::CFactory::getInstance().openFile(c.path).isNull(), c.found)
        << c.path;
    // An empty archive in the table means that the opener must not have been called.
    if (*c.archive == '\0') {
      EXPECT_TRUE(containerLog().opened.empty()) << c.path;
    } else {
      ASSERT_EQ(containerLog().opened.size(), 1u) << c.path;
      EXPECT_EQ(containerLog().opened[0], c.archive) << c.path;
      ASSERT_EQ(containerLog().members.size(), 1u) << c.path;
      EXPECT_EQ(containerLog().members[0], c.member) << c.path;
    }
  }
}

// openFile must stop at the failed open(), before it asks the container for a member.
TEST_F(FileContainers, ContainerThatCannotBeOpenedGivesNothing) {
  containerLog().openAnswer = false;
  EXPECT_TRUE(SERI::IFileContainer::CFactory::getInstance().openContainer("x.tst").isNull());
  EXPECT_TRUE(SERI::IFileContainer::CFactory::getInstance().openFile("x.tst|a.xml").isNull());
  EXPECT_TRUE(containerLog().members.empty());
}

TEST_F(FileContainers, UnregisteredExtensionGivesNothing) {
  EXPECT_TRUE(SERI::IFileContainer::CFactory::getInstance().openContainer("x.zip").isNull());
  EXPECT_TRUE(containerLog().opened.empty());
}

// With no dot the whole path serves as the extension: "NOEXT" finds "noext", while the callback
// still gets the original spelling.
TEST_F(FileContainers, PathWithoutDotIsLookedUpWhole) {
  SERI::IFileContainer::CFactory::getInstance().releaseContainer("NOEXT");
  EXPECT_EQ(containerLog().released, (std::vector<std::string>{"other:NOEXT"}));
}

TEST_F(FileContainers, EmptyPathReleasesEveryKind) {
  SERI::IFileContainer::CFactory::getInstance().releaseContainer("");
  // Each release function gets the empty path. "noext" comes before "tst" although it was
  // registered second, so the order is not that of registration.
  EXPECT_EQ(containerLog().released, (std::vector<std::string>{"other:", ""}));
  containerLog().released.clear();
  SERI::IFileContainer::CFactory::getInstance().releaseContainer("a.Tst");
  EXPECT_EQ(containerLog().released, (std::vector<std::string>{"a.Tst"}));
}

// "tst" collides with the "TST" of the suite's setup, since both fold to the same key.
TEST_F(FileContainers, DuplicateExtensionIsAnAssertion) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] {
              SERI::IFileContainer::CFactory::getInstance().registerExtension("tst", &openTst,
                                                                              &releaseTst);
            }),
            "seri/defaultconfig/ifilecontainer");
}

}  // namespace
}  // namespace factories_test
