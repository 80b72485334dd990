// The embroidery control with its script commands over the real storage
// devices and the design manager: loading a card's design with its facts,
// the paths and files it refuses, a lettering font with its characters and
// a text, the picture and the expanded-format
// export, placing with and without a recalculation (the service played by
// the test on the bus), clearing, a host's stitch-out, the stitch-out
// action, and commands while no control runs.
#include "ui/embroidery/uiceby/uep_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/msbi/msg_types.h"
#include "core/msgi/msg_channel.h"
#include "designs/esp/recalculation_bus.h"
#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design_stream.h"
#include "designs/uepexp/lettering_design.h"
#include "designs/uepexp/recalculate_stitch_data.h"
#include "designs/uepexp/stitch_coord.h"
#include "designs/uepexp/uep_exp_mgr.h"
#include "designs/uepi/simple_stitch_iterator.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/byte_stream.h"
#include "storage/fsai/file_access.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/data_root.h"
#include "support/msg_bus_runtime.h"
#include "support/string_log.h"
#include "support/trace_capture.h"
#include "core/mmu/rc_ptr.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"
#include "ui/framework/uici/msg_uic_message_box.h"

namespace eby_control_test {
namespace {

using UICEby::CUICEbyControl;
using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;

// Keeps zero bytes, since the string is built from the range and not from a C string; the designs
// below contain many.
std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Three layers: (0,0) (10,0) (20,0); a jump to (25,5), (26,5); a jump, (28,5).
const std::string kRose = text({0x0A, 0x00, 0x0A, 0x00, 0x80, 0x01, 0x05, 0x05, 0x01, 0x00, 0x80, 0x01, 0x00,
                                0x00, 0x02, 0x00, 0x80, 0x81});
// Colour data of two records: (1, 2, 3) "Chart" 40 "Red", (4, 5, 6) "Chart" 41 "".
const std::string kRoseColours = text({'i', 'n', 'f', 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 43, 0, 0, 0, 2,
                                       0, 19, 0, 1, 1, 2, 3, 0, 40, 'C', 'h', 'a', 'r', 't', 0, 'R', 'e', 'd', 0,
                                       0, 16, 0, 2, 4, 5, 6, 0, 41, 'C', 'h', 'a', 'r', 't', 0, 0});

// Two glyphs, one layer each: "A" two stitches (10,0) (0,10); after a
// thread change without movement "B" two stitches (5,5) (5,-5).
const std::string kFont = text({0x0A, 0x00, 0x00, 0x0A, 0x80, 0x01, 0x00, 0x00, 0x05, 0x05, 0x05, 0xFB, 0x80, 0x81});

// Builds one command of a script. The path goes in as a quoted script text, without escapes.
CXmlCommand load(const std::string& path) { return {"CCmdUEPLoadDesign", value("Path", quoted(path))}; }
// A script's string: quoted, with backslash escapes (a double quote inside
// ends the script's quoted text, so neither a '<' nor the end may follow
// it: the cases write it as a character reference there).
std::string scriptString(const std::string& text) {
  // An example: A"B becomes "A\"B" with the outer quotes included.
  std::string quotedText = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quotedText += '\\';
    quotedText += c;
  }
  return quotedText + '"';
}
// A lettering load: an empty characters or text is left out.
CXmlCommand lettering(const std::string& path, const std::string& characters, const std::string& textToLay) {
  // Leaving the element out is not the same as sending an empty one: without Characters a Text
  // alone must fail to load, and without a Text the font loads with nothing laid out.
  return {"CCmdUEPLoadDesign", value("Path", quoted(path)) +
                                   (characters.empty() ? "" : value("Characters", scriptString(characters))) +
                                   (textToLay.empty() ? "" : value("Text", scriptString(textToLay)))};
}
// The kind is passed on unchecked, so that a test can also ask for one that the command does not
// know.
CXmlCommand exporting(const std::string& path, const std::string& kind, int hoop) {
  return {"CCmdUEPExportDesign",
          value("Path", quoted(path)) + value("Kind", quoted(kind)) + value("HoopId", std::to_string(hoop))};
}
// One scale serves both axes. The numbers are written with six decimals, which is exact for the
// values used here; values that are not finite are handed to the control directly in their own
// test.
CXmlCommand placing(int id, double scale, double angle = 0, double moveX = 0, double moveY = 0) {
  return {"CCmdUEPTransformDesign", value("DesignId", std::to_string(id)) + value("ScaleX", std::to_string(scale)) +
                                        value("ScaleY", std::to_string(scale)) + value("Angle", std::to_string(angle)) +
                                        value("MoveX", std::to_string(moveX)) + value("MoveY", std::to_string(moveY))};
}
const CXmlCommand kClear{"CCmdUEPClearDesigns", ""};

// Reads the bytes into the object once, and tells when it is let go.
class CBytesReader final : public SDDI::CDeviceCatalogReader {
 public:
  // The counter and the flag belong to the test and must outlive the reader, whose last reference
  // may be dropped on the control's thread.
  CBytesReader(std::string bytes, std::atomic<int>& reads, std::atomic<bool>& gone)
      : bytes_(std::move(bytes)), reads_(reads), gone_(gone) {}
  // The destructor is the signal: it runs when the last reference is gone, whoever held it.
  ~CBytesReader() override { gone_ = true; }
  using SDDI::CDeviceCatalogReader::read;
  bool read(SERI::ISerializable& object) override {
    // Counts calls and not bytes, so that a second reading of the same design would show.
    ++reads_;
    SERI::CBinaryBufferReader reader(reinterpret_cast<const std::uint8_t*>(bytes_.data()),
                                     static_cast<std::int32_t>(bytes_.size()));
    SERI::CByteStream2Obj stream(&reader);
    object.read(stream);
    // As the host link's reader: true unless the design refused the bytes.
    return stream.getState() == SERI::eStateOk;
  }

