// Test support for the windows' picture tables: every entry of a name gives
// the one provider the UI shares for that name, the entry without a name
// gives none, and the names that have two entries.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <span>
#include <string>

#include "ui/framework/uif/loadable_bitmap_provider.h"

namespace windowstest {

// `pictureOf` is the window's provider of an entry.
template <class Entry, class PictureOf>
void expectOneSharedProviderPerName(std::span<const Entry> table, PictureOf pictureOf, std::size_t names,
                                    const std::set<std::string>& twice) {
  std::map<std::string, UIF::IUIFBitmapProvider*> byName;
  std::map<std::string, int> entries;
  int unnamed = 0;
  for (const Entry& entry : table) {
    if (entry.name == nullptr) {
      ++unnamed;
      EXPECT_EQ(pictureOf(entry), nullptr) << "the entry without a name gives none";
      continue;
    }
    UIF::IUIFBitmapProvider* provider = pictureOf(entry);
    ASSERT_NE(provider, nullptr) << entry.name;
    ++entries[entry.name];
    const auto [at, made] = byName.emplace(entry.name, provider);
    EXPECT_EQ(at->second, provider) << entry.name << " twice, one provider";
    EXPECT_EQ(provider, UIF::CUIFLoadableBitmapProvider::getProvider(entry.name));
  }
  EXPECT_EQ(unnamed, 1);
  EXPECT_EQ(byName.size(), names);
  std::set<std::string> seenTwice;
  for (const auto& [name, count] : entries) {
    if (count == 2) seenTwice.insert(name);
  }
  EXPECT_EQ(seenTwice, twice);
}

}  // namespace windowstest
