#include "io/pdu/correction_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "io/pdu/pdu_trace.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace PDU {
namespace {

constexpr const char* kTableSource = "pdu/defaultconfig/ccorrectiontable";

template <class T>
SERI::IComplexType* make() {
  return new T();
}

}  // namespace

// --- rows' factory ---

CObjectFactory& CObjectFactory::instance() {
  static CObjectFactory factory;
  return factory;
}

CObjectFactory::CObjectFactory()
    : entries_{{CCorrectionTable::CKeyValuePair::kClassName, &make<CCorrectionTable::CKeyValuePair>}} {
  std::sort(entries_.begin(), entries_.end(),
            [](const SEntry& a, const SEntry& b) { return std::strcmp(a.className, b.className) < 0; });
}

SERI::IComplexType* CObjectFactory::create(const std::string& className) {
  const auto found =
      std::lower_bound(entries_.begin(), entries_.end(), className,
                       [](const SEntry& e, const std::string& name) { return name > e.className; });
  if (found == entries_.end() || className != found->className) return nullptr;
  return found->creator();
}

// --- table ---

void CCorrectionTable::CKeyValuePair::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<double> target("SOLL_WERT", &SOLL_WERT);
  context.addSimple(target);
  SERI::CSimpleAttribute<double> setting("EINSTELL_WERT", &EINSTELL_WERT);
  context.addSimple(setting);
}

CCorrectionTable::CCorrectionTable(std::string tableName) : CCorrectionTable(std::move(tableName), 1) {}

CCorrectionTable::CCorrectionTable(std::string tableName, std::uint16_t objectId)
    : name_(std::move(tableName)), objectId_(objectId) {
  TCSI::assertThat(objectId != 0, kTableSource);
}

CCorrectionTable::~CCorrectionTable() { deleteRows(); }

void CCorrectionTable::deleteRows() {
  for (CKeyValuePair* row : rows_) delete row;
  rows_.clear();
}

SERI::IInputStreamer& CCorrectionTable::read(SERI::IInputStreamer& streamer) {
  deleteRows();
  return IComplexType::read(streamer);
}

void CCorrectionTable::describe(SERI::ISerContext& context) {
  SERI::CComplexCollection<CKeyValuePair> table("VALUE_TABLE", &rows_, &CObjectFactory::instance());
  context.addCollection(table);
  loaded_ = true;
}

void CCorrectionTable::sort() {
  std::stable_sort(rows_.begin(), rows_.end(), [](const CKeyValuePair* a, const CKeyValuePair* b) {
    return a->SOLL_WERT < b->SOLL_WERT;
  });
}

std::string CCorrectionTable::checkRows() const {
  if (rows_.size() < 2) return "needs at least 2 rows, has " + std::to_string(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const CKeyValuePair& row = *rows_[i];
    const std::string which = "row " + std::to_string(i + 1);
    if (!std::isfinite(row.SOLL_WERT) || !std::isfinite(row.EINSTELL_WERT)) return which + " holds no number";
    if (i > 0 && !(row.SOLL_WERT > rows_[i - 1]->SOLL_WERT)) {
      return which + ": SOLL_WERT does not rise above the row before";
    }
  }
  return {};
}

// --- evaluator ---

CValueCorrection::CValueCorrection(const std::string& tableName, std::uint16_t objectId) {
  TCSI::assertThat(objectId != 0, kTableSource);
  table_ = std::make_unique<CCorrectionTable>(tableName, objectId);
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr) {
    traceLine(TCSI::eTraceError, "CValueCorrection: no persistence manager to load " + tableName);
    return;
  }
  if (!persistence->loadObject(*table_) || !table_->isLoaded()) return;
  const std::string fault = table_->checkRows();
  if (!fault.empty()) {
    traceLine(TCSI::eTraceError, "CValueCorrection: table " + tableName + " " + fault);
    return;
  }
  usable_ = true;
}

CValueCorrection::~CValueCorrection() = default;

double CValueCorrection::correct(double value) const {
  if (!usable_) return 0.0;
  const std::vector<CCorrectionTable::CKeyValuePair*>& rows = table_->getRows();
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(rows.size());
  // The last row whose target is not above the value; -1 below them all.
  const auto above = std::upper_bound(
      rows.begin(), rows.end(), value,
      [](double v, const CCorrectionTable::CKeyValuePair* row) { return v < row->SOLL_WERT; });
  const std::ptrdiff_t i = (above - rows.begin()) - 1;
  const std::ptrdiff_t a = i <= 0 ? 1 : (i < n - 1 ? i + 1 : n - 1);
  const CCorrectionTable::CKeyValuePair& p = *rows[static_cast<std::size_t>(a - 1)];
  const CCorrectionTable::CKeyValuePair& q = *rows[static_cast<std::size_t>(a)];
  if (q.EINSTELL_WERT == p.EINSTELL_WERT) return p.EINSTELL_WERT;
  return p.EINSTELL_WERT +
         (q.EINSTELL_WERT - p.EINSTELL_WERT) * (value - p.SOLL_WERT) / (q.SOLL_WERT - p.SOLL_WERT);
}

}  // namespace PDU
