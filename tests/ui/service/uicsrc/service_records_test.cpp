// The service record in the ring of the five maintenance entries, and the
// dealer data read from a file.
#include "ui/service/uicsrc/service_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "support/data_root.h"
#include "support/trace_capture.h"
#include "ui/service/uicsrc/record_boxes.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace service_records_test {
namespace {

using TTexts = std::vector<std::string>;
using UICSrc::CUIActionFillDealerDataFromFile;
using UICSrc::CUIActionResetServiceStitches;
using uicsrctest::CRecordBoxes;

// The owner of the parameters: keeps each change request as "id=text" (or
// "id=NULL", "id=<long>") and, when it applies them, publishes each request
// as the parameter's new value.
class CRecordOwner final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  CRecordOwner() {
    for (std::int32_t id : {478, 479, 480, 481, 482, 252, 284, 285, 286, 287}) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr& p = message.getParameter();
    const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
    std::string text = "NULL";
    if (!p->isValueNull(PARI::TEMP, true)) text = value->getType() == PARI::eVariantString ? value->getString() : std::to_string(value->getLong());
    requests.push_back(std::to_string(p->getId()) + "=" + text);
    if (applies) (void)CMsgPARParameterChangedSender::send(p);
  }
  // Publishes the value (none: a null value) as the parameter's.
  void publish(std::int32_t id, const char* value) {
    (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(
        new PARI::CParameter(id, value != nullptr ? new PARI::CVariant(std::string(value)) : nullptr)));
  }
  bool applies = false;
  TTexts requests;
};

class ServiceRecords : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    ui_ = &thread("WinThread", 10);
    boxes_ = new CRecordBoxes;
    UICUtil::IUIWinMsgBox::setFactory(boxes_);
    ui_->run([&] { owner_ = std::make_unique<CRecordOwner>(); });
  }
  void TearDown() override {
    ui_->run([&] { owner_.reset(); });
    oxf::VirtualClock::drain();
    UICUtil::IUIWinMsgBox::deleteFactory();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  void onUi(const std::function<void()>& job) {
    ui_->run(job);
    oxf::VirtualClock::drain();
  }
  // One run of the action; the requests it sent, then forgotten.
  template <class TAction, class... TArgs>
  TTexts run(TArgs... args) {
    onUi([&] {
      const MMU::CRcPtr<TAction> action(new TAction(args...));
      action->execute(0.0F);
    });
    TTexts taken;
    onUi([&] { taken.swap(owner_->requests); });
    return taken;
  }
  TTexts record() { return run<CUIActionResetServiceStitches>(); }

  vyxtest::CRunner* ui_ = nullptr;
  CRecordBoxes* boxes_ = nullptr;
  std::unique_ptr<CRecordOwner> owner_;
};

