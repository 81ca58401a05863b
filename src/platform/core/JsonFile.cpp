#include "platform/core/JsonFile.h"

#include <nlohmann/json.hpp>

#include "platform/core/AssetReader.h"
#include "platform/core/StopRequest.h"
#include "platform/core/Strings.h"

namespace stuntline {

namespace {

using nlohmann::json;

// Counts nesting and keeps nothing, so that the real parse that follows never
// meets a document too deep to copy. The parser's callback would do the same
// check, but switches the parser to a mode that rescans each parent container
// as a child closes, which is quadratic in a long array.
class DepthCheck : public nlohmann::json_sax<json> {
 public:
  enum class Stop { None, TooDeep, Requested, Syntax };
  Stop stop = Stop::None;
  std::size_t at = 0;
  std::string syntax;

  bool null() override { return Tick(); }
  bool boolean(bool) override { return Tick(); }
  bool number_integer(number_integer_t) override { return Tick(); }
  bool number_unsigned(number_unsigned_t) override { return Tick(); }
  bool number_float(number_float_t, const string_t&) override { return Tick(); }
  bool string(string_t&) override { return Tick(); }
  bool binary(binary_t&) override { return Tick(); }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t&) override { return Tick(); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    stop = Stop::Syntax;
    at = position;
    syntax = e.what();
    return false;
  }

 private:
  bool Open() {
    if (++depth_ > JsonFile::kMaxDepth) {
      stop = Stop::TooDeep;
      return false;
    }
    return Tick();
  }
  bool Close() {
    --depth_;
    return Tick();
  }
  // A stop request is looked at every few thousand values: a huge file is
  // still read quickly, and the check costs nothing next to the parse.
  bool Tick() {
    if (++events_ % 4096 == 0 && StopRequest::Raised()) {
      stop = Stop::Requested;
      return false;
    }
    return true;
  }
  int depth_ = 0;
  std::size_t events_ = 0;
};

}  // namespace

bool JsonFile::Parse(std::string_view text, const std::string& label, json& out, std::string& error) {
  DepthCheck check;
  json::sax_parse(text.begin(), text.end(), &check, nlohmann::detail::input_format_t::json, true, false);
  switch (check.stop) {
    case DepthCheck::Stop::None: break;
    case DepthCheck::Stop::TooDeep:
      error = label + ": (top): nested deeper than " + std::to_string(kMaxDepth) + " levels";
      return false;
    case DepthCheck::Stop::Requested:
      error = label + ": (top): stopped while reading";
      return false;
    case DepthCheck::Stop::Syntax:
      // The library's message quotes what it last read, which may be a whole line of the file.
      error = label + ": (top): not valid JSON: " + Excerpt(check.syntax, 160);
      return false;
  }
  out = json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) {
    error = label + ": (top): not valid JSON";
    return false;
  }
  return true;
}

bool JsonFile::Read(const std::filesystem::path& file, json& out, std::string& error) {
  std::string text;
  return AssetReader::ReadText(file, text, error) && Parse(text, file.string(), out, error);
}

}  // namespace stuntline
