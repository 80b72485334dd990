// Test support for the thread-tension strategies: the sewing controller's
// configuration with chosen keys, a store that holds correction tables by
// name, and the strategies' fixture: the axis fixture with that store
// installed, the thread-tension axis's shift and emphasis at hand, and the
// axis server deleted after each test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/pdu/correction_table.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/execution/swc/swc_axis_fixture.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_axis_thread_tension.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "system/sym/manager_slot.h"

namespace swcstrategytest {

using namespace swcaxistest;
using TSlot = SYM::TManagerSlot<PLAI::IPersistenceMGR>;
using TRow = PDU::CCorrectionTable::CKeyValuePair;

// The configuration with the keys set to the texts (as stored).
inline std::unique_ptr<SWC::CSwcConfiguration> configured(const std::map<std::string, std::string>& values) {
  auto configuration = std::make_unique<SWC::CSwcConfiguration>();
  std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, *configuration);
  for (const auto& [key, value] : values) {
    const std::string open = "<" + key + ">";
    const std::size_t start = text.find(open);
    EXPECT_NE(start, std::string::npos) << key;
    if (start == std::string::npos) continue;
    const std::size_t from = start + open.size();
    // Texts are stored quoted: the value goes between the quotes.
    if (text[from] == '"') {
      text.replace(from + 1, text.find('"', from + 1) - from - 1, value);
      continue;
    }
    text.replace(from, text.find("</" + key + ">", from) - from, value + " ");
  }
  vyxtest::readInForm(vyxtest::EStreamForm::eAttributeXml, text, *configuration);
  return configuration;
}

// A persistence manager that loads correction tables from their stored
// form, by class name; a table it does not hold fails to load.
class CTableStore final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool loadObject(SERI::IComplexType& object) override {
    const auto stored = tables.find(object.getClassName());
    if (stored == tables.end()) return false;
    return vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, stored->second, object) == SERI::eStateOk;
  }
  void hold(const char* name, const std::vector<std::array<double, 2>>& rows) {
    PDU::CCorrectionTable table(name);
    for (const auto& row : rows) table.addRow(new TRow(row[0], row[1]));
    tables[name] = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, table);
  }

  std::map<std::string, std::string> tables;
};

class SwcStrategies : public SwcAxes {
 protected:
  void SetUp() override {
    SwcAxes::SetUp();
    TSlot::keep(&store, "test");
  }
  void TearDown() override {
    onSwc([] { SWC::CSwcAxisServer::destroyInstance(); });
    TSlot::clear(&store);
    SwcAxes::TearDown();
  }
  // The shift and the emphasis of the thread-tension axis.
  SWC::CSwcAxisThreadTension* tensionAxis() {
    SWC::CSwcAxisThreadTension* axis = nullptr;
    onSwc([&] {
      axis = static_cast<SWC::CSwcAxisThreadTension*>(SWC::CSwcAxisServer::getInstance()->getThreadTension());
    });
    return axis;
  }
  float axisEmphasis() {
    float emphasis = 0.0F;
    SWC::CSwcAxisThreadTension* axis = tensionAxis();
    onSwc([&] { axis->getEmphasis(emphasis); });
    return emphasis;
  }
  void setAxisEmphasis(float emphasis) {
    onSwc([&] { SWC::CSwcAxisServer::getInstance()->getThreadTension()->setEmphasis(emphasis); });
  }
  float axisShift() {
    float shift = 0.0F;
    onSwc([&] {
      shift = static_cast<SWC::CSwcAxisThreadTension*>(SWC::CSwcAxisServer::getInstance()->getThreadTension())
                  ->getOffset();
    });
    return shift;
  }
  void setAxisShift(float shift) {
    onSwc([&] { SWC::CSwcAxisServer::getInstance()->getThreadTension()->setOffset(shift); });
  }

  // The lines written since the last clear that begin with the text.
  std::vector<std::string> linesWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines.lines()) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }

  CTableStore store;
};

}  // namespace swcstrategytest
