// The EEPROM-kept parameter values: their "Values" stream, where they come
// from at the start (the EEPROM block, else the backup file), the two header
// words, when they are written, and what a writer killed part way leaves.
#include "parameters/pari/param_eeprom_archive.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "support/eeprom_image.h"
#include "support/full_volume.h"
#include "support/test_io_points.h"
#include "support/trace_capture.h"

namespace param_eeprom_archive_test {
namespace {

using PARI::CParameter;
using PARI::CParameterEEPromArchive;
using PARI::CRwParamSet;
using PARI::CVariant;
using PARI::TVariantPtr;

// EEPROM-kept ids (catalogue flag 0x40) of several types, and one that is not.
constexpr std::int32_t kBalanceDone = PARI::SRC_CALIBRATION_BALANCE_DONE;  // bool
constexpr std::int32_t kFeedDogBalance = PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT;  // long
constexpr std::int32_t kDealerData = PARI::VYX_DEALER_DATA_1;  // string
constexpr std::int32_t kSpringRate = PARI::VYX_PFP_SPRING_RATE;  // float
constexpr std::int32_t kNotKept = PARI::VYX_CURRENT;

std::string bytesOf(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes += static_cast<char>(v);
  return bytes;
}

TVariantPtr longValue(std::int32_t value) { return TVariantPtr(new CVariant(value)); }
TVariantPtr textValue(const char* text) { return TVariantPtr(new CVariant(text)); }

std::int32_t longOf(const TVariantPtr& value) { return value.isNull() ? -999 : value->getLong(); }

// A set of members whose TEMP layer holds the values.
void put(CRwParamSet& set, std::int32_t id, CVariant* value) {
  const PARI::TParameterPtr parameter(new CParameter(id));
  if (value != nullptr) parameter->setTemp(value);
  set.add(parameter);
}

// ---- the "Values" stream ----

TEST(EepromValuesStream, OneBoolIsItsCountIdTypeAndValue) {
  CRwParamSet set;
  put(set, 263, new CVariant(true));
  std::string bytes;
  CParameterEEPromArchive::writeValues(set, bytes);
  EXPECT_EQ(bytes, bytesOf({0x01, 0, 0, 0, 0x07, 0x01, 0x01, 0, 0x01, 0}));
}

TEST(EepromValuesStream, EveryTypeAndNoValueComeBackAsWritten) {
  CRwParamSet set;
  put(set, 1, new CVariant(true));
  put(set, 2, new CVariant(std::int32_t{-7}));
  put(set, 3, new CVariant(2.5F));
  put(set, 4, new CVariant("text"));
  put(set, 5, new CVariant(std::vector<std::int32_t>{1, -2}));
  put(set, 6, new CVariant(std::vector<double>{0.5}));
  put(set, 7, new CVariant(std::vector<std::string>{"a", "bc"}));
  put(set, 8, new CVariant(new BTI::CByteArray("\x01\x02", 2)));
  put(set, 9, nullptr);
  std::string bytes;
  CParameterEEPromArchive::writeValues(set, bytes);
  CRwParamSet read;
  ASSERT_TRUE(CParameterEEPromArchive::readValues(bytes, read));
  ASSERT_EQ(read.size(), 9);
  std::string again;
  CParameterEEPromArchive::writeValues(read, again);
  EXPECT_EQ(again, bytes);
  EXPECT_EQ(read.getParameterById(7)->getValue(PARI::TEMP, true)->getStringVector(),
            (std::vector<std::string>{"a", "bc"}));
  EXPECT_TRUE(read.getParameterById(9)->getValue(PARI::TEMP, true)->isNull());
}

// Nothing of a stream that does not read whole reaches the set.
TEST(EepromValuesStream, AStreamThatDoesNotReadWholeIsNotUsedAtAll) {
  const std::string good = bytesOf({2, 0, 0, 0, 0x07, 0x01, 1, 0, 1, 0, 0x08, 0x01, 2, 0, 5, 0, 0, 0});
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::array<Case, 6> kCases{{
      {"cut short", good.substr(0, good.size() - 1)},
      {"bytes left over", good + "x"},
      {"a negative id", bytesOf({1, 0, 0, 0, 0x00, 0x80, 2, 0, 5, 0, 0, 0})},
      {"a code of no type", bytesOf({1, 0, 0, 0, 0x07, 0x01, 9, 0})},
      {"more elements than bytes", bytesOf({0xFF, 0xFF, 0xFF, 0x7F, 0x07, 0x01, 0, 0})},
      {"nothing", ""},
  }};
  for (const Case& c : kCases) {
    CRwParamSet set;
    put(set, 74, new CVariant(std::int32_t{1}));
    vyxtest::CTraceCapture trace;
    EXPECT_FALSE(CParameterEEPromArchive::readValues(c.bytes, set)) << c.what;
    EXPECT_EQ(set.size(), 1) << c.what;
    EXPECT_EQ(trace.count("CParameterEEPromArchive: the stored values are damaged and not used"),
              1u)
        << c.what;
  }
  CRwParamSet set;
  EXPECT_TRUE(CParameterEEPromArchive::readValues(good, set));
  EXPECT_EQ(set.size(), 2);
}

// ---- the archive over the EEPROM ----

class EepromArchive : public ::testing::Test {
 protected:
  // The "Values" stream of the given long values.
  static std::string valuesOf(std::initializer_list<std::pair<std::int32_t, std::int32_t>> values) {
    CRwParamSet set;
    for (const auto& [id, value] : values) put(set, id, new CVariant(value));
    std::string bytes;
    CParameterEEPromArchive::writeValues(set, bytes);
    return bytes;
  }
  std::string blockText() {
    std::string text;
    const FSAI::IEepromDevice::CAcquire acquire;
    EXPECT_TRUE(eeprom_.device().readParamData(text));
    return text;
  }
  void writeBlock(const std::string& text) {
    const FSAI::IEepromDevice::CAcquire acquire;
    ASSERT_TRUE(eeprom_.device().writeParamData(text));
  }

