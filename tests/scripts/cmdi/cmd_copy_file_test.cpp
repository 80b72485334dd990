/*
 * Runs the file copy command against real files in a temporary data root and checks which file it
 * writes, what it refuses and what it traces. The fixture sets up two process-wide things, the
 * data root and the file-access factory, and takes them down again. Its run() fills in a new
 * command, prepares it and then executes it on the session's thread, and hands back the single
 * outcome. Tests that swap or remove the factory put a fresh one back before they end.
 */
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
#include "scripts/script_fixture.h"
#include "support/trace_capture.h"

namespace cmd_copy_file_test {
namespace {

// A data root in a fresh folder with the system's file-access factory, and
// a session to run the command in.
class CopyFileCommand : public vyxtest::ScriptRuntime {
 protected:
  // The file outside.txt lies beside AppData, in the same temporary folder but above the data
  // root, so that a path with ".." has something real to reach.
  CopyFileCommand() {
    osl::setDataRoot(root_.path() + "/AppData");
    osl_test::writeText(root_ / "AppData/backup/user.xml", "<user/>");
    osl_test::writeText(root_ / "AppData/a.b/c", "abc");
    osl_test::writeText(root_ / "outside.txt", "secret");
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory);
  }
  // The body runs before root_ is destroyed, so the data root stops pointing into the folder while
  // the folder still exists.
  ~CopyFileCommand() override {
    FSAI::deleteFileAccessFactory();
    osl::setDataRoot("");
  }

  // Runs a new command in the session; answers its outcome, which must be
  // its only one.
  vyxtest::ECmdOutcome run(const std::string& source, const std::string& destination,
                           std::int32_t backupNr) {
    auto& command = keep(new CMDI::CCmdCopyFile);
    command.sourcePath = source;
    command.destinationPath = destination;
    command.backupNr = backupNr;
    vyxtest::CCmdRecorder recorder(sessionThread());
    sessionRunner().run([&] {
      command.prepare(&session());
      command.execute(&recorder);
    });
    // A second outcome would be a fault that last() alone could not show.
    EXPECT_EQ(recorder.outcomes().size(), 1u);
    return recorder.last();
  }

  std::string inRoot(const std::string& relative) { return osl_test::readText(root_ / ("AppData/" + relative)); }

  osl_test::CTempDir root_;
};

TEST_F(CopyFileCommand, BackupNumberGoesBeforeTheLastDot) {
  struct Case {
    const char* destination;
    std::int32_t backupNr;
    const char* target;
  };
  // The last dot is looked for in the whole path, not in the file name. For "a.b/c" with 2 it sits
  // in the folder's name, which gives "a2.b/c". Without a dot the number goes at the end, and 0 or
  // a negative number changes nothing.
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
  EXPECT_EQ(run("backup/user.xml", "backup/user.xml.tmp", 0), vyxtest::eCmdSucceeded);
  EXPECT_EQ(inRoot("backup/user.xml.tmp"), "<user/>");
  // The prefix "V:\" and backslashes lead to the same file as the relative path above, and the
  // number 3 is put into the target's name.
  EXPECT_EQ(run("V:\\backup\\user.xml", "backup\\user.xml", 3), vyxtest::eCmdSucceeded);
  EXPECT_EQ(inRoot("backup/user3.xml"), "<user/>");
}

TEST_F(CopyFileCommand, CopiesFilesLargerThanOneBlock) {
  std::string big(10000, 'x');
  // The odd last byte makes a lost tail or a block written twice show up in the comparison.
  big[9999] = 'y';
  osl_test::writeText(root_ / "AppData/big.bin", big);
  EXPECT_EQ(run("big.bin", "big2.bin", 0), vyxtest::eCmdSucceeded);
  EXPECT_EQ(inRoot("big2.bin"), big);
}

TEST_F(CopyFileCommand, PathsLeavingTheDataRootFailWithTheCommandText) {
  struct Case {
    const char* source;
    const char* destination;
  };
  // The cases keep a pointer into this string, so it must live as long as they do.
  const std::string hostOutside = root_ / "outside.txt";
  // Four rows leave the root, by ".." or by a full path, at the source or at the destination. The
  // fifth stays inside but names no file, and is reported with the same text.
  const std::array<Case, 5> cases{{
      {"../outside.txt", "stolen.txt"},
      {hostOutside.c_str(), "stolen.txt"},
      {"backup/user.xml", "../escaped.xml"},
      {"backup/user.xml", "/tmp/escaped.xml"},
      {"missing.xml", "copy.xml"},
  }};
  for (const Case& c : cases) {
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(run(c.source, c.destination, 0), vyxtest::eCmdFailed) << c.source;
    EXPECT_EQ(trace.count("CCmdCopyFile: "), 1u) << c.source;
    EXPECT_EQ(trace.count(std::string("CMDI/Error/Default> CCmdCopyFile: Failed to copy from ") +
                          c.source + " to " + c.destination),
              1u);
  }
  // A file that is not there reads as an empty text, so these two lines check that nothing was
  // written.
  EXPECT_EQ(osl_test::readText(root_ / "AppData/stolen.txt"), "");
  EXPECT_EQ(osl_test::readText(root_ / "escaped.xml"), "");
}

TEST_F(CopyFileCommand, FailedCopyLeavesTheTargetAsItWas) {
  FSAI::deleteFileAccessFactory();
  // The test keeps this pointer to look into the files after the run. It is good until the factory
  // is deleted, so the checks come before that.
  auto* files = new seritest::CMemoryFiles;
  files->files["user.xml"] = std::string(5000, 'u');
  files->files["backup/user2.xml"] = "<old/>";
  files->shortPath = "user.xml";
  files->shortBy = 1;
  FSAI::setFileAccessFactory(files);
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(run("user.xml", "backup/user.xml", 2), vyxtest::eCmdFailed);
  EXPECT_EQ(files->files["backup/user2.xml"], "<old/>");
  // The trace names the target with its number, user2.xml, not the destination that was given.
  EXPECT_EQ(trace.count("Failed to copy from user.xml to backup/user2.xml"), 1u);
  FSAI::deleteFileAccessFactory();
  FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory);
}

TEST_F(CopyFileCommand, FailsWithoutAFileAccessFactory) {
  FSAI::deleteFileAccessFactory();
  EXPECT_EQ(run("backup/user.xml", "x.xml", 0), vyxtest::eCmdFailed);
  // The fixture's destructor deletes the factory, so one is put back for it.
  FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory);
}

TEST_F(CopyFileCommand, AttributesInTheirOrderWithTheOptionalNumber) {
  CMDI::CCmdCopyFile command;
  command.sourcePath = "a";
  command.destinationPath = "b";
  std::string text;
  {
    // The inner block ends the writer's life before the text is compared.
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2StringStreamer streamer(&writer);
    streamer.doWriteObject(command);
  }
  // BackupNr is written out even when it is 0.
  EXPECT_EQ(text, "CCmdCopyFile 0 \r\n  SourcePath=\"a\"\r\n  DestinationPath=\"b\"\r\n  BackupNr=0 \r\n\r\n");
}


}  // namespace
}  // namespace cmd_copy_file_test
