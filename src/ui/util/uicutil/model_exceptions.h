// The UI's collector of run-time faults: one entry per `CMsgException` in
// arrival order, offered to the exceptions window as a list (positions 1 to
// the count), confirmed all at once by the OK action, which empties the
// list and so closes the window.
//
// Not listed: thread breaks and run-outs (the violated-conditions model
// shows them as thread conditions), a blocked main drive and type 8, which
// names no fault. Low memory is not listed either: it frees the decoded
// pictures and opens the help page "htm://w4742.htm" in a box.
//
// Life: the list face is held once from create to terminate and once by the
// window base; its last release queues the model's own termination. The
// entries outlive a deinitialization: they stay until they are confirmed.
//
// Threads: the screen window thread; bus messages reach the list only in
// ready, through the base's dispatch.
#pragma once

#include <cstdint>
#include <list>

#include "core/msbi/msg_types.h"
#include "ui/framework/uici/msg_uic_message_box.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_reactive.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/model_action.h"

namespace UICUtil {

class CUIModelExceptions : public UICI::IUIReactiveAndMsgHandler {
 public:
  // One reported fault; its text is its own buffer, cut to 99 characters.
  class CException : public UIF::CUIFSimpleTextPresentationModel {
   public:
    static constexpr std::size_t kTextSize = 100;
    CException(std::int32_t severity, std::int32_t typeId, const char* text);

    std::int32_t getTypeId() const noexcept { return typeId_; }
    std::int32_t getSeverity() const noexcept { return severity_; }
    const char* getText() const noexcept { return text_; }

   private:
    std::int32_t typeId_;
    std::int32_t severity_;
    char text_[kTextSize] = {};
  };

  // Drops every entry and tells the observers.
  void confirm();

  // Confirms every entry; a null model is an assertion failure.
  class CActionConfirmOK : public TModelAction<CUIModelExceptions, &CUIModelExceptions::confirm> {
   public:
    explicit CActionConfirmOK(CUIModelExceptions* model);
  };

  // What the window's list reads: positions 1 to the count, oldest first.
  class CListFace : public UIF::CUIFValueModel {
   public:
    explicit CListFace(CUIModelExceptions& model) : model_(model) {}
    float getMin() override { return 1.0f; }
    float getMax() override;
    CUIFPresentationModel* getModelForValue(float value) override;

   protected:
    // The model terminates itself.
    void onLastRelease() override;

   private:
    CUIModelExceptions& model_;
  };

  // The help page a low-memory fault opens.
  static constexpr const char* kLowMemoryPage = "htm://w4742.htm";

  CUIModelExceptions();
  ~CUIModelExceptions() override;

  const char* getHandlerName() const override { return "CUIModelExceptions"; }
  void onMsgException(MSBI::CMsgException& msg) override;

  bool create() override;
  void terminate() override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void startRunMode() override {}
  void terminateChildren() override {}

  CListFace& getListModel() noexcept { return listFace_; }
  CActionConfirmOK* getActionConfirmOK() const noexcept { return confirmOK_; }
  std::size_t getCount() const noexcept { return entries_.size(); }

 private:
  CListFace listFace_;
  UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender boxSender_;
  std::list<CException*> entries_;
  CActionConfirmOK* confirmOK_ = nullptr;
};

}  // namespace UICUtil
