// The commands through which a script reports what it does: a text or
// variables as a trace line of the session and, at the same time, as a line
// of script output (`CMsgCMDOutput` with the session's id), and variables as
// lines of a named log file.
//
// "Level" names the trace level of a line: "Info" (4), "Warning" (3),
// "Error" (2); any other text, the empty one too, is Info. Trace lines
// appear only when the session's trace source lets the level through; the
// output line is sent whatever the levels. A command that fails sends no
// output.
//
// "Variables" names variables separated by blanks: runs of blanks separate
// like one, leading and trailing blanks give no name, and an empty text
// gives one empty name (which is no variable).
//
// Log lines: the values of one session collect in its line buffer (a
// context of the session, `CLogContext`) until a command with "NewLine"
// writes the line to its file; a line never ended goes with the session.
// Lines reach the trace subsystem's log-to-file output, which keeps them and
// writes them (each ended by CR LF) when told to write its log files. File
// names stay inside the data root: that output writes through the
// file-access service. Nothing is collected while the log-to-file output is
// off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_output.h"
#include "serialization/seri/buffer_writers.h"

namespace CMDI {

// The trace level that "Level" names.
std::int32_t traceLevelOf(const std::string& level) noexcept;
// The names of a "Variables" text.
std::vector<std::string> splitVariableNames(const std::string& text);
// The words of a text (split as a "Variables" text), each followed by one
// blank: a word that names a variable as its value with four decimals, any
// other word as itself.
std::string formatVariableWords(const std::string& text, const CVariableContext& variables);

// Base of the commands that write a line of the session's trace and of its
// output.
class ACmdOutputLine : public ICmd, public CMsgCMDOutput::CMsgCMDOutputSender {
 public:
  std::string level;

 protected:
  // Traces the line at "Level", sends it with the session's id and ends the
  // command successfully.
  void showLine(const std::string& line);
};

// Traces "Text" and sends it as output; succeeds.
class CCmdTrace final : public ACmdOutputLine {
 public:
  const char* getClassName() const override { return "CCmdTrace"; }
  // "Level", "Text" (mandatory).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string text;
};

// Traces and sends "Text", the value of "Variable" and "TextAfter", blank
// between them: a whole number as an integer, any other value narrowed to
// single precision with two decimals. Fails when the variable is missing.
class CCmdTraceVariable final : public ACmdOutputLine {
 public:
  const char* getClassName() const override { return "CCmdTraceVariable"; }
  // "Level", "Text", "Variable", "TextAfter" (mandatory).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  // The line for the value.
  static std::string formatLine(const std::string& text, double value, const std::string& textAfter);

  std::string text;
  std::string variable;
  std::string textAfter;
};

// Traces and sends the values of "Variables", each with four decimals and a
// blank; a name that is no variable stands for itself. Fails without
// variables. "FileName" is read and written, and used by nothing.
class CCmdTraceVariables final : public ACmdOutputLine {
 public:
  const char* getClassName() const override { return "CCmdTraceVariables"; }
  // "Level", "FileName", "Variables" (mandatory).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string fileName;
  std::string variables;
};

// Appends the values of "Variables" to the session's log line (a whole
// number as an integer, any other with two decimals, each followed by ", ";
// a name that is no variable as itself, ", " and a blank); with "NewLine"
// the line goes to the log file "FileName". Fails only without variables.
class CCmdLogVariables final : public ICmd {
 public:
  class CLogContext;

  const char* getClassName() const override { return "CCmdLogVariables"; }
  // "FileName", "Variables" (mandatory), "NewLine" (optional, true).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // The session's line buffer, made and added when it has none; none
  // without a session.
  CLogContext* getLogContext() const;

  std::string fileName;
  std::string variables;
  bool newLine = true;
};

// One session's log line, filled as a typed writer: a 32-bit integer as
// "%d", a double with two decimals, a text as it is with one more blank,
// each followed by the separator ", "; other values as the text writer
// prints them, followed by the separator. Positions and raw bytes have no
// meaning in a log line: using them is an assertion failure.
class CCmdLogVariables::CLogContext final : public ICmdContext, public BTI::ITypedWriter {
 public:
  static constexpr const char* kSeparator = ", ";

  CLogContext();

  // Hands the line to the log of that name and starts a new one.
  void writeLine(const std::string& fileName);

  ITypedWriter& flush() override;
  std::int32_t getPosition() const override { return static_cast<std::int32_t>(line_.size()); }
  bool isGood() const override { return true; }
  ITypedWriter& writeChar(char value) override;
  ITypedWriter& writeByteArray(const BTI::CByteArray& value) override;
  ITypedWriter& writeUShort(std::uint16_t value) override;
  ITypedWriter& writeULong(std::uint32_t value) override;
  ITypedWriter& writeString(const std::string& value) override;
  ITypedWriter& writeShort(std::int16_t value) override;
  ITypedWriter& writeLong(std::int32_t value) override;
  ITypedWriter& writeFloat(float value) override;
  ITypedWriter& writeDouble(double value) override;
  ITypedWriter& writeUChar(std::uint8_t value) override;
  ITypedWriter& writeBool(bool value) override;
  void setPosition(std::int32_t position) override;
  std::int32_t writeRaw(const void* data, std::int32_t length) override;
  std::int32_t writeBytes(const void* data, std::int32_t length) override;

 private:
  // Appends the text and the separator.
  ITypedWriter& append(const std::string& text);
  // The separator after a value the text writer printed.
  ITypedWriter& separated();

  std::string line_;
  SERI::CStringBufferWriter writer_{line_};
};

}  // namespace CMDI
