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
  const std::string copyright = TOLVANE_COPYRIGHT "\n";
  if (const std::size_t at = text.find(copyright); version && at != std::string::npos) {
    const std::size_t end = at + copyright.size();
    text = text.substr(0, end) + "\n" + text.substr(end);
  }
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
