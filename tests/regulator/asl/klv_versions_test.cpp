// The foot's version record: every value it is given is published at once
// as its parameter, also when it did not change, and a reset publishes the
// eight empty values in their fixed order.
#include "regulator/asl/klv_versions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/string_log.h"

namespace klv_versions_test {
namespace {

using Texts = std::vector<std::string>;

// Writes down "<id>=<value>" for the parameters 441 to 448.
class CPublished final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  CPublished() {
    // The loop relies on the eight ids following one another without a gap, from the serial number
    // to the hardware revision.
    for (std::int32_t id = PARI::KLV_SERIALNUMBER; id <= PARI::KLV_HARDWAREREVISION; ++id) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    const PARI::CVariant* v = p->getValue(PARI::DEFAULT, false);
    // A missing value, or one that is neither text nor float, stays "null". Texts are put in
    // quotes, so an empty text appears as '' and cannot be mistaken for a missing one.
    std::string value = "null";
    if (v != nullptr && v->isString()) value = "'" + v->getString() + "'";
    // std::to_string writes six decimals, so 2.5 is logged as 2.500000.
    if (v != nullptr && v->isFloat()) value = std::to_string(v->getFloat());
    log.add(std::to_string(p->getId()) + "=" + value);
  }
  vyxtest::CStringLog log;
};

class KlvVersions : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    asl_ = &thread("ASL", 10);
    observer_ = &thread("OBS", 12);
    // The observer exists before the version record. The exact list of four entries in the first
    // case therefore also shows that creating the record publishes nothing.
    published = makeOn<CPublished>(*observer_);
    versions = makeOn<ASL::CKlvVersions>(*asl_);
  }
  void TearDown() override {
    // Both objects are released on the thread that made them, and before the runtime that delivers
    // their messages ends.
    asl_->run([this] { versions.reset(); });
    observer_->run([this] { published.reset(); });
    ChannelRuntime::TearDown();
  }
  void onAsl(std::function<void()> job) { asl_->run(std::move(job)); }

  std::unique_ptr<CPublished> published;
  std::unique_ptr<ASL::CKlvVersions> versions;

 private:
  vyxtest::CRunner* asl_ = nullptr;
  vyxtest::CRunner* observer_ = nullptr;
};

TEST_F(KlvVersions, EveryValueIsPublishedAtOnceAlsoWhenUnchanged) {
  onAsl([this] {
    versions->setApplicationVersion("0104");
    versions->setApplicationVersion("0104");
    versions->setSensorResolutionX(2.5F);
    versions->setChassisNumber("06333355");
  });
  // The entries follow the order of the calls, not the order of the ids, and the repeated 0104
  // appears twice.
  EXPECT_EQ(published->log.entries(), (Texts{"445='0104'", "445='0104'", "446=2.500000", "442='06333355'"}));
  EXPECT_EQ(versions->getApplicationVersion(), "0104");
  EXPECT_EQ(versions->getSensorResolutionX(), 2.5F);
  EXPECT_EQ(versions->getChassisNumber(), "06333355");
}

TEST_F(KlvVersions, AResetPublishesTheEightEmptyValuesInTheirOrder) {
  onAsl([this] {
    versions->setSerialNumber("3333335566");
    versions->setHardwareRevision("0030");
    versions->setSensorResolutionY(1.0F);
  });
  (void)published->log.take();
  onAsl([this] { versions->reset(); });
  // Only three values had been set before the reset; the other five were empty already and are
  // published all the same.
  EXPECT_EQ(published->log.entries(), (Texts{"441=''", "442=''", "443=''", "444=''", "445=''", "446=0.000000",
                                             "447=0.000000", "448=''"}));
  EXPECT_EQ(versions->getSerialNumber(), "");
  EXPECT_EQ(versions->getHardwareRevision(), "");
  EXPECT_EQ(versions->getSensorResolutionY(), 0.0F);
}

}  // namespace
}  // namespace klv_versions_test
