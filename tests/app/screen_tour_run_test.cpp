// A tour of the machine's screens, end to end on virtual time: the whole
// start-up on the installed factory data with its real pictures, the screen
// window on the headless screen, and a user's way from page to page: touches
// where the user touches, and a mode request where a key or the machine
// changes the run mode (the page then follows the machine). Each stop of the
// tour is a row of a table: the run mode and sub mode the machine is in
// there, the page, how a user gets there, the steps from the stop before and
// the picture of the page in docs/screens/, which docs/screens.md lists.
//
// At every stop the machine is in the stop's mode, the way there changed the
// screen, the screen is its reviewed picture, and the page shows no
// missing-picture box (the picture lookup's placeholder, a red cross on
// pink) and no text that is a picture's own name or a class name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/application_main.h"
#include "emulator/pfei/item_messages.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_png.h"
#include "platform/peg/peg_thing.h"
#include "platform/peg/reference_picture.h"
#include "reference_screen.h"
#include "embroidery_screen_run.h"
#include "storage/fsai/file_access.h"
#include "support/factory_dir.h"
#include "support/forwarding_file_access.h"
#include "support/local_time.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "system/exmi/exception.h"
#include "system/exmi/exmi_messages.h"
#include "system/symi/run_modes.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/eby_states.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/msg_uic_message_box.h"


