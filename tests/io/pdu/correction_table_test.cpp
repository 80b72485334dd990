// Value correction: its worked interpolations and extrapolations, the tables
// it refuses, its rows' factory, and its table loaded through the
// persistence manager, first a double that hands over a stored text, then
// the real one importing the table's file.
#include "io/pdu/correction_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "serialization/seri/text_file.h"
#include "storage/pla/archive_creator_registry.h"
#include "storage/pla/class_class.h"
#include "storage/pla/flash_file_archive.h"
#include "storage/pla/persistence_mgr.h"
#include "storage/pla/storage_handler.h"
#include "support/data_root.h"
#include "support/persistence_double.h"
#include "support/real_persistence.h"
#include "support/stream_forms.h"
#include "support/system_runtime.h"
#include "system/sym/manager_slot.h"
#include "system/thm/thread_mgr.h"

namespace correction_table_test {
namespace {

using PDU::CCorrectionTable;
using PDU::CValueCorrection;
using TRow = CCorrectionTable::CKeyValuePair;
using TSlot = SYM::TManagerSlot<PLAI::IPersistenceMGR>;

constexpr const char* kTable = "ThreadTensionCorrection";

// A persistence manager that loads every object from the text of the stored
// form it was given, and answers as it is told.
class CPersistenceDouble final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool loadObject(SERI::IComplexType& object) override {
    // The request is noted before anything can fail, so a test sees that the table was asked for
    // even when the load is refused. The entry is class name and id, such as
    // "ThreadTensionCorrection/1".
    requests.push_back(std::string(object.getClassName()) + "/" + std::to_string(object.getObjectId()));
    // An empty text stands for an object that is not in the store: the load fails and the object
    // is left untouched.
    if (stored.empty()) return false;
    // The object is read before the answer is looked at. With `answer` false the table therefore
    // holds good rows although the load reports failure, so a user that looked at the rows instead
    // of the result would be caught.
    return vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, stored, object) == SERI::eStateOk && answer;
  }

  std::string stored;
  bool answer = true;
  std::vector<std::string> requests;
};

// The stored form of a table of the rows.
std::string storedTable(const std::vector<std::array<double, 2>>& rows, const char* name = kTable) {
  CCorrectionTable table(name);
  // Rows go in as given, unsorted and unchecked, so that faulty tables reach the stored text too.
  // The table is handed each new row; nothing here deletes them.
  for (const auto& row : rows) table.addRow(new TRow(row[0], row[1]));
  return vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, table);
}

// Runs each correction against the double, which sits in the manager slot for the length of a
// test, and captures the lines traced meanwhile.
class ValueCorrection : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    // The slot is given the address of a member, so it has to be cleared again before the fixture
    // goes.
    TSlot::keep(&persistence, "test");
  }
  void TearDown() override {
    TSlot::clear(&persistence);
    lines_.reset();
    SystemRuntime::TearDown();
  }
  // The text has to be in place before the correction is built, because the constructor is what
  // loads the table.
  std::unique_ptr<CValueCorrection> correction(const std::vector<std::array<double, 2>>& rows) {
    persistence.stored = storedTable(rows);
    return std::make_unique<CValueCorrection>(kTable, 1);
  }
  bool traced(const std::string& text) { return lines_->has(text); }

  CPersistenceDouble persistence;

 private:
  std::unique_ptr<vyxtest::CLineCapture> lines_;
};

TEST_F(ValueCorrection, InterpolatesBetweenRowsAndExtrapolatesBeyondThem) {
  struct SCase {
    double value;
    double corrected;
  };
  // Between (0, 10) and (10, 20) the slope is 1, so 5 gives 10 + 5 = 15, and -10 on the same line
  // gives 10 - 10 = 0. The last two rows are level, so 15 and 30 both give 20. The values 0, 10
  // and 20 hit rows exactly.
  constexpr std::array kCases{SCase{5, 15},  SCase{15, 20}, SCase{30, 20},
                              SCase{-10, 0}, SCase{0, 10},  SCase{10, 20}};
  auto correct = correction({{0, 10}, {10, 20}, {20, 20}});
  ASSERT_TRUE(correct->isUsable());
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(correct->correct(c.value), c.corrected);
  }
  // Six corrections and still one request: the table is loaded once, not per value.
  EXPECT_EQ(persistence.requests, std::vector<std::string>{"ThreadTensionCorrection/1"});
}

