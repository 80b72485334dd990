// The stepper step table: step numbers and the positions in millimetres they
// stand for, read as a configuration object ("CStepTable" with its rows
// "CStepTableRow"), then prepared once and from then on looked up both ways
// (the nearest step of a position, the nearest position of a step).
//
// Preparing turns the rows into the two look-up maps and lets the rows go,
// so a prepared table can no longer be written with them. A table whose rows
// do not describe one consistent axis (a step given twice, a position that is
// no number, positions that do not grow or shrink steadily with the steps)
// is refused: preparing traces why on "PDU" and answers false, and the table
// answers no look-up. Look-ups before preparing, or on an empty table,
// answer false and leave their arguments alone.
//
// Threads: none of its own; the owner reads, prepares and queries it on one
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/pdu/smart_map.h"
#include "serialization/seri/complex_type.h"

namespace PDU {

// "Step", "PositionMm".
class CStepTableRow final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CStepTableRow";

  CStepTableRow() = default;
  CStepTableRow(std::int32_t step, double positionMm) : Step(step), PositionMm(positionMm) {}

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  std::int32_t Step = 0;
  double PositionMm = 0;
};

// "Table": the rows, made by class name through the global factory.
class CStepTable final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CStepTable";

  CStepTable() = default;
  ~CStepTable() override;
  CStepTable(const CStepTable&) = delete;
  CStepTable& operator=(const CStepTable&) = delete;

  // Drops the rows held before reading.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Takes the row (owned from now on); for tables made in code.
  void addRow(CStepTableRow* row) { rows_.push_back(row); }
  std::size_t getRowCount() const noexcept { return rows_.size(); }

  // Once; later calls answer what the first did.
  bool prepare();
  bool isPrepared() const noexcept { return prepared_; }
  // The nearest step: `step` and `positionMm` become the pair found.
  bool lookupByStep(std::int32_t& step, double& positionMm);
  // The nearest position: `positionMm` and `step` become the pair found.
  bool lookupByPosition(double& positionMm, std::int32_t& step);

 private:
  void deleteRows();
  // Empty when the rows describe one axis, else why not.
  std::string checkRows() const;

  std::vector<CStepTableRow*> rows_;
  CSmartMap<double, std::int32_t> byPosition_;
  CSmartMap<std::int32_t, double> byStep_;
  std::uint16_t objectId_ = 1;
  bool prepared_ = false;
  bool refused_ = false;
};

}  // namespace PDU