namespace screen_tour_run_test {
namespace {

using oxf::VirtualClock;

// Run modes, as the system numbers them.
constexpr std::int32_t kSewing = SYMI::eSewing;
constexpr std::int32_t kEmbroidery = SYMI::eEmbroidery;
constexpr std::int32_t kService = SYMI::eService;
constexpr std::int32_t kSetup = SYMI::eSetup;
constexpr std::int32_t kProductionTest = SYMI::eProductionTest;
constexpr std::int32_t kUICalibration = SYMI::eUICalibration;
constexpr std::int32_t kStitchRegulator = SYMI::eStitchRegulator;

// One step of the way to a stop.
enum class EStep {
  eTouch,      // a finger down and up at (a, b)
  eMode,       // the machine asked for run mode a, sub mode b (as a key or a page asks)
  eKey,        // panel key a pressed and let go
  eAwait,      // virtual time passes until the machine is in run mode a, sub mode b
  eFoot,       // the presser foot of type a put on (0: the foot the machine has without a sensor)
  eHoop,       // the large hoop put on the embroidery module, as its hoop check tells it
  ePage,       // virtual time passes until the embroidery window shows page a
  eBox,        // a script's message box of type a asked for (the text of kBoxText)
  eParameter,  // parameter a published with the bool b, as a host's script publishes it
  eName,       // parameter a published with the name `text`, as a host's script publishes it
  eNotice,     // what the machine tells of itself, a of ENotice (as the host tool sends it)
  eEbyEvent,   // the embroidery control given input a, as a host's script's control event gives it
  eWait,       // a ms of virtual time pass
  eStick,      // the memory stick put in: its devices made and registered, as the entry makes them
};
// What a step has the machine tell: the maintenance watchdog's stitches past
// the lubrication's or the service's interval (as it publishes them at a
// start past an interval; the host tool's publishing script does the same),
// the condition checking's news of the raised presser foot as a condition
// that stands in the way, and a fault reported to the exception manager
// (both as the host tool's inject sends them), and the daily alarm set and
// switched on for 10:00 on a machine whose clock reads 9:59:55 (the host
// tool's change of 340, 341 and 344), 20 s before it rings.
enum ENotice { eLubricationDue, eServiceDue, eFootRaised, eFault, eAlarm };
// The condition item "PresserFootRaised".
constexpr std::int32_t kFootRaised = 23;
constexpr const char* kFaultText = "Main motor: the speed was not reached";
constexpr const char* kBoxText = "Thread the needle, then touch OK";
struct SStep {
  EStep kind;
  int a;
  int b;
  const char* text = nullptr;
};
constexpr SStep touchAt(int x, int y) { return {EStep::eTouch, x, y}; }
constexpr SStep mode(int runMode, int subMode) { return {EStep::eMode, runMode, subMode}; }
constexpr SStep key(int code) { return {EStep::eKey, code, 0}; }
constexpr SStep await(int runMode, int subMode) { return {EStep::eAwait, runMode, subMode}; }
constexpr SStep foot(int type) { return {EStep::eFoot, type, 0}; }
constexpr SStep hoop() { return {EStep::eHoop, 0, 0}; }
constexpr SStep embroideryPage(int page) { return {EStep::ePage, page, 0}; }
constexpr SStep box(int type) { return {EStep::eBox, type, 0}; }
constexpr SStep notice(ENotice what) { return {EStep::eNotice, what, 0}; }
constexpr SStep wait(int ms) { return {EStep::eWait, ms, 0}; }
constexpr SStep stick() { return {EStep::eStick, 0, 0}; }
constexpr SStep published(int parameter, bool value) { return {EStep::eParameter, parameter, value ? 1 : 0}; }
constexpr SStep named(int parameter, const char* name) { return {EStep::eName, parameter, 0, name}; }
constexpr SStep controlEvent(UICEby::EEbyInput input) { return {EStep::eEbyEvent, static_cast<int>(input), 0}; }

// A stop of the tour: where the machine is, the page, the way a user takes
// there (the index's words), the steps from the stop before, the picture.
// A stop shows a page no other stop of its run has shown, unless it names
// the earlier stop's picture whose page it shows again (the same screen
// reached another way).
struct SStop {
  std::int32_t runMode;
  std::int32_t subMode;
  const char* page;
  const char* how;
  std::vector<SStep> steps;
  const char* picture;
  const char* samePageAs = nullptr;
};

// Points touched on the sewing screen: the tabs at the right edge, the
// information tab and its return, the shortcuts of the information page,
// the memory menu's entries and the close of its pages.
constexpr SStep kPracticalTab = touchAt(453, 23);
constexpr SStep kPersonalTab = touchAt(453, 203);
constexpr SStep kByNumberTab = touchAt(453, 248);
constexpr SStep kInformationTab = touchAt(205, 135);
constexpr SStep kInformationReturn = touchAt(203, 135);
constexpr SStep kMemoryClose = touchAt(451, 241);
// The presser foot under the needle in the left panel.
constexpr SStep kLeftPanelFoot = touchAt(120, 98);
// The feed dog asked down and up again, as a pattern that sews without the
// feed asks (none of the factory data's does) or a host's script
// (tools/examples/feed_dog_lowered.xml): the left panel's feed dog sign
// shows only while the feed dog is to be down.
constexpr SStep kFeedDogLowered = published(PARI::VYX_FEED_DOG_IS_UP, false);
constexpr SStep kFeedDogRaised = published(PARI::VYX_FEED_DOG_IS_UP, true);

const std::vector<SStop>& sewingStops() {
  static const std::vector<SStop> stops{
      {kSewing, 0, "Sewing screen, single pattern", "the machine started without the embroidery module", {},
       "sewing_main.png"},
      {kSewing, 0, "Pattern number keypad", "the by-number tab (the lowest at the right edge), then 1 and 2",
       {kByNumberTab, touchAt(278, 77), touchAt(334, 77)}, "sewing_keypad.png"},
      {kSewing, 0, "Personal memory menu", "the personal tab (second lowest at the right edge)",
       {kByNumberTab, kPersonalTab}, "sewing_memory_menu.png"},
      {kSewing, 0, "Save a pattern", "the memory menu's save entry", {touchAt(365, 103)}, "sewing_pattern_save.png"},
      {kSewing, 0, "Delete a pattern", "the page's close, then the memory menu's delete entry",
       {kMemoryClose, touchAt(365, 169)}, "sewing_pattern_delete.png"},
      {kSewing, 0, "Information page", "the page's close, the practical tab, then the information tab",
       {kMemoryClose, kPracticalTab, kInformationTab}, "sewing_information.png"},
      {kSewing, 0, "Thread tension", "the information page's tension shortcut (top right)", {touchAt(435, 51)},
       "sewing_thread_tension.png"},
      {kSewing, 0, "Needle and stitch plate",
       "the page's return to the information page, its needle shortcut (the overview's needle and stitch plate "
       "buttons show only while a needle and a stitch plate are named, which the factory data leaves to a host's "
       "script)",
       {kInformationReturn, touchAt(435, 108)}, "sewing_needle.png"},
      {kSewing, 0, "Presser foot",
       "the page's return to the information page, the presser foot of the left panel (the information page's "
       "presser-foot shortcut shows only while the pattern recommends a foot, which none of the factory data's does)",
       {kInformationReturn, kLeftPanelFoot}, "sewing_presser_foot.png"},
      {kSewing, 0, "Presser-foot pressure",
       "the page's return to the information page, its pressure shortcut",
       {kInformationReturn, touchAt(435, 222)}, "sewing_presser_foot_pressure.png"},
      {kSewing, 0, "Needle position (offset)", "the page's return to the information page, its offset shortcut",
       {kInformationReturn, touchAt(267, 108)}, "sewing_offset.png"},
      {kSewing, 0, "Balance", "the page's return to the information page, its balance shortcut",
       {kInformationReturn, touchAt(323, 222)}, "sewing_balance.png"},
      {kSewing, 0, "Stitch width", "back to the sewing screen, the stitch width field (top left)",
       {kInformationReturn, kInformationTab, touchAt(120, 25)}, "sewing_stitch_width.png"},
      {kSewing, 0, "Stitch length", "back to the sewing screen, the stitch length field (left)",
       {kInformationReturn, kInformationTab, touchAt(40, 95)}, "sewing_stitch_length.png"},
      {kSewing, 0, "Decorative stitches",
       "back to the sewing screen, the decorative tab (second at the right edge; the factory data holds no "
       "decorative stitches)",
       {kInformationReturn, kInformationTab, touchAt(453, 68)}, "sewing_decorative.png"},
      {kSewing, 0, "Sewing screen, combination", "the practical tab, the single/combination switch, two patterns",
       {kPracticalTab, touchAt(278, 243), touchAt(292, 109), touchAt(376, 109)}, "sewing_combination.png"},
      {kSewing, 0, "Combination utility", "the information tab, its add shortcut",
       {kInformationTab, touchAt(323, 51)}, "sewing_combination_utility.png"},
      {kSewing, 0, "Combination edit page",
       "the page's return to the information page, its whole-combination shortcut (top row, third)",
       {kInformationTab, touchAt(380, 51)}, "sewing_combination_edit.png"},
      {kSewing, 0, "Feed dog",
       "back to the sewing screen, a host's script lowers the feed dog (tools/examples/feed_dog_lowered.xml), the "
       "feed dog's sign (bottom left)",
       {kInformationTab, kInformationReturn, kFeedDogLowered, touchAt(31, 249)}, "sewing_feed_dog.png"},
      {kSewing, 0, "Save a combination",
       "the script's feed dog raised again, the page's return, the personal tab, its save entry",
       {kFeedDogRaised, kInformationTab, kPersonalTab, touchAt(365, 169)}, "sewing_combination_save.png"},
      {kSewing, 0, "Load a combination",
       "the save page's store (the top row), then the memory menu's combination load entry (second)",
       {touchAt(200, 34), touchAt(365, 103)}, "sewing_combination_load.png"},
      {kSewing, 0, "Delete a combination", "the page's close, then the memory menu's delete entry",
       {kMemoryClose, touchAt(365, 235)}, "sewing_combination_delete.png"},
      {kSewing, 0, "Message box with OK",
       "the page's close, then a script's box of type 1 (tools/examples/message_box_touch.xml)",
       {kMemoryClose, box(1)}, "message_box_ok.png"},
      {kSewing, 0, "Message box with Cancel", "the box's OK, then a script's box of type 2",
       {touchAt(435, 237), box(2)}, "message_box_cancel.png"},
      {kSewing, 0, "Message box with OK and Cancel", "the box's Cancel, then a script's box of type 3",
       {touchAt(435, 237), box(3)}, "message_box_ok_cancel.png"},
      {kSewing, 0, "Message over the whole screen", "the box's OK, then a script's box of type 4",
       {touchAt(360, 237), box(4)}, "message_box_full_screen.png"},
      {kSewing, 0, "Stitch editor", "a touch anywhere closes the box; panel key 509 (over the page shown)",
       {touchAt(240, 136), key(509)}, "sewing_stitch_editor.png"},
      {kSewing, 0, "Sewing advice", "the editor's Back, panel key 520", {touchAt(425, 243), key(520)},
       "sewing_advice.png"},
      {kSewing, 0, "Tutorial", "the advice's cancel, panel key 800 (the leftmost below the screen)",
       {touchAt(449, 239), key(800)}, "sewing_tutorial.png"},
      {kSewing, 0, "Help", "panel key 800 again, then panel key 508 (the help key, \"?\")", {key(800), key(508)},
       "help_instruction.png"},
      {kSewing, 0, "Help page", "a touch on the element asked about (here the information control)",
       {kInformationTab}, "help_page.png"},
  };
  return stops;
}

// The Setup run mode, from Sewing: its menu and each tile's page, left by
// the page's back button (at the page's left edge), which asks for Idle
// again; then the pages the machine opens by a sub mode of its own.
struct STile {
  int x;
  int y;
  std::int32_t subMode;
  const char* page;
  int backX;
  int backY;
  const char* picture;
};
constexpr STile kSetupTiles[] = {
    {140, 58, 28, "Display", 24, 144, "setup_display.png"},
    {220, 58, 1, "Theme colours", 26, 144, "setup_theme.png"},
    {300, 58, 138, "Sewing settings", 26, 144, "setup_sewing.png"},
    {380, 58, 139, "Embroidery settings", 25, 140, "setup_embroidery.png"},
    {140, 135, 27, "Touch screen", 22, 143, "setup_touch.png"},
    {220, 135, 141, "Messages and audio", 25, 140, "setup_audio.png"},
    {300, 135, 1, "Screen saver", 23, 140, "setup_screen_saver.png"},
    {380, 135, 1, "Bobbin winding", 24, 138, "setup_bobbin_winding.png"},
    {140, 212, 1, "Software update", 24, 142, "setup_update.png"},
    {220, 212, 93, "Buttonhole foot calibration", 26, 143, "setup_buttonhole_calibration.png"},
    {300, 212, 102, "Reset settings", 25, 131, "setup_reset.png"},
    {380, 212, 1, "Machine information", 24, 130, "setup_information.png"},
};

// Past the machine information's first page (the languages): the page
// after, the dealer's page, its first line's keyboard with a name typed, the
// keyboard's page of digits and signs, and the dealer's page again after OK.
const std::vector<SStop> kMachineInformationPages{
    {kSetup, 1, "Machine information: the machine", "the page's next button (bottom right)", {touchAt(398, 237)},
     "setup_information_machine.png"},
    {kSetup, 1, "Machine information: the dealer", "the page's next button", {touchAt(398, 237)},
     "setup_information_dealer.png"},
    {kSetup, 1, "Latin keyboard", "the dealer's first line, then A, N, N, A",
     {touchAt(240, 36), touchAt(36, 65), touchAt(238, 105), touchAt(238, 105), touchAt(36, 65)},
     "keyboard_latin.png"},
    {kSetup, 1, "Latin keyboard: digits and signs", "the keyboard's page button 1,2,3", {touchAt(253, 240)},
     "keyboard_latin_digits.png"},
    {kSetup, 1, "Machine information: the dealer, a line typed", "the keyboard's OK", {touchAt(373, 240)},
     "setup_information_dealer_typed.png"},
};

const std::vector<SStop>& setupStops() {
  static const std::vector<SStop> stops = [] {
    std::vector<SStop> made{
        {kSetup, 1, "Setup menu", "the help key again, then a mode request (tools/examples/setup_mode_idle.xml)",
         {key(508), mode(kSetup, 1)}, "setup_menu.png"},
    };
    const STile* before = nullptr;
    for (const STile& tile : kSetupTiles) {
      std::vector<SStep> steps;
      if (before != nullptr) steps.push_back(touchAt(before->backX, before->backY));
      steps.push_back(touchAt(tile.x, tile.y));
      made.push_back({kSetup, tile.subMode, tile.page,
                      before == nullptr ? "the setup menu's tile" : "the page's back button, the setup menu's tile",
                      steps, tile.picture});
      before = &tile;
    }
    // The machine information's further pages, and the dealer's first line
    // typed on the keyboard.
    for (const SStop& more : kMachineInformationPages) made.push_back(more);
    // The machine starts in the restore of the user's settings after a
    // software update; here a mode request brings it about. Without a stick
    // the restore waits for one, and the next mode request ends the wait.
    made.push_back({kSetup, 22, "Restoring the user's settings",
                    "the page's back button, a mode request for the sub mode AutomaticUpdateRestoreUserSettings (the "
                    "machine's first page after a software update)",
                    {touchAt(before->backX, before->backY), mode(kSetup, 22)}, "setup_restore.png"});
    made.push_back({kSetup, 158, "Setup home page", "a mode request for the sub mode Home", {mode(kSetup, 158)},
                    "setup_home.png"});
    return made;
  }();
  return stops;
}

// The Service run mode: its main menu, each chapter's menu and the pages
// its tiles open. A tile of a test page asks the machine for the page's sub
// mode and the page follows; the page's end (bottom right) asks for Idle,
// which shows the chapter's menu again. The pages of the chapter "1" and the
// embroidery chapter's first page are cards inside the window.
struct SServicePage {
  int x;
  int y;
  std::int32_t subMode;
  const char* page;
  const char* picture;
  // How the page is left for the chapter's menu: none, its end (bottom
  // right) asks for Idle.
  std::vector<SStep> leftBy = {};
  // Stops on the page's way before it is left.
  std::vector<SStop> within = {};
  // The next page's way when this one is left otherwise than by its end.
  const char* nextHow = nullptr;
  // The earlier page's picture this page shows again, if any.
  const char* samePageAs = nullptr;
};
// The save and load menu's pages: the customer settings saved on the
// memory stick (the data root's folder "PC_CARD"), which the box asks for,
// then loaded from it, each started by the page's yellow field and ended by
// its OK, which shows the menu again; the menu's ESC leaves it.
const std::vector<SStop> kSaveAndLoadStops{
    {kService, 20, "1g Save the customer settings", "the menu's save", {touchAt(240, 94)}, "service_1g_save.png"},
    {kService, 20, "1g Save the customer settings: no memory stick", "the page's yellow field",
     {touchAt(240, 141), wait(3000)}, "service_1g_no_stick.png"},
    {kService, 20, "1g Save the customer settings: saved", "the memory stick put in, the box's OK, the save's end",
     {stick(), touchAt(360, 237), wait(3000)}, "service_1g_saved.png"},
    {kService, 21, "1g Load the customer settings", "the page's OK, the menu's load",
     {touchAt(440, 248), await(kService, 1), touchAt(240, 153)}, "service_1g_load.png"},
    {kService, 21, "1g Load the customer settings: loaded", "the page's yellow field, the load's end",
     {touchAt(240, 141), wait(3000)}, "service_1g_loaded.png"},
};
const std::vector<SStep> kBackToTheSaveAndLoadMenu{touchAt(440, 248), await(kService, 1), touchAt(440, 248)};
// The lubrication page's service record: "Reset Service Stitches" asks for
// the record on the keyboard, a name typed; its OK keeps it, and the page
// button shows the records.
const std::vector<SStop> kServiceRecordStops{
    {kService, 24, "1f Keyboard of the service record", "the page's Reset Service Stitches, then J, A, N",
     {touchAt(240, 189), touchAt(36, 105), touchAt(36, 65), touchAt(238, 105)}, "service_1f_keyboard.png"},
    {kService, 24, "1f Service check: the records", "the keyboard's OK, then the page button (bottom middle)",
     {touchAt(373, 240), touchAt(282, 247)}, "service_1f_records.png"},
};
// The stitch regulator's pages without the regulator foot: the message box
// that asks to check the foot comes over the page; its OK closes it, and the
// page, whose own OK waits for the sensor's answer, is left by a mode request
// for Idle, as the service script that runs the test does.
const std::vector<SStep> kWithoutTheRegulatorFoot{touchAt(435, 237), mode(kService, 1)};
// The buttonhole calibration runs as its page shows, with the page's ESC
// hidden; once its script has set both sensitivities and ended, the ESC
// leaves the page.
const std::vector<SStep> kAfterTheCalibration{wait(2000), touchAt(440, 248)};
struct SChapter {
  int x;
  int y;
  const char* page;
  const char* picture;
  int escX;
  std::vector<SServicePage> pages;
};
const std::vector<SChapter>& serviceChapters() {
  static const std::vector<SChapter> chapters{
      {90, 68, "1 Service information", "service_1.png", 440,
       {{59, 66, 1, "1a Information", "service_1a.png"},
        {149, 66, 1, "1b Versions", "service_1b.png"},
        {239, 66, 1, "1c Operating times", "service_1c.png"},
        {329, 66, 1, "1d Stitch counter", "service_1d.png"},
        {419, 66, 1, "1e Stitch regulator", "service_1e.png"},
        {59, 128, 24, "1f Lubricate service", "service_1f.png", {}, kServiceRecordStops},
        {149, 128, 1, "1g Save and load", "service_1g.png", kBackToTheSaveAndLoadMenu, kSaveAndLoadStops,
         "the page's OK, the save and load menu's ESC, the chapter menu's tile"},
        {239, 128, 1, "1h Customer data", "service_1h.png"},
        {372, 157, 1, "1i Dealer data", "service_1i.png"}}},
      {240, 68, "2 Display", "service_2.png", 440,
       {{59, 66, 27, "2a Touch screen", "service_2a.png"},
        {149, 66, 28, "2b Display", "service_2b.png"},
        {239, 66, 30, "2c Dark screen", "service_2c.png"},
        {329, 66, 29, "2d Bright screen", "service_2d.png"},
        {419, 66, 34, "2e RGB display test", "service_2e.png"},
        {59, 133, 33, "2f Keyboard lights", "service_2f.png"},
        {149, 133, 31, "2g Light", "service_2g.png"}}},
      {390, 68, "3 Sensors", "service_3.png", 447,
       {{51, 108, 42, "3a Threader switch", "service_3a.png"},
        {51, 165, 44, "3b Presser foot lever", "service_3b.png"},
        {51, 221, 47, "3c Lower bobbin", "service_3c.png"},
        {151, 221, 46, "3d Feed dog drop", "service_3d.png"},
        {279, 46, 48, "3e Upper thread", "service_3e.png"},
        {379, 46, 45, "3f Bobbin winder switch", "service_3f.png"}}},
      {90, 123, "4 Signals", "service_4.png", 440,
       {{59, 66, 38, "4a Signals", "service_4a.png"},
        {149, 66, 39, "4b Buttons", "service_4b.png"},
        {239, 66, 40, "4c Start-stop unit", "service_4c.png"},
        {328, 66, 41, "4d Foot control", "service_4d.png"},
        {418, 66, 43, "4e Presser foot pressure", "service_4e.png"},
        {149, 128, 49, "4g Stitch regulator sensor: check the foot", "service_4g.png", kWithoutTheRegulatorFoot},
        {239, 128, 51, "4h Signals and sensors", "service_4h.png"},
        {328, 128, 32, "4i Speaker", "service_4i.png"},
        {418, 128, 53, "4j USB host interface", "service_4j.png"},
        {149, 190, 50, "4l Optical foot sensor", "service_4l.png"},
        {239, 190, 57, "4m Presser foot interface", "service_4m.png"}}},
      {240, 123, "5 Motors", "service_5.png", 447,
       {{112, 138, 71, "5a Stitch width motor", "service_5a.png"},
        {185, 51, 74, "5c Thread tension motor", "service_5c.png"},
        {230, 152, 78, "5e Pinning position", "service_5e.png"},
        {409, 29, 84, "5f Bobbin winder motor", "service_5f.png"},
        {118, 227, 70, "5g Stitch length motor", "service_5g.png"}}},
      {390, 123, "6 Adjustments", "service_6.png", 440,
       {{149, 66, 92, "6b Balance adjustment", "service_6b.png"},
        {239, 66, 93, "6c Buttonhole calibration", "service_6c.png", kAfterTheCalibration},
        {329, 66, 86, "6d Thread clamping magnet", "service_6d.png"},
        {419, 66, 87, "6e Thread cutter", "service_6e.png"},
        {59, 128, 99, "6f Reset thread tensions", "service_6f.png"},
        {149, 128, 102, "6g Reset all settings", "service_6g.png"},
        {419, 128, 105, "6j Adjust thread tension", "service_6j.png"},
        {149, 190, 81, "6l Calibrate start-stop unit", "service_6l.png"},
        {239, 190, 82, "6m Start-stop unit", "service_6m.png"},
        {329, 190, 6, "6n Stitch regulator sewing: check the foot", "service_6n.png",
         kWithoutTheRegulatorFoot, {}, nullptr, "service_4g.png"}}},
      {90, 180, "7 Embroidery", "service_7.png", 440,
       {{59, 66, 1, "7a Embroidery information", "service_7a.png"},
        {151, 66, 119, "7b Embroidery free arm", "service_7b.png"},
        {239, 66, 120, "7c Embroidery X axis", "service_7c.png"},
        {329, 66, 121, "7d Embroidery Y axis", "service_7d.png"},
        {419, 66, 122, "7e Embroidery motors", "service_7e.png"},
        {59, 128, 123, "7f Embroidery motor X", "service_7f.png"},
        {151, 128, 124, "7g Embroidery motor Y", "service_7g.png"},
        {239, 128, 125, "7h Embroidery reference point", "service_7h.png"}}},
  };
  return chapters;
}

// The steps that leave a test page for its chapter's menu.
void leave(const SServicePage& page, std::vector<SStep>& steps) {
  if (page.leftBy.empty()) steps.push_back(touchAt(440, 248));
  steps.insert(steps.end(), page.leftBy.begin(), page.leftBy.end());
  steps.push_back(await(kService, 1));
}

const std::vector<SStop>& serviceStops() {
  static const std::vector<SStop> stops = [] {
    std::vector<SStop> made{
        {kService, 1, "Service main menu", "the machine started with Ctrl held (VYX_CTRL_HELD=1), or a mode request",
         {mode(kService, 1)}, "service_main_menu.png"},
    };
    const SChapter* before = nullptr;
    for (const SChapter& chapter : serviceChapters()) {
      std::vector<SStep> steps;
      if (before != nullptr) {
        // The last page's end, then the chapter's ESC.
        leave(before->pages.back(), steps);
        steps.push_back(touchAt(before->escX, 248));
      }
      steps.push_back(touchAt(chapter.x, chapter.y));
      made.push_back({kService, 1, chapter.page,
                      before == nullptr ? "the main menu's chapter"
                                        : "the page's end, the chapter's ESC, the main menu's chapter",
                      steps, chapter.picture});
      bool first = true;
      for (const SServicePage& page : chapter.pages) {
        std::vector<SStep> way;
        if (!first) leave(*(&page - 1), way);
        way.push_back(touchAt(page.x, page.y));
        made.push_back({kService, page.subMode, page.page,
                        first                            ? "the chapter menu's tile"
                        : (&page - 1)->nextHow != nullptr ? (&page - 1)->nextHow
                        : (&page - 1)->leftBy.empty()
                            ? "the page's end, the chapter menu's tile"
                            : "the box's OK, a mode request for Idle, the chapter menu's tile",
                        way,
                        page.picture,
                        page.samePageAs});
        made.insert(made.end(), page.within.begin(), page.within.end());
        first = false;
      }
      before = &chapter;
    }
    return made;
  }();
  return stops;
}

// The other run modes, each asked for as the machine's modes are asked for
// by a script or the host: the stitch regulator's sewing (which the machine
// also enters by itself when the regulator foot is put on), the production
// test and the touch screen's calibration at the start.
const std::vector<SStop>& otherModeStops() {
  static const std::vector<SStop> stops{
      {kStitchRegulator, 6, "Stitch regulator screen, regulated sewing",
       "back to Sewing (a mode request), then the stitch regulator foot put on", {mode(kSewing, 0), foot(3)},
       "klv_regulated.png"},
      {kStitchRegulator, 5, "Stitch regulator screen, free hand", "the regulator switch",
       {touchAt(278, 181), await(kStitchRegulator, 5)}, "klv_free_hand.png"},
      {kStitchRegulator, 5, "Stitch regulator information page", "the information tab", {kInformationTab},
       "klv_information.png"},
      {kSewing, 0, "Sewing screen after the regulator foot", "the foot taken off: the machine sews again",
       {foot(0), await(kSewing, 0)}, "sewing_after_regulator.png", "sewing_main.png"},
      {kSewing, 0, "Needle and stitch plate, both named",
       "the information tab, its needle shortcut, then a host's script names the needle and the stitch plate "
       "(tools/examples/standard_needle_and_plate.xml): the overview shows a button for each, bare (the factory's "
       "pictures hold none named after the standard needle or plate)",
       {kInformationTab, touchAt(435, 108), named(PARI::VYX_STITCH_PLATE_NAME, "STANDARD"),
        named(PARI::VYX_NEEDLE_NAME, "STANDARD")},
       "sewing_needle_named.png"},
      {kProductionTest, 2, "Production test (no window of its own: the tests report through the service pages)",
       "a mode request for ProductionTest/IdlePAM",
       {mode(kProductionTest, 2)}, "production_test.png"},
      {kStitchRegulator, 6, "Stitch regulator screen after the production test",
       "back to Sewing (a mode request), then the stitch regulator foot put on: the machine knows it again",
       {mode(kSewing, 0), foot(3)}, "klv_regulated_after_production_test.png"},
      {kUICalibration, 0, "Touch screen calibration", "the foot taken off, then a mode request for UICalibration",
       {foot(0), await(kSewing, 0), mode(kUICalibration, 0)}, "touch_calibration.png"},
  };
  return stops;
}

// The Embroidery run mode, the machine started with the module on: the
// design selection, the memory stick's designs, the selection by number and
// the deletion, a design's edit page and the pages its buttons open (the
// edit card with its tools, the presser feet, the stitch settings and the
// endless embroidery with its hoop selection (each only by a host's script's
// control event: no control of the window opens them), the colour layers
// with the thread chart and its number pad, the design folder with the save
// and the deletion, the hoop page), the notice while no hoop is on, the
// stitch-out and the pages its buttons open (the hoop positioning, the
// needle and stitch plate, the thread tension, the skipped stitches with the
// stitch number's keypad, the presser feet), the start prompt, the tutorial
// and the help. The colour layers, the thread chart and the folder are pages
// the window shows without the embroidery control's state changing, so the
// way to them waits for no page of the control.
const std::vector<SStop>& embroideryStops() {
  static const std::vector<SStop> stops{
      {kEmbroidery, 0, "Design selection", "the machine started with the embroidery module on", {},
       "embroidery_selection.png"},
      {kEmbroidery, 0, "A folder of the machine's designs",
       "the folder 1 of the machine's designs (empty in the factory data)", {touchAt(55, 112)},
       "embroidery_folder.png"},
      {kEmbroidery, 0, "Designs on the memory stick", "the memory stick's tab", {touchAt(158, 30)},
       "embroidery_stick.png"},
      {kEmbroidery, 0, "Design by number", "the selection's by-number button (top right), then 1",
       {touchAt(388, 30), embroideryPage(1), touchAt(221, 89)}, "embroidery_by_number.png"},
      {kEmbroidery, 0, "Delete a design", "the page's cancel, then the selection's delete button (top right)",
       {touchAt(448, 237), embroideryPage(0), touchAt(450, 30), embroideryPage(5)}, "embroidery_delete.png"},
      {kEmbroidery, 0, "Design edit page", "the page's cancel, then a design's tile (the sample square)",
       {touchAt(450, 242), embroideryPage(0), touchAt(55, 113), embroideryPage(6)}, "embroidery_edit.png"},
      {kEmbroidery, 0, "Design edit card", "the edit page's edit button (right, second)", {touchAt(452, 103)},
       "embroidery_edit_card.png"},
      {kEmbroidery, 0, "Moving a design", "the card's move button (the tools' top left)", {touchAt(398, 30)},
       "embroidery_edit_move.png"},
      {kEmbroidery, 0, "Scaling a design", "the panel's tab back to the tools (left), their scale button",
       {touchAt(341, 142), touchAt(398, 83)}, "embroidery_edit_scale.png"},
      {kEmbroidery, 0, "Rotating a design", "the panel's tab back to the tools, their rotate button",
       {touchAt(342, 144), touchAt(398, 136)}, "embroidery_edit_rotate.png"},
      {kEmbroidery, 0, "Presser feet of the edit page",
       "the panel's tab back to the tools, their information tab back to the edit page, its presser-foot button "
       "(left)",
       {touchAt(341, 143), touchAt(341, 144), touchAt(30, 136)}, "embroidery_edit_feet.png"},
      {kEmbroidery, 0, "Stitch settings",
       "the list's cancel, then a host's script's control event \"ChangeStitchSettings\" (no control of the window "
       "opens the page)",
       {touchAt(299, 136), controlEvent(UICEby::EEbyInput::eChangeStitchSettings), embroideryPage(24)},
       "embroidery_stitch_settings.png"},
      {kEmbroidery, 0, "Endless embroidery",
       "the page's cancel, then a host's script's control event \"EndlessEbyFillHoop\" (no control of the window "
       "opens the page)",
       {touchAt(435, 237), embroideryPage(6), controlEvent(UICEby::EEbyInput::eEndlessEbyFillHoop),
        embroideryPage(27)},
       "embroidery_endless.png"},
      {kEmbroidery, 0, "Hoop selection", "the endless page's hoop button (top left)", {touchAt(29, 39)},
       "embroidery_hoop_selection.png"},
      {kEmbroidery, 0, "Colour layers",
       "the dialog's ESC, the endless page's ESC, then the edit page's colour-layer button (right, third)",
       {touchAt(445, 251), touchAt(445, 251), embroideryPage(6), touchAt(452, 169)}, "embroidery_layers.png"},
      {kEmbroidery, 0, "Thread chart", "the colour layers' thread-chart button (top)",
       {touchAt(396, 28)}, "embroidery_thread_chart.png"},
      {kEmbroidery, 0, "Thread chart's number pad", "the chart's number button (right), then 5, 0, 0 and 2",
       {touchAt(445, 99), touchAt(345, 167), touchAt(345, 245), touchAt(345, 245), touchAt(345, 128)},
       "embroidery_thread_chart_keypad.png"},
      {kEmbroidery, 0, "Design folder",
       "the pad's cancel, the chart's colour picture (left) back to the colour layers, their folder button (right, "
       "top)",
       {touchAt(445, 98), touchAt(31, 145), touchAt(452, 38)}, "embroidery_design_folder.png"},
      {kEmbroidery, 0, "Save the designs", "the folder page's save button (second)",
       {touchAt(365, 103), embroideryPage(2)}, "embroidery_save.png"},
      {kEmbroidery, 0, "Delete a stored design",
       "the page's cancel (back to the edit page), its folder button, the folder page's delete button (third)",
       {touchAt(450, 242), touchAt(452, 38), touchAt(365, 169), embroideryPage(4)}, "embroidery_delete_stored.png"},
      {kEmbroidery, 0, "Hoop page", "the page's cancel (back to the edit page), its hoop button (top left)",
       {touchAt(450, 242), touchAt(37, 52)}, "embroidery_hoop_page.png"},
      {kEmbroidery, 0, "Notice without a hoop",
       "the hoop page's ESC, then the edit page's stitch-out (bottom right) without a hoop on the module",
       {touchAt(25, 144), touchAt(452, 235), embroideryPage(9)}, "embroidery_no_hoop.png"},
      {kEmbroidery, 0, "Stitch-out page", "the large hoop put on the module: the stitch-out goes on by itself",
       {hoop(), embroideryPage(7)}, "embroidery_stitch_out.png"},
      {kEmbroidery, 0, "Hoop positioning", "the stitch-out page's hoop button (top left)", {touchAt(37, 53)},
       "embroidery_hoop_positioning.png"},
      {kEmbroidery, 0, "Needle and stitch plate for embroidery",
       "the card's escape (left), then the stitch-out page's security button (left, lowest)",
       {touchAt(28, 147), touchAt(28, 189)}, "embroidery_needle.png"},
      {kEmbroidery, 0, "Embroidery thread tension",
       "the card's security button (left), then the stitch-out page's thread tension button (top)",
       {touchAt(29, 143), touchAt(389, 30), embroideryPage(18)}, "embroidery_thread_tension.png"},
      {kEmbroidery, 0, "Skip stitches", "the page's tension button (left), then the stitch-out page's skip button",
       {touchAt(28, 134), embroideryPage(7), touchAt(389, 83), embroideryPage(23)}, "embroidery_skip_stitches.png"},
      {kEmbroidery, 0, "Keypad: the stitch to go to", "the page's by-number button (bottom middle)",
       {touchAt(264, 235)}, "keypad_stitch.png"},
      {kEmbroidery, 0, "Presser feet of the stitch-out page",
       "the keypad's cancel, the page's escape (left), then the stitch-out page's presser-foot button (left)",
       {touchAt(435, 237), touchAt(27, 147), embroideryPage(7), touchAt(28, 136)}, "embroidery_stitch_out_feet.png"},
      {kEmbroidery, 0, "Start prompt", "the list's cancel, then the stitch-out page's OK",
       {touchAt(299, 136), touchAt(450, 235), embroideryPage(11)}, "embroidery_start_prompt.png"},
      {kEmbroidery, 0, "Embroidery tutorial", "panel key 800", {key(800)}, "embroidery_tutorial.png"},
      {kEmbroidery, 0, "Help over the embroidery screen", "the tutorial's close (bottom right), then the help key",
       {touchAt(453, 242), key(508)}, "embroidery_help.png"},
      {kEmbroidery, 0, "Help page of the embroidery screen", "a touch on the element asked about",
       {touchAt(240, 180)}, "embroidery_help_page.png"},
  };
  return stops;
}

// The first start of a machine whose language is not chosen yet: the
// initial user setup over the sewing screen, its language and theme pages;
// then a pattern stored, the save page with it, the overwrite confirmation
// when it is touched there, and the delete confirmation on the delete page,
// whose OK deletes it.
const std::vector<SStop>& firstStartStops() {
  static const std::vector<SStop> stops{
      {kSewing, 0, "Initial user setup: the language",
       "the first start of a machine whose language is not chosen (the host tool's change 138 UNDEFINED, then "
       "param save, and a new start)",
       {}, "first_start_language.png"},
      {kSewing, 0, "Initial user setup: the theme", "a language's row (English)", {touchAt(210, 80)},
       "first_start_theme.png"},
      {kSewing, 0, "Sewing screen after the initial user setup", "the setup's OK", {touchAt(445, 237)},
       "first_start_sewing.png", "sewing_main.png"},
      {kSewing, 0, "Save a pattern, one stored",
       "the personal tab, its save entry, the new entry (top left), the save entry again",
       {kPersonalTab, touchAt(365, 103), touchAt(107, 65), touchAt(365, 103)}, "sewing_pattern_save_stored.png"},
      {kSewing, 0, "Overwrite confirmation", "the stored pattern's tile", {touchAt(190, 65)},
       "message_box_overwrite.png"},
      {kSewing, 0, "Delete a pattern, one stored", "the confirmation's cancel, the page's close, the delete entry",
       {touchAt(435, 237), kMemoryClose, touchAt(365, 169)}, "sewing_pattern_delete_stored.png"},
      {kSewing, 0, "Delete confirmation", "the stored pattern's tile", {touchAt(107, 65)}, "message_box_delete.png"},
      {kSewing, 0, "Delete a pattern, the pattern deleted", "the confirmation's OK", {touchAt(360, 237)},
       "sewing_pattern_deleted.png", "sewing_pattern_delete.png"},
      {kSewing, 0, "Maintenance notice: lubrication",
       "the page's close; the machine's stitches past the lubrication's interval (the watchdog's notice at a start "
       "past it, or the host tool's publishing of VYX_STITCHES_OVER_LUBRICATION)",
       {kMemoryClose, notice(eLubricationDue)}, "maintenance_lubrication.png"},
      {kSewing, 0, "Maintenance notice: service",
       "the notice's OK (the lubrication done); the stitches past the service's interval "
       "(VYX_STITCHES_OVER_MAINTENANCE)",
       {touchAt(355, 136), notice(eServiceDue)}, "maintenance_service.png"},
      {kSewing, 0, "Violated condition: the presser foot raised",
       "the notice's cancel; the condition PresserFootRaised not fulfilled and violated (the host tool's inject of "
       "CMsgCCVConditionItemStateChanged and CMsgCCVConditionItemViolated, as docs/sewing.md shows)",
       {touchAt(443, 238), notice(eFootRaised)}, "violated_condition.png"},
      {kSewing, 0, "Exceptions: a fault",
       "the window's cancel; a fault reported (the host tool's inject of CMsgEXMThrowException)",
       {touchAt(443, 238), notice(eFault)}, "exceptions.png"},
      {kSewing, 0, "Clock: the daily alarm",
       "the window's OK; the alarm at 10:00 switched on (the host tool's change 340 10, change 341 0, change 344 "
       "true), the machine's clock at 10:00",
       {touchAt(445, 238), notice(eAlarm)}, "clock_alarm.png"},
  };
  return stops;
}

// A class name as the code spells one: C, an upper-case letter, then letters
// and digits with a lower-case one among them ("CUIFWidget").
bool looksLikeAClassName(const std::string& text) {
  if (text.size() < 4 || text[0] != 'C' || text[1] < 'A' || text[1] > 'Z') return false;
  bool lower = false;
  for (const char c : text) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    lower = lower || (c >= 'a' && c <= 'z');
  }
  return lower;
}

// A text that would be a picture's own name shown instead of the picture:
// a name the picture lookup finds, spelt as the windows' tables spell their
// pictures (no lower-case letter) and not a plain short word ("OK", "ESC" are
// labels as well as pictures): with an underscore or a digit, or four
// letters or more.
bool looksLikeAPictureName(const std::string& text) {
  bool marked = text.size() >= 4;
  for (const char c : text) {
    if (c >= 'a' && c <= 'z') return false;
    marked = marked || c == '_' || (c >= '0' && c <= '9');
  }
  return marked;
}

// A text that stands in for what the machine should say ("Undefined ...",
// "... not found", "Same as ..."), unless docs/STANDINS.md declares it.
bool isAnUndeclaredStandIn(const std::string& text) {
  static const std::string declared = [] {
    std::ifstream in(vyxtest::factoryDir() + "/../docs/STANDINS.md");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const bool standIn = text.find("Undefined") != std::string::npos || text.find("not found") != std::string::npos ||
                       text.rfind("Same as ", 0) == 0;
  return standIn && declared.find(text) == std::string::npos;
}

// The picture lookup's placeholder for a missing picture: a red cross on
// pink. Its two colours side by side.
constexpr std::uint32_t kPlaceholderPink = 0xFFDCDCu;
constexpr std::uint32_t kPlaceholderRed = 0xC80000u;
int placeholderPixels(const peg::PegImage& screen) {
  int found = 0;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x + 1 < screen.width; ++x) {
      const std::uint32_t here = screen.pixels[static_cast<std::size_t>(y * screen.width + x)] & 0xFFFFFFu;
      const std::uint32_t right = screen.pixels[static_cast<std::size_t>(y * screen.width + x + 1)] & 0xFFFFFFu;
      if ((here == kPlaceholderPink && right == kPlaceholderRed) ||
          (here == kPlaceholderRed && right == kPlaceholderPink)) {
        ++found;
      }
    }
  }
  return found;
}

