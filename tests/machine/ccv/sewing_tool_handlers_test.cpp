// The sewing-tool handlers: the needle and stitch-plate loaders (a stored
// set published, a missing one traced, the old set dropped, a name outside
// the catalog traced without asking storage), the sewing
// ranges and item 1 from the width ranges of plate, foot and needle, and
// threadless stitching from the fitted tools, the embroidery tool settings
// and the run mode.
#include "machine/ccv/sewing_tool_handlers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "machine/ccv/ccv_trace.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"
#include "system/sym/manager_slot.h"
#include "tool_fixture.h"

namespace sewing_tool_handlers_test {
namespace {

using ccvtest::Lines;
using Range = std::optional<std::vector<double>>;

// A stored parameter set of one list of doubles, in the stored form.
std::string storedSet(const std::string& name, std::int32_t id, const std::vector<double>& values) {
  // The packer's name becomes the class name of the stored set, which is the key the loader asks
  // for: prefix and selected name, as in "VYX_NEEDLE_STANDARD". The set holds one parameter with
  // the given list.
  PARI::CParamSetPacker packer(name);
  packer.getParameterSet().addParameter(new PARI::CParameter(id, new PARI::CVariant(values)));
  return vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, packer);
}

// ---------------------------------------------------------------- loaders

class ToolLoaders : public ccvtest::ToolRuntime {
 protected:
  void SetUp() override {
    ccvtest::ToolRuntime::SetUp();
    // The loaders get their storage from this slot, so it has to be filled before a test makes
    // one.
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store_, "test");
    store_.objects["VYX_NEEDLE_STANDARD"] = storedSet("VYX_NEEDLE_STANDARD", PARI::VYX_NEEDLE_WIDTH_RANGE, {-1, 1});
    store_.objects["VYX_STP_STANDARD"] = storedSet("VYX_STP_STANDARD", PARI::VYX_STITCH_PLATE_WIDTH_RANGE, {-4.5, 4.5});
    // Three kinds of name come out of this. STANDARD is in the catalog and stored, TWIN is in the
    // catalog without a stored object, and a name such as "80" is in neither. The first loads, the
    // other two fail in different ways.
    store_.catalog = {{"VYX_NEEDLE_STANDARD", "VYX_NEEDLE_TWIN", "VYX_STP_STANDARD", "VYX_STP_TWIN"}};
    listen({PARI::VYX_NEEDLE_WIDTH_RANGE, PARI::VYX_STITCH_PLATE_WIDTH_RANGE});
  }
  void TearDown() override {
    // The runtime goes first, while the store is still in its slot. The slot is cleared afterwards
    // because store_ ends with the fixture and the pointer would otherwise outlive it.
    ccvtest::ToolRuntime::TearDown();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store_);
  }
  vyxtest::CStoreByClassName store_;
};

