#include "engine/core/json_read.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// nlohmann's messages open with "[json.exception.parse_error.101] "; the reader needs
// only what follows, which already names the line and column for syntax errors.
std::string Describe(const Json::exception& failure) {
  const std::string_view message = failure.what();
  const std::size_t tag_end = message.find("] ");
  return std::string(tag_end == std::string_view::npos ? message : message.substr(tag_end + 2));
}

// A SAX reader that builds nothing: it counts the open containers and stops the parse
// at the first one beyond the limit, or at the first syntax error.
struct Depth_Check : nlohmann::json_sax<Json> {
  explicit Depth_Check(int max_depth) : Max_Depth(max_depth) {}
  int Max_Depth;
  int Depth = 0;
  bool Too_Deep = false;
  std::string Error;

  bool Open() {
    Too_Deep = ++Depth > Max_Depth;
    return !Too_Deep;
  }
  bool Close() {
    --Depth;
    return true;
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) override {
    Error = Describe(static_cast<const Json::exception&>(failure));
    return false;
  }
};

}  // namespace

std::optional<Json> Parse_Json(std::string_view text, std::string& error, int max_depth) {
  error.clear();
  // nlohmann's reader takes a NUL byte for the end of the text and would accept
  // "[1]\0anything"; a JSON text never holds one outside an escape.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    error = "NUL byte at offset " + std::to_string(nul);
    return std::nullopt;
  }
  // A first pass over the text with a SAX reader checks the syntax and the depth
  // without building anything; only a text that passes is built. (nlohmann's parser
  // callback would do both at once, but it rescans each parent container when a child
  // closes, which makes a long array of objects quadratic.)
  Depth_Check check(max_depth);
  try {
    if (!Json::sax_parse(text.data(), text.data() + text.size(), &check)) {
      error = check.Too_Deep ? "nesting deeper than " + std::to_string(max_depth) + " levels" : check.Error;
      return std::nullopt;
    }
    return Json::parse(text.data(), text.data() + text.size());
  } catch (const Json::exception& failure) {
    error = Describe(failure);
  } catch (const std::exception& failure) {
    error = std::string("cannot parse: ") + failure.what();
  }
  return std::nullopt;
}

std::optional<Json> Read_Json_File(const std::filesystem::path& file, std::string& error) {
  error.clear();
  std::string text;
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error = file.string() + ": cannot open: " + std::strerror(errno);
      return std::nullopt;
    }
    char buffer[1 << 14];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
      error = file.string() + ": cannot read: " + std::strerror(errno);
      return std::nullopt;
    }
  } catch (const std::exception& failure) {
    error = file.string() + ": cannot read: " + failure.what();
    return std::nullopt;
  }
  std::optional<Json> value = Parse_Json(text, error);
  if (!value) {
    error = file.string() + ": " + error;
  }
  return value;
}

}  // namespace Engine
