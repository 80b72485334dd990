#include "platform/os/system_path.h"

#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/os/host_files.h"

namespace osl {
namespace {

std::mutex gRootMutex;
std::string gDataRoot;

char asciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isSeparator(char c) noexcept { return c == '\\' || c == '/'; }

bool isAsciiLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::vector<std::string_view> splitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || isSeparator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Appends a component to a host path whose root "/" is kept as the empty text.
void appendComponent(std::string& path, std::string_view name) {
  path += '/';
  path += name;
}

// Walks the components below a host folder, taking each under its exact name
// when it exists, else under the first entry of its folder that matches it
// without regard to case (listings are in byte order), and keeping the rest
// as given once a component exists in no case at all.
std::string resolveWithoutCase(std::string path, const std::vector<std::string_view>& names) {
  bool searching = true;
  for (const auto name : names) {
    if (searching) {
      std::string exact = path;
      appendComponent(exact, name);
      if (pathExists(exact)) {
        path = std::move(exact);
        continue;
      }
      const auto match = firstEntryMatching(path.empty() ? "/" : path, [name](std::string_view entry) {
        return equalsWithoutCase(entry, name);
      });
      if (match) {
        appendComponent(path, *match);
        continue;
      }
      searching = false;
    }
    appendComponent(path, name);
  }
  return path.empty() ? "/" : path;
}

CHostPath mapPath(std::string_view systemPath, bool confined) {
  if (systemPath.find('\0') != std::string_view::npos) return {ePathHasNul, {}};

  std::string_view rest = systemPath;
  bool hostAbsolute = false;
  if (rest.size() >= 2 && isAsciiLetter(rest[0]) && rest[1] == ':') {
    if (asciiLower(rest[0]) != 'v') return {ePathOtherDrive, {}};
    rest.remove_prefix(2);
  } else if (!rest.empty() && isSeparator(rest[0])) {
    if (confined) return {ePathHostAbsolute, {}};
    hostAbsolute = true;
  }

  // The base the components are taken from: the host's root for a host
  // path, else the data root, whose own components ".." may only remove when
  // the path is not confined.
  std::vector<std::string_view> names;
  std::vector<std::string_view> rootNames;
  std::size_t fixedDepth = 0;
  const std::string root = hostAbsolute ? std::string() : dataRoot();
  if (!hostAbsolute) {
    if (root.empty()) return {ePathNoDataRoot, {}};
    rootNames = splitComponents(root);
    names = rootNames;
    fixedDepth = names.size();
  }
  const std::size_t rootDepth = names.size();

  for (const auto name : splitComponents(rest)) {
    if (name == ".") continue;
    if (name == "..") {
      if (names.size() > (confined ? fixedDepth : 0)) {
        names.pop_back();
      } else if (confined) {
        return {ePathLeavesDataRoot, {}};
      }
      continue;
    }
    names.push_back(name);
  }

  // The data root itself is taken as it is set; only what lies below it is
  // looked up without regard to case.
  bool underRoot = !hostAbsolute && names.size() >= rootDepth;
  if (underRoot) {
    for (std::size_t i = 0; i < rootDepth && underRoot; ++i) underRoot = names[i] == rootNames[i];
  }
  std::string base;
  std::vector<std::string_view> below;
  if (underRoot) {
    base = root == "/" ? std::string() : root;
    below.assign(names.begin() + static_cast<std::ptrdiff_t>(rootDepth), names.end());
  } else {
    below = names;
  }
  return {ePathOk, resolveWithoutCase(std::move(base), below)};
}

std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool equalsWithoutCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

std::string CHostPath::reason(std::string_view systemPath) const {
  const std::string quoted = "\"" + printable(systemPath) + "\"";
  switch (problem) {
    case ePathOk:
      return quoted + " maps to \"" + path + "\"";
    case ePathNoDataRoot:
      return quoted + " cannot be mapped: no data root is set";
    case ePathHostAbsolute:
      return quoted + " is a host path; only paths inside the data root are allowed";
    case ePathOtherDrive:
      return quoted + " names drive " + std::string(systemPath.substr(0, 2)) +
             "; only V: (the data root) is allowed";
    case ePathLeavesDataRoot:
      return quoted + " climbs above the data root with \"..\"";
    case ePathHasNul:
      return quoted + " holds a NUL character";
  }
  return quoted + " cannot be mapped";
}

void setDataRoot(std::string_view hostFolder) {
  if (hostFolder.empty()) {
    const std::lock_guard lock(gRootMutex);
    gDataRoot.clear();
    return;
  }
  std::error_code error;
  auto absolute = std::filesystem::absolute(std::filesystem::path(hostFolder), error);
  if (error) absolute = std::filesystem::path(hostFolder);
  std::string root = absolute.lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  const std::lock_guard lock(gRootMutex);
  gDataRoot = std::move(root);
}

std::string dataRoot() {
  const std::lock_guard lock(gRootMutex);
  return gDataRoot;
}

std::string reportedPath(std::string_view systemPath) {
  const CHostPath host = toHostPath(systemPath);
  return host.ok() ? host.path : std::string(systemPath);
}

CHostPath toHostPath(std::string_view systemPath) { return mapPath(systemPath, true); }

CHostPath toHostPathUnconfined(std::string_view systemPath) { return mapPath(systemPath, false); }

std::string hostPathForMessage(std::string_view systemPath) {
  CHostPath host = toHostPath(systemPath);
  return host.ok() ? std::move(host.path) : std::string(systemPath);
}

CSearchPattern splitSearchPattern(std::string_view systemPattern) {
  std::size_t cut = systemPattern.find_last_of("\\/");
  // "V:*.xml" names the folder of the data root, as "V:\*.xml" does.
  if (cut == std::string_view::npos && systemPattern.size() >= 2 &&
      isAsciiLetter(systemPattern[0]) && systemPattern[1] == ':') {
    cut = 1;
  }
  if (cut == std::string_view::npos) {
    return {toHostPath(""), std::string(systemPattern)};
  }
  // The separator stays with the folder, so "\*" is refused as a host path
  // and "V:\*" is the data root.
  return {toHostPath(systemPattern.substr(0, cut + 1)), std::string(systemPattern.substr(cut + 1))};
}

bool matchesPattern(std::string_view name, std::string_view pattern) noexcept {
  if (pattern == "*.*") return true;
  // Greedy matching with one back-tracking point: the last "*" seen.
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starAt = std::string_view::npos;
  std::size_t nameAtStar = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      nameAtStar = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || asciiLower(pattern[p]) == asciiLower(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++nameAtStar;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace osl
