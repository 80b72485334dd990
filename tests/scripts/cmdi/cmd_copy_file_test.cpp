#include "scripts/cmdi/cmd_copy_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/os/system_path.h"
#include "platform/os/temp_dir.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/memory_files.h"
#include "serialization/seri/text_stream.h"
#include "storage/fsawin32/file_access_factory.h"
#include "support/trace_capture.h"

namespace {

// A data root in a fresh folder with the system's file-access factory.
class CopyFileCommand : public ::testing::Test {
 protected:
  CopyFileCommand() {
    osl::setDataRoot(root_.path() + "/AppData");
    osl_test::writeText(root_ / "AppData/backup/user.xml", "<user/>");
    osl_test::writeText(root_ / "AppData/a.b/c", "abc");
    osl_test::writeText(root_ / "outside.txt", "secret");
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
  }
  ~CopyFileCommand() override {
    FSAI::IAbstractFactory::destroyInstance();
    osl::setDataRoot("");
  }

  CMDI::ECmdResult run(const std::string& source, const std::string& destination,
                       std::int32_t backupNr) {
    CMDI::CCmdCopyFile command;
    command.sourcePath = source;
    command.destinationPath = destination;
    command.backupNr = backupNr;
    int calls = 0;
    command.start(&session_, [&](CMDI::ICmd&, CMDI::ECmdResult) { ++calls; });
    EXPECT_EQ(calls, 1);
    return command.getResult();
  }

  std::string inRoot(const std::string& relative) { return osl_test::readText(root_ / ("AppData/" + relative)); }

  osl_test::CTempDir root_;
  CMDI::CCmdSession session_{"CSI"};
};

TEST_F(CopyFileCommand, BackupNumberGoesBeforeTheLastDot) {
  struct Case {
    const char* destination;
    std::int32_t backupNr;
    const char* target;
  };
  static constexpr std::array<Case, 5> cases{{
      {"backup/user.xml", 3, "backup/user3.xml"},
      {"backup/user.xml", 0, "backup/user.xml"},
      {"backup/user.xml", -2, "backup/user.xml"},
      {"a.b/c", 2, "a2.b/c"},
      {"noext", 4, "noext4"},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(CMDI::CCmdCopyFile::targetPath(c.destination, c.backupNr), c.target) << c.destination;
  }
}

TEST_F(CopyFileCommand, CopiesInsideTheDataRoot) {
  EXPECT_EQ(run("backup/user.xml", "backup/user.xml.tmp", 0), CMDI::eCmdSucceeded);
  EXPECT_EQ(inRoot("backup/user.xml.tmp"), "<user/>");
  EXPECT_EQ(run("V:\\backup\\user.xml", "backup\\user.xml", 3), CMDI::eCmdSucceeded);
  EXPECT_EQ(inRoot("backup/user3.xml"), "<user/>");
}

TEST_F(CopyFileCommand, CopiesFilesLargerThanOneBlock) {
  std::string big(10000, 'x');
  big[9999] = 'y';
  osl_test::writeText(root_ / "AppData/big.bin", big);
  EXPECT_EQ(run("big.bin", "big2.bin", 0), CMDI::eCmdSucceeded);
  EXPECT_EQ(inRoot("big2.bin"), big);
}

TEST_F(CopyFileCommand, PathsLeavingTheDataRootFailWithTheCommandText) {
  struct Case {
    const char* source;
    const char* destination;
  };
  const std::string hostOutside = root_ / "outside.txt";
  const std::array<Case, 5> cases{{
      {"../outside.txt", "stolen.txt"},
      {hostOutside.c_str(), "stolen.txt"},
      {"backup/user.xml", "../escaped.xml"},
      {"backup/user.xml", "/tmp/escaped.xml"},
      {"missing.xml", "copy.xml"},
  }};
  for (const Case& c : cases) {
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(run(c.source, c.destination, 0), CMDI::eCmdFailed) << c.source;
    ASSERT_EQ(trace.lines.size(), 1u) << c.source;
    EXPECT_EQ(trace.lines[0], std::string("CSI/Error/Default> CCmdCopyFile: Failed to copy from ") +
                                  c.source + " to " + c.destination);
  }
  EXPECT_EQ(osl_test::readText(root_ / "AppData/stolen.txt"), "");
  EXPECT_EQ(osl_test::readText(root_ / "escaped.xml"), "");
}

TEST_F(CopyFileCommand, FailedCopyLeavesTheTargetAsItWas) {
  FSAI::IAbstractFactory::destroyInstance();
  auto* files = new seritest::CMemoryFiles;
  files->files["user.xml"] = std::string(5000, 'u');
  files->files["backup/user2.xml"] = "<old/>";
  files->shortPath = "user.xml";
  files->shortBy = 1;
  FSAI::IAbstractFactory::setInstance(files);
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(run("user.xml", "backup/user.xml", 2), CMDI::eCmdFailed);
  EXPECT_EQ(files->files["backup/user2.xml"], "<old/>");
  EXPECT_EQ(trace.count("Failed to copy from user.xml to backup/user2.xml"), 1u);
  FSAI::IAbstractFactory::destroyInstance();
  FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
}

TEST_F(CopyFileCommand, FailsWithoutAFileAccessFactory) {
  FSAI::IAbstractFactory::destroyInstance();
  EXPECT_EQ(run("backup/user.xml", "x.xml", 0), CMDI::eCmdFailed);
  FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
}

TEST_F(CopyFileCommand, AttributesInTheirOrderWithTheOptionalNumber) {
  CMDI::CCmdCopyFile command;
  command.sourcePath = "a";
  command.destinationPath = "b";
  std::string text;
  {
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2StringStreamer streamer(&writer);
    streamer.doWriteObject(command);
  }
  EXPECT_EQ(text, "CCmdCopyFile 0 \r\n  SourcePath=\"a\"\r\n  DestinationPath=\"b\"\r\n  BackupNr=0 \r\n\r\n");
}

TEST(CommandFactory, CreatesRegisteredCommandsByClassName) {
  CMDI::ICmdFactory factory;
  factory.registerCreator("CCmdCopyFile", [] () -> CMDI::ICmd* { return new CMDI::CCmdCopyFile; });
  std::unique_ptr<SERI::IComplexType> made(factory.create("CCmdCopyFile"));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->getClassName(), "CCmdCopyFile");
  EXPECT_EQ(factory.create("CCmdMissing"), nullptr);
}

}  // namespace
