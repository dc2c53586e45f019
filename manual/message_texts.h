#pragma once
// The messages the editor can show, read from its C++ sources, and the manual's table of them.
//
// A message is found where the sources make one:
// - the arguments of a call of `ask`, `show` or `say`, or of an error's constructor
//   (`...Error(`);
// - the `return` and `message =` statements of a function named `check...`, `...Message`,
//   `...Question` or `...Refusal`.
// Its text is the string literals of that expression in order, with a constant `kName` read
// from its definition; a line break is a blank, whatever the program fills in is "…", and the
// alternatives of `cond ? "a" : "b"` are "a / b".
#include <string>
#include <vector>

namespace belmora::manual {

struct SourceFile {
    std::string path;
    std::string text;
};

// Each message once, in the order of the files and of their places in them.
std::vector<std::string> messageTexts(const std::vector<SourceFile>& files);

struct ExplainedMessage {
    std::string message;
    std::string whatToDo;
};

// "MESSAGE | WHAT TO DO" a line; blank lines and lines beginning with '#' are left out. A line
// without " | " is an error, reported with its number.
std::vector<ExplainedMessage> parseExplanations(const std::string& text, std::vector<std::string>& errors);

// What keeps the table true: a message of the program without an explanation, and an
// explanation of a message the program no longer has, one line each.
std::vector<std::string> tableProblems(const std::vector<std::string>& messages,
                                       const std::vector<ExplainedMessage>& explained);

// The Markdown table, in the order of the explanations.
std::string messageTable(const std::vector<ExplainedMessage>& explained);

} // namespace belmora::manual