// The data root's files on a volume of 4 GiB with 3 GiB free, whatever the
// host's disk holds: the pages that browse a storage device show the
// share of free space.
class CSteadyVolume final : public vyxtest::CForwardingFileAccess {
 public:
  std::uint64_t getFreeSpace(const std::string&) override { return 3ull << 30; }
  std::uint64_t getTotalSpace(const std::string&) override { return 4ull << 30; }
};

// The tour's runs: the factory's own pictures, as the machine's user sees
// them; without the embroidery module unless the tour is the embroidery's.
class ScreenTour : public apptest::CEmbroideryScreenRun {
 protected:
  ScreenTour() { factoryPictures_ = true; }
  // The service pages run their test scripts, whose commands and messages
  // the factories know, and the machine makes its upper shaft control, as in
  // the machine.
  bool withTheUpperShaftControlManager() const override { return true; }
  void SetUp() override {
    VYX::registerMessageClasses();
    registerScriptCommands();
    MACI::detail::resetLastSystemMode();
    CEmbroideryScreenRun::SetUp();
  }
  void TearDown() override {
    peg::PegThing::watchTexts(nullptr);
    if (stickIn_) SDDWin32::destroyStorageDevices();
    CEmbroideryScreenRun::TearDown();
    MACI::detail::resetLastSystemMode();
  }
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    if (!withTheModule_) return;
    CEmbroideryScreenRun::adjustDataRoot(root);
    // The memory stick's pages show its free space, which is the host's.
    FSAI::deleteFileAccessFactory();
    FSAI::setFileAccessFactory(new CSteadyVolume());
  }
  bool withTheModule_ = false;
  // Whether a step put the memory stick in.
  bool stickIn_ = false;
  // A step may set the machine's clock; the next run starts on the host's.
  vyxtest::CLocalTimeKept clockKept_;

  // Lets virtual time pass until the machine is in the mode, at most 3 s.
  static bool awaitMode(std::int32_t runMode, std::int32_t subMode) {
    return passUntil(3000, [&] { return systemMode() == std::make_pair(runMode, subMode); });
  }

  // Publishes a value of the parameter on the window thread, as a host's
  // script does, and lets the screen follow.
  void publish(std::int32_t id, PARI::CVariant* value) {
    onWindowThread([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
    });
    VirtualClock::advance(300);
  }

  void take(const SStep& step) {
    switch (step.kind) {
      case EStep::eTouch:
        touch(peg::PegPoint{static_cast<std::int16_t>(step.a), static_cast<std::int16_t>(step.b)});
        break;
      case EStep::eParameter:
        publish(step.a, new PARI::CVariant(step.b != 0));
        break;
      case EStep::eName:
        publish(step.a, new PARI::CVariant(step.text));
        break;
      case EStep::eEbyEvent:
        EXPECT_TRUE(onControl([&](UICEby::CUICEbyControl& control) {
          EXPECT_TRUE(control.input(static_cast<UICEby::EEbyInput>(step.a))) << "control input " << step.a;
        }));
        break;
      case EStep::eKey:
        pressKey(step.a);
        break;
      case EStep::eMode:
        requestMode(step.a, step.b);
        EXPECT_TRUE(awaitMode(step.a, step.b)) << "mode " << step.a << "/" << step.b;
        break;
      case EStep::eFoot:
        // The foot's recognition and the machine control's change of mode.
        onWindowThread([&] { (void)CPanelKeyItems().send("AttachedPresserFootType", step.a); });
        VirtualClock::advance(5000);
        break;
      case EStep::eHoop:
        EXPECT_TRUE(putOnTheLargeHoop());
        break;
      case EStep::ePage:
        EXPECT_TRUE(awaitPage(step.a)) << "embroidery page " << step.a;
        break;
      case EStep::eBox:
        onWindowThread([&] {
          (void)UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender().sendMsgUICMessageBoxShow(step.a, kBoxText);
        });
        VirtualClock::advance(300);
        break;
      case EStep::eAwait:
        EXPECT_TRUE(awaitMode(step.a, step.b)) << "mode " << step.a << "/" << step.b;
        break;
      case EStep::eNotice:
        onWindowThread([&] { tell(static_cast<ENotice>(step.a)); });
        // The clock looks at the time every 10 s.
        VirtualClock::advance(step.a == eAlarm ? 20000 : 300);
        break;
      case EStep::eWait:
        VirtualClock::advance(static_cast<std::uint32_t>(step.a));
        break;
      case EStep::eStick:
        SDDWin32::createStorageDevices();
        stickIn_ = true;
        break;
    }
  }
  static void tell(ENotice what) {
    switch (what) {
      case eLubricationDue:
      case eServiceDue: {
        const std::int32_t id =
            what == eLubricationDue ? PARI::VYX_STITCHES_OVER_LUBRICATION : PARI::VYX_STITCHES_OVER_MAINTENANCE;
        (void)PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
            PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(std::int32_t{1200}))));
        break;
      }
      case eFootRaised:
        (void)CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender().send(kFootRaised,
                                                                                                     false, false);
        (void)CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender().send(kFootRaised);
        break;
      case eFault:
        (void)EXMI::CMsgEXMThrowException::CMsgEXMThrowExceptionSender().send(
            EXMI::eVYX_PositioningSpeedNotReached, EXMI::eSeverityError, kFaultText);
        break;
      case eAlarm: {
        // The machine's clock on a day without a change of summer time;
        // the tour's time is the machine's own from here on, and the
        // process's own again when the run ends.
        vyxtest::setDateAndTime(2026, 1, 12, 9, 59, 55);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
        (void)requests.sendLong(PARI::VYX_CLOCK_ALARM_HOUR, 10);
        (void)requests.sendLong(PARI::VYX_CLOCK_ALARM_MINUTE, 0);
        (void)requests.sendBool(PARI::VYX_CLOCK_ALARM_ACTIVE, true);
        break;
      }
    }
  }

  // Walks the stops: the steps, then at the stop its checks.
  void tour(const std::vector<SStop>& stops) {
    // Before the first stop, no screen: each tour's first stop differs from
    // nothing.
    peg::PegImage before;
    for (const SStop& stop : stops) {
      SCOPED_TRACE(stop.picture);
      for (const SStep& step : stop.steps) take(step);
      // The previews and the pages' timed parts come to rest.
      letPeriodsPass(3);
      EXPECT_EQ(systemMode(), std::make_pair(stop.runMode, stop.subMode)) << stop.page;
      std::vector<std::string> texts;
      for (const std::string& fault : layoutFaultsOfTheScreen(&texts)) ADD_FAILURE() << stop.page << ": " << fault;
      letPeriodsPass(1);
      const peg::PegImage shown = shownScreen();
      ASSERT_GT(shown.width, 0);
      EXPECT_NE(shown.pixels, before.pixels) << "the way to " << stop.page << " changed the screen";
      EXPECT_EQ(placeholderPixels(shown), 0) << stop.page << " shows a missing-picture box";
      UIF::IUIFBitmapStreamFactory* pictures = nullptr;
      onWindowThread([&] { pictures = UIF::IUIFBitmapStreamFactory::getInstance(); });
      ASSERT_NE(pictures, nullptr);
      seenTexts_ += texts.size();
      for (const std::string& text : texts) {
        EXPECT_FALSE(looksLikeAClassName(text)) << stop.page << " shows the class name " << text;
        bool isPicture = false;
        if (looksLikeAPictureName(text)) onWindowThread([&] { isPicture = pictures->exists(text); });
        EXPECT_FALSE(isPicture) << stop.page << " shows the picture name " << text;
        EXPECT_FALSE(isAnUndeclaredStandIn(text)) << stop.page << " shows the stand-in text \"" << text << "\"";
      }
      apptest::expectScreenEquals(shown, stop.picture, "../docs/screens");
      expectItsOwnPage(stop, shown);
      expectNoRowHiddenForWantOfAValue(stop);
      rows_ += indexRow(stop);
      EXPECT_TRUE(pegtest::updatingReferences() || indexLists(stop)) << "docs/screens.md lists " << stop.picture;
      before = shown;
    }
  }

  // The parameters whose widgets the page shown hides because the
  // parameter has no value: a widget of a shown parent, bound to the
  // parameter, that its model keeps hidden.
  std::vector<std::int32_t> rowsHiddenForWantOfAValue() {
    std::vector<std::int32_t> ids;
    onWindowThread([&] {
      UUII::IUUIMGR* manager = UUII::IUUIMGR::peekInstance();
      peg::PegThing* root = manager != nullptr ? manager->getWindowManager()->getRootWindow() : nullptr;
      const std::function<void(peg::PegThing*)> walk = [&](peg::PegThing* thing) {
        for (peg::PegThing* child = thing->first(); child != nullptr; child = child->next()) {
          if (!child->isShown()) continue;
          auto* const widget = dynamic_cast<UIF::CUIFWidget*>(child);
          auto* const parameter = widget != nullptr ? dynamic_cast<UICI::CUIParamAdapter*>(widget->getModel()) : nullptr;
          if (parameter != nullptr && !PARI::hasParameterValue(parameter->getParamValue(), PARI::TEMP, true) &&
              !parameter->isVisible()) {
            ids.push_back(parameter->getParamId());
          }
          walk(child);
        }
      };
      if (root != nullptr) walk(root);
    });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
  }
  // Every row of a page shows on the factory data: the machine publishes a
  // value for each parameter a page reads, an empty one where it knows
  // nothing yet. The widgets below stay hidden while their parameter has no
  // value, as their pages are built to: a sign of what the pattern being
  // sewn asks for, a readout that only a running motor or a sensor this
  // machine does not read would fill, a switch of a sewing mode the page is
  // not in.
  void expectNoRowHiddenForWantOfAValue(const SStop& stop) {
    struct SHiddenUntilPublished {
      std::int32_t parameter;
      const char* what;
    };
    static constexpr SHiddenUntilPublished kHiddenUntilPublished[] = {
        {PARI::SEW_SEGMENT_CHANGE, "the sign of a segment change, while the pattern has a segment to change"},
        {PARI::VYX_FEED_DOG_IS_UP, "the sign to lower the feed dog, once a pattern asks for the feed dog down"},
        {PARI::SEW_SKIP_STITCHES_COUNT, "the information page's skip count, while the pattern skips stitches"},
        {PARI::VYX_PRESSER_FOOT_RECOMMENDATION, "the recommended foot, while the pattern recommends one"},
        {PARI::SEW_PATTERN_SIBLING_INDEX, "the pattern's sibling, while the pattern has one"},
        {PARI::KLV_SHOTMODE_IS_ENABLED, "the shot-mode buttons: only regulated sewing publishes the shot mode, "
                                        "and leaving it withdraws the value"},
        {PARI::EBY_ENDURANCE_TEST_IS_ACTIVE, "the endurance test's switch, while a production test publishes it"},
        {PARI::SRC_MAIN_MOTOR_POWER, "6m's motor power: published as the running motor's power changes"},
        {PARI::SRC_LOWER_THREAD_SIGNAL_C, "3c's signal C: no sensor of this machine reports it"},
        {PARI::SRC_VALUE, "3c's measured value: no sensor of this machine reports it"},
        {PARI::VYX_THREADER_IS_ACTIVATED, "3a's threader switch: no sensor of this machine reports it"},
        {PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, "3f's bobbin winder switch: no sensor of this machine reports it"},
        {PARI::SRC_PPRINT_3, "4h's signal 3: no sensor of this machine reports it"},
        {PARI::SRC_PPRINT_4, "4h's signal 4: no sensor of this machine reports it"},
        {PARI::SRC_PPRINT_5, "4h's signal 5: no sensor of this machine reports it"},
        {PARI::VYX_LMS_SIGNAL_A, "6c's foot signal A: no sensor of this machine reports it"},
        {PARI::VYX_LMS_SIGNAL_B, "6c's foot signal B: no sensor of this machine reports it"},
        {PARI::VYX_FEATURE_STRING_VALUE, "6e's feature text: the cutter's test would tell it; this machine's "
                                         "test moves nothing"},
    };
    std::vector<std::int32_t> unexplained;
    for (const std::int32_t id : rowsHiddenForWantOfAValue()) {
      const bool explained = std::any_of(std::begin(kHiddenUntilPublished), std::end(kHiddenUntilPublished),
                                         [id](const SHiddenUntilPublished& row) { return row.parameter == id; });
      if (!explained) unexplained.push_back(id);
    }
    EXPECT_EQ(unexplained, std::vector<std::int32_t>{}) << stop.page << " hides rows whose parameters have no value";
  }

  // A stop's page is none of the pages the run's earlier stops showed (a
  // way that missed its page shows the page it ended on, an earlier
  // stop's), unless the stop names the picture it shows again: then it is
  // that reviewed picture. The run keeps a digest of each stop's screen; an
  // equal digest is told from a chance one by the earlier stop's picture.
  void expectItsOwnPage(const SStop& stop, const peg::PegImage& shown) {
    const std::size_t digest = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(shown.pixels.data()), shown.pixels.size() * sizeof(std::uint32_t)));
    if (stop.samePageAs == nullptr) {
      for (const auto& [picture, earlier] : shownDigests_) {
        EXPECT_FALSE(earlier == digest && isTheReviewedPicture(shown, picture))
            << stop.picture << " shows the page of " << picture << ": the way to " << stop.page << " missed it";
      }
    } else {
      EXPECT_TRUE(isTheReviewedPicture(shown, stop.samePageAs))
          << stop.picture << " is not the page of " << stop.samePageAs << " again";
    }
    shownDigests_.emplace_back(stop.picture, digest);
  }
  static bool isTheReviewedPicture(const peg::PegImage& shown, const std::string& picture) {
    peg::PegImage reviewed;
    std::string error;
    EXPECT_TRUE(peg::readPngFile(vyxtest::factoryDir() + "/../docs/screens/" + picture, reviewed, error)) << error;
    if (reviewed.width != shown.width || reviewed.height != shown.height) return false;
    return std::equal(shown.pixels.begin(), shown.pixels.end(), reviewed.pixels.begin(),
                      [](std::uint32_t a, std::uint32_t b) { return (a & 0xFFFFFFu) == (b & 0xFFFFFFu); });
  }

  // The whole display, the front panel around the machine screen (1020 x
  // 735), against docs/screens/front_panel.png.
  void expectThePanelIsItsPicture() {
    peg::PegHeadlessDisplay* screen = display();
    ASSERT_NE(screen, nullptr);
    peg::PegImage panel;
    onWindowThread([&] {
      panel.width = screen->width();
      panel.height = screen->height();
      for (int y = 0; y < panel.height; ++y) {
        for (int x = 0; x < panel.width; ++x) panel.pixels.push_back(screen->shownAt(x, y) & 0xFFFFFFu);
      }
    });
    EXPECT_EQ(panel.width, 1020) << "the front panel around the screen";
    EXPECT_EQ(panel.height, 735);
    apptest::expectScreenEquals(panel, "front_panel.png", "../docs/screens");
  }

  // The end of the tour: the pages' texts were read, and the machine ends
  // in order.
  void endTheTour() {
    EXPECT_GT(seenTexts_, 0u) << "the pages' texts were read";
    expectAnOrderlyEnd();
  }

  // The stop's row of the index: run mode and sub mode by number and name,
  // the page, the way, the picture.
  static std::string indexRow(const SStop& stop) {
    const std::string name = SYMI::getRunModeName(stop.runMode, stop.subMode);
    const std::size_t colons = name.find("::");
    const std::string runName = name.substr(0, colons);
    const std::string subName = colons == std::string::npos ? "Default" : name.substr(colons + 2);
    return "| " + std::to_string(stop.runMode) + " " + runName + " | " + std::to_string(stop.subMode) + " " +
           subName + " | " + stop.page + " | " + stop.how + " | ![" + stop.page + "](screens/" + stop.picture +
           ") |\n";
  }
  // With VYX_UPDATE_REFERENCES=1 the index's rows between the tour's marks
  // ("<!-- tour NAME -->" and "<!-- end of tour NAME -->") become the rows
  // of the stops walked.
  void writeIndexRows(const std::string& tourName) const {
    if (!pegtest::updatingReferences()) return;
    const std::string path = vyxtest::factoryDir() + "/../docs/screens.md";
    std::ifstream in(path);
    std::string index{std::istreambuf_iterator<char>(in), {}};
    const std::string open = "<!-- tour " + tourName + " -->\n";
    const std::string close = "<!-- end of tour " + tourName + " -->";
    const std::size_t from = index.find(open);
    const std::size_t to = index.find(close);
    ASSERT_NE(from, std::string::npos) << open;
    ASSERT_NE(to, std::string::npos) << close;
    index.replace(from + open.size(), to - from - open.size(),
                  "| run mode | sub mode | page | how a user gets there | picture |\n|---|---|---|---|---|\n" + rows_);
    std::ofstream(path) << index;
  }

  // Whether the index has the stop's row: "| R name | S name | page | ... |
  // ![...](screens/picture) |", its run mode and sub mode by number first.
  static bool indexLists(const SStop& stop) {
    static const std::string index = [] {
      std::ifstream in(vyxtest::factoryDir() + "/../docs/screens.md");
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::size_t at = index.find(std::string("(screens/") + stop.picture + ")");
    if (at == std::string::npos) return false;
    const std::size_t begin = index.rfind('\n', at) + 1;
    const std::string line = index.substr(begin, index.find('\n', at) - begin);
    const std::string modes = "| " + std::to_string(stop.runMode) + " ";
    const std::size_t sub = line.find(" | ", modes.size());
    return line.rfind(modes, 0) == 0 && sub != std::string::npos &&
           line.compare(sub, 4 + std::to_string(stop.subMode).size(),
                        " | " + std::to_string(stop.subMode) + " ") == 0 &&
           line.find("| " + std::string(stop.page) + " |") != std::string::npos;
  }

  std::size_t seenTexts_ = 0;
  std::string rows_;
  // The pictures of the run's stops so far and their screens' digests.
  std::vector<std::pair<std::string, std::size_t>> shownDigests_;
};

