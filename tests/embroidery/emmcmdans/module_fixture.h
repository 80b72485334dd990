// Test support for the module's objects and commands: module bytes as hex
// text and from numbers, and a log of the requests sent to the module.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "embroidery/ebyi/eby_messages.h"
#include "support/string_log.h"

namespace vyxtest::module {

// "45 31 FE": each byte as two hex digits.
inline std::string hex(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    char two[4];
    (void)std::snprintf(two, sizeof two, "%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    if (!text.empty()) text += ' ';
    text += two;
  }
  return text;
}

inline std::string bytes(std::initializer_list<int> values) {
  std::string b;
  for (const int v : values) b += static_cast<char>(v);
  return b;
}

// What is asked of the module link: "<hex bytes> /<reply length>".
class CSendLog final : public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver {
 public:
  void onMessage(EBYI::CMsgEBYSendData& m) override {
    log.add(hex(m.getDataToSend()) + " /" + std::to_string(m.getResponseSize()));
  }
  vyxtest::CStringLog log;
};

}  // namespace vyxtest::module
