/*
 * Builds a window of test controls on four tabbed pages and turns clicks into run-mode changes, a
 * calibration, a test exception or messages. The constructor makes the whole control tree once;
 * after that, user input arrives in message, which splits a kit signal into control and signal and
 * passes it to onClicked or onSelect. The parameter page depends on two index vectors filled in
 * the order of the list's rows, so that a selected row leads to a parameter id. The field below
 * the list holds plain text: selecting and stepping rewrite it, and only change turns it into a
 * request.
 */
#include "ui/main/uicmirel1/win_developer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "parameters/pari/param_info.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/symi/run_modes.h"
#include "ui/main/uicmirel1/sub_app_test.h"

namespace UICMirel1 {

namespace {

// Set by open and cleared by the destructor of the same window. A Root made directly with its
// constructor is not registered here.
Root* gInstance = nullptr;

constexpr std::uint32_t kButtonStyle = 0x8080;
constexpr std::uint32_t kStepButtonStyle = 0x808A;
// The kit's status bits that the window adds: it takes the keyboard and may
// be moved.
constexpr std::uint16_t kWindowStatus = peg::eStatusAcceptFocus | peg::eStatusMoveable;

struct SButton {
  const char* text;
  peg::PegRect rect;
  std::uint16_t id;
};

// Rectangles in screen coordinates (the window opens at 0, 0).
constexpr SButton kModeButtons[] = {
    {"Sewing", {35, 68, 114, 97}, Root::eIdSewing},
    {"KLV", {35, 99, 114, 128}, Root::eIdKLV},
    {"Embroidery", {35, 130, 114, 159}, Root::eIdEmbroidery},
    {"Setup", {35, 161, 114, 190}, Root::eIdSetup},
    {"Service", {170, 68, 249, 97}, Root::eIdService},
    {"ProductionTest", {170, 113, 249, 142}, Root::eIdProductionTest},
    {"!Terminate!", {170, 161, 249, 190}, Root::eIdTerminate},
};

constexpr SButton kEmbroideryButtons[] = {
    {"MsgEbyCalibrate", {10, 32, 130, 61}, Root::eIdEbyCalibrate},
    {"MsgEbyDetectHoop", {150, 32, 280, 61}, Root::eIdEbyDetectHoop},
    {"MsgEbyRunningAllowed(true)", {10, 70, 169, 99}, Root::eIdEbyRunningAllowedTrue},
    {"MsgEbyRunningAllowed(false)", {10, 107, 169, 136}, Root::eIdEbyRunningAllowedFalse},
    {"MsgEbyInitializeStitchData", {10, 146, 169, 175}, Root::eIdEbyInitializeStitchData},
    {"Send LargeHoopStatus", {10, 196, 169, 225}, Root::eIdLargeHoopStatus},
    {"Started", {180, 80, 280, 110}, Root::eIdStarted},
    {"Secured", {180, 120, 280, 150}, Root::eIdSecured},
    {"Color Finished", {180, 160, 280, 190}, Root::eIdColorFinished},
    {"Design Finished", {180, 200, 280, 230}, Root::eIdDesignFinished},
};

// The run mode that each mode button asks for.
constexpr struct {
  std::uint16_t id;
  std::int32_t runMode;
} kRunModes[] = {
    {Root::eIdSewing, SYMI::eSewing},
    {Root::eIdEmbroidery, SYMI::eEmbroidery},
    {Root::eIdService, SYMI::eService},
    {Root::eIdSetup, SYMI::eSetup},
    {Root::eIdProductionTest, SYMI::eProductionTest},
    {Root::eIdKLV, SYMI::eStitchRegulator},
};

void addButtons(peg::PegThing& into, const SButton* buttons, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    into.addToEnd(new peg::PegTextButton(buttons[i].rect, buttons[i].text, buttons[i].id, kButtonStyle), false);
  }
}

// The page keeps 4 pixels from the notebook's left, right and bottom edges (315 of 319, 235 of
// 239) and starts 25 below its top.
peg::PegThing* makePage() {
  auto* page = new peg::PegWindow(peg::PegRect(4, 25, 315, 235), peg::eFrameNone);
  page->setFillColor(peg::kPegGrey);
  return page;
}

// A number held to the 32-bit range: the user types the value field, so a
// number too long for it is taken as the nearest end rather than cut.
std::int32_t clampToLong(long long value) {
  // Digits beyond the 64-bit range do not wrap on the way here: strtoll stops at its own nearest
  // end, so the sign is still right and the clamp picks the matching 32-bit end.
  return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}
// The number a text starts with; 0 for text that is not one.
std::int32_t textToLong(const std::string& text) { return clampToLong(std::strtoll(text.c_str(), nullptr, 10)); }
// The number a text starts with stepped by one; at an end of the range it stays there.
std::int32_t stepLong(const std::string& text, int direction) {
  // The sum is formed in 64 bits: 2147483647 stepped by +1 becomes 2147483648 and is clamped back
  // to 2147483647, where a 32-bit addition would overflow.
  return clampToLong(static_cast<long long>(textToLong(text)) + direction);
}
// Reads as far as the text looks like a number, so "1.5x" gives 1.5, and text without a number at
// its start gives 0.
float textToFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// The text that snprintf wrote into the buffer (cut at its end).
template <std::size_t N>
std::string written(const char (&buffer)[N], int n) {
  // snprintf returns the length the whole text would have needed, not the length stored. For a row
  // of 200 characters it returns 200, and the minimum with N - 1 = 159 keeps the copy inside the
  // buffer and off its terminating zero. A negative result, an encoding error, becomes an empty
  // text.
  return n < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), N - 1));
}

