/*
 * Turns std::regex matches into plain strings, copying each group so that results outlive the
 * match objects, which only point into the text. A malformed pattern throws std::regex_error from
 * each search.
 */
#include "support/text_search.h"

#include <regex>

namespace vyxtest {

namespace {

// Index 0 is the whole match: "a=12" searched with "(\w)=(\d+)" gives {"a=12", "a", "12"}.
std::vector<std::string> groupsOf(const std::smatch& match) {
  std::vector<std::string> groups;
  groups.reserve(match.size());
  for (const auto& group : match) groups.push_back(group.str());
  return groups;
}

}  // namespace

std::vector<std::string> firstMatch(const std::string& text, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(pattern))) return {};
  return groupsOf(match);
}

std::vector<std::vector<std::string>> allMatches(const std::string& text, const std::string& pattern) {
  // Needs a name: the iterators keep a pointer to the expression.
  const std::regex expression(pattern);
  std::vector<std::vector<std::string>> matches;
  for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it) {
    matches.push_back(groupsOf(*it));
  }
  return matches;
}

bool matchesWhole(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

}  // namespace vyxtest