 private:
  std::string bytes_;
  // Atomic because they are written where the design is read and checked on the test's thread.
  std::atomic<int>& reads_;
  std::atomic<bool>& gone_;
};

// The texts of the message boxes the screen is asked to show.
class CBoxes final : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                     public vyxtest::CStringLog {
 public:
  void onCMsgUICMessageBoxShow(UICI::CMsgUICMessageBoxShow& message) override {
    // The box type stands before the text, as in "1 Not enough Memory!", so one comparison covers
    // both.
    add(std::to_string(message.getBoxType()) + " " + message.getText());
  }
};

// Scripts run against real storage devices in a temporary data root and a control with a thread of
// its own. The time is virtual, so a test moves the clock itself and outcomes can be compared with
// their exact duration.
class EmbroideryControl : public vyxtest::ScriptRuns {
 protected:
  // The order follows the dependencies: the files and the device manager before the devices, the
  // bus and the design manager before the control, and the control's thread before the control
  // that is bound to it.
  void SetUp() override {
    ScriptRuns::SetUp();
    // The storage devices answer through channel messages.
    MSGI::startMessageDelivery();
    CMDI::registerCommands();
    UICEby::registerCommands();
    // The card folders must exist before the devices are created over them; the rose and its
    // colour file have the same base name, which is how the loader pairs them.
    root_ = std::make_unique<vyxtest::CDataRoot>();
    std::filesystem::create_directories(root_->file("EBY_PC_CARD/Roses"));
    std::filesystem::create_directories(root_->file("PC_CARD"));
    root_->write("EBY_PC_CARD/Roses/ROSE.EXP", kRose);
    root_->write("EBY_PC_CARD/Roses/ROSE.INF", kRoseColours);
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    SDDWin32::createStorageDevices();
    bus_.start();
    listener_.subscribe(0);
    // The instance is global for the process; TearDown destroys it, so each test starts with an
    // empty hoop.
    UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
    // As the user interface's manager runs it: on a thread of its own.
    controlThread_ = std::make_unique<oxf::OMThread>("UICEby");
    // An assertion in SetUp keeps the test body from running, but TearDown still runs; that is why
    // it asks for control_ before it stops it.
    ASSERT_TRUE(controlThread_->start());
    control_ = std::make_unique<CUICEbyControl>(controlThread_.get());
    ASSERT_TRUE(control_->start());
  }
  void TearDown() override {
    // A recalculation's pause ends before the control is stopped.
    oxf::VirtualClock::advance(500);
    if (control_) control_->stop();
    // Takes back the level that the stitch-out test raises, which would otherwise stay for later
    // tests.
    UICEby::traceSource().resetLevel();
    // The control goes once its thread has ended, so that it is not in the
    // middle of an event.
    controlThread_->end();
    control_.reset();
    controlThread_.reset();
    // The design manager goes after the control, which calls it, and before the bus that carries
    // its recalculation requests.
    UEPI::IUepMGR::destroyInstance();
    listener_.unsubscribe();
    bus_.stop();
    SDDWin32::destroyStorageDevices();
    // Runs out what is still queued while the device manager is in place.
    oxf::VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    ScriptRuns::TearDown();
    root_.reset();
  }

