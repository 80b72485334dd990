// The ZIP file handler: containers by name through the container factory,
// members by "archive|member" paths, release, and the end of the handler.
#include "storage/pla/zip_file_handler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/text_file.h"
#include "storage/fsai/file_access.h"
#include "support/data_root.h"
#include "support/zip_archive.h"

namespace zip_file_handler_test {
namespace {

using SERI::IFileContainer;

std::string readAll(FSAI::IReader& reader) {
  std::string out;
  char buffer[1000];
  std::int32_t n = 0;
  while ((n = reader.read(buffer, sizeof(buffer))) > 0) out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

class ZipHandler : public ::testing::Test {
 protected:
  IFileContainer::CFactory& factory() { return IFileContainer::CFactory::getInstance(); }

  vyxtest::CDataRoot root_;
  PLA::CZIPFileHandler handler_;
};

TEST_F(ZipHandler, KeepsOneContainerPerNameAsAskedFor) {
  root_.write("a.zip", vyxtest::makeZip({{"m", "from a"}}));
  root_.write("A.zip", vyxtest::makeZip({{"m", "from A"}}));
  auto first = factory().openContainer("a.zip");
  auto second = factory().openContainer("a.zip");
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(first.get(), second.get()) << "a proxy each";
  EXPECT_EQ(handler_.getContainerCount(), 1u);
  auto other = factory().openContainer("A.zip");
  EXPECT_EQ(handler_.getContainerCount(), 2u);
  EXPECT_EQ(readAll(*other->openFile("m")), "from A");
}

TEST_F(ZipHandler, ReadsMembersNamedByArchiveAndMember) {
  root_.write("scripts.zip", vyxtest::makeZip({{"Start.xml", "<OBJECT/>"}}));
  auto reader = factory().openFile("scripts.zip|start.XML");
  ASSERT_FALSE(reader.isNull());
  EXPECT_EQ(readAll(*reader), "<OBJECT/>");
  EXPECT_TRUE(factory().openFile("scripts.zip|absent.xml").isNull());
  EXPECT_TRUE(factory().openFile("absent.zip|start.xml").isNull());
}

// A stored object larger than the byte-stream file reader's window.
class CRecord final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "CRecord"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::string> text("Text", &text_);
    SERI::CSimpleAttribute<std::int32_t> number("Number", &number_);
    context.addSimple(text);
    context.addSimple(number);
  }
  std::uint16_t getObjectId() const override { return 3; }
  void setObjectId(std::uint16_t) override {}