  vyxtest::CEepromImage eeprom_;
};

TEST_F(EepromArchive, TakesItsValuesFromTheEepromBlock) {
  writeBlock(valuesOf({{kFeedDogBalance, 12}}));
  eeprom_.root().write(CParameterEEPromArchive::kBackupFileName, valuesOf({{kFeedDogBalance, 99}}));
  CParameterEEPromArchive archive;
  EXPECT_EQ(longOf(archive.getValue(kFeedDogBalance)), 12) << "the EEPROM wins";
  EXPECT_FALSE(archive.isDirty());
  EXPECT_TRUE(archive.getValue(kSpringRate).isNull()) << "an id it never saw";
}

// A block that holds nothing, or none at all: the backup file supplies the
// values, which go to the EEPROM at once.
TEST_F(EepromArchive, AnEmptyBlockTakesTheBackupFileAndWritesItBack) {
  const std::string backup = valuesOf({{kBalanceDone, 1}, {kFeedDogBalance, 3}, {kDealerData, 0}});
  for (const bool emptyBlock : {false, true}) {
    if (emptyBlock) writeBlock(valuesOf({}));
    eeprom_.root().write(CParameterEEPromArchive::kBackupFileName, backup);
    vyxtest::CTraceCapture trace;
    CParameterEEPromArchive archive;
    EXPECT_EQ(archive.getValueCount(), 3) << emptyBlock;
    EXPECT_EQ(longOf(archive.getValue(kFeedDogBalance)), 3) << emptyBlock;
    EXPECT_EQ(trace.count("PARI/Warning/Default> CParameterEEPromArchive read EEPromParams from "
                          "Backupfile: ParamEEPromBackup.bin"),
              1u);
    EXPECT_EQ(blockText(), backup) << emptyBlock;
    EXPECT_FALSE(archive.isDirty());
  }
}

TEST_F(EepromArchive, ABackupFileThatIsDamagedOrMissingIsIgnored) {
  struct Case {
    const char* what;
    bool present;
    std::string bytes;
  };
  const std::array<Case, 3> kCases{{
      {"empty", true, ""},
      {"cut short", true, bytesOf({5, 0, 0, 0})},
      {"missing", false, ""},
  }};
  for (const Case& c : kCases) {
    if (c.present) {
      eeprom_.root().write(CParameterEEPromArchive::kBackupFileName, c.bytes);
    } else {
      (void)FSAI::getFileAccessFactory()->deleteFile(CParameterEEPromArchive::kBackupFileName);
    }
    CParameterEEPromArchive archive;
    EXPECT_EQ(archive.getValueCount(), 0) << c.what;
    EXPECT_FALSE(archive.isDirty()) << c.what;
  }
}

// A folder where the backup file belongs is named (once, though it is tried
// at the start and at every synchronisation); the EEPROM keeps the values.
TEST_F(EepromArchive, ABackupFileThatIsAFolderIsNamedAndTheEepromStillKeepsTheValues) {
  const std::string backup = eeprom_.root().file(CParameterEEPromArchive::kBackupFileName);
  ASSERT_TRUE(std::filesystem::create_directory(backup));
  vyxtest::CTraceCapture trace;
  CParameterEEPromArchive archive;
  archive.setValue(kDealerData, textValue("dealer"));
  archive.synchronizeEEProm();
  archive.setValue(kDealerData, textValue("other"));
  archive.synchronizeEEProm();
  EXPECT_EQ(trace.count("FSAWin32/Error/Default> " + backup +
                        " is not a regular file (a folder); it is not opened"),
            1u);
  EXPECT_FALSE(archive.isDirty());
  CParameterEEPromArchive again;
  EXPECT_EQ(again.getValue(kDealerData)->getString(), "other");
}

TEST_F(EepromArchive, AValueThatIsNoLongerKeptInTheEepromIsDroppedAndTheBlockRewritten) {
  writeBlock(valuesOf({{kFeedDogBalance, 5}, {kNotKept, 7}}));
  vyxtest::CTraceCapture trace;
  CParameterEEPromArchive archive;
  EXPECT_EQ(trace.count("PARI/Warning/Default> CParameterEEPromArchive param:320 not supported "
                        "in EEPROM anymore"),
            1u);
  EXPECT_TRUE(archive.getValue(kNotKept).isNull());
  EXPECT_EQ(blockText(), valuesOf({{kFeedDogBalance, 5}}));
  EXPECT_EQ(eeprom_.root().read(CParameterEEPromArchive::kBackupFileName),
            valuesOf({{kFeedDogBalance, 5}}));
}

TEST_F(EepromArchive, ContrastAndBrightnessLiveInTheirHeaderWords) {
  CParameterEEPromArchive archive;
  EXPECT_EQ(longOf(archive.getValue(PARI::VYX_DISPLAY_CONTRAST)), 35) << "after a format";
  archive.setValue(PARI::VYX_DISPLAY_CONTRAST, longValue(40));
  archive.setValue(PARI::VYX_DISPLAY_BRIGHTNESS, longValue(60));
  EXPECT_FALSE(archive.isDirty());
  EXPECT_EQ(archive.getValueCount(), 0);
  EXPECT_EQ(vyxtest::wordAt(eeprom_.image(), 16), 40u);
  EXPECT_EQ(vyxtest::wordAt(eeprom_.image(), 20), 60u);
  EXPECT_EQ(longOf(archive.getValue(PARI::VYX_DISPLAY_CONTRAST)), 40);
  EXPECT_EQ(longOf(archive.getValue(PARI::VYX_DISPLAY_BRIGHTNESS)), 60);
}

TEST_F(EepromArchive, OnlyAChangedValueMakesTheNextSynchronisationWrite) {
  CParameterEEPromArchive archive;
  archive.setValue(kDealerData, textValue("dealer"));
  EXPECT_TRUE(archive.isDirty());
  archive.synchronizeEEProm();
  EXPECT_FALSE(archive.isDirty());
  const std::string written = blockText();
  archive.setValue(kDealerData, textValue("dealer"));
  EXPECT_FALSE(archive.isDirty()) << "the same value";
  archive.setValue(kDealerData, textValue("other"));
  EXPECT_TRUE(archive.isDirty());
  archive.setValue(kDealerData, TVariantPtr());
  EXPECT_TRUE(archive.getValue(kDealerData).isNull());
  archive.synchronizeEEProm();
  EXPECT_NE(blockText(), written);
  EXPECT_EQ(eeprom_.root().read(CParameterEEPromArchive::kBackupFileName), blockText());
}

// A backup brought back from the stick: its EEPROM-kept values go over the
// kept ones and to the EEPROM at once, so the next start keeps them; values
// it does not name stay, ids that are not kept are left out, and a damaged
// stream changes nothing.
TEST_F(EepromArchive, TakenValuesGoOverTheKeptOnesAndToTheEepromAtOnce) {
  writeBlock(valuesOf({{kFeedDogBalance, 5}, {kBalanceDone, 1}}));
  CParameterEEPromArchive archive;
  CRwParamSet taken;
  ASSERT_TRUE(archive.takeValues(valuesOf({{kFeedDogBalance, 8}, {kNotKept, 7}}), taken));
  EXPECT_EQ(taken.size(), 1);
  EXPECT_EQ(taken.getParameterById(kFeedDogBalance)->getValue(PARI::TEMP, true)->getLong(), 8);
  EXPECT_FALSE(archive.isDirty());
  EXPECT_EQ(blockText(), valuesOf({{kBalanceDone, 1}, {kFeedDogBalance, 8}}));
  EXPECT_EQ(eeprom_.root().read(CParameterEEPromArchive::kBackupFileName), blockText());
  CParameterEEPromArchive next;
  EXPECT_EQ(longOf(next.getValue(kFeedDogBalance)), 8) << "the next start";
  EXPECT_TRUE(next.getValue(kNotKept).isNull());

  CRwParamSet none;
  EXPECT_FALSE(archive.takeValues(bytesOf({5, 0, 0, 0}), none));
  EXPECT_EQ(none.size(), 0);
  EXPECT_EQ(longOf(archive.getValue(kFeedDogBalance)), 8);
}

TEST_F(EepromArchive, AFailedEepromWriteKeepsTheChangeAndStillWritesTheBackupFile) {
  CParameterEEPromArchive archive;
  archive.setValue(kDealerData, TVariantPtr(new CVariant(std::string(3000, 'd'))));
  vyxtest::CTraceCapture trace;
  archive.synchronizeEEProm();
  EXPECT_TRUE(archive.isDirty());
  EXPECT_EQ(trace.count("PARI/Error/Default> CParameterEEPromArchive::synchronizeEEProm failed!"),
            1u);
  EXPECT_GT(eeprom_.root().read(CParameterEEPromArchive::kBackupFileName).size(), 3000u);
}

TEST_F(EepromArchive, ABackupFileThatCannotBeWrittenIsReportedWithItsReasonAndStaysWhole) {
  CParameterEEPromArchive archive;
  archive.setValue(kDealerData, textValue("dealer"));
  archive.synchronizeEEProm();
  const std::string before = eeprom_.root().read(CParameterEEPromArchive::kBackupFileName);
  archive.setValue(kDealerData, textValue("other"));
  vyxtest::CTraceCapture trace;
  {
    vyxtest::CFullVolume full;
    archive.synchronizeEEProm();
  }
  EXPECT_EQ(trace.count("CParameterEEPromArchive: the backup " +
                        eeprom_.root().file(CParameterEEPromArchive::kBackupFileName) +
                        " cannot be written: No space left on device"),
            1u);
  EXPECT_EQ(eeprom_.root().read(CParameterEEPromArchive::kBackupFileName), before);
}

TEST(EepromArchiveWithoutDevice, TakesTheBackupFileAndWritesNothing) {
  vyxtest::CDataRoot root;
  CRwParamSet set;
  put(set, kFeedDogBalance, new CVariant(std::int32_t{8}));
  std::string backup;
  CParameterEEPromArchive::writeValues(set, backup);
  root.write(CParameterEEPromArchive::kBackupFileName, backup);
  CParameterEEPromArchive archive;
  EXPECT_EQ(longOf(archive.getValue(kFeedDogBalance)), 8);
  EXPECT_EQ(longOf(archive.getValue(PARI::VYX_DISPLAY_CONTRAST)), -999) << "no header word";
  archive.setValue(kFeedDogBalance, longValue(9));
  archive.synchronizeEEProm();
  EXPECT_TRUE(archive.isDirty());
  EXPECT_EQ(root.read(CParameterEEPromArchive::kBackupFileName), backup);
  EXPECT_FALSE(root.exists("EEPROM"));
}

// Packers of several subsystems store and load at once, while other users
// of the EEPROM hold its lock; the archive takes its lock before the
// device's, so none of them waits for another for ever.
TEST_F(EepromArchive, PackersAndOtherEepromUsersWorkAtOnce) {
  CParameterEEPromArchive archive;
  std::atomic<bool> stop{false};
  std::thread other([&] {
    while (!stop) {
      const FSAI::IEepromDevice::CAcquire acquire;
      std::int32_t value = 0;
      EXPECT_TRUE(eeprom_.device().readHeaderWord(1, value));
    }
  });
  std::vector<std::thread> packers;
  for (const std::int32_t id : {kFeedDogBalance, kSpringRate}) {
    packers.emplace_back([&archive, id] {
      for (std::int32_t i = 0; i < 8; ++i) {
        archive.setValue(id, longValue(i));
        archive.synchronizeEEProm();
        EXPECT_FALSE(archive.getValue(id).isNull());
      }
    });
  }
  for (std::thread& packer : packers) packer.join();
  stop = true;
  other.join();
  CParameterEEPromArchive next;
  EXPECT_EQ(longOf(next.getValue(kFeedDogBalance)), 7);
  EXPECT_EQ(longOf(next.getValue(kSpringRate)), 7);
}

// ---- a writer killed part way ----

// The simulated bus that, once armed, stops its process for good once the
// given number of writes is done (before the first one for 0), telling the
// test through a pipe first.
class CStoppingBus final : public vyxtest::TTestPoint<IOPI::IIicDevice> {
 public:
  std::int32_t getSize() override { return inner_.getSize(); }
  void read(std::int32_t address, std::uint8_t* buffer, std::int32_t length,
            IOPI::IStreamerClientCB* callback) override {
    inner_.read(address, buffer, length, callback);
  }
  void write(std::int32_t address, const std::uint8_t* data, std::int32_t length,
             IOPI::IStreamerClientCB* callback) override {
    if (armed_ && writes_ == stopAfter_) stop();
    inner_.write(address, data, length, callback);
    if (armed_ && ++writes_ == stopAfter_) stop();
  }
  void arm(int stopAfter, int signalFd) {
    armed_ = true;
    writes_ = 0;
    stopAfter_ = stopAfter;
    signalFd_ = signalFd;
  }

