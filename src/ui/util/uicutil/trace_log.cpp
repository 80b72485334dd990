/*
 * Holds the records of one log snapshot, shows them as list entries made on demand, and writes
 * them to a text file behind the current parameter values. Screen and file read the same vector,
 * which stays as taken until doSnapshot() refills it. The two actions that start these steps are
 * counted objects, held from create() to terminate().
 */
#include "ui/util/uicutil/trace_log.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/helpers/number_text.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "storage/fsai/file_access.h"
#include "system/tcsi/trace_control_mgr.h"
#include "system/tcsi/trace_controller.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/defaultconfig/cuitracelog";

// The value as the parameter block shows it.
std::string formatValue(const PARI::CVariant& value) {
  char text[80] = {};
  switch (value.getType()) {
    case PARI::eVariantString:
      return value.getString().substr(0, CUITraceLog::kValueChars);
    case PARI::eVariantBool:
      return value.getBool() ? "true" : "false";
    case PARI::eVariantLong:
      std::snprintf(text, sizeof text, "%d", static_cast<int>(value.getLong()));
      return text;
    case PARI::eVariantFloat:
      return helpers::formatFixed(static_cast<double>(value.getFloat()), 2);
    default: {
      std::string form;
      return value.toString(form).substr(0, CUITraceLog::kValueChars);
    }
  }
}

}  // namespace

CUITraceLog::CTraceEntry::CTraceEntry(TCSI::TraceLogEntry record) : record_(std::move(record)) {}

CUITraceLog::CTraceEntry::~CTraceEntry() {
  if (textProvider_ != nullptr) textProvider_->release();
}

UIF::IUIFTextProvider* CUITraceLog::CTraceEntry::getTextProvider() {
  // Built at the first request and kept; the entry's own reference holds it until the destructor.
  if (textProvider_ == nullptr) {
    textProvider_ = new UIF::CUIFSimpleTextProvider(record_.format().c_str(), true);
    textProvider_->addRef();
  }
  return textProvider_;
}

CUITraceLog::CActionDoSnapshot::CActionDoSnapshot(CUITraceLog* model) : TModelAction(model, kSource) {}

CUITraceLog::CActionWriteSnapshotToUSBStick::CActionWriteSnapshotToUSBStick(CUITraceLog* model)
    : TModelAction(model, kSource) {}

CUITraceLog::CUITraceLog() = default;

CUITraceLog::~CUITraceLog() {
  if (doSnapshotAction_ != nullptr) doSnapshotAction_->release();
  if (writeAction_ != nullptr) writeAction_->release();
}

UIF::CUIFPresentationModel* CUITraceLog::getModelForValue(float value) {
  // NaN compares false with both bounds below and would reach the cast to an index, which is
  // undefined for it.
  if (!std::isfinite(value)) return nullptr;
  // With 3 records, 2.9 gives record 2 and 3.0 gives none, while -0.5 truncates to zero and gives
  // record 0. An empty snapshot has getValue() at -1, which gives none.
  const double index = std::trunc(static_cast<double>(value));
  if (index < 0.0 || index >= static_cast<double>(snapshot_.size())) return nullptr;
  return new CTraceEntry(snapshot_[static_cast<std::size_t>(index)]);
}

bool CUITraceLog::create() {
  doSnapshotAction_ = new CActionDoSnapshot(this);
  doSnapshotAction_->addRef();
  writeAction_ = new CActionWriteSnapshotToUSBStick(this);
  writeAction_->addRef();
  addRef();
  return true;
}

void CUITraceLog::terminate() {
  // Each pointer is cleared before its release, so the destructor finds null and does not release
  // again.
  if (doSnapshotAction_ != nullptr) std::exchange(doSnapshotAction_, nullptr)->release();
  if (writeAction_ != nullptr) std::exchange(writeAction_, nullptr)->release();
  // Gives back the reference that create() took on the model itself. It may be the last, so no
  // member may be used after it.
  release();
}

void CUITraceLog::doSnapshot() {
  // Without a manager or controller the list ends up empty instead of keeping old records;
  // observers are told either way.
  snapshot_.clear();
  if (TCSI::ITraceControlMgr* manager = TCSI::ITraceControlMgr::instance()) {
    if (TCSI::ITraceController* controller = manager->getTraceController()) controller->logSnapshot(snapshot_);
  }
  notifyChanged();
}

const char* CUITraceLog::levelPrefix(std::int32_t level) noexcept {
  switch (level) {
    case 1:
      return "!!Fatal:  ";
    case 2:
      return "!!Error:  ";
    case 3:
      return "!Warning: ";
    default:
      return "Info:     ";
  }
}

std::vector<std::string> CUITraceLog::makeParameterBlock() {
  std::vector<std::string> lines{"*** Params Begin ***"};
  for (std::int16_t row = 0; row < PARI::CParamInfo::getCount(); ++row) {
    const char* name = PARI::CParamInfo::getNameByIndex(row);
    const std::int32_t id = PARI::CParamInfo::getIdByName(name);
    if (id == -1) continue;
    // The counted reference that goes with the bare pointer value, so it must live until the line
    // is built.
    PARI::TParameterConstPtr held;
    const PARI::CVariant* value = PARI::getLastPublishedValue(id, held);
    if (value == nullptr || value->getType() == PARI::eVariantNull) continue;
    lines.push_back(std::string(name) + ": " + formatValue(*value));
  }
  lines.emplace_back("*** Params End ***");
  return lines;
}

void CUITraceLog::writeSnapshotToUSBStick() {
  // Done before the file access is tested, so the list is filled even when no file can be written.
  if (snapshot_.empty()) doSnapshot();
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return;
  const std::unique_ptr<FSAI::IWriter> writer(files->createWriter(false, kFilePath, true));
  if (writer == nullptr || !writer->isOk()) return;
  std::string text;
  for (const std::string& line : makeParameterBlock()) text += line + "\r\n";
  for (const TCSI::TraceLogEntry& record : snapshot_) text += levelPrefix(record.level) + record.format() + "\r\n";
  (void)writer->write(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace UICUtil