// The shared buffer of the row texts and the value field.
char gText[160];

// Covers both a missing value and one of another type. rowText passes -1, so an absent default or
// limit shows as -1 and looks the same as a real -1.
float numberOr(const PARI::CVariant* value, float otherwise) {
  return value != nullptr && value->isNumeric() ? value->getFloat() : otherwise;
}

}  // namespace

Root::Root() : peg::PegWindow(peg::PegRect(0, 0, 319, 239), peg::eFrameNone) {
  addStatus(kWindowStatus);
  notebook_ = new peg::PegNotebook(peg::PegRect(0, 0, 319, 239), eIdNotebook, 0x0500, 4);
  const char* const tabs[] = {"Modes", "Parameter", "Embroidery", "Sewing"};
  for (int i = 0; i < 4; ++i) notebook_->setTabString(i, tabs[i]);
  // The array is indexed by EPage, and the tab texts above use the same order. A new page needs
  // its enum value, tab text and both loop counts changed together.
  peg::PegThing* pages[4];
  for (peg::PegThing*& page : pages) page = makePage();
  buildModes(*pages[ePageModes]);
  buildParameter(*pages[ePageParameter]);
  buildEmbroidery(*pages[ePageEmbroidery]);
  buildSewing(*pages[ePageSewing]);
  for (int i = 0; i < 4; ++i) notebook_->setPageClient(i, pages[i]);
  addToEnd(notebook_, false);
}

Root::~Root() {
  // Only the registered window clears the pointer. If open has been called again, deleting the
  // earlier window leaves the later one registered.
  if (gInstance == this) gInstance = nullptr;
}

Root* Root::open(peg::PegThing& desktop) {
  auto* window = new Root;
  // Registered before it is added to the desktop, so that code running during the add already
  // finds the window through getInstance.
  gInstance = window;
  desktop.center(window);
  desktop.add(window);
  return window;
}

Root* Root::getInstance() noexcept { return gInstance; }

void Root::buildModes(peg::PegThing& page) {
  versionPrompt_ = new peg::PegPrompt(peg::PegRect(14, 28, 298, 40), kVersionText, eIdPrompt, 0xA001);
  versionPrompt_->setFillColor(peg::kPegGrey);
  page.addToEnd(versionPrompt_, false);
  auto* group = new peg::PegGroup(peg::PegRect(14, 50, 298, 195), "Set Run Mode", 0x8000);
  addButtons(*group, kModeButtons, std::size(kModeButtons));
  page.addToEnd(group, false);
  page.addToEnd(new peg::PegTextButton(peg::PegRect(14, 200, 180, 235), "Do Calibrate...", eIdCalibrate, kButtonStyle),
                false);
  page.addToEnd(
      new peg::PegTextButton(peg::PegRect(190, 200, 298, 235), "Throw Exception", eIdThrowException, kButtonStyle),
      false);
}