 private:
  [[noreturn]] void stop() const {
    const char stopped = 's';
    (void)::write(signalFd_, &stopped, 1);
    for (;;) ::pause();  // until the test kills the process
  }

  PFE::CSimIIcDevice inner_;
  bool armed_ = false;
  int stopAfter_ = 0;
  int writes_ = 0;
  int signalFd_ = -1;
};

// The parameter block is written in three steps (length marked invalid,
// block, length); the backup file follows. A writer killed before any of
// them, or between two, leaves a start that reads the old values or the new
// ones, and an EEPROM block that is valid again after it.
TEST(EepromArchiveWrite, AWriterKilledBetweenItsStepsLeavesTheOldOrTheNewValues) {
  struct Case {
    int stopAfter;  // completed writes
    bool newValues;
  };
  constexpr std::array<Case, 4> kCases{{{0, false}, {1, false}, {2, false}, {3, true}}};
  for (const Case& c : kCases) {
    CStoppingBus bus;
    vyxtest::CEepromImage eeprom(&bus);
    {
      CParameterEEPromArchive first;
      first.setValue(kFeedDogBalance, longValue(1));
      first.setValue(kDealerData, textValue("old"));
      first.synchronizeEEProm();
      ASSERT_FALSE(first.isDirty());
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(pipeFds[0]);
      eeprom.restartDevice();
      CParameterEEPromArchive archive;
      archive.setValue(kFeedDogBalance, longValue(2));
      archive.setValue(kDealerData, textValue("new, and longer than the old text"));
      bus.arm(c.stopAfter, pipeFds[1]);
      archive.synchronizeEEProm();
      ::_exit(3);  // not reached: the bus stops the writer
    }
    ::close(pipeFds[1]);
    char stopped = 0;
    const ssize_t got = ::read(pipeFds[0], &stopped, 1);
    ::close(pipeFds[0]);
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_EQ(got, 1) << "the writer stopped where it was told to, after " << c.stopAfter;
    ASSERT_TRUE(WIFSIGNALED(status));

    eeprom.restartDevice();
    CParameterEEPromArchive next;
    EXPECT_EQ(longOf(next.getValue(kFeedDogBalance)), c.newValues ? 2 : 1) << c.stopAfter;
    EXPECT_EQ(next.getValue(kDealerData)->getString(),
              c.newValues ? "new, and longer than the old text" : "old")
        << c.stopAfter;
    std::string block;
    const FSAI::IEepromDevice::CAcquire acquire;
    EXPECT_TRUE(eeprom.device().readParamData(block)) << c.stopAfter;
  }
}

}  // namespace
}  // namespace param_eeprom_archive_test
