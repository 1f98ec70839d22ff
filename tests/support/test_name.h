// Readable names for the cases of parameterised tests, as ctest lists them.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace Kelvar_Test {

// `text` as a case name: each run of characters other than letters and digits becomes
// one '_' ("Parts[0].Scale: must be above 0" -> "Parts_0_Scale_must_be_above_0").
inline std::string Test_Name(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

}  // namespace Kelvar_Test
