/*
 * Turns the command line into a single Arguments value: a run with its options, a text to print,
 * or a refusal. ParseArguments walks the arguments once, sorting them into options, values and
 * paths, and passes each option it knows to TakeOption, which checks the value and stores it in
 * the one RunOptions. The first problem met ends the walk, and the options gathered until then are
 * dropped. Paths are counted after the walk, so a faulty option is reported ahead of too many
 * novels.
 */
#include "app/arguments.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "app/version.h"
#include "split/cut/line_pattern.h"
#include "split/text/encoding.h"
#include "split/text/encoding_detection.h"

namespace tolvane {

namespace {

Arguments Refuse(Message reason, std::vector<std::string> arguments = {}) {
  return {Command::kRefuse, {}, {reason, std::move(arguments)}};
}

/// The names --encoding takes, in any letter case: each encoding's own, and
/// the other names users know it by (GB2312 and GBK are parts of GB18030,
/// code pages 936 and 950 Windows's GBK and Big5). UTF-16 without an order
/// reads the novel in the order it shows.
struct EncodingName {
  std::string_view name;
  EncodingChoice choice;
};
// The size must match the rows: a row too few would leave an entry with an empty name, which the
// empty value of "--encoding=" would then match.
constexpr std::array<EncodingName, 13> kEncodingNames = {{
    {"gbk", {Encoding::Kind::kGb18030}},
    {"gb18030", {Encoding::Kind::kGb18030}},
    {"gb2312", {Encoding::Kind::kGb18030}},
    {"cp936", {Encoding::Kind::kGb18030}},
    {"big5", {Encoding::Kind::kBig5}},
    {"big5-hkscs", {Encoding::Kind::kBig5}},
    {"cp950", {Encoding::Kind::kBig5}},
    {"utf-8", {Encoding::Kind::kUtf8}},
    {"utf8", {Encoding::Kind::kUtf8}},
    {"utf-16", {Encoding::Kind::kUtf16Le, /*anyByteOrder=*/true}},
    {"utf16", {Encoding::Kind::kUtf16Le, /*anyByteOrder=*/true}},
    {"utf-16le", {Encoding::Kind::kUtf16Le}},
    {"utf-16be", {Encoding::Kind::kUtf16Be}},
}};

// Folds A to Z by hand, so that the locale has no say, and compares whole names: "Big5-HKSCS"
// finds "big5-hkscs", "gb" finds nothing. The names in the table must therefore be in lower case.
std::optional<EncodingChoice> EncodingNamed(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  for (const EncodingName& known : kEncodingNames) {
    if (known.name == lower) return known.choice;
  }
  return std::nullopt;
}

std::string EncodingNames() {
  std::string names;
  for (const EncodingName& known : kEncodingNames) {
    names += (names.empty() ? "" : ", ") + std::string(known.name);
  }
  return names;
}

/// The options that take a value, and those that take none.
constexpr std::array<std::string_view, 4> kValueOptions = {"--heading", "--break", "--encoding",
                                                           "--footer"};
// A name added here or above needs its own branch in TakeOption, whose last branch takes whatever
// is left for a footer option.
constexpr std::array<std::string_view, 3> kFlagOptions = {"--list", "--no-footer", "--quiet"};

template <std::size_t kSize>
bool IsOneOf(const std::array<std::string_view, kSize>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

/// True when `text` is valid UTF-8.
bool IsUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    // Zero means that no valid sequence starts here; going on would add 0 to `pos` and loop
    // forever.
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

/// Sets `options` from one option and its value (empty for a flag); returns
/// the refusal, or nothing.
std::optional<Refusal> TakeOption(const std::string& name, const std::string& value,
                                  RunOptions& options) {
  ScanSettings& scan = options.scan;
  if (name == "--list") {
    options.list = true;
  } else if (name == "--quiet") {
    options.quiet = true;
  } else if (name == "--heading" || name == "--break") {
    // --heading and --break fill the same field, so the second of them is refused in either order.
    // The same one given twice is caught earlier, by ParseArguments.
    if (scan.cut) {
      return Refusal{Message::kRefusalTwoRules, {}};
    }
    if (value.empty()) {
      return Refusal{Message::kRefusalEmptyPattern, {name}};
    }
    if (!IsUtf8(value)) {
      return Refusal{Message::kRefusalNotUtf8, {name}};
    }
    // The pattern is compiled while the Cut is being built, so when that throws, `scan.cut` stays
    // unset.
    try {
      const auto kind = name == "--heading" ? Cut::Kind::kUserHeadings : Cut::Kind::kUserBreaks;
      scan.cut = Cut{kind, std::nullopt, std::make_shared<const LinePattern>(value)};
    } catch (const PatternError& error) {
      switch (error.why) {
        case PatternError::Why::kTooLong:
          return Refusal{Message::kRefusalPatternTooLong,
                         {name, std::to_string(LinePattern::kLongestPattern)}};
        case PatternError::Why::kTooMuchMemory:
          // The shift turns bytes into whole mebibytes for the message: 3 << 20 bytes would show
          // as 3.
          return Refusal{Message::kRefusalPatternTooLarge,
                         {name, value, std::to_string(LinePattern::kMostCompiledBytes >> 20)}};
        // Leaves the switch for the return below it, which passes on the engine's own message.
        case PatternError::Why::kSyntax:
          break;
      }
      return Refusal{Message::kRefusalBadPattern, {name, value, error.what()}};
    }
  } else if (name == "--encoding") {
    scan.encoding = EncodingNamed(value);
    if (!scan.encoding) {
      return Refusal{Message::kRefusalUnknownEncoding, {value, EncodingNames()}};
    }
  } else {  // --footer, --no-footer
    // Either footer option moves the kind away from kBuiltIn, so this catches the pair in both
    // orders.
    if (scan.footer.kind != FooterChoice::Kind::kBuiltIn) {
      return Refusal{Message::kRefusalTwoFooters, {}};
    }
    if (name == "--no-footer") {
      scan.footer.kind = FooterChoice::Kind::kNone;
      return std::nullopt;
    }
    // An empty value is accepted, unlike an empty pattern: "--footer=" gives kUserText with no
    // text, which is kept distinct from the kNone of --no-footer.
    if (!IsUtf8(value)) {
      return Refusal{Message::kRefusalNotUtf8, {name}};
    }
    if (value.find_first_of("\r\n") != std::string::npos) {
      return Refusal{Message::kRefusalFooterLines, {}};
    }
    scan.footer = {FooterChoice::Kind::kUserText, value};
  }
  return std::nullopt;
}

}  // namespace

bool RunOptions::IsPlainRun() const {
  return !list && !scan.encoding && !scan.cut && scan.footer.kind == FooterChoice::Kind::kBuiltIn;
}

Arguments ParseArguments(std::span<const std::string> arguments) {
  bool optionsEnded = false;
  std::vector<std::string> paths;
  std::vector<std::string> seen;
  RunOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The first "--" alone is taken as the marker; after it everything is a path, so "-- --" names
    // a novel called "--".
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.starts_with("-")) {
      const bool version = argument == "--version" || argument == "-V";
      if (version || argument == "--help" || argument == "-h") {
        // The size is that of the whole line, so "--help extra" and "--list --help" are both
        // refused. In "--split --help" the unknown option is reported first.
        if (arguments.size() != 1) {
          return Refuse(Message::kRefusalStandsAlone, {argument});
        }
        return {version ? Command::kVersion : Command::kHelp, {}, {}};
      }
      // The first "=" divides name from value, so "--break=a=b" has the value "a=b". Without one,
      // npos makes the name the whole argument.
      const std::size_t equals = argument.find('=');
      // The one short form of an option that runs: -q, as other tools have it.
      std::string name = argument.substr(0, equals);
      // Renamed before the checks below, so that "-q --quiet" counts as given twice and refusals
      // name the long form.
      if (name == "-q") name = "--quiet";
      std::string value;
      if (IsOneOf(kFlagOptions, name)) {
        if (equals != std::string::npos) {
          return Refuse(Message::kRefusalTakesNoValue, {name});
        }
      } else if (!IsOneOf(kValueOptions, name)) {
        return Refuse(Message::kRefusalUnknownOption, {name});
      } else if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // Takes the next argument whatever it looks like: "--break --x" has the pattern "--x", and
        // "--heading --help" prints no help. Moving `i` on keeps the value from being read again
        // as an option or a path.
        value = arguments[++i];
      } else {
        return Refuse(Message::kRefusalNeedsValue, {name});
      }
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
        return Refuse(Message::kRefusalGivenTwice, {name});
      }
      seen.push_back(name);
      if (std::optional<Refusal> refusal = TakeOption(name, value, options)) {
        return {Command::kRefuse, {}, *std::move(refusal)};
      }
    } else if (argument.empty()) {
      // Refused because an empty `novelPath` stands for no novel named; let through, "" would
      // quietly become a run on the working directory's novel.
      return Refuse(Message::kRefusalEmptyArgument);
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() > 1) {
    return Refuse(Message::kRefusalSeveralNovels, {std::to_string(paths.size())});
  }
  options.novelPath = paths.empty() ? std::string() : paths.front();
  return {Command::kRun, std::move(options), {}};
}

std::string VersionText(Language language) {
  // The macros must be string literals, since they are joined with their neighbours before
  // anything runs; the `+` then works on the string that Say returns.
  return TOLVANE_PRODUCT_NAME " " TOLVANE_VERSION_TEXT "\n" TOLVANE_COPYRIGHT "\n" +
         Say(language, Message::kVersionLicence) + "\n";
}

}  // namespace tolvane