  // Runs the commands as one script; the outcome once the process rests.
  std::string runScript(const std::vector<CXmlCommand>& commands) {
    // Outcomes read like "successful@500": the result and the virtual milliseconds since the
    // start. "@0" says that the script needed no passing of time.
    vyxtest::CExecuterRecorder outcome;
    const std::uint64_t began = oxf::VirtualClock::nowMs();
    // Remembered for variable(). A script begun with start() directly leaves it alone, so
    // variable() keeps answering for the last script run here.
    last_ = &start(vyxtest::script(commands), outcome);
    return vyxtest::outcomeSince(outcome, began);
  }
  // A variable that the last script set, or NaN.
  double variable(const std::string& name) { return vyxtest::variableOf(*last_, name); }
  // The cast holds because SetUp installed the manager whose combined design is of this type.
  UEPExp::CCombinedDesign& hoop() {
    return *static_cast<UEPExp::CCombinedDesign*>(UEPI::IUepMGR::getInstance()->getCombinedDesign());
  }
  // Runs the job on the control's thread and lets the process rest.
  void onControl(std::function<void()> job) {
    // Posting fails when no control runs. The assertion then leaves this helper but not the
    // calling test, whose own checks go on.
    ASSERT_TRUE(CUICEbyControl::post([job = std::move(job)](CUICEbyControl&) { job(); }));
    // The jobs capture locals of the test by reference, so the job has to be finished before this
    // returns.
    oxf::VirtualClock::drain();
  }
  std::int32_t designsInHoop() {
    std::int32_t count = 0;
    onControl([&] { count = control_->countDesigns(); });
    return count;
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRecalculationListener listener_;
  std::unique_ptr<oxf::OMThread> controlThread_;
  std::unique_ptr<CUICEbyControl> control_;
  // Not owned, and null until the first runScript; variable() must not be called before that.
  CMDI::CCmdExecuter* last_ = nullptr;
};

// ---- loading

TEST_F(EmbroideryControl, AScriptLoadsACardsDesignWithItsColoursAndLearnsItsFacts) {
  // The file is stored as ROSE.EXP. Its name is matched in any case, whereas the folder's name is
  // not: a later test is refused for "roses".
  EXPECT_EQ(runScript({load("EBY_PC_CARD/Roses/rose.exp")}), "successful@0") << "the file's name in any case";
  const double id = variable("DesignId");
  ASSERT_GT(id, 0);
  EXPECT_EQ(variable("Layers"), 3);
  // Three points in the first layer with its start, then two in each of the others, as a layer
  // begins with a jump: 3 + 2 + 2 = 7.
  EXPECT_EQ(variable("Entries"), 7);
  EXPECT_EQ(variable("Left"), 0);
  EXPECT_EQ(variable("Right"), 28);
  EXPECT_EQ(variable("Bottom"), 0);
  EXPECT_EQ(variable("Top"), 5);
  ASSERT_NE(hoop().getFirstDesign(), nullptr);
  EXPECT_EQ(hoop().getFirstDesign()->getDesignId(), static_cast<std::int32_t>(id));
  // The colour file has two records for three layers; the third layer falls back to 120, 210, 55.
  EXPECT_EQ(vyxtest::coloursOf(hoop()), (std::vector<vyxtest::SColour>{{1, 2, 3}, {4, 5, 6}, {120, 210, 55}}))
      << "coloured by its companion file";

  EXPECT_EQ(runScript({load("EBY_PC_CARD/Roses/ROSE.EXP")}), "successful@0");
  // Ids are not reused while designs are in the hoop, so the same file can be loaded twice and
  // still be told apart.
  EXPECT_GT(variable("DesignId"), id) << "a second load is a design of its own";
  EXPECT_EQ(designsInHoop(), 2);
}

TEST_F(EmbroideryControl, APathOrFileThatIsNoDesignLoadsNothing) {
  // Stitches are pairs of bytes, so three bytes end in the middle of the second pair.
  root_->write("EBY_PC_CARD/Roses/CUT.EXP", text({0x0A, 0x00, 0x0A}));
  // A DST file has a header of 512 bytes before its records of three bytes. Two whole records
  // follow here, so the one thing missing is the end record.
  std::string open(512, ' ');
  open += text({0x01, 0x00, 0x03, 0x01, 0x00, 0x03});
  root_->write("EBY_PC_CARD/Roses/OPEN.DST", open);
  struct SCase {
    const char* path;
    const char* said;
  };
  // The cases go from the path to the contents: names that are refused, a path that stops at the
  // device, then a missing folder, file and device, and last two files that are found but are
  // damaged.
  constexpr std::array<SCase, 8> kCases{{
      {"EBY_PC_CARD/Roses/../../EEPROM", "refused the name \"..\""},
      {"EBY_PC_CARD/Roses/a:b.exp", "refused the name \"a:b.exp\""},
      {"EBY_PC_CARD", "names no file of a device"},
      {"EBY_PC_CARD/roses/ROSE.EXP", "there is no folder <roses>"},
      {"EBY_PC_CARD/Roses/TULIP.EXP", "there is no file <TULIP.EXP>"},
      {"NO_CARD/ROSE.EXP", "the device <NO_CARD> cannot be opened"},
      {"EBY_PC_CARD/Roses/CUT.EXP", "the design <CUT.EXP> is damaged: the file ends inside a pair of bytes"},
      {"EBY_PC_CARD/Roses/OPEN.DST", "the design <OPEN.DST> is damaged: the DST records end without the end record"},
  }};
  for (const SCase& c : kCases) {
    // The trace is emptied for every case, so that a line from an earlier one cannot satisfy the
    // check.
    lines_->clear();
    EXPECT_EQ(runScript({load(c.path)}), "failed@0") << c.path;
    EXPECT_TRUE(traced(c.said)) << c.path;
  }
  EXPECT_EQ(designsInHoop(), 0);
  // The first path would lead from the Roses folder up to this name in the data root; nothing may
  // have been made there.
  EXPECT_FALSE(root_->exists("EEPROM"));
}

// A design chosen on the screen that does not load says why there, as the
// error line does; one that does not fit beside the designs in the hoop
// says "Not enough Memory!" however it came (a host's load is refused as
// well), and the hoop stays as it was.
TEST_F(EmbroideryControl, ADesignThatDoesNotLoadSaysWhyOnTheScreen) {
  auto& ui = thread("UI", 10);
  // The receiver is made on the UI thread, as the screen's would be, and has to be let go there as
  // well.
  std::unique_ptr<CBoxes> boxes = makeOn<CBoxes>(ui);
  root_->write("EBY_PC_CARD/Roses/CUT.EXP", text({0x0A, 0x00, 0x0A}));
  std::string large;
  // One pair for each place of kReadRoom. The steps go 1 to the right and 5 up or down in turn
  // (0xFB is -5), so the design is long but sound, and its size is the reason for the refusal.
  for (std::size_t i = 0; i < UEPExp::CStitchCoord::kReadRoom; ++i) large += i % 2 == 0 ? "\x01\x05" : "\x01\xFB";
  root_->write("EBY_PC_CARD/Roses/LARGE.EXP", large);
  // Chooses as the screen does, through a control event, in contrast to load(), which comes from a
  // script.
  const auto choose = [](const std::string& path) {
    return CXmlCommand{"CCmdUEPControlEvent", value("Event", quoted("ChooseDesign")) + value("Path", quoted(path))};
  };
  struct SCase {
    CXmlCommand command;
    std::vector<std::string> shown;
  };
  // The pairs differ in one thing each: the damaged file shows a box when chosen but none when
  // loaded by a script, and the large one shows it both ways. A file that does not exist shows
  // none even when chosen.
  const SCase cases[] = {
      {choose("EBY_PC_CARD/Roses/CUT.EXP"), {"1 The design CUT.EXP is damaged: the file ends inside a pair of bytes"}},
      {choose("EBY_PC_CARD/Roses/LARGE.EXP"), {"1 Not enough Memory!"}},
      {load("EBY_PC_CARD/Roses/LARGE.EXP"), {"1 Not enough Memory!"}},
      {load("EBY_PC_CARD/Roses/CUT.EXP"), {}},
      {choose("EBY_PC_CARD/Roses/NONE.EXP"), {}},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(runScript({c.command}), "failed@0") << c.command.body;
    // The box message travels to another thread; without this the log could be read before it
    // arrives.
    oxf::VirtualClock::drain();
    EXPECT_EQ(boxes->take(), c.shown) << c.command.body;
    EXPECT_EQ(designsInHoop(), 0) << c.command.body;
  }
  EXPECT_TRUE(traced("the design <LARGE.EXP> does not fit: Not enough Memory!"));
  // Comes after the refusals on purpose: a fitting design still loads, so the failures left the
  // control in a usable state.
  EXPECT_EQ(runScript({choose("EBY_PC_CARD/Roses/ROSE.EXP")}), "successful@0");
  oxf::VirtualClock::drain();
  EXPECT_EQ(boxes->take(), std::vector<std::string>{});
  EXPECT_EQ(designsInHoop(), 1);
  ui.run([&] { boxes.reset(); });
}

// ---- lettering

TEST_F(EmbroideryControl, AFontWithItsCharactersAndATextIsALetteringDesignThatThePictureShows) {
  std::filesystem::create_directories(root_->file("EBY_PC_CARD/Fonts"));
  root_->write("EBY_PC_CARD/Fonts/BLOCK.EXP", kFont);
  ASSERT_EQ(runScript({lettering("EBY_PC_CARD/Fonts/BLOCK.EXP", "AB", "ABA"),
                       exporting("PC_CARD/text.svg", "svg", 0)}),
            "successful@0");
  EXPECT_EQ(variable("Layers"), 1) << "the text layer";
  // A dynamic cast, because the same file without characters would be an ordinary design; null
  // here means that the font was not taken as lettering.
  auto* const design = dynamic_cast<UEPExp::CLetteringDesign*>(hoop().getFirstDesign());
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->getText(), "ABA");
  EXPECT_EQ(design->getSupportedCharacters(), (std::vector<std::int32_t>{'A', 'B'}));
  // A, B, A glyph after glyph from the origin: (10,0) (10,10), (15,15)
  // (20,10), (30,10) (30,20); drawn with y downwards from the top 20.
  EXPECT_EQ(variable("Entries"), 2 + 6) << "two start jumps, then the glyphs' stitches";
  // The glyphs run on from each other's end: A ends at 10,10, B at 20,10 and the second A at
  // 30,20, the far corner of the text.
  EXPECT_EQ(variable("Right"), 30);
  EXPECT_EQ(variable("Top"), 20);
  const std::string picture = root_->read("PC_CARD/text.svg");
  // The picture turns y round with 20 - y, so the stitch at 15,15 is drawn at 15,5 and the last
  // one, 30,20, at 30,0.
  EXPECT_NE(picture.find("10,20 10,10 15,5 20,10 30,10 30,0 "), std::string::npos) << picture;

