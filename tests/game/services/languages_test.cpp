// The player's language: read from the system's locale unless the player chose one, and
// the texts the UI shows in it, tagged ones too.
#include "game/services/languages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/store/key_value_store.h"
#include "engine/ui/translations.h"
#include "game/util/kelvar_utils.h"
#include "support/game_world.h"

namespace {

// The tests make game worlds from the game's own content, so they check the real German table
// along with the choice of language. The locale variables are set first, then the world is made,
// and the language and a few displayed texts are read from it. Those variables belong to the whole
// process, so a guard object puts them back after each use.
const std::filesystem::path Content = std::filesystem::path(KELVAR_SOURCE_DIR) / "content";

// Sets the locale variables for one test and puts back what they were.
class Locale_Variables {
 public:
  Locale_Variables(const char* lc_all, const char* lc_messages, const char* lang) {
    Set("LC_ALL", lc_all);
    Set("LC_MESSAGES", lc_messages);
    Set("LANG", lang);
  }
  ~Locale_Variables() {
    // A variable that did not exist before is removed again, not left behind as an empty string.
    for (auto& [name, value] : Saved_)
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
  }

 private:
  // Null removes the variable, while an empty string sets it to empty; the table of locales tries
  // both.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied before the variable changes, because the pointer from getenv may no
    // longer hold it afterwards.
    Saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> Saved_;
};

}  // namespace

TEST(Languages, A_Locale_Names_Its_Language_By_Its_First_Part) {
  struct Case {
    const char* Locale;
    const char* Code;
  };
  // The part before the underscore, dot or at sign is taken in lower case, so DE_de gives de. C,
  // POSIX and an empty locale mean English. French stays fr, because whether a table exists is
  // decided elsewhere.
  for (Case c : {Case{"de_DE.UTF-8", "de"}, Case{"de_AT", "de"}, Case{"de", "de"}, Case{"de_DE@euro", "de"},
                 Case{"DE_de", "de"}, Case{"en_GB.UTF-8", "en"}, Case{"fr_FR.UTF-8", "fr"}, Case{"C", "en"},
                 Case{"C.UTF-8", "en"}, Case{"POSIX", "en"}, Case{"", "en"}})
    EXPECT_EQ(Languages::From_Locale(c.Locale), c.Code) << c.Locale;
}

TEST(Languages, The_System_Locale_Picks_A_Language_With_A_Table_Else_English) {
  struct Case {
    const char* Lc_All;
    const char* Lc_Messages;
    const char* Lang;
    const char* Shown;
  };
  // LC_ALL goes before LC_MESSAGES, and that before LANG. Empty counts as not set, so the second
  // row falls through to LANG, but C in LC_ALL is a real choice and gives English despite a German
  // LANG. French has no table and ends as English.
  for (Case c : {Case{nullptr, nullptr, "de_DE.UTF-8", "de"}, Case{"", "", "de_DE.UTF-8", "de"},
                 Case{"C", nullptr, "de_DE.UTF-8", "en"}, Case{nullptr, "de_CH.UTF-8", "en_US.UTF-8", "de"},
                 Case{"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "de"}, Case{nullptr, nullptr, "fr_FR.UTF-8", "en"},
                 Case{nullptr, nullptr, nullptr, "en"}}) {
    Locale_Variables locale(c.Lc_All, c.Lc_Messages, c.Lang);
    auto world = Kelvar_Test::Make_Game_World(Content);
    EXPECT_EQ(Languages::Current(*world).Code, c.Shown) << (c.Lang ? c.Lang : "no LANG");
    EXPECT_EQ(Engine::Translations::Display(*world, "Close"), c.Shown == std::string("de") ? "Schließen" : "Close");
  }
}

TEST(Languages, The_Players_Choice_Outlasts_The_Run_And_Beats_The_Locale) {
  Locale_Variables locale(nullptr, nullptr, "de_DE.UTF-8");
  auto world = Kelvar_Test::Make_Game_World(Content);
  Languages::Choose(*world, "en");
  EXPECT_EQ(world->Store().Get_String(Languages::Language_Key), "en");
  world->Store().Set_String(Languages::Language_Key, "en");
  // The locale still asks for German, so an Apply that ignored the stored choice would turn both
  // checks below to German.
  Languages::Apply(*world);  // as the next start does
  EXPECT_EQ(Languages::Current(*world).Code, "en");
  EXPECT_EQ(Engine::Translations::Display(*world, "Close"), "Close");
}

TEST(Languages, A_Tagged_Text_Is_Found_As_Authored_And_As_The_UI_Holds_It) {
  auto world = Kelvar_Test::Make_Game_World(Content);
  Languages::Choose(*world, "de");
  const std::string authored = "Build a <red>bridge</red> over the river";
  EXPECT_EQ(Engine::Translations::Display(*world, authored), "Baue eine <red>Brücke</red> über den Fluss");
  // The UI holds the text with its tags already converted, so the lookup must find that form too
  // and answer with a translation converted in the same way.
  EXPECT_EQ(Engine::Translations::Display(*world, Kelvar_Utils::Markup_Richtext(authored)),
            Kelvar_Utils::Markup_Richtext("Baue eine <red>Brücke</red> über den Fluss"));
  EXPECT_EQ(Engine::Translations::Display(*world, "3/5"), "3/5") << "no words, no entry";
  // The pattern with its braces is the key, and the value is put in after translation; that way
  // one entry serves every number.
  EXPECT_EQ(Engine::Translations::Format(*world, "Close in {}", "4"), "Schließen in 4");
}
