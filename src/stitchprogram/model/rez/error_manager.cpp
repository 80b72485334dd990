/*
 * Passes numbered errors and warnings to a registered handler and writes trace lines while there
 * is none. Each report method forwards its arguments to the handler's method of the same
 * signature; the fallback asks the registered table for the code's text. The default table fills
 * one map for errors and one for warnings from the constant lists when it is constructed. Manager
 * and table are made on demand behind file-local pointers, and a new manager starts with neither
 * handler nor table, so both have to be set again after it was destroyed and recreated.
 */
#include "stitchprogram/model/rez/error_manager.h"

#include <array>
#include <string>
#include <utility>

#include "stitchprogram/model/rez/rez_trace.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

// Null means that there is no instance at the moment. It is a plain pointer, so nothing is deleted
// at process end unless destroyInstance is called.
CErrorManager* gManager = nullptr;
CDefaultErrorTable* gTable = nullptr;

// Serves two cases, a manager without a table and a table without the code, so the text alone does
// not tell which one occurred.
constexpr const char* kUnknownError = "unknown error";
constexpr const char* kUnknownWarning = "unknown warning";
// The leading blanks separate it from the code's text, which it is appended to directly.
constexpr const char* kNoHandler = "   itsErrorHandler is NULL !!!!!!";

// One row of the constant lists; the default table copies the text into its maps.
struct SText {
  std::int32_t code;
  const char* text;
};

// In the order in which the table is filled. There is no error 12.
constexpr auto kErrors = std::to_array<SText>({
    {1, "This file cannot be loaded"},
    {2, "This file cannot be saved"},
    {3, "This file cannot be edited"},
    {4, "Invalid edit-state"},
    {5, "Invalid arguments supplied in edit-command"},
    {6, "The edit command failed"},
    {7, "This file cannot be processed"},
    {8, "The geometrical reference information in this file is not valid"},
    {9, "A segment needs at least 2 actions"},
    {10, "A pattern needs at least 1 segment"},
    {11, "Invalid combination child count"},
    {13, "Invalid design-scale-restriction in x-direction"},
    {14, "Invalid design-scale-restriction in y-direction"},
    {15, "Invalid actuator-scale-restriction in x-direction"},
    {16, "Invalid actuator-scale-restriction in y-direction"},
    {17, "Invalid machine-range in x-direction"},
    {18, "Invalid machine-range in y-direction"},
    {19, "Invalid constellation-range (from presser-foot, needle and stitchplate) in x-direction"},
    {20, "Fatal scale restriction in x-direction"},
    {21, "Fatal scale restriction in y-direction"},
    {22, "Cannot have more than one pattern in single mode"},
    {23, "Invalid snapshot request"},
    {24, "Invalid request, because the processor is not set up"},
    {25, "Invalid request, because the processor is not initialized (no valid combination!?)"},
    {26, "Invalid request, because the combination is not processed."},
    {27, "Invalid rewind request"},
    {28, "Not all properties needed for LMS are found."},
    {29, "The sewing mode is inconsistent."},
    {30, "Invalid sewing mode for snapshot"},
    {31, "The geometry of all segments in a buttonhole must be defined using references at least "
         "in x-direction"},
    {32, "The owner of a referenced property cannot be found"},
    {33, "The control link of a referenced property cannot be found"},
    {34, "Invalid request, because the element is not processed."},
    {35, "Segments with satin-elongation need an even number of actions"},
    {36, "Memory is low for CVariant"},
    {37, "Memory is empty for CVariant"},
    {38, "Memory is low for CParameter"},
    {39, "Memory is empty for CParameter"},
    {40, "Memory is low for CCommand"},
    {41, "Memory is empty for CCommand"},
    {42, "Memory is low for CAction"},
    {43, "Memory is empty for CAction"},
    {44, "Memory is low for CSegment"},
    {45, "Memory is empty for CSegment"},
    {46, "Memory is low for CPattern"},
    {47, "Memory is empty for CPattern"},
    {48, "Memory is low for CCombination"},
    {49, "Memory is empty for CCombination"},
    {50, "Operation failed due to lack of memory"},
    {51, "Geometry of a segment and its functionality in X-direction are inconsistent. "
         "Cannot determine scaling behaviour."},
    {52, "Geometry of a segment and its functionality in Y-direction are inconsistent. "
         "Cannot determine scaling behaviour."},
    {53, "Geometry of a pattern and its functionality in X-direction are inconsistent. "
         "Cannot determine scaling behaviour."},
    {54, "Geometry of a pattern and its functionality in Y-direction are inconsistent. "
         "Cannot determine scaling behaviour."},
    {55, "The combination supplied cannot be used for securing stitches."},
    {56, "The combination contains at least one misplaced subdivider."},
    {57, "Owner with reference dependency to this element found"},
    {58, "approval test failed"},
});

// These numbers also occur among the errors, which is why the two lists fill separate maps. Row 2
// belongs to eMissingDefaultPropertyAdded in the header, so the two must keep the same number.
constexpr auto kWarnings = std::to_array<SText>({
    {1, "This file cannot be reset completely"},
    {2, "A missing default property was added"},
    {3, "Cannot determine machine-range"},
    {4, "Cannot determine constellation-range (from presser-foot, needle and stitchplate)"},
    {5, "Cannot determine sewable range"},
    {6, "Rewind cannot be done completely"},
    {7, "Cannot necessarily fade in time under all circumstances"},
    {8, "An invalid property is ignored"},
    {9, "A command update is only possible, if the processor is positioned on an action."},
    {10, "Coordinates in X-direction are ignored for securing stitches."},
});

}  // namespace