  // A font is a design even before it has a text: it counts in the hoop but has no entries, not
  // even the start jumps.
  EXPECT_EQ(runScript({lettering("EBY_PC_CARD/Fonts/BLOCK.EXP", "AB", "")}), "successful@0")
      << "a font without a text yet";
  EXPECT_EQ(variable("Entries"), 0);
  EXPECT_EQ(designsInHoop(), 2);
}

// The characters and the text pass through the script's quoting and the command's markup. Each
// case uses signs that mean something to one of the two and checks that they arrive as codes.
TEST_F(EmbroideryControl, CharactersAndTextsReachTheFontAsTheyWereWritten) {
  std::filesystem::create_directories(root_->file("EBY_PC_CARD/Fonts"));
  root_->write("EBY_PC_CARD/Fonts/BLOCK.EXP", kFont);
  struct SCase {
    std::string characters;
    std::string text;
    // The font has two glyphs, so two codes are expected even where more characters are given, as
    // in A"B or </Characters>.
    std::vector<std::int32_t> codes;
  };
  // References such as &#34; are decoded for the characters, giving the code of the double quote,
  // while getText returns the text as it was written. A lone & stands for itself.
  const SCase cases[] = {
      {"A\"B", "B\"A", {'A', '"'}},
      {"<&#34;", "&#34;<", {'<', '"'}},
      {"&\\", "\\&", {'&', '\\'}},
      {"&#233;>", ">&#233;", {233, '>'}},
      {"</Characters>", "</", {'<', '/'}},
  };
  for (const SCase& c : cases) {
    // The hoop is cleared in the same script, so that the first design is the one of this case.
    ASSERT_EQ(runScript({kClear, lettering("EBY_PC_CARD/Fonts/BLOCK.EXP", c.characters, c.text)}), "successful@0")
        << c.characters;
    auto* const design = dynamic_cast<UEPExp::CLetteringDesign*>(hoop().getFirstDesign());
    ASSERT_NE(design, nullptr) << c.characters;
    EXPECT_EQ(design->getText(), c.text);
    EXPECT_EQ(design->getSupportedCharacters(), c.codes) << c.characters;
    // Two start jumps and two stitches for each of two glyphs. In B"A the B has no glyph in the
    // font and adds nothing.
    EXPECT_EQ(variable("Entries"), 2 + 4) << c.characters << ": both glyphs laid out";
  }
}

TEST_F(EmbroideryControl, AFontWithoutCharactersLoadsNothing) {
  std::filesystem::create_directories(root_->file("EBY_PC_CARD/Fonts"));
  root_->write("EBY_PC_CARD/Fonts/PLAIN.EXP", kFont);
  // The font file itself is sound; what is missing is the list that assigns its glyphs to
  // characters.
  EXPECT_EQ(runScript({lettering("EBY_PC_CARD/Fonts/PLAIN.EXP", "", "AB")}), "failed@0");
  EXPECT_TRUE(traced("CCombinedDesign::loadAndAddLetteringDesign: property EBY_FONT_FILE_SUPPORTED_CHARACTERS is not "
                     "available!"));
  EXPECT_EQ(designsInHoop(), 0);
  lines_->clear();
  // With characters given, the load gets as far as the file, and the reason becomes the missing
  // file and then the damaged one.
  EXPECT_EQ(runScript({lettering("EBY_PC_CARD/Fonts/NONE.EXP", "AB", "AB")}), "failed@0");
  EXPECT_TRUE(traced("there is no file <NONE.EXP>"));
  root_->write("EBY_PC_CARD/Fonts/CUT.EXP", text({0x0A, 0x00, 0x0A}));
  EXPECT_EQ(runScript({lettering("EBY_PC_CARD/Fonts/CUT.EXP", "AB", "AB")}), "failed@0");
  EXPECT_TRUE(traced("CCombinedDesign::loadAndAddLetteringDesign: the font <CUT.EXP> is damaged: the file ends inside "
                     "a pair of bytes"));
  EXPECT_EQ(designsInHoop(), 0);
}

// ---- exporting

TEST_F(EmbroideryControl, ThePictureIsWhatTheCombinedDesignDrawsAndAnUnknownKindWritesNothing) {
  ASSERT_EQ(runScript({load("EBY_PC_CARD/Roses/ROSE.EXP"), exporting("PC_CARD/rose.svg", "svg", 0)}),
            "successful@0");
  // Collects what the export writes, for comparison with the file. It refuses to seek, so the
  // picture has to be written from front to back.
  class CText final : public FSAI::IWriter {
   public:
    std::int32_t tell() override { return 0; }
    bool isOk() const override { return true; }
    bool seek(std::int32_t, std::int32_t) override { return false; }
    std::int32_t write(const void* data, std::int32_t count) override {
      bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
      // Returning the count says that everything was written; a smaller number would read as a
      // failed write.
      return count;
    }
    std::string bytes;
  } drawn;
  // The design is drawn on the control's thread, where it is otherwise used, and not on the
  // test's.
  onControl(
      [&] { hoop().exportSvg(drawn, UEPI::TStitchIteratorAccess(new UEPI::CSimpleStitchIterator())); });
  EXPECT_EQ(root_->read("PC_CARD/rose.svg"), drawn.bytes);
  EXPECT_NE(drawn.bytes.find("<polyline points="), std::string::npos);

  // The kind is checked before the file is opened, so not even an empty rose.bmp is left behind.
  EXPECT_EQ(runScript({exporting("PC_CARD/rose.bmp", "bmp", 0)}), "failed@0");
  EXPECT_TRUE(traced("the kind <bmp> is neither \"svg\" nor \"exp\""));
  EXPECT_FALSE(root_->exists("PC_CARD/rose.bmp"));
  // Names in an export path are held to the same rule as those in a load: ".." is refused.
  EXPECT_EQ(runScript({exporting("PC_CARD/../rose.svg", "svg", 0)}), "failed@0");
}

TEST_F(EmbroideryControl, TheExpandedFormatExportReadsBackAsTheSameDesignWithItsColours) {
  ASSERT_EQ(runScript({load("EBY_PC_CARD/Roses/ROSE.EXP"), exporting("EBY_PC_CARD/COPY.EXP", "exp", 0)}),
            "successful@0");
  EXPECT_EQ(root_->read("EBY_PC_CARD/COPY.EXP"), text(vyxtest::encode(hoop())));
  // The colour file follows the case of the design's extension: EXP brings INF.
  ASSERT_TRUE(root_->exists("EBY_PC_CARD/COPY.INF")) << "in capitals beside a name in capitals";
  // Copied before the clear, as the originals are gone when the exported file is read.
  const std::vector<std::vector<vyxtest::TLayerPoints>> before = vyxtest::designsOf(hoop());
  const std::vector<vyxtest::SColour> colours = vyxtest::coloursOf(hoop());

  // Clearing first means that the comparison sees the loaded copy and not the design still in the
  // hoop.
  ASSERT_EQ(runScript({kClear, load("EBY_PC_CARD/COPY.EXP")}), "successful@0");
  EXPECT_EQ(vyxtest::designsOf(hoop()), before);
  EXPECT_EQ(vyxtest::coloursOf(hoop()), colours) << "the colour file beside it was found and read";
}

// ---- placing

TEST_F(EmbroideryControl, AScaleOutsideTheBandEndsTheCommandOnlyWithTheRecalculation) {
  ASSERT_EQ(runScript({load("EBY_PC_CARD/Roses/ROSE.EXP")}), "successful@0");
  const int id = static_cast<int>(variable("DesignId"));
  // The answers below name request 1, which is right only if the counting starts afresh.
  UEPExp::detail::resetRequestIds();
  listener_.take();

  vyxtest::CExecuterRecorder outcome;
  // Begun with start() and not with runScript(), since the script must be looked at while it is
  // still waiting.
  start(vyxtest::script({placing(id, 2.0)}), outcome);
  EXPECT_TRUE(outcome.outcomes().empty()) << "waits for the recalculation";
  EXPECT_EQ(listener_.take(), std::vector<std::string>{"request 1"});
  MSBI::TEbyStitchDataPtr data(new MSBI::CEbyStitchData());
  data->append(5, 0, 0);
  // Progress comes before the result and must not end the command; the single outcome afterwards
  // shows that it did not.
  ESP::sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataProgress(1, 50));
  ESP::sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataResult(1, data));
  oxf::VirtualClock::drain();
  ASSERT_EQ(outcome.outcomes().size(), 1U);
  // Just the beginning is compared, since the duration is not the point here; rfind from position
  // 0 tests for a prefix.
  EXPECT_EQ(outcome.outcomes()[0].rfind("successful", 0), 0U);
  // The recalculation thread pauses after the last design before it takes
  // the next request.
  oxf::VirtualClock::advance(500);
  EXPECT_FALSE(hoop().getFirstDesign()->needsRecalculation());
  const vyxtest::TDesignPoints recalculated = vyxtest::designsOf(hoop()).front();
  // The rose had three layers. The answer holds one appended stitch, which makes one layer of two
  // points.
  ASSERT_EQ(recalculated.size(), 1U) << "the result replaces the stitches";
  EXPECT_EQ(recalculated[0].size(), 2U);
  EXPECT_EQ(listener_.take(), (std::vector<std::string>{"progress 1 50", "result 1 1"})) << "the test's own";

  // A scale of 1 with a turn and a move changes no stitch density, so the command ends at once and
  // no request goes out.
  EXPECT_EQ(runScript({placing(id, 1.0, 90, 10, -5)}), "successful@0") << "turned and moved: nothing to wait for";
  EXPECT_TRUE(listener_.take().empty());
  EXPECT_EQ(runScript({placing(id + 100, 1.0)}), "failed@0");
  EXPECT_TRUE(traced("there is no design " + std::to_string(id + 100)));
}