TEST_F(ValueCorrection, BelowTheTableItFollowsTheFirstTwoRowsAboveItTheLastTwo) {
  auto correct = correction({{1, 1}, {2, 4}, {3, 9}});
  // The first two rows rise by 3 per unit: 1 - 0.5 * 3 = -0.5. The last two rise by 5: 4 + 0.5 * 5
  // = 6.5 between them, and 9 + 1 * 5 = 14 beyond them.
  EXPECT_DOUBLE_EQ(correct->correct(0.5), -0.5);
  EXPECT_DOUBLE_EQ(correct->correct(2.5), 6.5);
  EXPECT_DOUBLE_EQ(correct->correct(4), 14);
}

TEST_F(ValueCorrection, ATableThatDidNotLoadCorrectsEverythingToZero) {
  persistence.answer = false;
  // The stored rows are good, so only the manager's answer can make the table unusable here.
  persistence.stored = storedTable({{0, 10}, {10, 20}});
  CValueCorrection correct(kTable, 7);
  EXPECT_EQ(persistence.requests, std::vector<std::string>{"ThreadTensionCorrection/7"});
  EXPECT_FALSE(correct.isUsable());
  // Zero, not the uncorrected 5: callers that need to tell this from a real correction to zero
  // have to ask `isUsable`.
  EXPECT_EQ(correct.correct(5), 0.0);
  // The second way to fail: nothing is stored at all.
  persistence.stored.clear();
  EXPECT_EQ(CValueCorrection(kTable, 1).correct(5), 0.0);
}

TEST_F(ValueCorrection, RowsThatCannotBeInterpolatedAreRefusedWithTheirReason) {
  struct SCase {
    std::vector<std::array<double, 2>> rows;
    const char* text;
  };
  // Row numbers in the texts count from 1, and the first number of each pair is the SOLL_WERT. Two
  // equal ones, as the two 5s, would make the interpolation divide by 5 - 5 = 0. The NaN stands in
  // the second number, so both columns are checked.
  const std::vector<SCase> kCases{
      {{{1, 1}}, "needs at least 2 rows, has 1"},
      {{}, "needs at least 2 rows, has 0"},
      {{{0, 1}, {5, 2}, {5, 3}}, "row 3: SOLL_WERT does not rise above the row before"},
      {{{5, 1}, {0, 2}}, "row 2: SOLL_WERT does not rise above the row before"},
      {{{0, 1}, {1, std::nan("")}}, "row 2 holds no number"},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.text);
    auto correct = correction(c.rows);
    EXPECT_FALSE(correct->isUsable());
    EXPECT_EQ(correct->correct(3), 0.0);
    EXPECT_TRUE(
        traced(std::string("PDU/Error/Default> CValueCorrection: table ThreadTensionCorrection ") + c.text));
  }
}

TEST_F(ValueCorrection, AStoredRowOfAnotherClassSpoilsTheTableWithoutStoppingTheProgram) {
  std::string text = storedTable({{0, 1}, {1, 2}, {2, 3}});
  const std::size_t row = text.find("KeyValuePair");
  ASSERT_NE(row, std::string::npos) << text;
  // Only the first occurrence is renamed, by a name of the same 12 characters, so the rest of the
  // text keeps its form. One unknown row is enough to make the whole table unusable; it is not
  // skipped in favour of the good ones.
  persistence.stored = text.replace(row, 12, "KeyValueNair");
  CValueCorrection correct(kTable, 1);
  EXPECT_FALSE(correct.isUsable());
  EXPECT_EQ(correct.correct(1), 0.0);
}

