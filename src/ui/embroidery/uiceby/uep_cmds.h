// Script commands for development and tests that work on the designs in
// the hoop through the embroidery control (eby_control.h); each hands its
// request to the control's thread and ends when the control has answered:
// - `CCmdUEPLoadDesign` ("Path": device/folders/file): loads the file after
//   the last design and sets the session variables "DesignId", "Layers",
//   "Entries" and the extent "Left", "Top", "Right", "Bottom"; fails when the
//   path is refused, the file is missing or is no design. With "Characters"
//   or "Text" (both optional) the file is a lettering font: its layers
//   stand for the characters in their order, and the text is laid out; it
//   fails as well when no characters are given and the file's entry holds
//   none.
// - `CCmdUEPTransformDesign` ("DesignId", "ScaleX", "ScaleY", "Angle",
//   "MoveX", "MoveY"): scales and turns the design (0: all designs as one)
//   about the centre of its extent, then moves it, and ends once the
//   recalculation that this needs has finished: successfully when it
//   succeeded; fails at once for an
//   unknown design, a scale of 0, a value that is no finite number, or a
//   placing that would take the design beyond the coordinates an entry
//   holds (±8,388,607).
// - `CCmdUEPExportDesign` ("Path", "Kind": "svg" or "exp", "HoopId"): writes
//   all designs as a picture framed by the outline of the hoop type, or as
//   the expanded-format stream with its colour file ".inf" beside it.
// - `CCmdUEPClearDesigns`: ends a running recalculation and removes every
//   design.
// - `CCmdUEPControlEvent` ("Event": "StitchOut", "OK", "Escape",
//   "EditDesign", "SkipStitches", "EndlessEbyFillHoop", "SelectDesignByNumber", "NewDesign",
//   "AddDesign", "SaveDesign", "DeleteDesign", "ChangeStitchSettings",
//   "ChangeThreadBrand" or "ChooseDesign"; "Amount", optional, the stitches
//   to skip; "Path", the design "ChooseDesign" chooses as a touch on its
//   tile would): moves the control as the window's button would, and sets "Page"
//   (the page of the state it is in then), "Stitches" (the records of the
//   stitch-out) and "StitchIndex" (the stitch to start with); fails when the
//   state does not take the event (a warning says so) or the event is none
//   of these.
// All of them fail at once while no embroidery control runs.
//
// An answer that comes after the command ended (it was aborted, or runs
// anew) is ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "scripts/cmdi/cmd.h"
#include "ui/embroidery/uiceby/eby_control.h"

namespace UICEby {

class CUEPDesignCmd : public CMDI::ICmd {
 public:
  // The way back from the control's thread to the command's.
  class CAnswer;

  ~CUEPDesignCmd() override;
  // Both forget an answer still on its way.
  void onInitialize() override;
  void onAbort() override;

  // On the session's thread: the control's answer to the request running.
  void takeAnswer(const std::shared_ptr<CAnswer>& answer, bool success, const SDesignFacts& facts);

 protected:
  CUEPDesignCmd() = default;
  // Hands the job to the control; the job answers through `answer` exactly
  // once. Fails the command when no control runs.
  void request(std::function<void(CUICEbyControl&, const std::shared_ptr<CAnswer>&)> job);
  // The answer, while the command executes: by default it ends the command.
  virtual void onAnswer(bool success, const SDesignFacts& facts);

 public:
  // From the control's thread: posts the answer to the command, if it still
  // waits for it.
  static void answer(const std::shared_ptr<CAnswer>& answer, bool success, const SDesignFacts& facts = {});

 private:
  class CReply;

  void forget();

  std::unique_ptr<CReply> reply_;
  std::shared_ptr<CAnswer> waiting_;
};

class CCmdUEPLoadDesign final : public CUEPDesignCmd {
 public:
  const char* getClassName() const override { return "CCmdUEPLoadDesign"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string Path;
  std::string Characters;
  std::string Text;

 private:
  void onAnswer(bool success, const SDesignFacts& facts) override;
};

class CCmdUEPTransformDesign final : public CUEPDesignCmd {
 public:
  const char* getClassName() const override { return "CCmdUEPTransformDesign"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t DesignId = 0;
  double ScaleX = 1.0;
  double ScaleY = 1.0;
  double Angle = 0.0;
  double MoveX = 0.0;
  double MoveY = 0.0;
};

class CCmdUEPExportDesign final : public CUEPDesignCmd {
 public:
  const char* getClassName() const override { return "CCmdUEPExportDesign"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string Path;
  std::string Kind;
  std::int32_t HoopId = 0;
};

class CCmdUEPClearDesigns final : public CUEPDesignCmd {
 public:
  const char* getClassName() const override { return "CCmdUEPClearDesigns"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

class CCmdUEPControlEvent final : public CUEPDesignCmd {
 public:
  const char* getClassName() const override { return "CCmdUEPControlEvent"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string Event;
  std::int32_t Amount = 0;
  std::string Path;

 private:
  void onAnswer(bool success, const SDesignFacts& facts) override;
};

// Registers the five commands with the command factory.
void registerCommands();

}  // namespace UICEby
