// Two value models that present other data on the screen: the system's
// observables as lines of text, refreshed once a second from their first
// display on, and how far a value lies from its default as a percentage
// from -100 to 100 for the bar graphs.
//
// Threads: the screen window thread; the timers call back on the thread
// that made the model. The observables registry holds its own lock while it
// writes into the model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msgi/timer_cb_mgr.h"
#include "serialization/bti/typed_writer.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

// The observables as a list of lines, "<name>: <value>". The registry
// writes each observable as an identifier, a name and a value: the model
// takes the first text as the name and the next text or number as its
// value, and drops every number that comes without a name (the
// identifiers) and every byte (the type tags). With a filter only the
// observables of that name are listed and the first is the model's text.
class CUIModelObservables : public UIF::CUIFValueModel, public BTI::ITypedWriter, public MSGI::CMsgTimerReceiver {
 public:
  // One line of the list.
  class CObservable : public UIF::CUIFDefaultPresentationModel {
   public:
    explicit CObservable(std::string line) : line_(std::move(line)) {}
    // Over the line itself, made on first use.
    UIF::IUIFTextProvider* getTextProvider() override;
    const std::string& getLine() const noexcept { return line_; }

   private:
    const std::string line_;
    MMU::CRcPtr<UIF::IUIFTextProvider> text_;
  };

  // Null or empty: every observable.
  explicit CUIModelObservables(const char* filter);
  ~CUIModelObservables() override;

  float getMax() override { return static_cast<float>(lines_.size()) - 1.0f; }
  float getMin() override { return 0.0f; }
  // No line is selected.
  float getValue() override { return -1.0f; }
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  // With a filter the first line's text, else none.
  UIF::IUIFTextProvider* getTextProvider() override;
  // The first draw lists the observables and starts the refresh every
  // second.
  void onDraw(UIF::CUIFWidget* widget) override;

  // Lists the observables anew and notifies.
  void refresh();
  std::size_t getLineCount() const noexcept { return lines_.size(); }
  bool isStarted() const noexcept { return started_; }

  void onTimeout(MSGI::CMsgTimer& message) override;

  // The typed writer the registry writes into.
  ITypedWriter& flush() override { return *this; }
  std::int32_t getPosition() const override { return 0; }
  bool isGood() const override { return true; }
  ITypedWriter& writeChar(char) override { return *this; }
  ITypedWriter& writeCString(const char* text) override;
  ITypedWriter& writeByteArray(const BTI::CByteArray&) override { return *this; }
  ITypedWriter& writeUShort(std::uint16_t value) override;
  ITypedWriter& writeULong(std::uint32_t value) override;
  ITypedWriter& writeString(const std::string& value) override;
  ITypedWriter& writeShort(std::int16_t value) override;
  ITypedWriter& writeLong(std::int32_t value) override;
  ITypedWriter& writeFloat(float value) override;
  ITypedWriter& writeDouble(double value) override;
  ITypedWriter& writeUChar(std::uint8_t) override { return *this; }
  void setPosition(std::int32_t) override {}
  std::int32_t writeRaw(const void*, std::int32_t length) override { return length; }
  std::int32_t writeBytes(const void*, std::int32_t length) override { return length; }

 private:
  void clearList();
  void append(std::string line);
  // A number completes a pending name; without one it is dropped.
  void writeNumber(const char* format, double value, bool integral);

  const std::string filter_;
  bool started_ = false;
  std::string pendingName_;
  bool hasPendingName_ = false;
  std::vector<CObservable*> lines_;
};

// How far the wrapped model's value lies from its default: 100 at its
// maximum, -100 at its minimum, 0 at the default. A side whose range is
// empty (the limit equals the default) shows 0. With animation each change
// sweeps the shown value from 0 to the new percentage by 5 every 50 ms.
class CUIModelModifiedPercentage : public UIF::CUIFValueModel,
                                   public UIF::CUIFModelCB,
                                   public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kSweepMs = 50;
  static constexpr float kSweepStep = 5.0f;

  // A null model is an assertion failure.
  CUIModelModifiedPercentage(UIF::CUIFValueModel* wrapped, bool animate);
  ~CUIModelModifiedPercentage() override;

  float getMax() override { return 100.0f; }
  float getMin() override { return -100.0f; }
  float getValue() override { return shown_; }
  bool isSelected() override { return wrapped_->isSelected(); }
  bool isVisible() override { return wrapped_->isVisible(); }

  void onModelChanged() override;
  void onTimeout(MSGI::CMsgTimer& message) override;

  float getTarget() const noexcept { return target_; }

 private:
  void update();
  void endSweep();

  bool animate_;
  float shown_ = 0.0f;
  float target_ = 0.0f;
  MMU::CRcPtr<UIF::CUIFValueModel> wrapped_;
};

}  // namespace UICUtil
