/*
 * Turns texts and session variables into trace, output and log lines. The showing commands build
 * one string and pass it to showLine, which traces it, sends it and ends the command. The log
 * command instead pushes typed values into CLogContext, a writer kept in the session, so several
 * commands can fill one line before one with newLine hands it over. Every path through a doExecute
 * reports success or failure exactly once, which is why the failure branches return at once.
 */
#include "scripts/cmdi/cmd_trace.h"

#include <mutex>
#include <set>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace CMDI {
namespace {

constexpr const char* kLogContextSource = "cmdi/defaultconfig/clogcontext";

// The log-to-file output keeps a line's log name as given, until it writes
// the line, which may be long after the command (and its script) has gone:
// every name a script used stays here for the life of the process.
const char* keptLogName(const std::string& name) {
  static std::mutex lock;
  static std::set<std::string> names;
  std::lock_guard lk(lock);
  // Set nodes do not move when others are inserted and no name is erased, so the pointer stays
  // valid; a repeated name gives back the earlier pointer.
  return names.insert(name).first->c_str();
}

// Whether the value is a whole number that a 32-bit integer holds.
bool isInt32(double value) {
  // 3.0 survives the round trip and 2.5 comes back as 2. A value such as 3e9 saturates at the
  // 32-bit limit and so differs, and NaN equals nothing.
  return value == static_cast<double>(helpers::truncateToInt32(value));
}

}  // namespace

// The match is exact and case-sensitive: "error" gives Info.
std::int32_t traceLevelOf(const std::string& level) noexcept {
  if (level == "Warning") return TCSI::eTraceWarning;
  if (level == "Error") return TCSI::eTraceError;
  return TCSI::eTraceInfo;
}

std::vector<std::string> splitVariableNames(const std::string& text) {
  // Only the truly empty text gives one empty name; a text of blanks alone leaves the loop at its
  // first search and gives none.
  if (text.empty()) return {""};
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t begin = text.find_first_not_of(' ', at);
    if (begin == std::string::npos) break;
    // The last word has no blank behind it: find returns npos, and min turns that into the end of
    // the text. For "a  b" the words are cut at 0 to 1 and 3 to 4.
    const std::size_t end = std::min(text.find(' ', begin), text.size());
    names.push_back(text.substr(begin, end - begin));
    at = end;
  }
  return names;
}

std::string formatVariableWords(const std::string& text, const CVariableContext& variables) {
  std::string line;
  for (const std::string& word : splitVariableNames(text)) {
    double held = 0;
    // With x = 1.5, the text "x is" becomes "1.5000 is ", the trailing blank included.
    line += variables.getValue(word, held) ? helpers::formatFixed(held, 4) : word;
    line += ' ';
  }
  return line;
}

// --- lines ---

void ACmdOutputLine::showLine(const std::string& line) {
  // The level text is translated only now, so the value it holds at execution counts. A session
  // must exist, since the line is sent under its id.
  traceMessage(line, traceLevelOf(level));
  send(getSession()->getSessionId(), line);
  notifySuccessful();
}

// --- trace a text ---

void CCmdTrace::describe(SERI::ISerContext& context) {
  describeValue(context, "Level", level);
  describeValue(context, "Text", text);
}

void CCmdTrace::doExecute() { showLine(text); }

// --- trace a variable ---

void CCmdTraceVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "Level", level);
  describeValue(context, "Text", text);
  describeValue(context, "Variable", variable);
  describeValue(context, "TextAfter", textAfter);
}

std::string CCmdTraceVariable::formatLine(const std::string& text, double value,
                                          const std::string& textAfter) {
  // Narrowed first, so 0.045 shows as the float nearest to it does: 0.05.
  const std::string number =
      isInt32(value) ? std::to_string(helpers::truncateToInt32(value))
                     : helpers::formatFixed(static_cast<double>(static_cast<float>(value)), 2);
  // Both blanks are added even beside an empty text. The whole-number test sees the value before
  // narrowing: 3.0 shows as "3", but 2.9999999 shows as "3.00".
  return text + " " + number + " " + textAfter;
}

