/*
 * Turns the text of a feed reply into a FeedDocument, or into nullopt and a message about the
 * first thing found wrong. Parse bounds the size, runs the text through DepthCheck and only then
 * builds the JSON tree, so that step sees input already limited in bytes and nesting. Text checks
 * a named field and copies it out of the tree. Nothing is kept between calls, and the result owns
 * its strings, so it outlives both the text and the tree.
 */
#include "services/FeedDocument.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace stuntline {

namespace {

using nlohmann::json;

// Counts nesting before the document is built, so a deep one costs no tree.
struct DepthCheck : nlohmann::json_sax<json> {
  int depth = 0;
  bool tooDeep = false;
  bool Enter() {
    // The outermost container makes depth 1, so sixteen levels pass and the seventeenth sets
    // tooDeep. The false returned then stops the parser at once, so no later call can clear
    // tooDeep again.
    tooDeep = ++depth > FeedDocument::kMaxDepth;
    return !tooDeep;
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return --depth, true; }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return --depth, true; }
  // Returning false makes sax_parse report failure instead of throwing; tooDeep stays false, which
  // is how Parse tells bad JSON from deep JSON.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

std::string Escaped(std::string link) {
  std::string out;
  out.reserve(link.size());
  // Only spaces change, so a link that is partly escaped already keeps its escapes: "a b%20c"
  // becomes "a%20b%20c".
  for (char c : link) out += c == ' ' ? std::string("%20") : std::string(1, c);
  return out;
}

// A text field of an object: present, a string, of a sane length, free of control characters.
bool Text(const json& object, const char* key, std::string& out, std::string& error, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    error = fmt::format("{}: \"{}\" is missing or not text", where, key);
    return false;
  }
  const std::string& s = it->get_ref<const std::string&>();
  if (s.size() > FeedDocument::kMaxText) {
    error = fmt::format("{}: \"{}\" is longer than {} bytes", where, key, FeedDocument::kMaxText);
    return false;
  }
  // Read as unsigned: where char is signed, the bytes of non-ASCII UTF-8 letters would be
  // negative, fall below 0x20 and be refused.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) {
      error = fmt::format("{}: \"{}\" holds a control character", where, key);
      return false;
    }
  out = s;
  return true;
}

}  // namespace

std::optional<FeedDocument> FeedDocument::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = fmt::format("the document is larger than {} bytes", kMaxBytes);
    return std::nullopt;
  }
  DepthCheck depth;
  if (!json::sax_parse(text.begin(), text.end(), &depth)) {
    error = depth.tooDeep ? fmt::format("the document is nested deeper than {} levels", kMaxDepth)
                          : std::string("the document is not JSON");
    return std::nullopt;
  }
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (!root.is_object()) {
    error = "the document is not an object";
    return std::nullopt;
  }
  FeedDocument doc;
  const auto status = root.find("status");
  if (status == root.end() || !(status->is_string() || status->is_number())) {
    error = "\"status\" is missing or neither text nor a number";
    return std::nullopt;
  }
  // A number is taken as its JSON text: 1 gives "1" and is usable, while 1.0 gives "1.0" and is
  // not.
  doc.status = status->is_string() ? status->get<std::string>() : status->dump();
  // An unusable document still counts as read: the caller gets its status with empty lists, and
  // "data" is not even looked for.
  if (!doc.usable()) return doc;

  const auto data = root.find("data");
  if (data == root.end() || !data->is_array()) {
    error = "\"data\" is missing or not a list";
    return std::nullopt;
  }
  if (data->size() > kMaxApps) {
    error = fmt::format("\"data\" lists {} apps, more than {}", data->size(), kMaxApps);
    return std::nullopt;
  }
  for (std::size_t n = 0; n < data->size(); ++n) {
    const json& entry = (*data)[n];
    const std::string where = fmt::format("\"data\"[{}]", n);
    if (!entry.is_object()) {
      error = where + ": not an object";
      return std::nullopt;
    }
    App app;
    if (!Text(entry, "full_thumb_image", app.picture, error, where) ||
        !Text(entry, "thumb_image", app.icon, error, where) ||
        !Text(entry, "full_thumb_image_landscape", app.banner, error, where) ||
        !Text(entry, "app_link", app.link, error, where) || !Text(entry, "name", app.name, error, where) ||
        !Text(entry, "package_name", app.packageName, error, where))
      return std::nullopt;
    // Reached after all six texts passed, so an empty picture link skips the app, but a missing
    // name refuses the document. Skipping leaves no gap: without entry 1, entry 2 becomes apps[1].
    if (app.picture.empty() || app.icon.empty() || app.banner.empty()) continue;
    // Escaping follows the length check, so a link of 2048 spaces grows to 6144 bytes here.
    app.picture = Escaped(std::move(app.picture));
    app.icon = Escaped(std::move(app.icon));
    app.banner = Escaped(std::move(app.banner));
    doc.apps.push_back(std::move(app));
  }

  const auto more = root.find("more_apps");
  // The empty() test has to stand before [0], as indexing a const array past its end is undefined.
  if (more == root.end() || !more->is_array() || more->empty() || !(*more)[0].is_object()) {
    error = "\"more_apps\" is missing, empty or not a list of objects";
    return std::nullopt;
  }
  const auto sub = (*more)[0].find("sub_category");
  if (sub == (*more)[0].end() || !sub->is_array()) {
    error = "\"more_apps\"[0]: \"sub_category\" is missing or not a list";
    return std::nullopt;
  }
  if (sub->size() > kMaxMoreLinks) {
    error = fmt::format("\"sub_category\" lists {} links, more than {}", sub->size(), kMaxMoreLinks);
    return std::nullopt;
  }
  for (std::size_t m = 0; m < sub->size(); ++m) {
    const json& entry = (*sub)[m];
    const std::string where = fmt::format("\"sub_category\"[{}]", m);
    std::string link;
    if (!entry.is_object()) {
      error = where + ": not an object";
      return std::nullopt;
    }
    if (!Text(entry, "app_link", link, error, where)) return std::nullopt;
    doc.moreAppLinks.push_back(std::move(link));
  }
  return doc;
}

}  // namespace stuntline
