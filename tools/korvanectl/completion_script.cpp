/*
 * Generates the bash completion script by walking the CLI11 command tree from the root. For each
 * command it records a Level with its subcommand names, its option names (the root's common
 * options plus its own) and its positionals with their rules. Each value-taking option gets one
 * shell reply from OptionCompletion. The script holds fixed helper functions, the button function
 * and _korvanectl. _korvanectl scans the typed words for the command path and the positionals,
 * then chooses what to offer from the previous word, a leading dash, or the path and the count of
 * positionals. Any option or positional without a rule makes CompletionScript return nullopt with
 * problem set.
 */
#include "completion_script.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "button_words.hpp"
#include "completion_rules.hpp"
#include "keys/key_names.hpp"

namespace korvane::cli {

namespace {

// Only the last positional of a command can use repeats. In the script it becomes a "*" arm that
// catches every argument count not matched earlier.
struct Positional {
  std::string name;
  CompletionRule rule;
  bool repeats;  // takes every later word too
};

// One command: its path from the program ("macro show"), the words that
// may follow it and its positional arguments in order.
struct Level {
  // Starts with a space because the walk joins names onto "" with " ", e.g. " macro show". The
  // root's path is empty, and the shell builds its path in the same form.
  std::string path;
  std::vector<std::string> subcommands;
  std::vector<std::string> options;
  std::vector<Positional> positionals;
};

// A flag has no value to complete, so it gets no reply and is not made to skip the following word
// in the shell scan.
bool TakesValue(const CLI::Option* option) { return option->get_type_size_max() > 0 && option->get_expected_max() > 0; }

// Puts the separator only between words: {"a", "b"} with "|" gives "a|b", and an empty list gives
// "".
std::string Join(const std::vector<std::string>& words, const std::string& separator) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : separator) + word;
  return out;
}

// The shell call that adds a rule's offers for the word being typed.
std::string Reply(const CompletionRule& rule) {
  // Each case returns a shell command to place in a case arm. ":" is the no-op, so kNothing offers
  // nothing. kButtonArgs passes the positionals typed so far, and the helper dispatches on their
  // count.
  switch (rule.kind) {
    case CompletionKind::kNothing:
      return ":";
    case CompletionKind::kWords:
      return "_korvanectl_words \"" + Join(rule.words, " ") + "\"";
    case CompletionKind::kFiles:
      return "_korvanectl_files";
    case CompletionKind::kFolders:
      return "_korvanectl_folders";
    case CompletionKind::kHid:
      return "_korvanectl_hid";
    case CompletionKind::kMacroIds:
      return "_korvanectl_macros";
    case CompletionKind::kModels:
      return "_korvanectl_models";
    case CompletionKind::kButtonArgs:
      return "_korvanectl_button \"${args[@]}\"";
  }
  // Reached only for a value outside the enumerators; it offers nothing.
  return ":";
}

// The button command's words: a button number or reset-all, a function,
// then the function's values.
std::string ButtonFunction() {
  std::vector<std::string> kinds;
  std::ostringstream values;
  // Each function kind gets an arm of the inner shell case that offers that group's words once the
  // kind is the second button word.
  for (const auto& [kind, group] : FunctionWords()) {
    kinds.push_back(kind);
    std::vector<std::string> words;
    for (const auto& [word, value] : group.second) words.push_back(word);
    values << "        " << kind << ") _korvanectl_words \"" << Join(words, " ") << "\" ;;\n";
  }
  // These kinds are offered as second words but get no value arm here, so after them nothing is
  // offered unless the arms for macro and key below match.
  kinds.insert(kinds.end(), std::begin(kOtherButtonFunctions), std::end(kOtherButtonFunctions));
  // Only names of letters and digits: a blank ("Num Enter") or punctuation
  // (";", "`") would be taken apart by the shell, and is left to be typed.
  std::vector<std::string> keys;
  for (const std::string_view key : AcceptedKeyNames()) {
    if (std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); })) keys.emplace_back(key);
  }
  std::ostringstream out;
  // $# is the number of button words already typed. At 0 it offers the first column of `korvanectl
  // button` plus the reset-all word. At 1 it offers the function kinds unless the first word is
  // reset-all. At 2 it offers the values for the chosen kind.
  out << "_korvanectl_button() {\n"
      << "  case $# in\n"
      << "    0) _korvanectl_words \"$(_korvanectl_run button | cut -d' ' -f1) " << kResetAllButtons << "\" ;;\n"
      << "    1) [[ $1 == " << kResetAllButtons << " ]] || _korvanectl_words \"" << Join(kinds, " ") << "\" ;;\n"
      << "    2)\n"
      << "      case $2 in\n"
      << values.str() << "        macro) _korvanectl_macros ;;\n"
      << "        key) _korvanectl_words \"" << Join(keys, " ") << "\" ;;\n"
      << "      esac ;;\n"
      << "  esac\n"
      << "}\n";
  return out.str();
}