TEST_F(ValueCorrection, WithoutAPersistenceManagerTheTableIsNotLoaded) {
  TSlot::clear(&persistence);
  CValueCorrection correct(kTable, 1);
  EXPECT_FALSE(correct.isUsable());
  EXPECT_TRUE(traced("CValueCorrection: no persistence manager to load ThreadTensionCorrection"));
  // Put back so that `TearDown` finds the slot as `SetUp` left it.
  TSlot::keep(&persistence, "test");
}

TEST(CorrectionTable, IsStoredUnderItsNameWithRowsOfItsOwnFactory) {
  CCorrectionTable table("FFY_Correction", 3);
  EXPECT_STREQ(table.getClassName(), "FFY_Correction");
  EXPECT_EQ(table.getObjectId(), 3);
  EXPECT_FALSE(table.isLoaded());
  // The caller owns what the factory creates, hence the `unique_ptr`; an unknown class name gives
  // null instead of an object.
  const std::unique_ptr<SERI::IComplexType> row(PDU::CObjectFactory::instance().create("KeyValuePair"));
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->getClassName(), "KeyValuePair");
  EXPECT_EQ(PDU::CObjectFactory::instance().create("CStepTableRow"), nullptr) << "a class it does not know";
}

TEST(CorrectionTable, SortsItsRowsByTheirTargets) {
  CCorrectionTable table(kTable);
  table.addRow(new TRow(3, 0));
  table.addRow(new TRow(1, 0));
  table.addRow(new TRow(2, 0));
  // `addRow` keeps the order of insertion, so 3, 1, 2 fails the check at first. `checkRows`
  // returns the reason as text, and an empty text means the rows are good.
  EXPECT_FALSE(table.checkRows().empty());
  table.sort();
  EXPECT_EQ(table.checkRows(), "");
}

// --- through the real persistence manager ---

class StoredCorrection : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    persistence_.emplace();
    // One class: the correction table, imported from "TensionCorrection<id>.xml".
    persistence_->writeCatalog(20, "THREADTENSIONCORRECTION", "Corrections.oba", "TensionCorrection");
  }
  void TearDown() override {
    persistence_.reset();
    root_.reset();
    SystemRuntime::TearDown();
  }
  // Kept out of `SetUp` so that a test can first write the file that is to be imported.
  void startPersistence() { persistence_->start(); }

  std::unique_ptr<vyxtest::CDataRoot> root_;

 private:
  std::optional<vyxtest::CRealPersistence> persistence_;
};

TEST_F(StoredCorrection, TheTableIsImportedFromItsFileAndLoadedFromTheArchiveAfterwards) {
  {
    // The block ends the output's life before the manager starts, so nothing still holds the file
    // when it is imported. Its name is the catalog's "TensionCorrection" followed by the id 1.
    CCorrectionTable table(kTable);
    table.addRow(new TRow(0, 10));
    table.addRow(new TRow(10, 20));
    SERI::CTextFileOutput out("TensionCorrection1.xml", 2);
    out.doWriteObject(table);
  }
  startPersistence();
  CValueCorrection imported(kTable, 1);
  ASSERT_TRUE(imported.isUsable());
  EXPECT_DOUBLE_EQ(imported.correct(5), 15);
  EXPECT_FALSE(root_->exists("TensionCorrection1.xml")) << "consumed by the import";
  // With the file gone, this second load of the same id can only be served from the archive.
  CValueCorrection stored(kTable, 1);
  ASSERT_TRUE(stored.isUsable());
  // The line through (0, 10) and (10, 20) gives 10 - 10 = 0 here, which is also what an unusable
  // table answers; the assertion before it tells the two apart.
  EXPECT_DOUBLE_EQ(stored.correct(-10), 0);
  // No file was written for id 5, so there is neither an import nor a stored object to load.
  CValueCorrection missing(kTable, 5);
  EXPECT_FALSE(missing.isUsable());
  EXPECT_EQ(missing.correct(5), 0.0);
}

}  // namespace
}  // namespace correction_table_test