TEST_F(ToolLoaders, ASelectedNeedleOrPlatePublishesItsStoredSetAndAMissingOneIsTraced) {
  struct SCase {
    const char* name;
    std::int32_t selection;
    const char* prefix;
    const char* published;
    const char* failure;
  };
  // Both loaders go through the same steps; they differ in the selecting parameter, the class
  // prefix, the published range and the text of the failure line.
  for (const SCase& c : {
           SCase{"needle", PARI::VYX_NEEDLE_NAME, "VYX_NEEDLE_", "330=(-1, 1)", "Failed to load Needle-Params: "},
           SCase{"stitch plate", PARI::VYX_STITCH_PLATE_NAME, "VYX_STP_", "349=(-4.5, 4.5)",
                 "Failed to load Stitchplate-Params: "},
       }) {
    SCOPED_TRACE(c.name);
    forget();
    // Held by the common base class, since the concrete type is a template argument and has to be
    // chosen by the branch below.
    CCV::CToolParamsLoader* loader = nullptr;
    if (c.selection == PARI::VYX_NEEDLE_NAME) {
      loader = make<CCV::CCVNeedleLoader>();
    } else {
      loader = make<CCV::CCVStitchplateLoader>();
    }
    EXPECT_EQ(loader->getPacker(), nullptr);
    vyxtest::CTraceCapture trace;
    publishText(c.selection, "STANDARD");
    EXPECT_EQ(log_->published.take(), Lines{c.published});
    ASSERT_NE(loader->getPacker(), nullptr);
    EXPECT_EQ(std::string(loader->getPacker()->getClassName()), std::string(c.prefix) + "STANDARD");

    // A name without a stored set: traced, nothing published, the old set gone.
    publishText(c.selection, "TWIN");
    EXPECT_EQ(log_->published.take(), Lines{});
    EXPECT_EQ(trace.count(std::string(c.failure) + c.prefix + "TWIN"), 1u);
    ASSERT_NE(loader->getPacker(), nullptr);
    EXPECT_EQ(std::string(loader->getPacker()->getClassName()), std::string(c.prefix) + "TWIN");
    // After a failed load from storage the loader holds an empty set under the new name, so the
    // values of STANDARD cannot be mistaken for those of TWIN.
    EXPECT_EQ(loader->getPacker()->getParameterSet().size(), 0);

    // A selection without a value loads nothing; a stored name loads again.
    publishNone(c.selection);
    EXPECT_EQ(std::string(loader->getPacker()->getClassName()), std::string(c.prefix) + "TWIN");
    // Nor does an empty name: no set is looked for, nothing is traced.
    publishText(c.selection, "");
    EXPECT_EQ(std::string(loader->getPacker()->getClassName()), std::string(c.prefix) + "TWIN");
    EXPECT_EQ(log_->published.take(), Lines{});
    publishText(c.selection, "STANDARD");
    // The set is published again although its range was published before: a reload is not
    // suppressed for equal values.
    EXPECT_EQ(log_->published.take(), Lines{c.published});
    // Still the one line for TWIN: neither the missing value, nor the empty name, nor the reload
    // has added another.
    EXPECT_EQ(trace.count("Failed to load"), 1u);

    // A name the catalog has no class for (one the user's list offers, or
    // any a host publishes): storage is not asked, the line says why, and
    // the last set stays.
    publishText(c.selection, "80");
    // The catalog is consulted before storage, so the store sees no load for a class it has no
    // entry for.
    EXPECT_EQ(store_.uncataloguedLoads, 0);
    EXPECT_EQ(log_->published.take(), Lines{});
    EXPECT_EQ(trace.count(std::string(c.failure) + c.prefix + "80: not in the catalog"), 1u);
    EXPECT_EQ(trace.count("Failed to load"), 2u);
    ASSERT_NE(loader->getPacker(), nullptr);
    // Unlike TWIN, an uncatalogued name does not replace the set: STANDARD stays with its one
    // parameter.
    EXPECT_EQ(std::string(loader->getPacker()->getClassName()), std::string(c.prefix) + "STANDARD");
    EXPECT_EQ(loader->getPacker()->getParameterSet().size(), 1);
    drop();
  }
}

TEST_F(ToolLoaders, AWrongTypeOfSelectionLoadsNothingAndIsTracedOnce) {
  auto* loader = make<CCV::CCVNeedleLoader>();
  vyxtest::CTraceCapture trace;
  // Two different wrong values give one warning between them, and no set is made, so the packer is
  // still null.
  publishLong(PARI::VYX_NEEDLE_NAME, 7);
  publishLong(PARI::VYX_NEEDLE_NAME, 8);
  EXPECT_EQ(loader->getPacker(), nullptr);
  EXPECT_EQ(trace.count("VYX_NEEDLE_NAME (534) is not a text, taken as no value"), 1u);
  EXPECT_EQ(trace.count("VYX_NEEDLE_NAME (534) is not a text", TCSI::eTraceWarning), 1u) << "at level 3";
}

// ---------------------------------------------------------------- sewing ranges

class SewingRanges : public ccvtest::ToolRuntime {
 protected:
  void SetUp() override {
    ccvtest::ToolRuntime::SetUp();
    handler_ = make<CCV::CCCVSewingToolHandler>();
    // Parameters 360, 373 and 515, the three results of a calculation, are recorded from here on.
    listen({PARI::VYX_ALLOWED_NEEDLE_PENETRATION_RANGE, PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE,
            PARI::VYX_NEEDLE_BAR_BARRIER});
  }
  void publishRange(std::int32_t id, const Range& range) {
    // Without a range nothing is published at all, so the parameter stays as forget() left it and
    // the handler gets no notification.
    if (range.has_value()) publishList(id, *range);
  }
  // What a calculation publishes, in order, with item 1 as "1=T" / "1=F"
  // (the item's earlier states forgotten, so that a repeated one shows).
  Lines calculate() {
    // Publishing the ranges has already started calculations of its own. Their output is thrown
    // away here so that the result holds this one run.
    log_->published.take();
    CCVI::detail::forgetItemStates();
    side_->items.take();
    ccv_->run([this] { handler_->calculateSewingRanges(); });
    Lines out = log_->published.take();
    // The item is appended after the parameters because it comes from a second log. The result
    // therefore shows the order among the parameters, but not whether item 1 came before or after
    // them.
    for (const std::string& item : side_->items.take()) out.push_back(item);
    return out;
  }
  CCV::CCCVSewingToolHandler* handler_ = nullptr;
};