// Both roses span 0 to 28 and 0 to 5. Moved by 100 and -20 they span 100 to 128 and -20 to -15;
// had one stayed, the common extent would still begin at 0.
TEST_F(EmbroideryControl, AMoveShiftsTheDesignAndIdZeroPlacesAllDesigns) {
  ASSERT_EQ(runScript({load("EBY_PC_CARD/Roses/ROSE.EXP"), load("EBY_PC_CARD/Roses/ROSE.EXP")}), "successful@0");
  ASSERT_EQ(runScript({placing(0, 1.0, 0, 100, -20)}), "successful@0");
  UEPI::CDesignRect extent;
  onControl([&] { extent = hoop().getExtent(false); });
  EXPECT_EQ(extent.getLeft(), 100);
  EXPECT_EQ(extent.getRight(), 128);
  EXPECT_EQ(extent.getBottom(), -20);
  EXPECT_EQ(extent.getTop(), -15);
}

// A placing is checked as a whole before any of it is applied. After a refusal the points must be
// the same as before, and no recalculation may have been asked.
TEST_F(EmbroideryControl, APlacingThatNoDesignCanTakeMovesNothing) {
  ASSERT_EQ(runScript({load("EBY_PC_CARD/Roses/ROSE.EXP")}), "successful@0");
  const int id = static_cast<int>(variable("DesignId"));
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  struct SCase {
    UICEby::STransformRequest placing;
    const char* said;
  };
  // The limit applies to the resulting points, not to the amount: a move by 8388600 is below it,
  // but the rose's right edge would land on 8388600 + 28 = 8388628.
  const std::array<SCase, 7> cases{{
      {{id, 0.0, 1.0, 0, 0, 0}, "a scale of 0"},
      {{id, nan, 1.0, 0, 0, 0}, "no finite number"},
      {{id, 1.0, 1.0, inf, 0, 0}, "no finite number"},
      {{id, 1.0, 1.0, 0, nan, 0}, "no finite number"},
      {{id, 1.0, 1.0, 0, 0, -inf}, "no finite number"},
      {{id, 1e6, 1e6, 0, 0, 0}, "beyond ±8388607"},
      {{id, 1.0, 1.0, 0, 8388600.0, 0}, "beyond ±8388607"},
  }};
  const vyxtest::TDesignPoints before = vyxtest::designsOf(hoop()).front();
  for (const SCase& c : cases) {
    lines_->clear();
    // Starts as true, so that a job that never ran fails the check instead of passing as a
    // refusal.
    bool placed = true;
    bool told = false;
    // Called on the control directly, because values that are not finite are to be tried without a
    // script in between. The callback must stay silent: a refusal is told by the return value
    // alone.
    onControl([&] { placed = control_->transformDesign(c.placing, [&](bool) { told = true; }); });
    EXPECT_FALSE(placed) << c.said;
    EXPECT_FALSE(told) << c.said;
    EXPECT_TRUE(traced(c.said)) << c.said;
  }
  EXPECT_EQ(vyxtest::designsOf(hoop()).front(), before);
  EXPECT_EQ(runScript({placing(id, 0.0)}), "failed@0") << "from a script too";
  // The left edge lies at 0, so this move would put it at -8388610, past the lower limit.
  EXPECT_EQ(runScript({placing(id, 1.0, 0, -8388610)}), "failed@0");
  EXPECT_TRUE(listener_.take().empty());
}

