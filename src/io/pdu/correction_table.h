// Value correction: a stored table of target values ("SOLL_WERT") and the
// setting values that produce them ("EINSTELL_WERT"), and the evaluator that
// turns a target into a setting by linear interpolation between the
// neighbouring rows (extrapolating along the first two rows below the table
// and along the last two above it). The thread-tension strategies use it.
//
// Every correction table is stored under its own class name, the table name
// it is made with, and loaded through the persistence manager by that name
// and its object id. The rows are created by the package's own factory
// (`CObjectFactory`, which knows "KeyValuePair" only; a row of any other
// class is left out of the table as the collection does with every unknown
// class).
//
// A table is used only when it was loaded whole and its rows make sense: at
// least two rows, every value a number, the targets strictly ascending as
// stored. A table that did not load, or whose rows are refused (traced on
// "PDU" with the table's name and the reason), corrects every value to 0.
//
// Threads: the evaluator loads its table when it is made, waiting for the
// persistence manager's answer, so it must not be made on the persistence
// manager's own thread; afterwards it is only read, by one owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace PDU {

// The rows' factory: a fixed table of class names and creators, sorted by
// name, looked up by binary search. One per process, made on first use.
class CObjectFactory final : public SERI::IComplexTypeFactory {
 public:
  static CObjectFactory& instance();

  // A new object of the class, or none for a class it does not know.
  SERI::IComplexType* create(const std::string& className) override;

 private:
  using TCreator = SERI::IComplexType* (*)();
  struct SEntry {
    const char* className;
    TCreator creator;
  };

  CObjectFactory();

  std::vector<SEntry> entries_;
};

class CCorrectionTable final : public SERI::IComplexType {
 public:
  // "SOLL_WERT" (the target, the input of the correction), "EINSTELL_WERT"
  // (the setting, its output).
  class CKeyValuePair final : public SERI::IComplexType {
   public:
    static constexpr const char* kClassName = "KeyValuePair";

    CKeyValuePair() = default;
    CKeyValuePair(double target, double setting) : SOLL_WERT(target), EINSTELL_WERT(setting) {}

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& context) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t /*id*/) override {}

    double SOLL_WERT = 0;
    double EINSTELL_WERT = 0;
  };

  // Object id 1.
  explicit CCorrectionTable(std::string tableName);
  // An object id of 0 is an assertion failure.
  CCorrectionTable(std::string tableName, std::uint16_t objectId);
  ~CCorrectionTable() override;
  CCorrectionTable(const CCorrectionTable&) = delete;
  CCorrectionTable& operator=(const CCorrectionTable&) = delete;

  // Drops the rows held before reading.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // The table name.
  const char* getClassName() const override { return name_.c_str(); }
  // "VALUE_TABLE"; marks the table as loaded.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Whether the rows have been described to a stream.
  bool isLoaded() const noexcept { return loaded_; }
  // Takes the row (owned from now on); for tables made in code.
  void addRow(CKeyValuePair* row) { rows_.push_back(row); }
  const std::vector<CKeyValuePair*>& getRows() const noexcept { return rows_; }
  // Ascending by SOLL_WERT.
  void sort();
  // Empty when the rows can be interpolated, else why not.
  std::string checkRows() const;

 private:
  void deleteRows();

  std::string name_;
  std::uint16_t objectId_;
  bool loaded_ = false;
  std::vector<CKeyValuePair*> rows_;
};

class CValueCorrection final {
 public:
  // Loads the table of the name and id (an id of 0 is an assertion failure).
  CValueCorrection(const std::string& tableName, std::uint16_t objectId);
  ~CValueCorrection();
  CValueCorrection(const CValueCorrection&) = delete;
  CValueCorrection& operator=(const CValueCorrection&) = delete;

  // The setting for the target; 0 when the table is not used.
  double correct(double value) const;
  // Whether the table loaded and its rows were accepted.
  bool isUsable() const noexcept { return usable_; }

 private:
  std::unique_ptr<CCorrectionTable> table_;
  bool usable_ = false;
};

}  // namespace PDU
