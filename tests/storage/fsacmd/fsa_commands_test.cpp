// The file-access script commands, run from script text as a script names
// them: writing files from byte values, making folders, saving, restoring
// and erasing the EEPROM image, and its header words.
#include "storage/fsacmd/fsa_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/host_files.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "serialization/seri/memory_files.h"
#include "support/eeprom_image.h"

namespace fsa_commands_test {
namespace {

using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;

// A list of numbers, as the script form writes one.
std::string dataList(const std::vector<std::uint32_t>& values) {
  std::string items;
  for (const std::uint32_t v : values) items += std::to_string(v) + " ";
  return "<Data SIZE=\"" + std::to_string(values.size()) + "\">" + items + "</Data>";
}

// A path as a quoted text of the script form, whose backslashes escape.
std::string pathValue(const std::string& path) {
  std::string escaped;
  for (const char c : path) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return value("Path", vyxtest::quoted(escaped));
}

CXmlCommand writeFile(const std::string& path, const std::vector<std::uint32_t>& data,
                      const char* truncate = nullptr) {
  std::string body = pathValue(path) + value("Flash", "1") + dataList(data);
  if (truncate != nullptr) body += value("Truncate", truncate);
  return {"CCmdFSAWriteFile", body};
}
CXmlCommand withPath(const char* type, const std::string& path) {
  return {type, pathValue(path) + value("Flash", "1")};
}
CXmlCommand readWord(std::int32_t address, const std::string& variable) {
  return {"CCmdFSAEepromReadFixedData",
          value("Address", std::to_string(address)) + value("Variable", quoted(variable))};
}
CXmlCommand writeWord(std::int32_t address, std::int32_t data) {
  return {"CCmdFSAEepromWriteFixedData",
          value("Address", std::to_string(address)) + value("Data", std::to_string(data))};
}

class FileAccessCommands : public vyxtest::ScriptRuntime {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    FSACmd::registerCommands();
  }

  // Runs the command as a script of its own; answers its outcome, with the
  // script's variable of that name (NaN when it has none).
  vyxtest::ECmdOutcome runCommand(const CXmlCommand& command, const std::string& variable = "",
                                  double* value = nullptr) {
    CMDI::CCmdExecuter* executer = loadExecuter(vyxtest::script({command}));
    if (executer == nullptr) return vyxtest::eCmdRunning;
    vyxtest::CExecuterRecorder outcome;
    execute(*executer, &outcome);
    oxf::VirtualClock::drain();
    if (value != nullptr) {
      CMDI::CVariableContext* variables = executer->getSession()->getVariableContext(false);
      *value = std::nan("");
      if (variables != nullptr) (void)variables->getValue(variable, *value);
    }
    terminate(*executer);
    const std::vector<std::string> outcomes = outcome.outcomes();
    EXPECT_EQ(outcomes.size(), 1u);
    if (outcomes.empty()) return vyxtest::eCmdRunning;
    return outcomes.back().rfind("successful", 0) == 0 ? vyxtest::eCmdSucceeded
                                                        : vyxtest::eCmdFailed;
  }
};

// ---- files and folders ----

class FileCommands : public FileAccessCommands {
 protected:
  vyxtest::CDataRoot root_;
};

TEST_F(FileCommands, AFileGetsTheLowByteOfEachValue) {
  EXPECT_EQ(runCommand(writeFile("PC_CARD\\bytes.bin", {65, 256, 511})), vyxtest::eCmdFailed)
      << "its folder does not exist";
  EXPECT_EQ(runCommand(writeFile("bytes.bin", {65, 256, 511})), vyxtest::eCmdSucceeded);
  EXPECT_EQ(root_.read("bytes.bin"), std::string("\x41\x00\xFF", 3));
  EXPECT_EQ(runCommand(writeFile("bytes.bin", {})), vyxtest::eCmdSucceeded);
  EXPECT_TRUE(root_.exists("bytes.bin"));
  EXPECT_EQ(root_.read("bytes.bin"), "") << "emptied";
}

TEST_F(FileCommands, WithoutTruncateTheStartIsOverwrittenAndTheRestKept) {
  root_.write("long.bin", "abcdefgh");
  EXPECT_EQ(runCommand(writeFile("long.bin", {'X', 'Y'}, "0")), vyxtest::eCmdSucceeded);
  EXPECT_EQ(root_.read("long.bin"), "XYcdefgh");
}

TEST_F(FileCommands, PathsLeavingTheDataRootAndFoldersFail) {
  for (const char* path : {"..\\escaped.bin", "/tmp/escaped.bin", "C:\\x.bin", "sub\\"}) {
    EXPECT_EQ(runCommand(writeFile(path, {1})), vyxtest::eCmdFailed) << path;
  }
  EXPECT_EQ(runCommand(withPath("CCmdFSADirectoryMake", "Backup")), vyxtest::eCmdSucceeded);
  EXPECT_TRUE(osl::isDirectory(root_.file("Backup")));
  EXPECT_EQ(runCommand(withPath("CCmdFSADirectoryMake", "backup")), vyxtest::eCmdFailed)
      << "exists";
  EXPECT_EQ(runCommand(withPath("CCmdFSADirectoryMake", "..\\outside")), vyxtest::eCmdFailed);
}

// Writes of a file in memory, of which one can be made to fail.
class CRecordingFiles final : public FSAI::IAbstractFactory {
 public:
  bool createDirectory(const std::string&) override { return false; }
  bool removeDirectory(const std::string&) override { return false; }
  bool deleteFile(const std::string&) override { return false; }
  bool renameFile(const std::string&, const std::string&) override { return false; }
  std::uint64_t getFreeSpace(const std::string&) override { return 0; }
  std::uint64_t getTotalSpace(const std::string&) override { return 0; }
  FSAI::TFileEnumeratorPtr createEnumerator(const std::string& pattern) override {
    return memory_.createEnumerator(pattern);
  }
  FSAI::IReader* createReader(bool external, const std::string& path) override {
    return memory_.createReader(external, path);
  }
  FSAI::IWriter* createWriter(bool, const std::string& path, bool) override {
    return new CWriter(*this, path);
  }