// The helpers each reply uses. Lists from the settings database and the
// catalog come from korvanectl itself, which reads them without the mouse.
// clang-format off
constexpr const char* kHelpers = R"sh(_korvanectl_words() { COMPREPLY+=($(compgen -W "$1" -- "${cur}")); }
_korvanectl_files() { COMPREPLY+=($(compgen -f -- "${cur}")); compopt -o filenames 2>/dev/null; }
_korvanectl_folders() { COMPREPLY+=($(compgen -d -- "${cur}")); compopt -o filenames 2>/dev/null; }
_korvanectl_run() { command korvanectl "${folders[@]}" "$@" 2>/dev/null; }
_korvanectl_macros() { _korvanectl_words "$(_korvanectl_run macro | cut -d' ' -f1)"; }
_korvanectl_models() {
  _korvanectl_words "$(_korvanectl_run catalog | sed -n 's/^  [0-9][0-9]*  .*(\([A-Za-z0-9_.-]*\))$/\1/p')"
}
_korvanectl_hid() {
  if [[ ${cur} == sim:* ]]; then
    COMPREPLY+=($(compgen -f -P sim: -- "${cur#sim:}"))
  else
    _korvanectl_words "hidapi sim:"
  fi
}
)sh";
// clang-format on

}  // namespace