TEST_F(EmbroideryControl, ClearingStopsTheRecalculationAndEmptiesTheHoop) {
  ASSERT_EQ(runScript({load("EBY_PC_CARD/Roses/ROSE.EXP")}), "successful@0");
  const int id = static_cast<int>(variable("DesignId"));
  UEPExp::detail::resetRequestIds();
  listener_.take();
  // Two recorders, because two scripts overlap: the placing still waits for its recalculation when
  // the clear begins.
  vyxtest::CExecuterRecorder placed;
  start(vyxtest::script({placing(id, 2.0)}), placed);
  vyxtest::CExecuterRecorder cleared;
  const std::uint64_t began = oxf::VirtualClock::nowMs();
  start(vyxtest::script({kClear}), cleared);
  // The stopped recalculation pauses its thread like a finished one.
  oxf::VirtualClock::advance(500);
  // The clear is not done when it asks for the abort, but when the recalculation thread has
  // paused, which takes 500 virtual milliseconds.
  EXPECT_EQ(vyxtest::outcomeSince(cleared, began), "successful@500");
  EXPECT_EQ(listener_.take(), (std::vector<std::string>{"request 1", "abort 1"}));
  ASSERT_EQ(placed.outcomes().size(), 1U);
  EXPECT_EQ(placed.outcomes()[0].rfind("failed", 0), 0U) << "the placing hears that its recalculation ended";
  EXPECT_EQ(designsInHoop(), 0);
  // The old id is unknown after the clear, and id 0, which stands for all designs, fails as well
  // when there are none.
  EXPECT_EQ(runScript({placing(id, 1.0)}), "failed@0");
  EXPECT_EQ(runScript({placing(0, 1.0)}), "failed@0");
  EXPECT_TRUE(traced("there is no design in the hoop."));
}

