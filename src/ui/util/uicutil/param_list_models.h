// The models the generated windows bind to lists and buttons: a choice among
// named items (needles, stitch plates, presser feet) whose list comes from a
// list parameter or a fixed text and whose choice is stored in another
// parameter; the list of all machine parameters, each row editable through a
// text-entry box; and an action that runs a command script.
//
// Ownership: each item and each parameter row is reference counted; a row of
// the parameter list is made anew for every request and must be released,
// since it holds a subscription of its own.
//
// Threads: the screen window thread; parameter notifications arrive on the
// thread that made the model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

class CUIModelVectorParam : public UIF::CUIFValueModel,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  // One item: its value under the selected-name id, shown as the picture
  // named after the value or else as its text.
  class CVectorItemModel final : public UIF::CUIFDefaultPresentationModel {
   public:
    // Empty prefixes count as none.
    CVectorItemModel(const PARI::TParameterConstPtr& parameter, const std::string& bitmapPrefix,
                     const std::string& helpPrefix);
    ~CVectorItemModel() override;

    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    const char* getHelpPage() override;

    const PARI::TParameterConstPtr& getParameter() const noexcept { return parameter_; }

   private:
    std::string helpPage_;
    std::string helpPrefix_;
    PARI::TParameterConstPtr parameter_;
    std::string bitmapPrefix_;
    MMU::CRcPtr<UIF::CUIFLoadableBitmapProvider> bitmap_;
    MMU::CRcPtr<UIF::CUIFSimpleTextProvider> text_;
  };

  // Over a list parameter; both ids must differ from -1 (assertion).
  CUIModelVectorParam(std::int32_t listParameterId, std::int32_t selectedParameterId, const char* bitmapPrefix,
                      const char* filter, const char* textPrefix);
  // Over a fixed, comma-separated list.
  CUIModelVectorParam(const char* listText, std::int32_t selectedParameterId, const char* bitmapPrefix,
                      const char* filter, const char* textPrefix);
  ~CUIModelVectorParam() override;

  float getMin() override { return 0.0f; }
  float getMax() override { return static_cast<float>(items_.size()) - 1.0f; }
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  float getValue() override;
  void setValue(float value) override;

  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  std::size_t getItemCount() const noexcept { return items_.size(); }

 private:
  void buildItems();
  void releaseItems();
  void addItem(const PARI::CVariant& value);
  // Keeps the text unless a filter is set and does not list it.
  bool passesFilter(const std::string& text) const;
  void addSplit(const std::string& text);

  const std::int32_t selectedParameterId_;
  const std::string textPrefix_;
  const std::string filter_;
  const std::string listText_;
  const std::string bitmapPrefix_;
  const std::int32_t listParameterId_;
  std::vector<CVectorItemModel*> items_;
};

class CUIModelParams : public UIF::CUIFValueModel,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                       public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
 public:
  static constexpr std::int32_t kParameterCount = 640;

  // One row: the parameter's name with the number of its live objects, and
  // its value text.
  class CParamItemModel final : public UIF::CUIFDefaultPresentationModel,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    static constexpr std::size_t kValueLength = 30;

    explicit CParamItemModel(std::int32_t parameterId);
    ~CParamItemModel() override;

    UIF::IUIFTextProvider* getTextProvider() override;
    bool isEnabled() override;
    void onDraw(UIF::CUIFWidget* widget) override;
    void onMessage(PARI::CMsgPARParameterChanged& message) override;

    std::int32_t getParameterId() const noexcept { return parameterId_; }
    const char* getLabel() const noexcept { return label_; }
    const char* getValueText() const noexcept { return value_; }

    // The value text of a parameter's published value: empty without one,
    // strings and other types cut to 30 characters.
    static std::string formatValue(const PARI::CVariant* value);

   private:
    void rebuildValue();

    char label_[100] = {};
    const std::int32_t parameterId_;
    char value_[kValueLength + 1] = {};
    MMU::CRcPtr<UIF::CUIFSimpleTextProvider> labelText_;
    MMU::CRcPtr<UIF::CUIFSimpleTextProvider> valueText_;
  };

  float getMin() override { return 0.0f; }
  float getMax() override { return static_cast<float>(kParameterCount - 1); }
  float getValue() override { return -1.0f; }
  // A new row (count 0) for the parameter at that place in name order, or
  // null.
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  // Edits the parameter in a text-entry box; a confirmed entry is requested
  // as a change and the settings are saved.
  void setValue(float value) override;

 private:
  // The id at the place in name order, or -1.
  static std::int32_t idAt(float value);
};

// Runs a command script: "archive|member.xml" or a file name ending in
// ".xml" is loaded by name, any other text as the script itself.
class CUIActionExecuteCmd final : public UICI::IUIAction {
 public:
  // A null script asserts.
  explicit CUIActionExecuteCmd(const char* script);
  using UICI::IUIAction::execute;
  void execute(float value) override;

  // The script names a file or member rather than being the XML itself.
  static bool isScriptName(const std::string& script);
  const std::string& getScript() const noexcept { return script_; }

 private:
  std::string script_;
};

}  // namespace UICUtil
