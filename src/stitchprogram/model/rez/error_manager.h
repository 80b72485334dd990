// The error manager of the stitch programs: where the element tree, the
// processor and the tree editor report their faults as numbered errors and
// warnings.
//
// Reports. Every report goes to the one `CErrorManager` of the process, which
// hands it on unchanged to the registered `IErrorHandler` (the sewing
// processor registers the handler that turns reports into log lines and
// exceptions). Until a handler registers, a report becomes one trace line of
// the source "REZ": the code's text and "   itsErrorHandler is NULL !!!!!!",
// an error at level 2, a warning at level 3; nothing else happens. A report
// never throws and never stops its caller: the handler decides what follows.
//
// Texts. Errors and warnings are two number spaces of their own (error 2 and
// warning 2 differ). The manager answers a code's text from the registered
// `IErrorTable`, "unknown error" or "unknown warning" without one; the
// default table holds the texts of every code the system reports.
//
// Instances. One manager and one default table per process, each made by its
// first `createInstance` (or `getInstance`) and deleted by `destroyInstance`;
// the stitch program package makes them at start-up (the table first, then
// the manager, which is given the table) and destroys them at shut-down (the
// manager first). The manager owns neither its handler nor its table. The
// handler and the table are set during start-up only and the tables are only
// read afterwards, so nothing is locked: any thread that runs the stitch
// programs may report.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "parameters/pari/parameter.h"

namespace REZ {

// The warning codes that callers name; the others go by their numbers.
enum EWarningCode : std::int32_t {
  eMissingDefaultPropertyAdded = 2,
};

// Where reports end up. The info text may be null.
class IErrorHandler {
 public:
  virtual ~IErrorHandler();
  virtual void error(std::int32_t code, const char* info) = 0;
  virtual void error(std::int32_t code, std::int32_t parameterId, const char* info) = 0;
  virtual void error(std::int32_t code, std::int32_t parameterId) = 0;
  virtual void error(std::int32_t code, const PARI::TParameterPtr& parameter) = 0;
  virtual void error(std::int32_t code) = 0;
  virtual void warning(std::int32_t code, const char* info) = 0;
  virtual void warning(std::int32_t code, std::int32_t parameterId, const char* info) = 0;
  virtual void warning(std::int32_t code, std::int32_t parameterId) = 0;
  virtual void warning(std::int32_t code, const PARI::TParameterPtr& parameter) = 0;
  virtual void warning(std::int32_t code) = 0;
};

// The texts of the codes.
class IErrorTable {
 public:
  virtual ~IErrorTable();
  virtual std::string getErrorString(std::int32_t code) const = 0;
  virtual std::string getWarningString(std::int32_t code) const = 0;
};

class IErrorManager : public IErrorHandler {
 public:
  virtual std::string getErrorString(std::int32_t code) const = 0;
  // None until a handler is set.
  virtual IErrorHandler* getErrorHandler() const = 0;
  // None until a table is set.
  virtual IErrorTable* getErrorTable() const = 0;
  virtual std::string getWarningString(std::int32_t code) const = 0;
  // Replace what was set before; none is allowed.
  virtual void setErrorHandler(IErrorHandler* handler) = 0;
  virtual void setErrorTable(IErrorTable* table) = 0;
};

// An error for the given manager; without one, an error line of the source
// "REZ" that names the code and the info text, so no report is lost.
void reportErrorTo(IErrorManager* manager, std::int32_t code, const char* info);

class CErrorManager final : public IErrorManager {
 public:
  // The instance, made when there is none.
  static CErrorManager* createInstance();
  static CErrorManager* getInstance() { return createInstance(); }
  // Deletes the instance, if any.
  static void destroyInstance();

  void error(std::int32_t code, const char* info) override;
  void error(std::int32_t code, std::int32_t parameterId, const char* info) override;
  void error(std::int32_t code, std::int32_t parameterId) override;
  void error(std::int32_t code, const PARI::TParameterPtr& parameter) override;
  void error(std::int32_t code) override;
  void warning(std::int32_t code, const char* info) override;
  void warning(std::int32_t code, std::int32_t parameterId, const char* info) override;
  void warning(std::int32_t code, std::int32_t parameterId) override;
  void warning(std::int32_t code, const PARI::TParameterPtr& parameter) override;
  void warning(std::int32_t code) override;

  // The table's text, "unknown error" ("unknown warning") without a table.
  std::string getErrorString(std::int32_t code) const override;
  IErrorHandler* getErrorHandler() const override { return itsErrorHandler; }
  IErrorTable* getErrorTable() const override { return itsErrorTable; }
  std::string getWarningString(std::int32_t code) const override;
  void setErrorHandler(IErrorHandler* handler) override { itsErrorHandler = handler; }
  void setErrorTable(IErrorTable* table) override { itsErrorTable = table; }

 private:
  CErrorManager() = default;

  // Without a handler: the code's text and the missing handler, as one line.
  void traceUnhandledError(std::int32_t code) const;
  void traceUnhandledWarning(std::int32_t code) const;

  IErrorHandler* itsErrorHandler = nullptr;
  IErrorTable* itsErrorTable = nullptr;
};

// The texts of every error and warning code the system reports.
class CDefaultErrorTable final : public IErrorTable {
 public:
  static CDefaultErrorTable* createInstance();
  static CDefaultErrorTable* getInstance() { return createInstance(); }
  static void destroyInstance();

  // "unknown error" ("unknown warning") for a code without a text.
  std::string getErrorString(std::int32_t code) const override;
  std::string getWarningString(std::int32_t code) const override;

 private:
  // Fills both maps, errors first.
  CDefaultErrorTable();

  std::map<std::int32_t, std::string> itsErrors;
  std::map<std::int32_t, std::string> itsWarnings;
};

}  // namespace REZ
