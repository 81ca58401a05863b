/*
 * Checks a link, records it, then launches it. Open asks Accepts, which takes what IsWebLink
 * passes or what extends a registered prefix, so prefixes have to be added before the links that
 * rely on them. The launch goes through SDL in a web build and through a spawned process
 * elsewhere.
 */
#include "platform/net/UrlOpener.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Strings.h"

extern char** environ;

namespace stuntline {

namespace {

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Printable ASCII that may stand in a link as it is (RFC 3986's characters, '%' escapes included).
bool IsLinkChar(char c) {
  // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
  // unsigned, they fail the second.
  if (c <= 0x20 || c >= 0x7f) return false;
  switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}': return false;
    default: return true;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

UrlOpener::UrlOpener(bool headless) : headless_(headless) {}

bool UrlOpener::IsWebLink(std::string_view url) {
  if (url.empty() || url.size() > kMaxLength) return false;
  std::string_view rest;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (url.size() >= scheme.size()) {
      bool same = true;
      for (std::size_t i = 0; i < scheme.size() && same; ++i)
        same = (url[i] | 0x20) == scheme[i] || url[i] == scheme[i];
      if (same) rest = url.substr(scheme.size());
    }
  }
  // Empty when no scheme matched, and also when nothing follows the scheme.
  if (rest.empty()) return false;
  // host[:port], then a path, query or fragment.
  std::size_t i = 0;
  while (i < rest.size() && IsHostChar(rest[i])) ++i;
  const std::string_view host = rest.substr(0, i);
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '-' ||
      host.find("..") != std::string_view::npos)
    return false;
  if (i < rest.size() && rest[i] == ':') {
    const std::size_t start = ++i;
    while (i < rest.size() && IsDigit(rest[i])) ++i;
    // For "host:8080/x" the scan stops at the slash with four digits counted; "host:" and a
    // six-digit port are refused.
    if (i == start || i - start > 5) return false;
  }
  if (i < rest.size() && rest[i] != '/' && rest[i] != '?' && rest[i] != '#') return false;
  for (; i < rest.size(); ++i)
    if (!IsLinkChar(rest[i])) return false;
  return true;
}

void UrlOpener::AllowPrefix(std::string prefix) {
  // Every link starts with the empty prefix, so keeping one would let other schemes through.
  if (!prefix.empty()) prefixes_.push_back(std::move(prefix));
}

bool UrlOpener::Accepts(std::string_view url) const {
  if (IsWebLink(url)) return true;
  if (url.size() > kMaxLength) return false;
  // The comparison is case-sensitive, and something must follow the prefix: the bare prefix is
  // refused.
  for (const std::string& p : prefixes_)
    if (url.size() > p.size() && url.substr(0, p.size()) == p) {
      for (char c : url)
        if (!IsLinkChar(c)) return false;
      return true;
    }
  return false;
}

bool UrlOpener::Open(const std::string& url) {
  if (!Accepts(url)) {
    LogWarning("net", "not opening {}: not a web or store link", Quoted(url, 80));
    return false;
  }
  // Listed before the launch, so headless runs and failed launches are recorded too.
  opened_.push_back(url);
  if (headless_) {
    LogInfo("net", "a headless run opens nothing: {}", Quoted(url, 120));
    return true;
  }
#ifdef __EMSCRIPTEN__
  // A page opens the link in a new tab.
  if (SDL_OpenURL(url.c_str()) != 0) {
    LogError("net", "cannot open a link: {}", SDL_GetError());
    return false;
  }
  return true;
#else
  std::string program = "xdg-open";
  // The argument array needs writable characters and url is const, hence the copy.
  std::string link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    LogError("net", "cannot start {} to open a link", program);
    return false;
  }
  // The opener hands the link to the browser and ends; its exit is collected
  // out of the frame's way.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  // True means the opener was started; its exit status is discarded.
  return true;
#endif
}

}  // namespace stuntline
