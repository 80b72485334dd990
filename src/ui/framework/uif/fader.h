// Slides a widget (or, without one, a position handed to a callback) along
// a path of offsets computed once at the start, one step per timer tick,
// with linear or eased motion, and runs an action when it stops.
//
// The fader is a kit thing outside the tree: starting posts it a message
// (0x4000), so its first step happens after the caller returns, and its
// steps come from its own kit timer 142. A slide in snapshot mode moves an
// image of the widget captured from the screen instead of redrawing the
// widget's tree on every step. A target that is no longer shown stops the
// fader (the apply action still runs); a fader inside a widget that is
// itself sliding as a snapshot does not start (and runs no apply action).
//
// `CModel` is a value model whose value changes only after its exit fader
// has played.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/value_model.h"

namespace UIF {

class CUIFWidget;

class CUIFFader : public peg::PegThing, public IUIFActionCB {
 public:
  class CModel : public CUIFValueModel, public CUIFModelCB {
   public:
    class CActionRegisterExitValueFader : public IUIFActionCB {
     public:
      // A missing model or fader is an assertion failure.
      CActionRegisterExitValueFader(CModel* model, CUIFFader* fader);
      void execute(peg::PegThing* source) override;

     private:
      CModel* model_;
      MMU::CRcPtr<CUIFFader> fader_;
    };

    class CActionApply : public IUIFActionCB {
     public:
      CActionApply(CModel* model, float value) : value_(value), model_(model) {}
      void execute(peg::PegThing* source) override;

     private:
      float value_;
      CModel* model_;
    };

    // On the given inner model, or a new default value model.
    explicit CModel(CUIFDefaultValueModel* inner = nullptr);
    ~CModel() override;

    float getDefault() override { return inner_->getDefault(); }
    float getMax() override { return inner_->getMax(); }
    float getMin() override { return inner_->getMin(); }
    float getValue() override { return inner_->getValue(); }
    void setDefault(float value) override { inner_->setDefault(value); }
    void setMax(float value) override { inner_->setMax(value); }
    void setMin(float value) override { inner_->setMin(value); }
    // With an exit fader the value changes when the fader stops.
    void setValue(float value) override;
    void applyValue(float value) { inner_->setValue(value); }
    void setExitFader(CUIFFader* fader);
    CUIFFader* getExitFader() const noexcept { return exitFader_.get(); }

    void onModelChanged() override { notifyChanged(); }

   private:
    MMU::CRcPtr<CUIFDefaultValueModel> inner_;
    MMU::CRcPtr<CUIFFader> exitFader_;
  };

  enum EDirection : std::int32_t { eIn = 0, eOut = 1 };
  static constexpr std::uint16_t kStartMessage = peg::eMsgFirstUser;
  static constexpr std::uint16_t kStepTimer = 142;
  // Snapshot mode 2 slides an image only of a widget wider than this that
  // slides in.
  static constexpr int kSnapshotMinWidth = 200;

  // A missing target is an assertion failure.
  CUIFFader(CUIFWidget* target, std::int32_t direction, std::int32_t dx, std::int32_t dy, std::int32_t curve,
            std::int32_t durationMs, IUIFActionCB* apply, std::int32_t snapshotMode);
  // Positions (start + path point) go to the transition callback.
  CUIFFader(std::int32_t direction, std::int32_t startX, std::int32_t startY, std::int32_t dx, std::int32_t dy,
            std::int32_t curve, std::int32_t durationMs, IUIFActionPosCB* transition, IUIFActionCB* apply);
  ~CUIFFader() override;

  int message(const peg::PegMessage& m) override;
  // Starts the fader.
  void execute(peg::PegThing* /*source*/) override { start(); }

  void start();
  void stop();
  bool isRunning() const noexcept { return running_; }
  void setApplyAction(IUIFActionCB* action) { apply_ = action; }
  void setTransition(IUIFActionPosCB* transition) { transition_ = transition; }

  void computePath();
  void computeLinearPath();
  void computeEasedPath(std::int32_t curve);
  void clearPath();
  // One step; answers whether more follow.
  bool step();

  const std::vector<peg::PegPoint>& getPath() const noexcept { return path_; }
  std::size_t getStepIndex() const noexcept { return stepIndex_; }

 private:
  struct SEnds {
    double sx, sy, ex, ey;
    std::int32_t n;
  };
  SEnds ends() const;
  void appendEnd(const SEnds& e);
  // Whether a widget above the target slides as a snapshot.
  bool insideSnapshot() const;
  bool moveTarget(int dx, int dy);

  std::int32_t curve_;
  std::size_t stepIndex_ = 0;
  std::int32_t dx_;
  std::int32_t dy_;
  std::int32_t direction_;
  std::int32_t snapshotMode_;
  bool running_ = false;
  peg::PegBitmap* capture_ = nullptr;
  std::int32_t startX_ = 0;
  std::int32_t startY_ = 0;
  std::int32_t duration_;
  std::vector<peg::PegPoint> path_;
  CUIFWidget* target_ = nullptr;
  MMU::CRcPtr<IUIFActionCB> apply_;
  MMU::CRcPtr<IUIFActionPosCB> transition_;
};

}  // namespace UIF
