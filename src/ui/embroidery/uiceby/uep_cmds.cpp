/*
 * Runs script commands against the embroidery control by posting it a job and finishing the
 * command when the answer comes back. A command's doExecute hands a job to request, the job calls
 * the control and then answer, which posts an event to the command's CReply; its handler calls
 * takeAnswer on the session thread, and onAnswer publishes variables and reports the result.
 * Command and job share one CAnswer per request, whose lock guards the reply pointer. Clearing
 * that pointer is how a command stops listening, as the posted job itself is not taken back.
 */
#include "ui/embroidery/uiceby/uep_cmds.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_reactive.h"
#include "scripts/cmdi/cmd_session.h"
#include "serialization/seri/simple_attribute.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {
namespace {

// handleEvent casts on the strength of this id alone, so no other event that reaches a CReply may
// carry it.
inline constexpr oxf::OMEventId evUICEbyAnswer_id = 31202;

}  // namespace

// Shared by the command and its job: the reply object to post to, none
// once the command stopped waiting.
class CUEPDesignCmd::CAnswer {
 public:
  // Guards reply. It is held while an answer is posted, so the command cannot detach halfway
  // through.
  std::mutex lock;
  CReply* reply = nullptr;
};

namespace {

// Carries the result by value, because the job's own facts are gone by the time the event is
// handled. Holding the CAnswer also keeps its address from being reused while the event is queued,
// so takeAnswer can tell requests apart by pointer.
class evUICEbyAnswer final : public oxf::OMEvent {
 public:
  evUICEbyAnswer(std::shared_ptr<CUEPDesignCmd::CAnswer> answer, bool success, const SDesignFacts& facts)
      : OMEvent(evUICEbyAnswer_id), answer_(std::move(answer)), success_(success), facts_(facts) {}
  const std::shared_ptr<CUEPDesignCmd::CAnswer>& answer() const noexcept { return answer_; }
  bool success() const noexcept { return success_; }
  const SDesignFacts& facts() const noexcept { return facts_; }

 private:
  std::shared_ptr<CUEPDesignCmd::CAnswer> answer_;
  bool success_;
  SDesignFacts facts_;
};

}  // namespace

// Takes answers on the command's session thread.
class CUEPDesignCmd::CReply final : public CMDI::ACmdReactive {
 public:
  CReply(CUEPDesignCmd& command, oxf::OMThread* thread) : ACmdReactive(thread), command_(command) {
    (void)startBehavior();
  }
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    if (ev.getId() != evUICEbyAnswer_id) return ACmdReactive::handleEvent(ev);
    const auto& given = static_cast<evUICEbyAnswer&>(ev);
    command_.takeAnswer(given.answer(), given.success(), given.facts());
    return oxf::eEventConsumed;
  }

 private:
  CUEPDesignCmd& command_;
};

// Detaching comes first: once it is done, no job can post to reply_ any more, and the members can
// go.
CUEPDesignCmd::~CUEPDesignCmd() { forget(); }

// A new run starts with no request pending, so an answer to an earlier run finds no match.
void CUEPDesignCmd::onInitialize() { forget(); }

void CUEPDesignCmd::onAbort() { forget(); }

// Makes later answers to the pending request go nowhere; does nothing when none is pending. Taking
// the lock waits for an answer that is just being posted, and takeAnswer then drops that one.
void CUEPDesignCmd::forget() {
  if (waiting_ == nullptr) return;
  std::lock_guard lock(waiting_->lock);
  waiting_->reply = nullptr;
  waiting_.reset();
}

// Starts a request and returns without waiting for its result. The job must capture copies of the
// command's fields, not the command, since it may run after the command has been aborted or
// destroyed. It should call answer once on each path, or the command stays executing.
void CUEPDesignCmd::request(std::function<void(CUICEbyControl&, const std::shared_ptr<CAnswer>&)> job) {
  forget();
  // Made on first use, when the session's thread is needed, and kept for later requests.
  if (reply_ == nullptr) reply_ = std::make_unique<CReply>(*this, getSession()->getThread());
  auto answer = std::make_shared<CAnswer>();
  answer->reply = reply_.get();
  // Set before posting, because the answer may be on its way before post returns.
  waiting_ = answer;
  if (CUICEbyControl::post([job = std::move(job), answer](CUICEbyControl& control) { job(control, answer); })) {
    return;
  }
  // The job was not accepted, so no answer will come; the command has to fail here itself.
  forget();
  traceLine(TCSI::eTraceError, std::string(getClassName()) + ": no embroidery control runs.");
  notifyFailed();
}