// ---- the host's stitch-out, and no control

TEST_F(EmbroideryControl, AStitchOutIsReadOnceAddedAfterTheLastDesignAndItsReaderLetGo) {
  // The line that names the new design is traced at the info level, so that level has to be
  // switched on first.
  UICEby::traceSource().setLevel(TCSI::eTraceInfo);
  ASSERT_EQ(runScript({load("EBY_PC_CARD/Roses/ROSE.EXP")}), "successful@0");
  std::atomic<int> reads{0};
  std::atomic<bool> gone{false};
  // The entry has a name and no further content; the stitches come from the reader alone.
  const SDDI::TCatalogEntryPtr entry(new PCC::CCatalogEntry("Tulip.exp", nullptr));
  {
    // The test's own reference ends with this block. If the reader is gone after the drain, the
    // control has let go of its reference too.
    const SDDI::TCatalogReaderPtr reader(new CBytesReader(kRose, reads, gone));
    ESP::sendOnBus(new MSBI::CMsgEbyLoadStitchData(reader, entry));
  }
  oxf::VirtualClock::drain();
  EXPECT_EQ(reads.load(), 1);
  EXPECT_TRUE(gone.load());
  EXPECT_EQ(designsInHoop(), 2);
  // A stitch-out brings no colour file. The lack is noted in the trace, and the design is added
  // all the same.
  EXPECT_TRUE(traced("property EBY_DESIGN_COLOR_INFORMATION is not available!"));
  EXPECT_TRUE(traced("the design <Tulip.exp> to stitch out is design"));
}

TEST_F(EmbroideryControl, AStitchOutOfADamagedDesignAddsNothingAndTheLogSaysWhy) {
  ASSERT_EQ(runScript({load("EBY_PC_CARD/Roses/ROSE.EXP")}), "successful@0");
  std::atomic<int> reads{0};
  std::atomic<bool> gone{false};
  const SDDI::TCatalogEntryPtr entry(new PCC::CCatalogEntry("Tulip.DST", nullptr));
  {
    std::string cut(512, ' ');
    // One whole record of three bytes and two bytes of the next. The entry's extension DST makes
    // it be read as records and not as pairs.
    cut += text({0x01, 0x00, 0x03, 0x01, 0x00});
    const SDDI::TCatalogReaderPtr reader(new CBytesReader(cut, reads, gone));
    ESP::sendOnBus(new MSBI::CMsgEbyLoadStitchData(reader, entry));
  }
  oxf::VirtualClock::drain();
  EXPECT_EQ(reads.load(), 1);
  // The reader must be let go after a failure just as after a success.
  EXPECT_TRUE(gone.load());
  EXPECT_EQ(designsInHoop(), 1) << "only the rose";
  EXPECT_TRUE(traced("CCombinedDesign::loadAndAddDesign: the design <Tulip.DST> is damaged: the file ends inside a "
                     "DST record"));
  EXPECT_TRUE(traced("the design <Tulip.DST> to stitch out was not loaded."));
}

