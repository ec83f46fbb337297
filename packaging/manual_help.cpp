// What help2man reads to make the manual pages: the program's own --help
// and --version, from the same catalogue, laid out for a manual page (see
// TextLayout::kManualPage). The language is LC_ALL's, which help2man's
// --locale sets.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/arguments.h"
#include "app/help.h"
#include "app/messages.h"
#include "app/version.h"

int main(int argc, char** argv) {
  using namespace tolvane;
  const char* locale = std::getenv("LC_ALL");
  const Language language = LanguageOfTag(locale == nullptr ? "" : locale);
  const bool version = argc == 2 && std::string_view(argv[1]) == "--version";
  std::string text = version ? VersionText(language) : HelpText(language, TextLayout::kManualPage);
  // help2man joins the lines after the first into the page's copyright
  // paragraph: the licence gets a paragraph of its own.
  if (const std::size_t end = text.find(TOLVANE_COPYRIGHT "\n");
      version && end != std::string::npos) {
    text.insert(end + std::string_view(TOLVANE_COPYRIGHT "\n").size(), "\n");
  }
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
