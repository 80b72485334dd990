// The developer window: 320 x 240 of the kit's own controls on the window
// manager's desktop, beside the machine's screen, with four pages:
// - "Modes": the run-mode buttons, "!Terminate!" (ends the system), "Do
//   Calibrate..." (the touch calibration) and "Throw Exception" (a fatal
//   `CMDC_NotReachable`, "Test Exception Handling", through the exception
//   manager);
// - "Parameter": every catalogue parameter as a row (its key, and once the
//   test sub-application has refreshed the list its last published value),
//   and below the list the key of the selected row, a value field with "--"
//   and "+" that step it by the parameter's type, and "Change!", which asks
//   the parameter's owner for the value (in the DEFAULT layer of the
//   request); text that is not a number counts as 0;
// - "Embroidery": buttons that do nothing here;
// - "Sewing": "MsgCCVConditionItemViolated" reports the condition items 1
//   to 66, in order, as violated.
// The buttons reach the machine through the test sub-application (its
// run-mode changer and calibration action); without one they do nothing.
//
// One window at a time is known process-wide, from `open` until it is
// deleted (with its desktop, at the end of the program).
//
// Threads: the screen window thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/ccvi/ccv_condition_msgs.h"
#include "parameters/pari/param_messages.h"
#include "platform/peg/peg_controls.h"
#include "platform/peg/peg_window.h"

namespace UICMirel1 {

class Root final : public peg::PegWindow {
 public:
  // The kit's ids of the controls.
  enum EId : std::uint16_t {
    eIdChange = 1,
    eIdParameterList = 2,
    eIdValue = 3,
    eIdPrompt = 4,
    eIdEbyInitializeStitchData = 5,
    eIdEbyRunningAllowedFalse = 6,
    eIdEbyRunningAllowedTrue = 7,
    eIdEbyCalibrate = 8,
    eIdEbyDetectHoop = 9,
    eIdLargeHoopStatus = 10,
    eIdProductionTest = 11,
    eIdSetup = 12,
    eIdService = 13,
    eIdEmbroidery = 14,
    eIdSewing = 15,
    eIdKLV = 16,
    eIdTerminate = 17,
    eIdMinus = 18,
    eIdPlus = 19,
    eIdCalibrate = 20,
    eIdNotebook = 32,
    eIdThrowException = 33,
    eIdStarted = 34,
    eIdSecured = 35,
    eIdColorFinished = 36,
    eIdDesignFinished = 37,
    eIdConditionsViolated = 38,
  };
  enum EPage : std::uint8_t { ePageModes, ePageParameter, ePageEmbroidery, ePageSewing };

  static constexpr const char* kVersionText = "Version: Siehe Setup-Programm";
  static constexpr const char* kSelectParameterText = "Select Parameter";
  static constexpr const char* kExceptionText = "Test Exception Handling";
  static constexpr std::int32_t kExceptionSeverity = 2;
  // The condition items that the conditions button reports.
  static constexpr std::int32_t kFirstConditionItem = 1;
  static constexpr std::int32_t kLastConditionItem = 66;
  // The characters of a string value that a row shows.
  static constexpr int kStringValueLength = 50;

  Root();
  ~Root() override;

  // A new window at 0, 0, centred on the desktop and added to it, known
  // process-wide from now on.
  static Root* open(peg::PegThing& desktop);
  static Root* getInstance() noexcept;

  int message(const peg::PegMessage& m) override;

  // The row of every parameter that has a published value gets its text
  // anew (redrawn when it is shown); nothing while the list is not shown.
  void refreshParameters();
  // The text of a parameter's row: its key, then what the parameter holds.
  static std::string rowText(const char* key, const PARI::CParameter& parameter);

  // What the field shows for a parameter's last published value, and the
  // field's text stepped by a parameter type (1 bool, 2 long, 3 float; empty
  // for the others).
  static std::string valueText(const PARI::CParameter* parameter);
  static std::string stepText(const std::string& text, std::int32_t type, int direction);
  // The change request of the field's text for a parameter, or null for a
  // type that takes none.
  static PARI::TParameterPtr changeRequest(std::int32_t id, std::int32_t type, const std::string& text);

  peg::PegNotebook* getNotebook() const noexcept { return notebook_; }
  peg::PegVertList* getParameterList() const noexcept { return list_; }
  peg::PegPrompt* getSelectPrompt() const noexcept { return selectPrompt_; }
  peg::PegPrompt* getVersionPrompt() const noexcept { return versionPrompt_; }
  peg::PegString* getValueField() const noexcept { return value_; }
  // The row index of a parameter id (-1: none) and the id of a row index.
  int rowOf(std::int32_t id) const noexcept;
  std::int32_t idOfRow(int row) const noexcept;
  // The id of the selected row, or -1.
  std::int32_t selectedId() const;

 private:
  void buildModes(peg::PegThing& page);
  void buildParameter(peg::PegThing& page);
  void buildEmbroidery(peg::PegThing& page);
  void buildSewing(peg::PegThing& page);
  void onClicked(std::uint16_t id);
  void onSelect();
  void step(int direction);
  void change();
  void setField(const std::string& text);

  PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender changeSender_;
  CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender violatedSender_;
  // Parameter id -> row and row -> parameter id.
  std::vector<int> rowById_;
  std::vector<std::int32_t> idByRow_;
  peg::PegNotebook* notebook_ = nullptr;
  peg::PegPrompt* selectPrompt_ = nullptr;
  peg::PegPrompt* versionPrompt_ = nullptr;
  peg::PegString* value_ = nullptr;
  peg::PegVertList* list_ = nullptr;
};

}  // namespace UICMirel1