  std::string text_;
  std::int32_t number_ = 0;
};

TEST_F(ZipHandler, AnObjectIsReadFromAMemberThroughTheFileInput) {
  CRecord stored;
  for (int i = 0; i < 3000; ++i) stored.text_ += static_cast<char>('a' + i % 26);
  stored.number_ = -77;
  std::string bytes;
  {
    SERI::CBinaryBufferWriter writer(bytes);
    SERI::CObj2ByteStream(&writer).doWriteObject(stored);
  }
  std::string padded = bytes;
  padded += std::string(20000, '\0');  // more than one window of the file reader
  root_.write("objects.zip", vyxtest::makeZip({{"record.bin", padded}}));
  CRecord read;
  SERI::CTextFileInput input("objects.zip|record.bin", "", 3, false);
  ASSERT_TRUE(input.isGood());
  input.doReadObject(read);
  EXPECT_EQ(input.getState(), SERI::eStateOk);
  EXPECT_EQ(read.text_, stored.text_);
  EXPECT_EQ(read.number_, -77);
}

TEST_F(ZipHandler, ReleasingClosesTheContainersSoTheNextUseReadsTheArchiveAgain) {
  root_.write("one.zip", vyxtest::makeZip({{"m", "first"}}));
  root_.write("two.zip", vyxtest::makeZip({{"m", "first"}}));
  auto one = factory().openContainer("one.zip");
  auto two = factory().openContainer("two.zip");
  EXPECT_EQ(one->getFileSize("m"), 5);
  EXPECT_EQ(two->getFileSize("m"), 5);
  root_.write("one.zip", vyxtest::makeZip({{"m", "second!"}}));
  root_.write("two.zip", vyxtest::makeZip({{"m", "second!"}}));
  factory().releaseContainer("one.zip");
  EXPECT_EQ(one->getFileSize("m"), 7);
  EXPECT_EQ(two->getFileSize("m"), 5) << "still open";
  factory().releaseContainer("");
  EXPECT_EQ(two->getFileSize("m"), 7);
}

TEST_F(ZipHandler, TheThreadThatHoldsAMemberMayGoOnReadingAndAMissingMemberHoldsNothing) {
  root_.write("a.zip", vyxtest::makeZip({{"x", "ex"}, {"y", "why"}}));
  auto x = factory().openFile("a.zip|x");
  ASSERT_FALSE(x.isNull());
  // The lock is held by this thread: it may take it again.
  EXPECT_EQ(readAll(*factory().openFile("a.zip|y")), "why");
  x = IFileContainer::TReaderPtr();
  EXPECT_TRUE(factory().openFile("a.zip|z").isNull());
  // Nothing is held now: another thread gets through.
  std::string fromThere;
  std::thread other([&] { fromThere = readAll(*factory().openFile("a.zip|x")); });
  other.join();
  EXPECT_EQ(fromThere, "ex");
}

// What happened, in order, on any thread; a waiter wakes at every entry.
class CEventLog {
 public:
  static void add(const std::string& entry) {
    {
      std::lock_guard lk(lock());
      entries().push_back(entry);
    }
    changed().notify_all();
  }
  static void noteWait() { add("other waits"); }
  // Waits until something is logged (a generous guard against a hang).
  static bool waitForAny() {
    std::unique_lock lk(lock());
    return changed().wait_for(lk, std::chrono::seconds(60), [] { return !entries().empty(); });
  }
  static std::vector<std::string> take() {
    std::lock_guard lk(lock());
    return std::exchange(entries(), {});
  }

 private:
  static std::mutex& lock() {
    static std::mutex m;
    return m;
  }
  static std::condition_variable& changed() {
    static std::condition_variable c;
    return c;
  }
  static std::vector<std::string>& entries() {
    static std::vector<std::string> all;
    return all;
  }
};

TEST_F(ZipHandler, AnotherThreadsAccessWaitsUntilTheMemberReaderGoes) {
  root_.write("a.zip", vyxtest::makeZip({{"x", "ex"}, {"y", "why"}}));
  CEventLog::take();
  auto x = factory().openFile("a.zip|x");
  ASSERT_FALSE(x.isNull());
  PLA::detail::setLockWaitHook(&CEventLog::noteWait);
  std::thread other([this] { CEventLog::add("other read " + readAll(*factory().openFile("a.zip|y"))); });
  // The other thread now waits for the lock, or (were it not held) has read.
  ASSERT_TRUE(CEventLog::waitForAny());
  EXPECT_EQ(readAll(*x), "ex");
  CEventLog::add("reader gone");
  x = IFileContainer::TReaderPtr();
  other.join();
  PLA::detail::setLockWaitHook(nullptr);
  EXPECT_EQ(CEventLog::take(), (std::vector<std::string>{"other waits", "reader gone", "other read why"}));
}

TEST(ZipHandlerEnd, WithoutAHandlerNoZipArchiveOpens) {
  vyxtest::CDataRoot root;
  root.write("a.zip", vyxtest::makeZip({{"m", "x"}}));
  auto proxy = IFileContainer::TContainerPtr();
  {
    PLA::CZIPFileHandler handler;
    proxy = IFileContainer::CFactory::getInstance().openContainer("a.zip");
    ASSERT_FALSE(proxy.isNull());
  }
  EXPECT_TRUE(IFileContainer::CFactory::getInstance().openContainer("a.zip").isNull());
  EXPECT_EQ(proxy->getFileSize("m"), 1) << "a proxy outlives the handler";
}

}  // namespace
}  // namespace zip_file_handler_test