void Root::buildParameter(peg::PegThing& page) {
  list_ = new peg::PegVertList(peg::PegRect(4, 29, 315, 189), eIdParameterList);
  rowById_.clear();
  idByRow_.clear();
  // Both vectors are built in this one loop together with the list, so that list position,
  // idByRow_ index and the values in rowById_ agree. Adding, removing or sorting rows elsewhere
  // would break selectedId and refreshParameters.
  for (std::int16_t index = 0; index < PARI::CParamInfo::getCount(); ++index) {
    const char* key = PARI::CParamInfo::getNameByIndex(index);
    const std::int32_t id = PARI::CParamInfo::getIdByName(key);
    // Taken before the push_back below, so it is the position that this row gets in the list and
    // in idByRow_.
    const int rowIndex = static_cast<int>(idByRow_.size());
    list_->add(new peg::PegPrompt(peg::PegRect(0, 0, 100, 20), key, static_cast<std::uint16_t>(rowIndex + 1), 0xA041),
               false);
    // Stored even when the id is negative: skipping it would shift the ids of the rows that follow
    // against the list.
    idByRow_.push_back(id);
    // A negative id cannot index rowById_, so such a row has no way back from id to row.
    if (id < 0) continue;
    // Ids may have gaps, which are filled with -1. If the first ids are 0 and 5, the second one
    // grows the vector to 6 entries; 1 to 4 hold -1, and rowOf reports them as having no row.
    if (static_cast<std::size_t>(id) >= rowById_.size()) rowById_.resize(static_cast<std::size_t>(id) + 1, -1);
    rowById_[static_cast<std::size_t>(id)] = rowIndex;
  }
  page.addToEnd(list_, false);
  // Shares its control id with the version prompt, so the two are told apart by their member
  // pointers and not by id.
  selectPrompt_ = new peg::PegPrompt(peg::PegRect(9, 207, 140, 226), kSelectParameterText, eIdPrompt, 0xA021);
  page.addToEnd(selectPrompt_, false);
  value_ = new peg::PegString(peg::PegRect(150, 202, 188, 231), "", eIdValue, 0xA108);
  page.addToEnd(value_, false);
  page.addToEnd(new peg::PegTextButton(peg::PegRect(193, 202, 223, 231), "--", eIdMinus, kStepButtonStyle), false);
  page.addToEnd(new peg::PegTextButton(peg::PegRect(228, 202, 258, 231), "+", eIdPlus, kStepButtonStyle), false);
  page.addToEnd(new peg::PegTextButton(peg::PegRect(263, 202, 314, 231), "Change!", eIdChange, kButtonStyle), false);
}

void Root::buildEmbroidery(peg::PegThing& page) { addButtons(page, kEmbroideryButtons, std::size(kEmbroideryButtons)); }

void Root::buildSewing(peg::PegThing& page) {
  page.addToEnd(new peg::PegTextButton(peg::PegRect(10, 32, 200, 61), "MsgCCVConditionItemViolated",
                                       eIdConditionsViolated, kButtonStyle),
                false);
}

int Root::rowOf(std::int32_t id) const noexcept {
  // The sign is tested before the conversion to size_t, which would turn a negative id into a huge
  // index.
  return id >= 0 && id < static_cast<std::int32_t>(rowById_.size()) ? rowById_[static_cast<std::size_t>(id)] : -1;
}

std::int32_t Root::idOfRow(int row) const noexcept {
  return row >= 0 && row < static_cast<int>(idByRow_.size()) ? idByRow_[static_cast<std::size_t>(row)] : -1;
}

std::int32_t Root::selectedId() const {
  // The list names the selected control and not its index, so the position is searched among the
  // rows and translated by idOfRow. Nothing selected, a control that is not a row and a row
  // without a valid id all come out negative, which is the one test the callers make.
  if (list_ == nullptr || list_->selected() == nullptr) return -1;
  const std::vector<peg::PegThing*> rows = list_->rows();
  const auto at = std::find(rows.begin(), rows.end(), list_->selected());
  return at == rows.end() ? -1 : idOfRow(static_cast<int>(at - rows.begin()));
}

// The type of the TEMP value decides the form. A numeric 2.5 with default 3 and limits 0 and 10
// gives "key --> 2.50, 3.00 [0.0,10.0]"; a bool shows value and default; a string shows its text
// alone. A missing or null value leaves just the key.
std::string Root::rowText(const char* key, const PARI::CParameter& parameter) {
  const PARI::CVariant* value = parameter.getValue(PARI::TEMP, true);
  if (value != nullptr && value->isNumeric()) {
    return written(gText, std::snprintf(gText, sizeof gText, "%s --> %.2f, %.2f [%.1f,%.1f]", key,
                                        static_cast<double>(value->getFloat()),
                                        static_cast<double>(numberOr(parameter.getValue(PARI::DEFAULT, false), -1.0f)),
                                        static_cast<double>(numberOr(parameter.getMin(), -1.0f)),
                                        static_cast<double>(numberOr(parameter.getMax(), -1.0f))));
  }
  if (value != nullptr && !value->isNull()) {
    // The precision in the format cuts the value at kStringValueLength characters, so a long
    // string cannot fill the shared buffer by itself.
    if (value->isString())
      return written(gText, std::snprintf(gText, sizeof gText, "%s --> %.*s", key, kStringValueLength,
                                          value->getString().c_str()));
    if (value->isBool()) {
      // A default that is missing or not a bool is shown as false.
      const PARI::CVariant* byDefault = parameter.getValue(PARI::DEFAULT, false);
      const bool defaultValue = byDefault != nullptr && byDefault->isBool() && byDefault->getBool();
      return written(gText, std::snprintf(gText, sizeof gText, "%s --> %s, %s", key,
                                          value->getBool() ? "true" : "false", defaultValue ? "true" : "false"));
    }
  }
  return key;
}