// Sewing, then Setup and Service from it: one start of the machine. At the
// start the whole front panel too, the machine screen inside it.
TEST_F(ScreenTour, EveryPageOfSewingSetupAndServiceIsItsReviewedPicture) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  ASSERT_TRUE(awaitMode(kSewing, 0));
  letPeriodsPass(3);
  expectThePanelIsItsPicture();
  tour(sewingStops());
  tour(setupStops());
  tour(serviceStops());
  tour(otherModeStops());
  writeIndexRows("sewing, setup and service");
  endTheTour();
}

// The embroidery tour: a start with the module on.
class EmbroideryScreenTour : public ScreenTour {
 protected:
  EmbroideryScreenTour() { withTheModule_ = true; }
};

TEST_F(EmbroideryScreenTour, EveryPageOfEmbroideryIsItsReviewedPicture) {
  startAtTheDesignSelection();
  ASSERT_TRUE(awaitMode(kEmbroidery, 0));
  tour(embroideryStops());
  writeIndexRows("embroidery");
  endTheTour();
}

// The first start: the factory data with the language not chosen, as the
// host tool's change of the language to UNDEFINED, saved, leaves a machine
// for its next start.
class FirstStartScreenTour : public ScreenTour {
 protected:
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    ScreenTour::adjustDataRoot(root);
    const std::string path = "MAC/MAC1.xml";
    std::string set = root.read(path);
    const std::string chosen = "<Def>English</Def>";
    const std::size_t at = set.find(chosen);
    ASSERT_NE(at, std::string::npos) << "the factory's language";
    root.write(path, set.replace(at, chosen.size(), "<Def>UNDEFINED</Def>"));
  }
};

TEST_F(FirstStartScreenTour, TheFirstStartsSetupAndTheConfirmationsAreTheirReviewedPictures) {
  runEntry();
  ASSERT_TRUE(awaitMode(kSewing, 0));
  tour(firstStartStops());
  writeIndexRows("first start");
  endTheTour();
}

}  // namespace
}  // namespace screen_tour_run_test