void CCmdTraceVariable::doExecute() {
  // Passing false keeps a read from creating the variables; a session without any is handled like
  // a missing name.
  const CVariableContext* variables = getVariableContext(false);
  double held = 0;
  if (variables == nullptr || !variables->getValue(variable, held)) {
    traceMessage("Context contains no variable: " + variable, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  showLine(formatLine(text, held, textAfter));
}

// --- trace variables ---

void CCmdTraceVariables::describe(SERI::ISerContext& context) {
  describeValue(context, "Level", level);
  describeValue(context, "FileName", fileName);
  describeValue(context, "Variables", variables);
}

void CCmdTraceVariables::doExecute() {
  // Only the lack of a variable context fails here; an unknown name is printed as it stands.
  const CVariableContext* context = getVariableContext(false);
  if (context == nullptr) {
    traceMessage("error context", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  showLine(formatVariableWords(variables, *context));
}

// --- log variables ---

void CCmdLogVariables::describe(SERI::ISerContext& context) {
  describeValue(context, "FileName", fileName);
  describeValue(context, "Variables", variables);
  SERI::CSimpleOptionalAttribute<bool> line("NewLine", &newLine, true);
  context.addSimple(line);
}

CCmdLogVariables::CLogContext* CCmdLogVariables::getLogContext() const {
  CCmdSession* session = getSession();
  if (session == nullptr) return nullptr;
  if (CLogContext* found = session->findContext<CLogContext>()) return found;
  auto* made = new CLogContext();
  // The session owns the buffer from here on and later commands find it by its class, which is how
  // they continue the same line.
  session->addContext(made);
  return made;
}

void CCmdLogVariables::doExecute() {
  const std::vector<std::string> names = splitVariableNames(variables);
  const CVariableContext* context = getVariableContext(false);
  CLogContext* log = getLogContext();
  if (context == nullptr || log == nullptr) {
    traceMessage("error context", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  // Tested after the context check, so missing variables fail the command even while logging is
  // off; with variables present it succeeds without collecting anything.
  if (TCSI::isTraceControllerConnected()) {
    for (const std::string& name : names) {
      double held = 0;
      if (!context->getValue(name, held)) {
        // With x = 3, y = 2.5 and no z, the names "x y z" add "3, 2.50, z,  " to the line, two
        // blanks at the end.
        log->writeString(name);
      } else if (isInt32(held)) {
        log->writeLong(helpers::truncateToInt32(held));
      } else {
        log->writeDouble(held);
      }
    }
    if (newLine) log->writeLine(fileName);
  }
  notifySuccessful();
}

// --- the session's log line ---

CCmdLogVariables::CLogContext::CLogContext() = default;

void CCmdLogVariables::CLogContext::writeLine(const std::string& fileName) {
  flush();
  TCSI::TWriterPtr line = TCSI::openTraceLineRaw(keptLogName(fileName));
  if (!line.isNull()) line->writeString(line_);
  // Cleared even when no writer was opened, so the values of a dropped line do not run into the
  // next one.
  line_.clear();
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::flush() {
  writer_.flush();
  return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::append(const std::string& text) {
  // writer_ prints into the same line_, so it is flushed before text is added directly; otherwise
  // earlier values could land behind later ones.
  writer_.flush();
  line_ += text;
  line_ += kSeparator;
  return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::separated() {
  writer_.flush();
  line_ += kSeparator;
  return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeLong(std::int32_t value) {
  return append(std::to_string(value));
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeDouble(double value) {
  // Not narrowed to single precision as in formatLine: 0.045 is logged as 0.04 but traced as 0.05.
  return append(helpers::formatFixed(value, 2));
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeString(const std::string& value) {
  append(value);
  line_ += ' ';
  return *this;
}

// Each generated method lets writer_ print the value in its own format, then separated() flushes
// it into line_ and adds the separator behind it.
#define VYX_LOG_PRINTED(op, type)                                                        \
  BTI::ITypedWriter& CCmdLogVariables::CLogContext::op(type value) {                     \
    writer_.op(value);                                                                   \
    return separated();                                                                  \
  }
VYX_LOG_PRINTED(writeChar, char)
VYX_LOG_PRINTED(writeByteArray, const BTI::CByteArray&)
VYX_LOG_PRINTED(writeUShort, std::uint16_t)
VYX_LOG_PRINTED(writeULong, std::uint32_t)
VYX_LOG_PRINTED(writeShort, std::int16_t)
VYX_LOG_PRINTED(writeFloat, float)
VYX_LOG_PRINTED(writeUChar, std::uint8_t)
VYX_LOG_PRINTED(writeBool, bool)
#undef VYX_LOG_PRINTED

void CCmdLogVariables::CLogContext::setPosition(std::int32_t) {
  // The three refused operations share one source name; __LINE__ tells them apart.
  TCSI::assertionFailed(kLogContextSource, __LINE__);
}

std::int32_t CCmdLogVariables::CLogContext::writeRaw(const void*, std::int32_t) {
  TCSI::assertionFailed(kLogContextSource, __LINE__);
}

std::int32_t CCmdLogVariables::CLogContext::writeBytes(const void*, std::int32_t) {
  TCSI::assertionFailed(kLogContextSource, __LINE__);
}

}  // namespace CMDI