  std::vector<std::int32_t> writes;
  std::string written;
  bool failWrites = false;
  bool committed = false;

 private:
  class CWriter final : public FSAI::IWriter {
   public:
    CWriter(CRecordingFiles& owner, const std::string&) : owner_(owner) {}
    std::int32_t tell() override { return 0; }
    bool isOk() const override { return ok_; }
    bool seek(std::int32_t, std::int32_t) override { return ok_; }
    std::int32_t write(const void* data, std::int32_t count) override {
      owner_.writes.push_back(count);
      if (owner_.failWrites) {
        ok_ = false;
        return count / 2;
      }
      owner_.written.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
      return count;
    }
    bool commit() override {
      owner_.committed = ok_;
      return ok_;
    }

   private:
    CRecordingFiles& owner_;
    bool ok_ = true;
  };

  seritest::CMemoryFiles memory_;
};

class FileCommandsInMemory : public FileAccessCommands {
 protected:
  FileCommandsInMemory() : files_(new CRecordingFiles) { FSAI::setFileAccessFactory(files_); }
  ~FileCommandsInMemory() override { FSAI::deleteFileAccessFactory(); }
  CRecordingFiles* files_;
};

TEST_F(FileCommandsInMemory, BytesGoOutInPiecesOf4096) {
  EXPECT_EQ(runCommand(writeFile("big.bin", std::vector<std::uint32_t>(5000, 7))),
            vyxtest::eCmdSucceeded);
  EXPECT_EQ(files_->writes, (std::vector<std::int32_t>{4096, 904}));
  EXPECT_EQ(files_->written, std::string(5000, '\x07'));
  EXPECT_TRUE(files_->committed);
}

// A byte that does not reach the file fails the command: the file is not
// what the script asked for.
TEST_F(FileCommandsInMemory, AFailedWriteFailsTheCommand) {
  files_->failWrites = true;
  EXPECT_EQ(runCommand(writeFile("big.bin", {1, 2, 3})), vyxtest::eCmdFailed);
  EXPECT_FALSE(files_->committed);
}

TEST_F(FileAccessCommands, WithoutFileAccessTheFileCommandsFail) {
  EXPECT_EQ(runCommand(writeFile("a.bin", {1})), vyxtest::eCmdFailed);
  EXPECT_EQ(runCommand(withPath("CCmdFSADirectoryMake", "Backup")), vyxtest::eCmdFailed);
  EXPECT_EQ(runCommand(withPath("CCmdFSAEEpromBackupSave", "image.bin")), vyxtest::eCmdFailed);
}

// ---- the EEPROM ----

class EepromCommands : public FileAccessCommands {
 protected:
  vyxtest::CEepromImage eeprom_;
};

TEST_F(EepromCommands, AHeaderWordGoesIntoTheNamedVariable) {
  double word = 0;
  ASSERT_EQ(runCommand(writeWord(1, 4)), vyxtest::eCmdSucceeded);
  EXPECT_EQ(runCommand(readWord(1, "status"), "status", &word), vyxtest::eCmdSucceeded);
  EXPECT_EQ(word, 4.0) << "the update status";
  EXPECT_EQ(runCommand(readWord(62, "length"), "length", &word), vyxtest::eCmdSucceeded);
  EXPECT_EQ(word, -1.0) << "no parameter block after a format";
  EXPECT_EQ(runCommand(writeWord(62, 0)), vyxtest::eCmdSucceeded);
  EXPECT_EQ(vyxtest::wordAt(eeprom_.image(), 256), 0u);
}

TEST_F(EepromCommands, AnAddressOutsideTheHeaderFailsWithoutTouchingTheDevice) {
  double word = 0;
  for (const std::int32_t address : {63, -1, 255}) {
    EXPECT_EQ(runCommand(readWord(address, "x"), "x", &word), vyxtest::eCmdFailed) << address;
    EXPECT_TRUE(std::isnan(word)) << address;
    EXPECT_EQ(runCommand(writeWord(address, 7)), vyxtest::eCmdFailed) << address;
  }
  EXPECT_FALSE(eeprom_.root().exists("EEPROM")) << "not even checked";
}

TEST_F(EepromCommands, ASavedImageRestoresTheEepromAsItWas) {
  ASSERT_EQ(runCommand(writeWord(5, 123)), vyxtest::eCmdSucceeded);
  std::string full = eeprom_.image();
  full.resize(4096, '\x22');
  eeprom_.setImage(full);
  EXPECT_EQ(runCommand(withPath("CCmdFSAEEpromBackupSave", "image.bin")), vyxtest::eCmdSucceeded);
  EXPECT_EQ(eeprom_.root().read("image.bin"), full);
  ASSERT_EQ(runCommand(writeWord(5, 9)), vyxtest::eCmdSucceeded);
  EXPECT_EQ(runCommand(withPath("CCmdFSAEEpromBackupRestore", "image.bin")),
            vyxtest::eCmdSucceeded);
  EXPECT_EQ(eeprom_.image(), full);
}

TEST_F(EepromCommands, ARestoreTakesTheFirst4096BytesOfALongerFileAndRefusesAShorterOne) {
  ASSERT_EQ(runCommand(writeWord(5, 1)), vyxtest::eCmdSucceeded);
  const std::string before = eeprom_.image();
  eeprom_.root().write("short.bin", std::string(4095, 'x'));
  EXPECT_EQ(runCommand(withPath("CCmdFSAEEpromBackupRestore", "short.bin")), vyxtest::eCmdFailed);
  EXPECT_EQ(eeprom_.image(), before);
  EXPECT_EQ(runCommand(withPath("CCmdFSAEEpromBackupRestore", "missing.bin")), vyxtest::eCmdFailed);
  std::string longer(5000, 'y');
  longer.replace(0, 7, "ORVANEL");
  eeprom_.root().write("long.bin", longer);
  EXPECT_EQ(runCommand(withPath("CCmdFSAEEpromBackupRestore", "long.bin")), vyxtest::eCmdSucceeded);
  EXPECT_EQ(eeprom_.image(), longer.substr(0, 4096));
}

TEST_F(EepromCommands, AFormatErasesAllButTheReservedBlock) {
  std::string full(4096, '\x33');
  eeprom_.setImage(full);
  EXPECT_EQ(runCommand({"CCmdFSAFormatEeprom", ""}), vyxtest::eCmdSucceeded);
  EXPECT_EQ(eeprom_.image(), std::string(4080, '\xFF') + std::string(16, '\x33'));
}

TEST_F(FileAccessCommands, WithoutAnEepromDeviceTheEepromCommandsFail) {
  vyxtest::CDataRoot root;
  double word = 0;
  EXPECT_EQ(runCommand(readWord(1, "x"), "x", &word), vyxtest::eCmdFailed);
  EXPECT_EQ(runCommand(writeWord(1, 1)), vyxtest::eCmdFailed);
  EXPECT_EQ(runCommand({"CCmdFSAFormatEeprom", ""}), vyxtest::eCmdFailed);
  EXPECT_EQ(runCommand(withPath("CCmdFSAEEpromBackupSave", "a.bin")), vyxtest::eCmdFailed);
  root.write("a.bin", std::string(4096, 'a'));
  EXPECT_EQ(runCommand(withPath("CCmdFSAEEpromBackupRestore", "a.bin")), vyxtest::eCmdFailed);
}

TEST_F(FileAccessCommands, AllSevenAreMadeByTheirClassNames) {
  for (const char* name :
       {"CCmdFSAWriteFile", "CCmdFSADirectoryMake", "CCmdFSAEEpromBackupRestore",
        "CCmdFSAEEpromBackupSave", "CCmdFSAFormatEeprom", "CCmdFSAEepromWriteFixedData",
        "CCmdFSAEepromReadFixedData"}) {
    const std::unique_ptr<SERI::IComplexType> command(CMDI::getCmdFactory().create(name));
    ASSERT_NE(dynamic_cast<CMDI::ICmd*>(command.get()), nullptr) << name;
    EXPECT_STREQ(command->getClassName(), name);
  }
}

}  // namespace
}  // namespace fsa_commands_test
