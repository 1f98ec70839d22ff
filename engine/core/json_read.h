// Safe JSON reading for content and save texts that come from outside the program.
//
// Every text is parsed strictly (trailing garbage is an error) into an
// nlohmann::ordered_json, in time linear in the text however many keys an object has,
// and nesting is limited while parsing, so a hostile text nested thousands deep is
// refused before a deep value exists whose copy, dump or destruction could exhaust the
// stack. Files are read up to a size limit, so a device or a runaway file cannot fill
// the memory. No exception leaves these functions: failures come back as std::nullopt
// with a one-line reason.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Deepest nesting of arrays and objects accepted unless the caller asks otherwise.
inline constexpr int Default_Json_Max_Depth = 128;

// The largest file Read_Json_File reads; content files are far smaller.
inline constexpr std::size_t Max_Json_File_Bytes = std::size_t{64} << 20;

// Parses `text`; on failure returns std::nullopt and sets `error` to one line, with the
// line and column where the parser knows them.
std::optional<nlohmann::ordered_json> Parse_Json(std::string_view text, std::string& error,
                                                 int max_depth = Default_Json_Max_Depth);

// Reads and parses a whole file of at most Max_Json_File_Bytes; on failure `error` starts with the file's path.
std::optional<nlohmann::ordered_json> Read_Json_File(const std::filesystem::path& file, std::string& error);

}  // namespace Engine