// Penetration is the overlap of plate and foot: -4.5 to 4.5 and -3 to 3 give 360=(-3, 3). The
// needle's own extent is then taken off, -3 + 1 and 3 - 1, giving 373=(-2, 2). A needle of -3.5 to
// 3.5 would give 0.5 to -0.5, so no range is left and item 1 is not fulfilled.
TEST_F(SewingRanges, PlateFootAndNeedleGiveThePenetrationAndNeedleBarRanges) {
  // A range left empty or a name left null is not published for that row. In the results "-" is a
  // parameter published without a value and "()" an empty list.
  struct SCase {
    const char* name;
    Range plate;
    Range foot;
    Range needle;
    Range barrier;
    const char* footName;
    const char* plateName;
    const char* needleName;
    Lines published;  // 360, 373, 515, then item 1
  };
  // Marks a range that is missing. Without a plate or foot range nothing at all is published.
  // Without a needle range 360 still comes, then 373 without a value and item 1 as F, and the
  // barrier is not handed on.
  const Range none;
  // A punch foot, plate or needle sets all limits of 373 to 0 but keeps their number, four for two
  // openings. A twin needle of -3 to -2 and 2 to 3 lies inside the openings and may stand at 0
  // alone; with -3 to -1 it crosses the edge at -1.5, and 373 becomes empty.
  for (const SCase& c : {
           SCase{"a needle that fits", {{-4.5, 4.5}}, {{-3, 3}}, {{-1, 1}}, none, nullptr, nullptr, nullptr,
                 {"360=(-3, 3)", "373=(-2, 2)", "515=-", "1=T"}},
           SCase{"a needle wider than the opening", {{-4.5, 4.5}}, {{-3, 3}}, {{-3.5, 3.5}}, none, nullptr, nullptr,
                 nullptr, {"360=(-3, 3)", "373=()", "515=-", "1=F"}},
           SCase{"a plate of two openings", {{-4.5, -1, 1, 4.5}}, {{-9, 9}}, {{0, 0}}, none, nullptr, nullptr, nullptr,
                 {"360=(-4.5, -1, 1, 4.5)", "373=(-4.5, -1, 1, 4.5)", "515=-", "1=T"}},
           SCase{"the punch foot", {{-4.5, -1, 1, 4.5}}, {{-9, 9}}, {{0, 0}}, none, "PN", nullptr, nullptr,
                 {"360=(-4.5, -1, 1, 4.5)", "373=(0, 0, 0, 0)", "515=-", "1=T"}},
           SCase{"a foot named PUNCH", {{-4.5, -1, 1, 4.5}}, {{-9, 9}}, {{0, 0}}, none, "PUNCH", nullptr, nullptr,
                 {"360=(-4.5, -1, 1, 4.5)", "373=(0, 0, 0, 0)", "515=-", "1=T"}},
           SCase{"the punch plate", {{-4.5, 4.5}}, {{-3, 3}}, {{-1, 1}}, none, "5MM", "PUNCH", nullptr,
                 {"360=(-3, 3)", "373=(0, 0)", "515=-", "1=T"}},
           SCase{"the punch needle", {{-4.5, 4.5}}, {{-3, 3}}, {{-1, 1}}, none, "5MM", "CUT", "PUNCH",
                 {"360=(-3, 3)", "373=(0, 0)", "515=-", "1=T"}},
           SCase{"a twin needle inside two openings", {{-3.5, -1.5, 1.5, 3.5}}, {{-9, 9}}, {{-3, -2, 2, 3}}, none,
                 nullptr, nullptr, nullptr, {"360=(-3.5, -1.5, 1.5, 3.5)", "373=(0, 0)", "515=-", "1=T"}},
           SCase{"a twin needle across an opening's edge", {{-3.5, -1.5, 1.5, 3.5}}, {{-9, 9}}, {{-3, -1, 1, 3}},
                 none, nullptr, nullptr, nullptr, {"360=(-3.5, -1.5, 1.5, 3.5)", "373=()", "515=-", "1=F"}},
           SCase{"no plate range", none, {{-3, 3}}, {{-1, 1}}, {{-2, 2}}, nullptr, nullptr, nullptr, {}},
           SCase{"no foot range", {{-4.5, 4.5}}, none, {{-1, 1}}, {{-2, 2}}, nullptr, nullptr, nullptr, {}},
           SCase{"no needle range", {{-4.5, 4.5}}, {{-3, 3}}, none, {{-2, 2}}, nullptr, nullptr, nullptr,
                 {"360=(-3, 3)", "373=-", "1=F"}},
           SCase{"a needle range of one entry", {{-4.5, 4.5}}, {{-3, 3}}, {{1}}, none, nullptr, nullptr, nullptr,
                 {"360=(-3, 3)", "373=-", "1=F"}},
           SCase{"a foot barrier", {{-4.5, 4.5}}, {{-3, 3}}, {{-1, 1}}, {{-2.5, 2.5}}, nullptr, nullptr, nullptr,
                 {"360=(-3, 3)", "373=(-2, 2)", "515=(-2.5, 2.5)", "1=T"}},
       }) {
    SCOPED_TRACE(c.name);
    forget();
    for (const auto& [id, text] : {std::pair{PARI::VYX_PRESSER_FOOT_NAME, c.footName},
                                   std::pair{PARI::VYX_STITCH_PLATE_NAME, c.plateName},
                                   std::pair{PARI::VYX_NEEDLE_NAME, c.needleName}}) {
      if (text != nullptr) publishText(id, text);
    }
    // The barrier and the ranges can each start a calculation with values still incomplete. That
    // does no harm to the row, since calculate() empties both logs before its own run.
    publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_BARRIER, c.barrier);
    publishRange(PARI::VYX_NEEDLE_WIDTH_RANGE, c.needle);
    publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, c.foot);
    publishRange(PARI::VYX_STITCH_PLATE_WIDTH_RANGE, c.plate);
    EXPECT_EQ(calculate(), c.published);
  }
}