TEST_F(ServiceRecords, ARecordGoesToTheFirstEntryWithoutAValueAndEmptiesTheNext) {
  const char* kNull = nullptr;
  const struct {
    const char* name;
    std::vector<std::pair<std::int32_t, const char*>> published;
    TTexts sent;
  } cases[] = {
      {"none published", {}, {"478=Oil", "479=NULL", "252=0"}},
      {"the first four hold records",
       {{478, "a"}, {479, "b"}, {480, "c"}, {481, ""}},
       {"482=Oil", "478=NULL", "252=0"}},
      {"a null value counts as none",
       {{478, "a"}, {479, kNull}, {480, "c"}},
       {"479=Oil", "480=NULL", "252=0"}},
      {"all five hold a value", {{478, "a"}, {479, "b"}, {480, "c"}, {481, "d"}, {482, "e"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PARI::detail::forgetLastParameterValues();
    onUi([&] {
      for (const auto& [id, value] : c.published) owner_->publish(id, value);
    });
    boxes_->answers = {{0, "Oil"}};
    boxes_->shown.clear();
    EXPECT_EQ(record(), c.sent);
    // The keyboard asks for the text of the entry.
    const TTexts asked = c.sent.empty() ? TTexts{} : TTexts{"kind 5 '' with " + c.sent[0].substr(0, 3)};
    EXPECT_EQ(boxes_->shown, asked);
  }
}

TEST_F(ServiceRecords, SixRecordsGoRoundTheRingOnce) {
  onUi([&] { owner_->applies = true; });
  TTexts firsts;
  for (int i = 1; i <= 6; ++i) {
    boxes_->answers = {{0, "r" + std::to_string(i)}};
    const TTexts sent = record();
    ASSERT_EQ(sent.size(), 3u) << i;
    firsts.push_back(sent[0] + " " + sent[1]);
  }
  EXPECT_EQ(firsts, (TTexts{"478=r1 479=NULL", "479=r2 480=NULL", "480=r3 481=NULL", "481=r4 482=NULL",
                            "482=r5 478=NULL", "478=r6 479=NULL"}));
}

TEST_F(ServiceRecords, ACancelledOrEmptyEntrySendsNothing) {
  const struct {
    const char* name;
    CRecordBoxes::SAnswer answer;
  } cases[] = {{"cancelled", {1, "Oil"}}, {"empty text", {0, ""}}, {"nothing typed", {0, std::nullopt}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_->answers = {c.answer};
    EXPECT_TRUE(record().empty());
  }
}

class DealerData : public ServiceRecords {
 protected:
  void SetUp() override {
    ServiceRecords::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    std::filesystem::create_directories(root_->file("PC_CARD"));
  }
  void TearDown() override {
    root_.reset();
    ServiceRecords::TearDown();
  }
  TTexts fill(const std::string& bytes) {
    root_->write("PC_CARD/dealerdata.txt", bytes);
    return run<CUIActionFillDealerDataFromFile>(std::string(CUIActionFillDealerDataFromFile::kServiceFile));
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
};

TEST_F(DealerData, TheFirstFourLinesOfTheFileBecomeTheDealerData) {
  const std::string longLine(300, 'x');
  const struct {
    const char* name;
    std::string bytes;
    TTexts sent;
  } cases[] = {
      {"CR LF, no final end", "Anna\r\nBerg", {"284=Anna", "285=Berg"}},
      {"a final LF", "Anna\r\nBerg\n", {"284=Anna", "285=Berg"}},
      {"a final CR LF", "Anna\r\nBerg\r\n", {"284=Anna", "285=Berg", "286="}},
      {"a blank line at the end", "Anna\nBerg\n\n", {"284=Anna", "285=Berg", "286="}},
      {"blank lines between", "Anna\n\nBerg", {"284=Anna", "285=Berg"}},
      {"six lines", "1\n2\n3\n4\n5\n6\n", {"284=1", "285=2", "286=3", "287=4"}},
      {"a 300-byte line", "Anna\n" + longLine + "\nC", {"284=Anna", "285=" + longLine.substr(0, 100), "286=C"}},
      {"empty", "", {}},
      {"only a line end", "\n", {"284="}},
      {"bytes as they are", std::string("A\tB\x80", 4), {"284=A\tB\x80"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fill(c.bytes), c.sent);
  }
  EXPECT_TRUE(boxes_->shown.empty());
}

TEST_F(DealerData, ACutLineAndAnOversizedFileAreReported) {
  vyxtest::CTraceCapture trace;
  const TTexts sent = fill("A\n" + std::string(150, 'y') + "\n");
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(trace.count("line 2 of PC_CARD\\dealerdata.txt is cut at 100 bytes"), 1u);
  // Only the first 64 KiB are read: the lines there count.
  const std::string big = "First\n" + std::string(CUIActionFillDealerDataFromFile::kMaxFileBytes, 'z') + "\nLate\n";
  const TTexts bigSent = fill(big);
  EXPECT_EQ(bigSent, (TTexts{"284=First", "285=" + std::string(100, 'z')}));
  EXPECT_EQ(trace.count("PC_CARD\\dealerdata.txt is longer than 65536 bytes; the rest is not read"), 1u);
}

TEST_F(DealerData, AMissingFileShowsItsNameAndSetsNothing) {
  EXPECT_TRUE(run<CUIActionFillDealerDataFromFile>(std::string(CUIActionFillDealerDataFromFile::kServiceFile)).empty());
  EXPECT_EQ(boxes_->shown, TTexts{"kind 0 'File dealerdata.txt not found!'"});
  boxes_->shown.clear();
  EXPECT_TRUE(run<CUIActionFillDealerDataFromFile>(std::string("nowhere.txt")).empty());
  EXPECT_EQ(boxes_->shown, TTexts{"kind 0 'File nowhere.txt not found!'"});
}

TEST(DealerDataText, ALongNameIsShortenedToTheMessagesBuffer) {
  const std::string text = CUIActionFillDealerDataFromFile::notFoundText("A\\" + std::string(300, 'n'));
  EXPECT_EQ(text.size(), CUIActionFillDealerDataFromFile::kMessageBytes - 1);
  EXPECT_EQ(text.substr(0, 6), "File n");
  EXPECT_EQ(text.substr(text.size() - 11), " not found!");
}

}  // namespace
}  // namespace service_records_test
