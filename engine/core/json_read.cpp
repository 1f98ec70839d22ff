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

}  // namespace

std::optional<Json> Parse_Json(std::string_view text, std::string& error, int max_depth) {
  error.clear();
  // nlohmann's reader takes a NUL byte for the end of the text and would accept
  // "[1]\0anything"; a JSON text never holds one outside an escape.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    error = "NUL byte at offset " + std::to_string(nul);
    return std::nullopt;
  }
  // `depth` counts the containers already open around the event, so a container
  // starting at depth `max_depth` would be one level too many. Once that happens
  // every later event is discarded: the parser only walks on to the end of the text
  // and never builds the deep part.
  bool too_deep = false;
  const Json::parser_callback_t limit_depth = [&too_deep, max_depth](int depth, Json::parse_event_t event,
                                                                     Json&) {
    if ((event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start) &&
        depth >= max_depth) {
      too_deep = true;
    }
    return !too_deep;
  };
  std::optional<Json> value;
  try {
    value = Json::parse(text.data(), text.data() + text.size(), limit_depth);
  } catch (const Json::exception& failure) {
    error = Describe(failure);
  } catch (const std::exception& failure) {
    error = std::string("cannot parse: ") + failure.what();
  }
  // A text that is too deep is often also cut short; the depth is the reason to give.
  if (too_deep) {
    error = "nesting deeper than " + std::to_string(max_depth) + " levels";
    return std::nullopt;
  }
  return value;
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