// Serves callers whose manager pointer may be null. The fallback gives the number, not the code's
// text: code 32 with a null info starts with "error 32 ()".
void reportErrorTo(IErrorManager* manager, std::int32_t code, const char* info) {
  if (manager != nullptr) return manager->error(code, info);
  traceLine(TCSI::eTraceError, "error " + std::to_string(code) + " (" +
                                   (info != nullptr ? info : "") +
                                   ") without an error manager to report it to");
}

// Defined out of line, so that these otherwise abstract classes have a source file in which their
// destructors are emitted.
IErrorHandler::~IErrorHandler() = default;
IErrorTable::~IErrorTable() = default;

// ---- the manager ----

CErrorManager* CErrorManager::createInstance() {
  if (gManager == nullptr) gManager = new CErrorManager;
  return gManager;
}

// Pointers handed out earlier are dead after this. Resetting the pointer lets a later getInstance
// make a fresh manager instead of returning the deleted one.
void CErrorManager::destroyInstance() {
  delete gManager;
  gManager = nullptr;
}

// The info text reaches only a handler. Without one, error 11 with any info traces just "Invalid
// combination child count" and the note about the handler.
void CErrorManager::error(std::int32_t code, const char* info) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->error(code, info);
  traceUnhandledError(code);
}

// Without a handler both the parameter id and the info text are dropped; the trace line is the
// same as for the code alone.
void CErrorManager::error(std::int32_t code, std::int32_t parameterId, const char* info) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->error(code, parameterId, info);
  traceUnhandledError(code);
}

// A literal 0 as second argument selects this overload, not the one with the info text, because
// int matches exactly.
void CErrorManager::error(std::int32_t code, std::int32_t parameterId) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->error(code, parameterId);
  traceUnhandledError(code);
}

// The parameter is handed on unexamined, so a null one is the handler's to deal with.
void CErrorManager::error(std::int32_t code, const PARI::TParameterPtr& parameter) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->error(code, parameter);
  traceUnhandledError(code);
}

void CErrorManager::error(std::int32_t code) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->error(code);
  traceUnhandledError(code);
}

// Warnings take the same route as errors, but end in the handler's warning methods or in a trace
// line of the warning level.
void CErrorManager::warning(std::int32_t code, const char* info) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->warning(code, info);
  traceUnhandledWarning(code);
}

void CErrorManager::warning(std::int32_t code, std::int32_t parameterId, const char* info) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->warning(code, parameterId, info);
  traceUnhandledWarning(code);
}

void CErrorManager::warning(std::int32_t code, std::int32_t parameterId) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->warning(code, parameterId);
  traceUnhandledWarning(code);
}

// As with errors, the fallback does not touch the parameter.
void CErrorManager::warning(std::int32_t code, const PARI::TParameterPtr& parameter) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->warning(code, parameter);
  traceUnhandledWarning(code);
}

void CErrorManager::warning(std::int32_t code) {
  if (itsErrorHandler != nullptr) return itsErrorHandler->warning(code);
  traceUnhandledWarning(code);
}

// The constant covers just the missing table; a table that is set answers for codes unknown to it
// by itself.
std::string CErrorManager::getErrorString(std::int32_t code) const {
  return itsErrorTable != nullptr ? itsErrorTable->getErrorString(code) : kUnknownError;
}

std::string CErrorManager::getWarningString(std::int32_t code) const {
  return itsErrorTable != nullptr ? itsErrorTable->getWarningString(code) : kUnknownWarning;
}

// Works without a table too, but the line then reads "unknown error" plus the note, and the code's
// number does not appear in it.
void CErrorManager::traceUnhandledError(std::int32_t code) const {
  traceLine(TCSI::eTraceError, getErrorString(code) + kNoHandler);
}

void CErrorManager::traceUnhandledWarning(std::int32_t code) const {
  traceLine(TCSI::eTraceWarning, getWarningString(code) + kNoHandler);
}

// ---- the default table ----

CDefaultErrorTable* CDefaultErrorTable::createInstance() {
  if (gTable == nullptr) gTable = new CDefaultErrorTable;
  return gTable;
}

// The manager keeps a plain pointer to its table. If this table is registered there, it must not
// be asked for a text after this call.
void CDefaultErrorTable::destroyInstance() {
  delete gTable;
  gTable = nullptr;
}

CDefaultErrorTable::CDefaultErrorTable() {
  // emplace keeps the first entry of a code, so a second row with the same number would have no
  // effect.
  for (const SText& entry : kErrors) itsErrors.emplace(entry.code, entry.text);
  for (const SText& entry : kWarnings) itsWarnings.emplace(entry.code, entry.text);
}

// Uses find because the method is const and an unknown code must not add an entry. Code 12 gives
// "unknown error".
std::string CDefaultErrorTable::getErrorString(std::int32_t code) const {
  const auto found = itsErrors.find(code);
  return found != itsErrors.end() ? found->second : kUnknownError;
}

// Looks in the warnings alone: code 11 gives "unknown warning", although an error 11 exists.
std::string CDefaultErrorTable::getWarningString(std::int32_t code) const {
  const auto found = itsWarnings.find(code);
  return found != itsWarnings.end() ? found->second : kUnknownWarning;
}

}  // namespace REZ