void Root::refreshParameters() {
  if (list_ == nullptr || !list_->isShown()) return;
  // One walk of the list per refresh: row i shows the parameter idByRow_[i].
  const std::vector<peg::PegThing*> rows = list_->rows();
  // Stops at the shorter of the two, so neither the rows nor the ids are read past their end.
  for (std::size_t index = 0; index < rows.size() && index < idByRow_.size(); ++index) {
    const std::int32_t id = idByRow_[index];
    const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(id);
    // A parameter without a published value keeps the text it has, at first the bare key from
    // buildParameter.
    if (last.isNull()) continue;
    auto* prompt = dynamic_cast<peg::PegPrompt*>(rows[index]);
    if (prompt == nullptr) continue;
    const std::string text = rowText(PARI::CParamInfo::getName(id), *last);
    // Comparing first spares the redraw of rows whose text is the same, so a refresh without
    // changes draws nothing.
    if (text == prompt->text()) continue;
    prompt->setText(text.c_str());
    prompt->redraw();
  }
}

// This text is also what change later reads back, so a float goes through two decimals: a
// published 0.126 is offered, and sent if left alone, as 0.13. No parameter, no value and types
// such as strings give "0".
std::string Root::valueText(const PARI::CParameter* parameter) {
  const PARI::CVariant* value = parameter != nullptr ? parameter->getValue(PARI::TEMP, true) : nullptr;
  if (value == nullptr) return "0";
  // Decided before the numeric case, which prints whole numbers only.
  if (value->isFloat())
    return written(gText, std::snprintf(gText, sizeof gText, "%.2f", static_cast<double>(value->getFloat())));
  if (value->isNumeric() || value->isBool())
    return written(gText, std::snprintf(gText, sizeof gText, "%d", static_cast<int>(value->getLong())));
  return "0";
}

std::string Root::stepText(const std::string& text, std::int32_t type, int direction) {
  switch (type) {
    case 1:
      // The step is clamped to 0 and 1 after it is made: "1" with +1 gives 2 and stays 1, "0" with
      // -1 stays 0, and a typed "5" with -1 gives 4 and becomes 1.
      return written(gText,
                     std::snprintf(gText, sizeof gText, "%d",
                                   static_cast<int>(std::clamp<std::int32_t>(stepLong(text, direction), 0, 1))));
    case 2:
      return written(gText, std::snprintf(gText, sizeof gText, "%d", static_cast<int>(stepLong(text, direction))));
    case 3:
      // One step is 0.01, so "1.50" with -1 becomes "1.49". The result is rounded to two decimals
      // and parsed again at the next step, which keeps float errors from adding up over many
      // steps.
      return written(gText,
                     std::snprintf(gText, sizeof gText, "%.2f",
                                   static_cast<double>(textToFloat(text) + 0.01f * static_cast<float>(direction))));
    default:
      // setField then empties the field, and step and change do nothing until it holds text again.
      return std::string();
  }
}

PARI::TParameterPtr Root::changeRequest(std::int32_t id, std::int32_t type, const std::string& text) {
  PARI::CVariant* value = nullptr;
  switch (type) {
    case 1:
      // Only the leading whole number counts: "2" is true, while "0", "-3" and "0.5" are false,
      // the last because parsing stops at the point. The word "true" also counts as 0 and gives
      // false.
      value = new PARI::CVariant(textToLong(text) > 0);
      break;
    case 2:
      value = new PARI::CVariant(textToLong(text));
      break;
    case 3:
      value = new PARI::CVariant(textToFloat(text));
      break;
    default:
      // change recognises the null pointer and sends nothing.
      return PARI::TParameterPtr();
  }
  return PARI::TParameterPtr(new PARI::CParameter(id, value));
}

void Root::setField(const std::string& text) {
  if (value_ == nullptr) return;
  value_->setDataSet(text.c_str());
  value_->redraw();
}

