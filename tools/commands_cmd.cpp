// commands: the reference of every script command, made from the interpreter's command table:
// the line's form, what the command does, what each field holds and an example line; as text,
// or with --markdown as the document docs/commands.md.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/commands.h"
#include "tools/tool.h"

namespace {

// The table's text is Shift-JIS and the reference is written as UTF-8, so what is printed from the
// table's texts goes through here. A null pointer, as for a text a row leaves out, becomes an
// empty string.
std::string utf8(const char* sjis) { return sjis != nullptr ? sjisForMessage(sjis) : ""; }

// The array ends with a null entry. A null array is also accepted and gives an empty string, so
// callers need not test for one.
std::string wordList(const char* const* words) {
  std::string out;
  for (const char* const* w = words; w != nullptr && *w != nullptr; ++w) {
    if (!out.empty()) out += ", ";
    out += utf8(*w);
  }
  return out;
}

// The file a path field opens, its parts named by their fields: "./08/%s{2}.png" of @@cg reads
// "./08/{name}{variant}.png".
std::string patternForm(const CommandRow& row, const FieldSpec& f) {
  std::string out;
  for (const char* p = f.pattern; *p != '\0'; ++p) {
    // Set only when a closing brace follows, so an unmatched "{" falls through to the last branch
    // and is copied as it stands.
    const char* close = p[0] == '{' ? std::strchr(p, '}') : nullptr;
    if (p[0] == '%' && p[1] == 's') {
      out += std::string("{") + f.name + "}";
      // Steps over the "s"; the loop's own increment steps over the "%".
      ++p;
    } else if (close != nullptr) {
      // Field numbers count from 1, as in the pattern: "{2}" looks up the row's second field. A
      // number the row does not have prints as "?" instead of dereferencing null.
      const FieldSpec* named = row.field(std::atoi(std::string(p + 1, close).c_str()));
      out += std::string("{") + (named != nullptr ? named->name : "?") + "}";
      p = close;
    } else {
      out += *p;
    }
  }
  // Converted once at the end, because the loop copies single bytes and a double-byte character is
  // whole again only in the finished string.
  return utf8(out.c_str());
}

}  // namespace

// Each optional field opens a bracket that stays open to the end, so the brackets nest: one
// required field a and two optional ones b and c give "@@x,a[,b[,c]]". This shows that a later
// field can be given only with those before it. Lint quotes the same form in its messages.
std::string commandSynopsis(const CommandRow& row) {
  // A label is written with a space; every other command with commas.
  const bool spaced = std::strcmp(row.name, "@@label") == 0;
  std::string out = row.name;
  int open = 0;
  for (int i = 1; i <= row.fieldCount; ++i) {
    const FieldSpec& f = row.fields[i - 1];
    // A field needed with the previous one opens no bracket of its own, so it stays inside the
    // bracket of the field it belongs to.
    if (f.need == FieldNeed::kOptional) {
      out += "[";
      ++open;
    }
    out += spaced ? " " : ",";
    out += f.name;
  }
  if (row.repeat.size > 0) {
    out += "[";
    // The repeat names fields by 1-based number, hence the i - 1 into the array. A repeat from 1
    // of size 2 over a and b adds "[,a,b...]".
    for (int i = row.repeat.from; i < row.repeat.from + row.repeat.size; ++i) {
      out += std::string(",") + row.fields[i - 1].name;
    }
    out += "...]";
  }
  out += std::string(static_cast<size_t>(open), ']');
  return out;
}

// The switch has no default: a new field kind without a case here would be described by an empty
// string, with at most the suffixes below.
std::string fieldForm(const CommandRow& row, const FieldSpec& f) {
  std::string out;
  switch (f.kind) {
    case FieldKind::kText:
      out = "text of at most " + std::to_string(f.max) + " bytes";
      break;
    case FieldKind::kLines:
      out = "up to three lines separated by $ (emp: an empty line), each of at most " +
            std::to_string(f.max) + " bytes";
      break;
    case FieldKind::kNumber:
      // INT_MIN and INT_MAX stand for "no limit" and must not be printed as real bounds, so the
      // open ranges are tested before the closed one.
      if (f.min == INT_MIN && f.max == INT_MAX) {
        out = "a number";
      } else if (f.max == INT_MAX) {
        out = "a number from " + std::to_string(f.min);
      } else {
        out = "a number from " + std::to_string(f.min) + " to " + std::to_string(f.max);
      }
      break;
    case FieldKind::kNumbers:
      out = "numbers separated by $";
      break;
    case FieldKind::kPath:
      // A pattern of just "%s" means the field's text is already the whole path; with any other
      // pattern the writer gives only a part, so the full form is shown.
      out = std::strcmp(f.pattern, "%s") == 0 ? "a path"
                                              : "a name; the game opens " + patternForm(row, f);
      break;
    case FieldKind::kLabel:
      out = "a label";
      break;
    case FieldKind::kChoice:
      out = "a choice: TEXT@@LABEL";
      break;
    case FieldKind::kWord:
      out = "one of " + wordList(f.words);
      break;
    case FieldKind::kFlag:
      out = "any text";
      break;
  }
  // For kinds other than kWord, the words are accepted besides the normal value, so they are added
  // as alternatives. kWord has already listed them.
  if (f.kind != FieldKind::kWord && f.words != nullptr) out += ", or " + wordList(f.words);
  if (f.need == FieldNeed::kOptional) out += " (optional)";
  if (f.need == FieldNeed::kWithPrevious) out += " (needed with the field before)";
  return out;
}

