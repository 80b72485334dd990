// The error handler of the sewing processor: where the faults that the
// element tree, its factories, the packer and the processor report by number
// to the error manager become a trace line of the package and an exception
// on the system's exception path.
//
// Each report turns into one message: "REZ Error - " or "REZ Warning - ",
// the number's text from the error manager's table, then "  Param: " and the
// key of a parameter id (when the report names one, "UNDEF" for an id the
// catalogue does not hold), then "  Info: " and the info text (when the
// report carries one). The message goes out as the trace line " REZ-Error: "
// (level Error) or " REZ-Warning: " (level Warning) of the source "REZ", and
// as a data-not-found exception of severity 1 (errors) or 0 (warnings) to
// the exception manager, which logs it and passes it to its handlers.
//
// The handler keeps no state: reports may arrive on any thread that reports
// to the error manager. It registers itself with the given error manager when
// it is made; a later registration replaces it, and the handler takes itself
// out again when it goes, unless another one took its place.
#pragma once

#include <cstdint>
#include <string>

#include "stitchprogram/model/rez/error_manager.h"

namespace REZ {

class CSwcREZErrorHandler final : public IErrorHandler {
 public:
  // Registers with the manager, which must be given.
  explicit CSwcREZErrorHandler(IErrorManager* errorManager);
  ~CSwcREZErrorHandler() override;
  CSwcREZErrorHandler(const CSwcREZErrorHandler&) = delete;
  CSwcREZErrorHandler& operator=(const CSwcREZErrorHandler&) = delete;

  // The info text may be null: it reads as an empty text.
  void error(std::int32_t code, const char* info) override;
  void error(std::int32_t code, std::int32_t parameterId, const char* info) override;
  void error(std::int32_t code, std::int32_t parameterId) override;
  // An empty parameter adds no parameter part.
  void error(std::int32_t code, const PARI::TParameterPtr& parameter) override;
  void error(std::int32_t code) override;
  void warning(std::int32_t code, const char* info) override;
  void warning(std::int32_t code, std::int32_t parameterId, const char* info) override;
  void warning(std::int32_t code, std::int32_t parameterId) override;
  void warning(std::int32_t code, const PARI::TParameterPtr& parameter) override;
  void warning(std::int32_t code) override;

 private:
  std::string errorMessage(std::int32_t code) const;
  std::string warningMessage(std::int32_t code) const;
  // Traces the message and hands it on as an exception.
  static void emitError(const std::string& message);
  static void emitWarning(const std::string& message);

  IErrorManager* itsErrorManager;
};

}  // namespace REZ