TEST_F(SewingRanges, TheBarrierIsHandedOnWithAnInformationLine) {
  struct SCase {
    TCSI::ETraceLevel sourceLevel;
    std::size_t lines;  // the barrier line, at level 4
  };
  // All three ranges are set first, so that the barrier published in the loop leads to a full
  // calculation that reaches parameter 515.
  publishList(PARI::VYX_STITCH_PLATE_WIDTH_RANGE, {-4.5, 4.5});
  publishList(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, {-3, 3});
  publishList(PARI::VYX_NEEDLE_WIDTH_RANGE, {-1, 1});
  for (const SCase& c : {SCase{TCSI::eTraceInfo, 1u}, SCase{TCSI::eTraceWarning, 0u}}) {
    SCOPED_TRACE(c.sourceLevel);
    // At warning level the information line is suppressed while the barrier must still be handed
    // on, so the level decides about the trace and not about the value.
    CCV::traceSource().setLevel(c.sourceLevel);
    vyxtest::CTraceCapture trace;
    log_->published.take();
    publishList(PARI::VYX_PRESSER_FOOT_WIDTH_BARRIER, {-2.5, 2.5});
    // Reset before the checks, so that the level does not carry over into the next round or
    // another test.
    CCV::traceSource().resetLevel();
    EXPECT_EQ(trace.count("Needle-bar barrier := presser-foot width barrier", TCSI::eTraceInfo), c.lines);
    // Counts the line without regard to its level. Together with the count above, equal numbers
    // mean that it was not written at a second level as well.
    EXPECT_EQ(trace.count("Needle-bar barrier := presser-foot width barrier"), c.lines) << "at no other level";
    EXPECT_EQ(log_->published.with("515=(-2.5, 2.5)").size(), 1u) << "handed on either way";
  }
}

