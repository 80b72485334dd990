#include "io/pdu/step_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/pdu/pdu_trace.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace PDU {

void CStepTableRow::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> step("Step", &Step);
  context.addSimple(step);
  SERI::CSimpleAttribute<double> position("PositionMm", &PositionMm);
  context.addSimple(position);
}

CStepTable::~CStepTable() { deleteRows(); }

void CStepTable::deleteRows() {
  for (CStepTableRow* row : rows_) delete row;
  rows_.clear();
}

SERI::IInputStreamer& CStepTable::read(SERI::IInputStreamer& streamer) {
  deleteRows();
  return IComplexType::read(streamer);
}

void CStepTable::describe(SERI::ISerContext& context) {
  SERI::CComplexCollection<CStepTableRow> table("Table", &rows_, &SERI::CGlobalFactory::getInstance());
  context.addCollection(table);
}

std::string CStepTable::checkRows() const {
  std::vector<const CStepTableRow*> bySteps(rows_.begin(), rows_.end());
  std::sort(bySteps.begin(), bySteps.end(),
            [](const CStepTableRow* a, const CStepTableRow* b) { return a->Step < b->Step; });
  int direction = 0;
  for (std::size_t i = 0; i < bySteps.size(); ++i) {
    const CStepTableRow& row = *bySteps[i];
    if (!std::isfinite(row.PositionMm))
      return "the position of step " + std::to_string(row.Step) + " is no number";
    if (i == 0) continue;
    const CStepTableRow& before = *bySteps[i - 1];
    if (row.Step == before.Step) return "step " + std::to_string(row.Step) + " is given twice";
    const int step = row.PositionMm > before.PositionMm ? 1 : (row.PositionMm < before.PositionMm ? -1 : 0);
    if (step == 0 || (direction != 0 && step != direction)) {
      return "the positions of steps " + std::to_string(before.Step) + " and " + std::to_string(row.Step) +
             " do not follow the others";
    }
    direction = step;
  }
  return {};
}

bool CStepTable::prepare() {
  if (prepared_) return true;
  if (refused_) return false;
  const std::string fault = checkRows();
  if (!fault.empty()) {
    refused_ = true;
    traceLine(TCSI::eTraceError, "CStepTable: " + fault);
    return false;
  }
  for (const CStepTableRow* row : rows_) {
    byPosition_.insert(row->PositionMm, row->Step);
    byStep_.insert(row->Step, row->PositionMm);
  }
  byPosition_.sort();
  byStep_.sort();
  deleteRows();
  prepared_ = true;
  return true;
}

bool CStepTable::lookupByStep(std::int32_t& step, double& positionMm) {
  if (!prepared_) return false;
  const auto* pair = byStep_.find(step);
  if (pair == nullptr) return false;
  step = pair->first;
  positionMm = pair->second;
  return true;
}

bool CStepTable::lookupByPosition(double& positionMm, std::int32_t& step) {
  if (!prepared_) return false;
  const auto* pair = byPosition_.find(positionMm);
  if (pair == nullptr) return false;
  positionMm = pair->first;
  step = pair->second;
  return true;
}

}  // namespace PDU