// Called from the job, or later from a callback it left with the control. An answer to a command
// that no longer waits is dropped silently.
void CUEPDesignCmd::answer(const std::shared_ptr<CAnswer>& answer, bool success, const SDesignFacts& facts) {
  std::lock_guard lock(answer->lock);
  if (answer->reply != nullptr) answer->reply->post(new evUICEbyAnswer(answer, success, facts));
}

void CUEPDesignCmd::takeAnswer(const std::shared_ptr<CAnswer>& answer, bool success, const SDesignFacts& facts) {
  // An answer may already be queued when the command is aborted and run again. The second run then
  // has a new CAnswer, so the first one's event fails the comparison and cannot finish the wrong
  // run.
  if (!isExecuting() || answer != waiting_) return;
  // Cleared before onAnswer, so a second answer to the same request is ignored and a request begun
  // from the notification is left alone.
  forget();
  onAnswer(success, facts);
}

// Ends the command. Overrides set their variables first and call this last, so the values are
// there when the command is reported finished.
void CUEPDesignCmd::onAnswer(bool success, const SDesignFacts& /*facts*/) {
  if (success) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// ---------------------------------------------------------------- load

void CCmdUEPLoadDesign::describe(SERI::ISerContext& context) {
  describeValue(context, "Path", Path);
  SERI::CSimpleOptionalAttribute<std::string> characters("Characters", &Characters, std::string());
  context.addSimple(characters);
  SERI::CSimpleOptionalAttribute<std::string> text("Text", &Text, std::string());
  context.addSimple(text);
}

void CCmdUEPLoadDesign::doExecute() {
  request([path = Path, characters = Characters, text = Text](CUICEbyControl& control,
                                                              const std::shared_ptr<CAnswer>& reply) {
    SDesignFacts facts;
    // Either field is enough to choose lettering: Text filled and Characters empty still goes to
    // loadLettering.
    const bool loaded = characters.empty() && text.empty() ? control.loadDesign(path, facts)
                                                           : control.loadLettering(path, characters, text, facts);
    answer(reply, loaded, facts);
  });
}

void CCmdUEPLoadDesign::onAnswer(bool success, const SDesignFacts& facts) {
  // After a failure the variables keep whatever they held before.
  if (success) {
    CMDI::CVariableContext* const variables = getVariableContext(true);
    variables->setValue("DesignId", facts.designId);
    variables->setValue("Layers", facts.layers);
    variables->setValue("Entries", facts.entries);
    variables->setValue("Left", facts.extent.getLeft());
    variables->setValue("Top", facts.extent.getTop());
    variables->setValue("Right", facts.extent.getRight());
    variables->setValue("Bottom", facts.extent.getBottom());
  }
  CUEPDesignCmd::onAnswer(success, facts);
}

// ---------------------------------------------------------------- transform

void CCmdUEPTransformDesign::describe(SERI::ISerContext& context) {
  describeValue(context, "DesignId", DesignId);
  describeValue(context, "ScaleX", ScaleX);
  describeValue(context, "ScaleY", ScaleY);
  describeValue(context, "Angle", Angle);
  describeValue(context, "MoveX", MoveX);
  describeValue(context, "MoveY", MoveY);
}

void CCmdUEPTransformDesign::doExecute() {
  const STransformRequest placing{DesignId, ScaleX, ScaleY, Angle, MoveX, MoveY};
  request([placing](CUICEbyControl& control, const std::shared_ptr<CAnswer>& reply) {
    // A true return means the result comes later through the callback, which holds its own
    // reference to the CAnswer. A false return is answered at once.
    if (!control.transformDesign(placing, [reply](bool success) { answer(reply, success); })) {
      answer(reply, false);
    }
  });
}

// ---------------------------------------------------------------- export

void CCmdUEPExportDesign::describe(SERI::ISerContext& context) {
  describeValue(context, "Path", Path);
  describeValue(context, "Kind", Kind);
  describeValue(context, "HoopId", HoopId);
}

// The kind is checked before anything is posted, so a wrong one fails without reaching the
// control. The comparison is exact: "SVG" is refused.
void CCmdUEPExportDesign::doExecute() {
  EExportKind kind = EExportKind::eSvg;
  if (Kind == "exp") {
    kind = EExportKind::eExp;
  } else if (Kind != "svg") {
    traceLine(TCSI::eTraceError, "CCmdUEPExportDesign: the kind <" + Kind + "> is neither \"svg\" nor \"exp\".");
    notifyFailed();
    return;
  }
  request([path = Path, kind, hoop = HoopId](CUICEbyControl& control, const std::shared_ptr<CAnswer>& reply) {
    answer(reply, control.exportDesigns(path, kind, hoop));
  });
}

// ---------------------------------------------------------------- clear

void CCmdUEPClearDesigns::doExecute() {
  request([](CUICEbyControl& control, const std::shared_ptr<CAnswer>& reply) {
    control.clearDesigns();
    // Clearing reports no result, so reaching this point counts as success.
    answer(reply, true);
  });
}

// ---------------------------------------------------------------- control events

void CCmdUEPControlEvent::describe(SERI::ISerContext& context) {
  describeValue(context, "Event", Event);
  SERI::CSimpleOptionalAttribute<std::int32_t> amount("Amount", &Amount, 0);
  context.addSimple(amount);
  SERI::CSimpleOptionalAttribute<std::string> path("Path", &Path, std::string());
  context.addSimple(path);
}

void CCmdUEPControlEvent::doExecute() {
  // The names a script may give in Event, matched exactly and with case. A new entry works through
  // the default branch of the switch below unless its input needs Amount or Path.
  static constexpr std::pair<const char*, EEbyInput> kEvents[] = {
      {"StitchOut", EEbyInput::eStitchOut},
      {"OK", EEbyInput::eOK},
      {"Escape", EEbyInput::eEscape},
      {"EditDesign", EEbyInput::eEditDesign},
      {"SkipStitches", EEbyInput::eSkipStitches},
      {"EndlessEbyFillHoop", EEbyInput::eEndlessEbyFillHoop},
      {"SelectDesignByNumber", EEbyInput::eSelectDesignByNumber},
      {"NewDesign", EEbyInput::eNewDesign},
      {"AddDesign", EEbyInput::eAddDesign},
      {"SaveDesign", EEbyInput::eSaveDesign},
      {"DeleteDesign", EEbyInput::eDeleteDesign},
      {"ChangeStitchSettings", EEbyInput::eChangeStitchSettings},
      {"ChangeThreadBrand", EEbyInput::eChangeThreadBrand},
      {"ChooseDesign", EEbyInput::eDesignChosen}};
  const auto* const found = std::find_if(std::begin(kEvents), std::end(kEvents),
                                         [this](const auto& event) { return Event == event.first; });
  if (found == std::end(kEvents)) {
    std::string known;
    // Builds the list for the error text from the table, as in "StitchOut, OK, Escape", so it
    // follows when entries are added.
    for (const auto& event : kEvents) known += (known.empty() ? "" : ", ") + std::string(event.first);
    traceLine(TCSI::eTraceError, "CCmdUEPControlEvent: the event <" + Event + "> is none of " + known + ".");
    notifyFailed();
    return;
  }
  request([input = found->second, amount = Amount, path = Path](CUICEbyControl& control,
                                                                const std::shared_ptr<CAnswer>& reply) {
    bool taken = false;
    switch (input) {
      // These three go to methods of their own, two of them because they need a value:
      // SkipStitches with Amount 5 calls skipStitches(5). For the other events Amount and Path are
      // ignored.
      case EEbyInput::eSkipStitches: taken = control.skipStitches(amount); break;
      case EEbyInput::eSaveDesign: taken = control.saveDesigns(); break;
      case EEbyInput::eDesignChosen: taken = control.chooseDesign(path); break;
      default: taken = control.input(input); break;
    }
    SDesignFacts facts;
    // Read after the event was handled, so the facts show the state it led to.
    facts.page = control.getStatus().page;
    facts.stitches = static_cast<std::int32_t>(control.getStatus().stitchCount);
    facts.stitchIndex = static_cast<std::int32_t>(control.getStatus().stitchIndex);
    answer(reply, taken, facts);
  });
}

// Sets the variables for a refused event too, so a script can see which page the control is on. An
// unknown event name or a missing control fails earlier and sets none.
void CCmdUEPControlEvent::onAnswer(bool success, const SDesignFacts& facts) {
  CMDI::CVariableContext* const variables = getVariableContext(true);
  variables->setValue("Page", facts.page);
  variables->setValue("Stitches", facts.stitches);
  variables->setValue("StitchIndex", facts.stitchIndex);
  CUEPDesignCmd::onAnswer(success, facts);
}

// Must run before the factory is asked for one of these names. Each creator makes a new object per
// call, so two uses of a command share neither reply_ nor waiting_.
void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdUEPLoadDesign", []() -> CMDI::ICmd* { return new CCmdUEPLoadDesign(); });
  factory.registerCreator("CCmdUEPTransformDesign", []() -> CMDI::ICmd* { return new CCmdUEPTransformDesign(); });
  factory.registerCreator("CCmdUEPExportDesign", []() -> CMDI::ICmd* { return new CCmdUEPExportDesign(); });
  factory.registerCreator("CCmdUEPClearDesigns", []() -> CMDI::ICmd* { return new CCmdUEPClearDesigns(); });
  factory.registerCreator("CCmdUEPControlEvent", []() -> CMDI::ICmd* { return new CCmdUEPControlEvent(); });
}

}  // namespace UICEby