// The stitch-out action asks the running control, which takes it on its own
// thread (without a design it refuses it); with the control stopped it asks
// nobody.
TEST_F(EmbroideryControl, TheStitchOutActionPostsItsEventToTheRunningControlOnly) {
  vyxtest::CTraceCapture capture;
  const MMU::CRcPtr<UICI::IUIAction> stitchOut(new UICEby::CUIActionEbyStitchOut());
  // With no design in the hoop the control does not take the event in its select state. This
  // warning is therefore the proof that the event arrived on its thread.
  const char* const taken =
      "UICEby/Warning/Default> CUICEbyControl: evUICEbyStitchOut is not taken in select; it is dropped.";
  stitchOut->execute(0.0F);
  oxf::VirtualClock::drain();
  EXPECT_EQ(capture.count(taken), 1u);
  control_->stop();
  stitchOut->execute(0.0F);
  oxf::VirtualClock::drain();
  // The count includes the first run, so an unchanged 1 means that the second run posted nothing.
  EXPECT_EQ(capture.count(taken), 1u) << "no control runs";
}

// The control's events from a script: each answers the page it leads to; an
// event the state does not take, or no event of the list, fails.
TEST_F(EmbroideryControl, AScriptMovesTheControlByItsEventsAndLearnsThePage) {
  // An amount of 0 and an empty path are left out of the command, as most events need neither.
  const auto event = [](const std::string& name, int amount = 0, const std::string& path = "") {
    return CXmlCommand{"CCmdUEPControlEvent", value("Event", quoted(name)) +
                                                  (amount != 0 ? value("Amount", std::to_string(amount)) : "") +
                                                  (path.empty() ? "" : value("Path", quoted(path)))};
  };
  struct SStep {
    CXmlCommand command;
    const char* outcome;
    // A number that is no number marks a step whose page is not checked, since the load command
    // sets no such variable.
    double page;
  };
  // The steps form one walk and cannot be reordered, as each starts from the state that the one
  // before has left. A refused event also answers a page, the one the control stays on:
  // SkipStitches fails and still reports 9.
  const SStep steps[] = {
      {event("OK"), "failed@0", 0},
      {load("EBY_PC_CARD/Roses/ROSE.EXP"), "successful@0", std::nan("")},
      {event("StitchOut"), "successful@0", 9},
      {event("SkipStitches", 3), "failed@0", 9},
      {event("OK"), "successful@0", 9},
      {event("Escape"), "successful@0", 6},
      {event("Escape"), "successful@0", 0},
      {event("NewDesign"), "failed@0", 0},
      {event("Escape"), "successful@0", 6},
      {event("NewDesign"), "successful@0", 0},
      {event("ChooseDesign", 0, "EBY_PC_CARD/Roses/NONE.EXP"), "failed@0", 0},
      {event("ChooseDesign", 0, "EBY_PC_CARD/Roses/ROSE.EXP"), "successful@0", 6},
      {event("SaveDesign"), "successful@0", 2},
      {event("Escape"), "successful@0", 6},
  };
  for (const SStep& step : steps) {
    EXPECT_EQ(runScript({step.command}), step.outcome) << step.command.type;
    // The test is needed because such a value compares unequal even to itself.
    if (!std::isnan(step.page)) {
      EXPECT_EQ(variable("Page"), step.page) << step.command.type;
    }
  }
  lines_->clear();
  // An unknown name is turned down by the command with the list of names it knows, before the
  // control is asked.
  EXPECT_EQ(runScript({event("Start")}), "failed@0");
  EXPECT_TRUE(traced("CCmdUEPControlEvent: the event <Start> is none of StitchOut, OK, Escape, EditDesign, "
                     "SkipStitches, EndlessEbyFillHoop, SelectDesignByNumber, NewDesign, AddDesign, SaveDesign, DeleteDesign, "
                     "ChangeStitchSettings, ChangeThreadBrand, ChooseDesign."));
}

TEST_F(EmbroideryControl, WithoutARunningControlEveryCommandFailsAtOnce) {
  control_->stop();
  // One command of each sort, so that none of them is left waiting for an answer that no control
  // will give; "@0" shows that they fail without a timeout.
  for (const CXmlCommand& command :
       {load("EBY_PC_CARD/Roses/ROSE.EXP"), placing(0, 1.0), exporting("PC_CARD/a.svg", "svg", 0), kClear,
        CXmlCommand{"CCmdUEPControlEvent", value("Event", quoted("OK"))}}) {
    lines_->clear();
    EXPECT_EQ(runScript({command}), "failed@0") << command.type;
    EXPECT_TRUE(traced(command.type + ": no embroidery control runs.")) << command.type;
  }
  // The export must notice the missing control before it creates its file.
  EXPECT_FALSE(root_->exists("PC_CARD/a.svg"));
}

}  // namespace
}  // namespace eby_control_test
