// The built program showing names and titles that hold characters a
// terminal would act on, or that change how a text looks: each is shown
// escaped, the same way, wherever it is shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program_runs.h"

namespace {

using namespace tolvane::program_runs;

/// A novel of more than 100,000 characters that gives one chapter, which a
/// run warns of.
std::string LongNovelOfOneChapter(const std::string& title) {
  std::string novel = title + "\r\n";
  for (int i = 0; i < 1100; ++i) novel += std::string(98, 'x') + "\r\n";
  return novel;
}

TEST(ShownNames, EveryNameAndTitleShownIsEscapedOnEveryStream) {
  struct Case {
    const char* what;
    std::string novel;  // its name
    std::string title;  // its first line
    std::vector<std::string> arguments;
    std::string shown;  // what must stand on the stream instead
    bool onError;       // standard error, else standard output
  } cases[] = {
      {"the summary names a novel that would clear the screen",
       "a\x1b[2J\nb.txt",
       "title",
       {},
       "Split \"a\\x1b[2J\\nb.txt\"",
       false},
      {"the warning names it too",
       "a\x1b[2J\nb.txt",
       "title",
       {},
       "\"a\\x1b[2J\\nb.txt\" holds",
       true},
      {"a name written backwards by an override",
       "\u202eabc.txt",
       "title",
       {},
       "Split \"\\u202eabc.txt\"",
       false},
      {"a --list title with a zero-width joiner and an isolate",
       "novel.txt",
       "第一章\u200d\u2067x",
       {"--list"},
       "第一章\\u200d\\u2067x\n",
       false},
      {"a refused option", "novel.txt", "title", {"--x\x1b[2J"}, "\"--x\\x1b[2J\"", true},
      {"the user's pattern in the summary",
       "novel.txt",
       "title",
       {"--heading=^\x1b"},
       "--heading \"^\\x1b\"",
       false},
  };
  for (const Case& c : cases) {
    WorkingFolder work;
    WriteFile(work / c.novel, LongNovelOfOneChapter(c.title));
    const RunResult run = RunTolvane(work.path(), c.arguments);
    const std::string& stream = c.onError ? run.err : run.out;
    EXPECT_NE(stream.find(c.shown), std::string::npos) << c.what << ": " << stream;
    for (const std::string& text : {run.out, run.err}) {
      EXPECT_EQ(text.find('\x1b'), std::string::npos) << c.what << ": " << text;
      EXPECT_EQ(text.find("\u202e"), std::string::npos) << c.what;
      EXPECT_EQ(text.find("\u200d"), std::string::npos) << c.what;
    }
  }
}

}  // namespace