namespace {

// Keeps a table cell in one piece.
std::string cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    // An unescaped "|" would end the Markdown table cell and shift the columns after it.
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

// What repeats: "field 1 repeats: ...", "fields 1 and 2 repeat as a pair: ...".
std::string repeatText(const CommandRow& row) {
  // Here to is inclusive: from 1 with size 2 gives 1 and 2, the pair case. Callers check that the
  // size is above 0 first.
  const int from = row.repeat.from, to = row.repeat.from + row.repeat.size - 1;
  if (from == to) return "field " + std::to_string(from) + " repeats: more may follow it";
  if (to == from + 1) {
    return "fields " + std::to_string(from) + " and " + std::to_string(to) +
           " repeat as a pair: more pairs may follow them";
  }
  return "fields " + std::to_string(from) + " to " + std::to_string(to) +
         " repeat together: more groups may follow them";
}

// Text broken at spaces into lines of at most width bytes, each after indent.
std::string wrapped(const std::string& text, size_t width, const std::string& indent) {
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t space = text.find(' ', start);
    std::string word =
        text.substr(start, space == std::string::npos ? std::string::npos : space - start);
    // The 1 is the joining space: at width 10, a line of 4 bytes takes a word of 5 but not one of
    // 6. A word longer than the width gets a line of its own, since an empty line is never
    // flushed. The indent is not counted in the width.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += indent + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    if (space == std::string::npos) break;
    start = space + 1;
  }
  if (!line.empty()) out += indent + line + "\n";
  return out;
}

void printText(const CommandRow& row) {
  std::printf("%s\n%s", commandSynopsis(row).c_str(),
              wrapped(utf8(row.summary), 92, "    ").c_str());
  for (int i = 1; i <= row.fieldCount; ++i) {
    const FieldSpec& f = row.fields[i - 1];
    // Every line is indented by 16, the width of the name column printed below (4 spaces, 11 for
    // the name, 1 space). Skipping the first 16 characters puts the first line beside the name and
    // leaves later lines aligned under it. Change these numbers together.
    std::string text =
        wrapped(fieldForm(row, f) + ": " + utf8(f.meaning), 80, std::string(16, ' '));
    std::printf("    %-11s %s", f.name, text.c_str() + 16);
  }
  if (row.repeat.size > 0) std::printf("    (%s)\n", repeatText(row).c_str());
  std::printf("    example: %s\n\n", utf8(row.example).c_str());
}

void printMarkdown(const CommandRow& row) {
  std::printf("### %s\n\n", row.name);
  std::printf("`%s`\n\n%s\n\n", commandSynopsis(row).c_str(), utf8(row.summary).c_str());
  if (row.fieldCount > 0) {
    std::printf("| field | holds | meaning |\n|---|---|---|\n");
    for (int i = 1; i <= row.fieldCount; ++i) {
      const FieldSpec& f = row.fields[i - 1];
      std::printf("| %d %s | %s | %s |\n", i, f.name, cell(fieldForm(row, f)).c_str(),
                  cell(utf8(f.meaning)).c_str());
    }
    if (row.repeat.size > 0) {
      std::string text = repeatText(row);
      // The phrase is a sentence of its own here, while printText puts it in parentheses. The cast
      // to unsigned char is needed because toupper is undefined for negative values.
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      std::printf("\n%s.\n", text.c_str());
    }
    std::printf("\n");
  }
  std::printf("```\n%s\n```\n\n", utf8(row.example).c_str());
}

// The text must end with the table's header and separator rows, because cmdCommands prints the
// index rows straight after it and a blank line would break the table.
const char* const kMarkdownIntro = R"(# Script commands

This file is made by `lanternfall-tool commands --markdown` from the game's own command table
(`make docs` writes it); a test fails when it no longer matches, so change the table, not this
file. The guide for writers is [writing.md](writing.md).

A script line is a command and its fields separated by commas: `@@chara,160,80,3,3,./07/a.png`.
Runs of commas count as one and commas at either end are ignored, so a field cannot be left
empty between two others: leave out only fields at the end. A field holding lines separates
them with `$`; `emp` stands for an empty line. Numbers are whole decimal numbers; positions are
layout pixels of a 1920 x 1080 screen. Paths are relative to the game folder (`./back/room.jpg`).
Names and words are case-sensitive.

| command | what it does |
|---|---|
)";

}  // namespace

int cmdCommands(const std::vector<std::string>& argv) {
  ToolArgs args;
  if (!parseArgs(argv, {}, {"--markdown"}, "commands", args)) return kExitUsage;
  if (!args.positional.empty()) return toolError(kExitUsage, "usage: commands [--markdown]");
  const bool markdown = args.flags.count("--markdown") > 0;
  const CommandRow* table = commandTable();
  if (markdown) {
    std::fputs(kMarkdownIntro, stdout);
    for (int i = 0; i < commandCount(); ++i) {
      // Skipping two characters relies on each name in the table starting with "@@".
      std::string anchor = table[i].name + 2;  // GitHub's anchor of "### @@name": "name"
      // GitHub lowercases anchors, so the link for "@@zoomWin" must be "#zoomwin".
      for (char& c : anchor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::printf("| [%s](#%s) | %s |\n", table[i].name, anchor.c_str(),
                  cell(utf8(table[i].summary)).c_str());
    }
    // The leading blank line ends the index table before the heading.
    std::printf("\n## Commands\n\n");
  }
  // A second pass over the same table, so the sections come in the order of the index.
  for (int i = 0; i < commandCount(); ++i) {
    if (markdown) {
      printMarkdown(table[i]);
    } else {
      printText(table[i]);
    }
  }
  return kExitOk;
}
