#include "engine/core/json_read.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// nlohmann's messages open with "[json.exception.parse_error.101] "; the reader needs
// only what follows, which already names the line and column for syntax errors.
// The message quotes the token it stopped at, which in a hostile text may be megabytes
// long: it is cut to a length that fits a log line, at a character's start.
std::string Describe(const Json::exception& failure) {
  constexpr std::size_t Longest_Message = 200;
  std::string_view message = failure.what();
  const std::size_t tag_end = message.find("] ");
  message = tag_end == std::string_view::npos ? message : message.substr(tag_end + 2);
  if (message.size() <= Longest_Message) {
    return std::string(message);
  }
  std::size_t cut = Longest_Message;
  while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return std::string(message.substr(0, cut)) + "... (cut)";
}

// Builds the value while it parses, in one pass and in time linear in the text:
// nlohmann's own builder inserts every key of an ordered object with a scan of the keys
// before it (100 000 keys took seconds), so keys are appended here and an index of the
// open objects' keys finds a repeated one (the last value wins, as with nlohmann). The
// nesting is counted on the way, and the parse stops at the first container beyond the
// limit, before a deep value exists.
class Linear_Builder : public nlohmann::json_sax<Json> {
 public:
  explicit Linear_Builder(int max_depth) : Max_Depth_(max_depth) {}

  Json Root;
  bool Too_Deep = false;
  std::string Error;

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& name) override {
    Open_Container& object = Open_.back();
    Json::object_t& members = object.Value->get_ref<Json::object_t&>();
    const auto [at, fresh] = object.Key_Index.try_emplace(name, members.size());
    if (fresh) {
      members.Container::emplace_back(std::move(name), nullptr);
    }
    object.Pending = &(members.begin() + static_cast<std::ptrdiff_t>(at->second))->second;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) override {
    Error = Describe(static_cast<const Json::exception&>(failure));
    return false;
  }

 private:
  struct Open_Container {
    Json* Value;                                             // inside its parent, or the root
    Json* Pending = nullptr;                                 // an object's member awaiting its value
    std::unordered_map<std::string, std::size_t> Key_Index;  // an object's keys, to their place
  };

  // Places a value where the innermost open container expects it; its address.
  template <class Value>
  Json* Place(Value&& value) {
    if (Open_.empty()) {
      Root = Json(std::forward<Value>(value));
      return &Root;
    }
    Open_Container& parent = Open_.back();
    if (parent.Value->is_array()) {
      Json::array_t& items = parent.Value->get_ref<Json::array_t&>();
      items.emplace_back(std::forward<Value>(value));
      return &items.back();
    }
    *parent.Pending = Json(std::forward<Value>(value));
    return parent.Pending;
  }
  template <class Value>
  bool Put(Value&& value) {
    Place(std::forward<Value>(value));
    return true;
  }
  // Containers are filled only while innermost, so the addresses of open ones hold.
  bool Open(Json empty) {
    if (static_cast<int>(Open_.size()) >= Max_Depth_) {
      Too_Deep = true;
      return false;
    }
    Open_.push_back({Place(std::move(empty))});
    return true;
  }
  bool Close() {
    Open_.pop_back();
    return true;
  }

  int Max_Depth_;
  std::vector<Open_Container> Open_;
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
  Linear_Builder builder(max_depth);
  try {
    if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
      error = builder.Too_Deep ? "nesting deeper than " + std::to_string(max_depth) + " levels" : builder.Error;
      return std::nullopt;
    }
    return std::move(builder.Root);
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
      if (text.size() > Max_Json_File_Bytes) {
        error = file.string() + ": larger than " + std::to_string(Max_Json_File_Bytes >> 20) + " MiB";
        return std::nullopt;
      }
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