// Replaces whatever was typed in the field with the last published value of the newly selected
// parameter. Without a valid selection the prompt and the field stay as they are.
void Root::onSelect() {
  const std::int32_t id = selectedId();
  if (id < 0) return;
  if (selectPrompt_ != nullptr) {
    selectPrompt_->setText(PARI::CParamInfo::getName(id));
    selectPrompt_->redraw();
  }
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(id);
  setField(valueText(last.isNull() ? nullptr : last.get()));
}

// Works on the text in the field and not on the parameter, so several steps add up there and
// nothing is sent until change runs.
void Root::step(int direction) {
  const std::int32_t id = selectedId();
  if (value_ == nullptr || value_->dataSet().empty() || id < 0) return;
  setField(stepText(value_->dataSet(), PARI::CParamInfo::getType(id), direction));
}

void Root::change() {
  const std::int32_t id = selectedId();
  if (value_ == nullptr || value_->dataSet().empty() || id < 0) return;
  const PARI::TParameterPtr request = changeRequest(id, PARI::CParamInfo::getType(id), value_->dataSet());
  // The result of the send is dropped and the list is not touched here; a row shows the new value
  // only once it is published and refreshParameters runs.
  if (!request.isNull()) (void)changeSender_.send(PARI::TParameterConstPtr(request));
}

void Root::onClicked(std::uint16_t id) {
  CUISubAppTest* app = CUISubAppTest::getInstance();
  // The run-mode ids are handled first and return even when no sub-application is there, so they
  // do not reach the switch below.
  for (const auto& mode : kRunModes) {
    if (mode.id == id) {
      if (app != nullptr && app->getChangeRunMode() != nullptr) app->getChangeRunMode()->changeRunMode(static_cast<std::uint32_t>(mode.runMode));
      return;
    }
  }
  switch (id) {
    case eIdTerminate:
      if (app != nullptr && app->getChangeRunMode() != nullptr) app->getChangeRunMode()->terminateSystem();
      return;
    case eIdCalibrate:
      if (app != nullptr && app->getCalibrateAction() != nullptr) app->getCalibrateAction()->execute(0.0f);
      return;
    case eIdThrowException:
      if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::instance()) {
        // The exception object is handed to the manager and not thrown, so no stack unwinding
        // passes through the kit's message handling.
        exceptions->handleException(new EXMI::CMDC_NotReachable(kExceptionText, kExceptionSeverity));
      }
      return;
    case eIdConditionsViolated:
      // Both ends are included, which makes 66 messages. Their results are ignored, so one failed
      // send does not stop the others.
      for (std::int32_t item = kFirstConditionItem; item <= kLastConditionItem; ++item)
        (void)violatedSender_.send(item);
      return;
    case eIdMinus:
      step(-1);
      return;
    case eIdPlus:
      step(+1);
      return;
    case eIdChange:
      change();
      return;
    default:
      return;
  }
}

int Root::message(const peg::PegMessage& m) {
  // Signal numbers lie from eMsgFirstSignal up to, but not including, eMsgFirstUser. The base
  // class must get everything outside that range, or the window would lose its normal handling.
  if (m.type < peg::eMsgFirstSignal || m.type >= peg::eMsgFirstUser) return peg::PegWindow::message(m);
  // Each control id owns a block of 16 signal numbers. An offset of 35 from the first signal is 35
  // / 16 = 2, eIdParameterList, with signal 35 % 16 = 3.
  const auto id = static_cast<std::uint16_t>((m.type - peg::eMsgFirstSignal) / 16);
  const auto signal = static_cast<std::uint8_t>((m.type - peg::eMsgFirstSignal) % 16);
  switch (id) {
    // These controls' signals end here, clicks included, and reach neither onClicked nor the base
    // class. For eIdValue this means that typing has no effect of its own; the text is read when a
    // button needs it.
    case eIdEbyInitializeStitchData:
    case eIdEbyRunningAllowedFalse:
    case eIdEbyRunningAllowedTrue:
    case eIdEbyCalibrate:
    case eIdEbyDetectHoop:
    case eIdNotebook:
    case eIdValue:
      return 0;
    case eIdParameterList:
      // Other signals of the list are consumed without effect.
      if (signal == peg::eSignalSelect) onSelect();
      return 0;
    default:
      break;
  }
  // For the remaining controls only a click is acted on; their other signals go on to the base
  // class.
  if (signal == peg::eSignalClicked) {
    onClicked(id);
    return 0;
  }
  return peg::PegWindow::message(m);
}

}  // namespace UICMirel1
