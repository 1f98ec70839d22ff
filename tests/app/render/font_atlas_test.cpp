// The UI's font has a glyph for every character of every string table, in both faces,
// so no translated text shows a '?' in its place.
#include "app/render/font_atlas.h"

#include <gtest/gtest.h>

#include <set>

#include "game/services/languages.h"

TEST(Font_Atlas, Has_A_Glyph_For_Every_Character_Of_Every_String_Table) {
  Font_Atlas font;
  std::string error;
  ASSERT_TRUE(font.Load(Font_Atlas::Regular_File, Font_Atlas::Bold_File, error)) << error;
  std::vector<std::string> refused;
  const auto languages = Languages::Read_All(std::filesystem::path(KELVAR_SOURCE_DIR) / "content", refused);
  ASSERT_TRUE(refused.empty()) << refused.front();
  ASSERT_GT(languages.size(), 1u) << "English and at least one table";
  for (const Languages::Language& language : languages) {
    std::set<uint32_t> used;
    for (const auto& [english, shown] : language.Texts)
      for (const std::string* text : {&english, &shown})
        for (size_t i = 0; i < text->size();) used.insert(Next_Codepoint(*text, i));
    for (uint32_t codepoint : used) {
      if (codepoint == '\n') continue;
      for (bool bold : {false, true})
        EXPECT_TRUE(font.Has_Glyph(bold, codepoint))
            << language.Code << ": U+" << std::hex << codepoint << (bold ? " (bold)" : "");
    }
  }
  EXPECT_FALSE(font.Has_Glyph(false, 0x4E2D)) << "a character the font does not make";
}