// Each missing rule overwrites problem, so after the full walk it names the last one found; the
// whole tree is still walked.
std::optional<std::string> CompletionScript(const CLI::App& app, std::string& problem) {
  std::vector<Level> levels;
  // A std::map keeps each option once and in sorted order, even when many commands share it, so
  // the prev case and the skip list have no duplicate arms.
  std::map<std::string, std::string> option_replies;  // "--file" -> its reply
  // Every long alias of an option is looked up separately, so each alias needs its own rule.
  const auto add_option = [&](const CLI::Option* option) {
    for (const std::string& name : option->get_lnames()) {
      const std::optional<CompletionRule> rule = OptionCompletion("--" + name);
      if (!rule) problem = "no completion rule for --" + name;
      if (rule) option_replies["--" + name] = Reply(*rule);
    }
  };
  // The lambda receives itself as self because a lambda cannot name itself to recurse.
  const auto walk = [&](const auto& self, const CLI::App* command, const std::string& path) -> void {
    Level level{path, {}, {}, {}};
    for (const CLI::App* sub : command->get_subcommands({})) level.subcommands.push_back(sub->get_name());
    // The common options are accepted after any command name.
    for (const CLI::Option* option : app.get_options()) {
      for (const std::string& name : option->get_lnames()) level.options.push_back("--" + name);
      if (TakesValue(option)) add_option(option);
    }
    // The root's own options were already added just above, so only subcommands add theirs here.
    if (command != &app) {
      for (const CLI::Option* option : command->get_options()) {
        if (option->check_lname("help")) continue;
        // A positional with no rule gets an empty kNothing rule, so the walk can go on and report
        // every problem.
        if (!option->nonpositional()) {
          const std::string name = option->get_name(true);
          const std::optional<CompletionRule> rule = PositionalCompletion(path.substr(1), name);
          if (!rule) problem = "no completion rule for " + name + " of korvanectl" + path;
          level.positionals.push_back({name, rule.value_or(CompletionRule{}), option->get_expected_max() > 1});
          continue;
        }
        for (const std::string& name : option->get_lnames()) level.options.push_back("--" + name);
        if (TakesValue(option)) add_option(option);
      }
    }
    // Pushed before the children are walked, so levels are in preorder with the root first.
    levels.push_back(level);
    for (const CLI::App* sub : command->get_subcommands({})) self(self, sub, path + " " + sub->get_name());
  };
  walk(walk, &app, "");
  if (!problem.empty()) return std::nullopt;

  // These names fill the skip arm of the scan, so the word after any value-taking option is not
  // taken as a command or positional.
  std::vector<std::string> valued;
  for (const auto& [name, reply] : option_replies) valued.push_back(name);
  std::vector<std::string> paths;
  for (const Level& level : levels) {
    // The root is left out because a command word never matches its empty path; a subcommand path
    // such as " macro" matches "${path} ${word}" when path is "" and word is "macro".
    if (!level.path.empty()) paths.push_back("\"" + level.path + "\"");
  }

  std::ostringstream out;
  out << "# bash completion for korvanectl (generated from its command line)\n"
      << kHelpers << ButtonFunction() << "_korvanectl() {\n"
      << "  local cur prev words cword\n"
      << "  if declare -F _get_comp_words_by_ref >/dev/null; then\n"
      << "    _get_comp_words_by_ref -n : cur prev words cword\n"
      << "  else\n"
      << "    cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} cword=${COMP_CWORD}\n"
      << "    words=(\"${COMP_WORDS[@]}\")\n"
      << "  fi\n"
      << "  COMPREPLY=()\n"
      // The command path, the positional arguments typed so far, and the
      // folder options the lists are read with.
      << "  local path=\"\" word skip=\"\" i\n"
      << "  local -a args=() folders=()\n"
      << "  for ((i = 1; i < cword; i++)); do\n"
      << "    word=${words[i]}\n"
      << "    if [[ -n ${skip} ]]; then skip=\"\"; continue; fi\n"
      << "    case ${word} in\n"
      << "      --resources|--data-dir) folders+=(\"${word}\" \"${words[i+1]}\"); skip=1; continue ;;\n"
      << "      " << Join(valued, "|") << ") skip=1; continue ;;\n"
      << "      -*) continue ;;\n"
      << "    esac\n"
      << "    if [[ ${#args[@]} -eq 0 ]]; then\n"
      << "      case \"${path} ${word}\" in\n"
      << "        " << Join(paths, "|") << ") path=\"${path} ${word}\"; continue ;;\n"
      << "      esac\n"
      << "    fi\n"
      << "    args+=(\"${word}\")\n"
      << "  done\n"
      << "  case ${prev} in\n";
  // When the previous word is a value-taking option, only that option's values are offered, and no
  // later arm runs.
  for (const auto& [name, reply] : option_replies) out << "    " << name << ") " << reply << "; return ;;\n";
  out << "  esac\n"
      << "  if [[ ${cur} == -* ]]; then\n"
      << "    case \"${path}\" in\n";
  // A word starting with a dash is completed from the options of the command path found so far.
  for (const Level& level : levels)
    out << "      \"" << level.path << "\") _korvanectl_words \"" << Join(level.options, " ") << "\" ;;\n";
  out << "    esac\n"
      << "    return\n"
      << "  fi\n"
      << "  case \"${path}\" in\n";
  for (const Level& level : levels) {
    out << "    \"" << level.path << "\")\n";
    if (!level.subcommands.empty()) {
      // Subcommand names are offered only before any positional has been typed, matching the scan,
      // which stops extending the path once args is non-empty.
      out << "      [[ ${#args[@]} -eq 0 ]] && _korvanectl_words \"" << Join(level.subcommands, " ") << "\"\n";
    }
    out << "      case ${#args[@]} in\n";
    for (std::size_t index = 0; index < level.positionals.size(); ++index) {
      const Positional& positional = level.positionals[index];
      // For example, with positionals ID and ARGS where ARGS repeats, the arms are "0)" for ID and
      // "*)" for ARGS.
      const bool last = index + 1 == level.positionals.size();
      out << "        " << (positional.repeats && last ? "*" : std::to_string(index)) << ") " << Reply(positional.rule)
          << " ;;\n";
    }
    out << "      esac ;;\n";
  }
  // Because cur was read with -n :, it keeps the text before a colon; __ltrim_colon_completions
  // trims that prefix from the replies so words such as "sim:" and "fixed:" complete correctly.
  out << "  esac\n"
      << "  declare -F __ltrim_colon_completions >/dev/null && __ltrim_colon_completions \"${cur}\"\n"
      << "  return 0\n"
      << "}\n"
      << "complete -F _korvanectl korvanectl\n";
  return out.str();
}

}  // namespace korvane::cli
