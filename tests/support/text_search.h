// Test support: searches of a text by regular expression (ECMAScript), for
// tests that read values out of stored XML. The expressions are compiled in
// text_search.cpp only: the standard library's regular expressions cost a
// test file that uses them directly a few seconds of compiling.
#pragma once

#include <string>
#include <vector>

namespace vyxtest {

// The first match of `pattern` in `text`: the whole match, then each of its
// groups (an unmatched group is empty); nothing when there is no match.
std::vector<std::string> firstMatch(const std::string& text, const std::string& pattern);

// Every match of `pattern` in `text`, in order, each as `firstMatch` gives it.
std::vector<std::vector<std::string>> allMatches(const std::string& text, const std::string& pattern);

// Whether `pattern` matches the whole of `text`.
bool matchesWhole(const std::string& text, const std::string& pattern);

}  // namespace vyxtest
