/*
 * Turns numbered reports from the error manager into one text each, which is first traced and then
 * raised as an exception. The overloads differ only in the parts they append to the looked-up
 * text; all errors leave through one emitter and all warnings through another, which fix the trace
 * level and the severity.
 */
#include "stitchprogram/supply/rez/rez_error_handler.h"

#include "parameters/pari/param_info.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

constexpr const char* kAssertSource = "rez/defaultconfig/cswcrezerrorhandler";

std::string paramPart(std::int32_t parameterId) {
  return std::string("  Param: ") + PARI::CParamInfo::getName(parameterId);
}

// The null test comes first because the id is read from the parameter itself; without a parameter
// the message simply ends after the number's text.
std::string paramPart(const PARI::TParameterPtr& parameter) {
  return parameter.isNull() ? std::string() : paramPart(PARI::getParameterId(parameter));
}

// A string must not be built from a null pointer, so null becomes an empty text. The label stays:
// the message then ends in "  Info: ".
std::string infoPart(const char* info) {
  return std::string("  Info: ") + (info != nullptr ? info : "");
}

// The exception is allocated here and handed over to `raise`; nothing in this handler deletes it
// or keeps a pointer to it.
void handOn(const std::string& message, std::int32_t severity) {
  EXMI::raise(new EXMI::CVYX_DataNotFound(message, severity, 0));
}

}  // namespace

// The manager is asserted before its first use, and registering comes last, when the member that
// the reports rely on is already set.
CSwcREZErrorHandler::CSwcREZErrorHandler(IErrorManager* errorManager)
    : itsErrorManager(errorManager) {
  TCSI::assertThat(itsErrorManager != nullptr, kAssertSource);
  itsErrorManager->setErrorHandler(this);
}

// The manager is called once more here through a plain pointer, so it must outlive this handler.
CSwcREZErrorHandler::~CSwcREZErrorHandler() {
  // A manager that still reports here after the handler went would call a
  // dead object; a successor keeps its place.
  if (itsErrorManager->getErrorHandler() == this) itsErrorManager->setErrorHandler(nullptr);
}

std::string CSwcREZErrorHandler::errorMessage(std::int32_t code) const {
  return "REZ Error - " + itsErrorManager->getErrorString(code);
}

// Warnings have their own table in the manager, so a number passed to the wrong family of
// overloads is looked up among the other texts.
std::string CSwcREZErrorHandler::warningMessage(std::int32_t code) const {
  return "REZ Warning - " + itsErrorManager->getWarningString(code);
}

// Tracing comes before the raise, so the line is already written when the exception's handlers
// run.
void CSwcREZErrorHandler::emitError(const std::string& message) {
  traceLine(TCSI::eTraceError, " REZ-Error: " + message);
  handOn(message, EXMI::eSeverityError);
}

void CSwcREZErrorHandler::emitWarning(const std::string& message) {
  traceLine(TCSI::eTraceWarning, " REZ-Warning: " + message);
  handOn(message, EXMI::eSeverityWarning);
}

void CSwcREZErrorHandler::error(std::int32_t code, const char* info) {
  emitError(errorMessage(code) + infoPart(info));
}

// The parts keep a fixed order, parameter before info: with id 620 and the info "x" the text ends
// in "  Param: ", the name of 620, then "  Info: x".
void CSwcREZErrorHandler::error(std::int32_t code, std::int32_t parameterId, const char* info) {
  emitError(errorMessage(code) + paramPart(parameterId) + infoPart(info));
}

void CSwcREZErrorHandler::error(std::int32_t code, std::int32_t parameterId) {
  emitError(errorMessage(code) + paramPart(parameterId));
}

void CSwcREZErrorHandler::error(std::int32_t code, const PARI::TParameterPtr& parameter) {
  emitError(errorMessage(code) + paramPart(parameter));
}

void CSwcREZErrorHandler::error(std::int32_t code) { emitError(errorMessage(code)); }

void CSwcREZErrorHandler::warning(std::int32_t code, const char* info) {
  emitWarning(warningMessage(code) + infoPart(info));
}

void CSwcREZErrorHandler::warning(std::int32_t code, std::int32_t parameterId, const char* info) {
  emitWarning(warningMessage(code) + paramPart(parameterId) + infoPart(info));
}

void CSwcREZErrorHandler::warning(std::int32_t code, std::int32_t parameterId) {
  emitWarning(warningMessage(code) + paramPart(parameterId));
}

void CSwcREZErrorHandler::warning(std::int32_t code, const PARI::TParameterPtr& parameter) {
  emitWarning(warningMessage(code) + paramPart(parameter));
}

void CSwcREZErrorHandler::warning(std::int32_t code) { emitWarning(warningMessage(code)); }

}  // namespace REZ