TEST_F(SewingRanges, OnlyAWidthRangeOrTheBarrierWithAValueStartsACalculation) {
  // Plate and foot are enough for parameter 360, so each calculation below shows as one entry of
  // it, even before a needle range is known.
  publishList(PARI::VYX_STITCH_PLATE_WIDTH_RANGE, {-4.5, 4.5});
  publishList(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, {-3, 3});
  log_->published.take();
  struct SCase {
    const char* name;
    std::int32_t id;
    PARI::CVariant* value;
    bool calculates;
  };
  // The row's variant is made with the table and handed to publish once. The null pointer is the
  // barrier losing its value, which starts no calculation, and neither does a tool name.
  for (const SCase& c : {
           SCase{"needle range", PARI::VYX_NEEDLE_WIDTH_RANGE, new PARI::CVariant(std::vector<double>{-1, 1}), true},
           SCase{"plate range", PARI::VYX_STITCH_PLATE_WIDTH_RANGE, new PARI::CVariant(std::vector<double>{-4, 4}),
                 true},
           SCase{"foot range", PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, new PARI::CVariant(std::vector<double>{-2, 2}),
                 true},
           SCase{"barrier", PARI::VYX_PRESSER_FOOT_WIDTH_BARRIER, new PARI::CVariant(std::vector<double>{-1, 1}),
                 true},
           SCase{"barrier without a value", PARI::VYX_PRESSER_FOOT_WIDTH_BARRIER, nullptr, false},
           SCase{"foot name", PARI::VYX_PRESSER_FOOT_NAME, new PARI::CVariant("PN"), false},
           SCase{"needle name", PARI::VYX_NEEDLE_NAME, new PARI::CVariant("PUNCH"), false},
       }) {
    SCOPED_TRACE(c.name);
    publish(c.id, c.value);
    EXPECT_EQ(log_->published.with("360=").size(), c.calculates ? 1u : 0u);
    // Emptied after each row, or the entry of this row would be counted again in the next.
    log_->published.take();
  }
}

TEST_F(SewingRanges, ARangeOfAnotherTypeIsNoValueAndTracedOnce) {
  vyxtest::CTraceCapture trace;
  publishList(PARI::VYX_STITCH_PLATE_WIDTH_RANGE, {-4.5, 4.5});
  publishText(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, "wide");
  // A text in place of the foot range acts like a missing one: neither a range nor item 1 is
  // published. The second calculation reads the same wrong value again, and still there is a
  // single warning.
  EXPECT_EQ(calculate(), Lines{});
  EXPECT_EQ(calculate(), Lines{});
  EXPECT_EQ(trace.count("VYX_PRESSER_FOOT_WIDTH_RANGE (359) is not a list of doubles, taken as no value"), 1u);
  EXPECT_EQ(trace.count("VYX_PRESSER_FOOT_WIDTH_RANGE (359) is not a list of doubles", TCSI::eTraceWarning), 1u)
      << "at level 3";
}

// ---------------------------------------------------------------- threadless stitching

class ThreadlessStitching : public ccvtest::ToolRuntime {
 protected:
  void SetUp() override {
    ccvtest::ToolRuntime::SetUp();
    handler_ = make<CCV::CCVThreadlessHandler>();
    // Requests for parameter 440 are recorded from here on; without an owner there would be none
    // to compare.
    own({PARI::VYX_THREADLESS_STITCHING});
  }
  bool threadRequired() {
    bool required = false;
    // The result is written through a reference to a local, so the run has to be finished when it
    // returns.
    ccv_->run([&] { required = handler_->isThreadRequired(); });
    return required;
  }
  CCV::CCVThreadlessHandler* handler_ = nullptr;
};

constexpr std::int32_t kSewing = 0;
constexpr std::int32_t kEmbroidery = 1;
// Belongs to no group of its own: after sewing, service and sewing again, the last message counts
// as a repeated one.
constexpr std::int32_t kService = 3;
// Shares the group of sewing. A change from this mode to sewing is therefore a repetition, while a
// change from embroidery to this mode enters a group.
constexpr std::int32_t kStitchRegulator = 6;

TEST_F(ThreadlessStitching, ThreadIsNotRequiredWithPunchToolsOrEmbroideryCuttingAndLayerModes) {
  // An optional without a value leaves the parameter unpublished, which is not the same as
  // publishing 0. The last field is the expected answer of isThreadRequired.
  struct SCase {
    const char* name;
    std::int32_t runMode;
    const char* plate;
    const char* needle;
    std::optional<std::int32_t> cuttingTool;
    std::optional<std::int32_t> layerMode;
    bool required;
  };
  // A punch plate or needle makes thread unnecessary in both modes, whereas the cutting tool and
  // the layer mode count in embroidery alone: tool 1 with layer mode 5 while sewing still needs
  // thread. The vector is not const because the loop below adds nine rows.
  std::vector<SCase> cases{
      {"nothing known, sewing", kSewing, nullptr, nullptr, {}, {}, true},
      {"punch plate", kSewing, "PUNCH", nullptr, {}, {}, false},
      {"punch needle", kSewing, "CUT", "PUNCH", {}, {}, false},
      {"a plate named in lower case", kSewing, "punch", nullptr, {}, {}, true},
      {"cutting tool while sewing", kSewing, nullptr, nullptr, 1, 5, true},
      {"nothing known, embroidery", kEmbroidery, nullptr, nullptr, {}, {}, true},
      {"cutting tool", kEmbroidery, nullptr, nullptr, 1, {}, false},
      {"no cutting tool, layer mode 0", kEmbroidery, nullptr, nullptr, 0, 0, true},
      {"layer mode 10", kEmbroidery, nullptr, nullptr, 0, 10, true},
      {"layer mode 21", kEmbroidery, nullptr, nullptr, 0, 21, false},
      {"layer mode 22", kEmbroidery, nullptr, nullptr, {}, 22, true},
      {"punch plate in embroidery", kEmbroidery, "PUNCH", nullptr, 0, 10, false},
  };
  // Layer modes 1 to 9 need no thread. With the rows above, this covers both edges: 0 and 10 need
  // it, 21 does not and 22 does again.
  for (std::int32_t mode = 1; mode <= 9; ++mode) {
    cases.push_back({"a layer mode of 1 to 9", kEmbroidery, nullptr, nullptr, 0, mode, false});
  }
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + (c.layerMode ? std::to_string(*c.layerMode) : "-"));
    forget();
    runMode(c.runMode);
    if (c.plate != nullptr) publishText(PARI::VYX_STITCH_PLATE_NAME, c.plate);
    if (c.needle != nullptr) publishText(PARI::VYX_NEEDLE_NAME, c.needle);
    if (c.cuttingTool.has_value()) publishLong(PARI::EBY_USE_CUTTING_TOOL, *c.cuttingTool);
    // The run mode and the parameters set so far may have sent requests of their own. They are
    // dropped so that the next comparison sees the answer to the layer mode alone.
    owner_->requests.take();
    if (c.layerMode.has_value()) {
      publishLong(PARI::EBY_LAYER_MODE, *c.layerMode);
      // Every change of the watched parameters asks for the matching state.
      EXPECT_EQ(owner_->requests.take(), Lines{c.required ? "440:=0" : "440:=1"});
    }
    EXPECT_EQ(threadRequired(), c.required);
  }
}

TEST_F(ThreadlessStitching, EnteringAGroupCanOnlySwitchItOffARepeatedModeOnlyOn) {
  // The two lists run in parallel and are read with the same index, so a row needs one list of
  // requests for each run mode, an empty one where nothing is expected.
  struct SCase {
    const char* name;
    const char* plate;                    // none: thread is required
    std::vector<std::int32_t> runModes;
    std::vector<Lines> requests;          // after each mode message
  };
  // With the punch plate thread is not required: the first sewing message enters the group and may
  // not switch on, so it asks nothing, and the second asks 440:=1. Without the plate it is the
  // reverse: 440:=0 on entering, nothing on the repetition.
  for (const SCase& c : {
           SCase{"punch plate: sewing, sewing, embroidery", "PUNCH", {kSewing, kSewing, kEmbroidery},
                 {{}, {"440:=1"}, {}}},
           SCase{"punch plate: embroidery twice, then the stitch regulator", "PUNCH",
                 {kEmbroidery, kEmbroidery, kStitchRegulator, kSewing}, {{}, {"440:=1"}, {}, {"440:=1"}}},
           SCase{"thread required: sewing, sewing, embroidery, sewing", nullptr,
                 {kSewing, kSewing, kEmbroidery, kSewing}, {{"440:=0"}, {}, {"440:=0"}, {"440:=0"}}},
           SCase{"other modes keep the group", "PUNCH", {kSewing, kService, kSewing}, {{}, {}, {"440:=1"}}},
       }) {
    SCOPED_TRACE(c.name);
    forget();
    drop();
    // The mode group is kept in the handler, so a row needs a new one. With the handler of the row
    // before, the first message could count as a repetition.
    handler_ = make<CCV::CCVThreadlessHandler>();
    EXPECT_EQ(handler_->getModeGroup(), CCV::CCVThreadlessHandler::kNoGroup);
    if (c.plate != nullptr) publishText(PARI::VYX_STITCH_PLATE_NAME, c.plate);
    // The plate published above is itself a change that asks for a state, and that request is no
    // part of the sequence.
    owner_->requests.take();
    for (std::size_t i = 0; i < c.runModes.size(); ++i) {
      SCOPED_TRACE(i);
      runMode(c.runModes[i]);
      // Compared after each message, because a total at the end would not show which of the
      // messages had asked.
      EXPECT_EQ(owner_->requests.take(), c.requests[i]);
    }
  }
}

}  // namespace
}  // namespace sewing_tool_handlers_test
