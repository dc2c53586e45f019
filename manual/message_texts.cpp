/*
 * Pulls the texts a user can see out of C++ sources and checks them against a file of
 * explanations. messageTexts tokenizes every file first and gathers `kName = "..."` string
 * constants from all of them. It then scans each file for calls to sink functions, whose arguments
 * are messages, and for bodies of message functions, whose `return` and `message =` statements are
 * messages. Each expression becomes one text, with "…" for parts filled in at run time and " / "
 * between the branches of a conditional. parseExplanations reads "message | what to do" lines,
 * tableProblems compares the two lists, and messageTable renders the explanations as a Markdown
 * table.
 */
#include "message_texts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace belmora::manual {

namespace {

// Literal covers plain and raw string literals; Punct is a single character, so "::" and "->"
// become two tokens each.
enum class TokenKind { Literal, Character, Identifier, Punct };

struct Token {
    TokenKind kind;
    std::string text; // a literal's value, escapes resolved
};

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The escapes the sources use; anything else stands for itself.
size_t readEscape(const std::string& s, size_t i, std::string& out) {
    const char c = s[i];
    if (c == 'r' || c == 'n') out += '\n';
    else if (c == 't') out += '\t';
    else if (c == 'x') {
        // The hex digits after x run up to the first non-hex character and become a single
        // character code; the returned index is past them.
        size_t end = i + 1;
        while (end < s.size() && std::isxdigit(static_cast<unsigned char>(s[end]))) ++end;
        out += static_cast<char>(std::stoi(s.substr(i + 1, end - i - 1), nullptr, 16));
        return end;
    } else out += c;
    // The index just past the escape character, where the caller resumes copying.
    return i + 1;
}

// Splits the text only as finely as needed to find calls, brackets and literals. Comments and
// preprocessor lines are dropped; an unterminated one sets i to npos, which ends the loop.
std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            // The newline itself is then skipped by the blank branch.
            i = s.find('\n', i);
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i);
            if (i != std::string::npos) i += 2;
        } else if (c == '#') { // a preprocessor line: no message stands there
            // The quoted include paths on such lines are never taken for literals.
            i = s.find('\n', i);
        } else if (s.compare(i, 2, "R\"") == 0 && s.find('(', i) != std::string::npos) {
            // R"delimiter( ... )delimiter"
            const size_t open = s.find('(', i);
            // The delimiter lies between R" and "(": for R"x(a)x" the closer is )x" and the
            // literal is a.
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            const size_t end = s.find(close, open);
            tokens.push_back({TokenKind::Literal, s.substr(open + 1, end - open - 1)});
            // An unterminated raw literal ends the scan.
            i = end == std::string::npos ? end : end + close.size();
        } else if (c == '"' || c == '\'') {
            std::string value;
            ++i;
            while (i < s.size() && s[i] != c) i = s[i] == '\\' ? readEscape(s, i + 1, value) : (value += s[i], i + 1);
            ++i;
            tokens.push_back({c == '"' ? TokenKind::Literal : TokenKind::Character, value});
        } else if (isIdentifierChar(c)) {
            size_t end = i;
            while (end < s.size() && isIdentifierChar(s[end])) ++end;
            tokens.push_back({TokenKind::Identifier, s.substr(i, end - i)});
            i = end;
        } else {
            tokens.push_back({TokenKind::Punct, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

bool isPunct(const Token& t, const char* text) { return t.kind == TokenKind::Punct && t.text == text; }

// The index of the bracket that closes the one at `open`, or the end.
size_t closing(const std::vector<Token>& tokens, size_t open) {
    // The three bracket kinds are counted alike, not matched. Since `open` is an opening bracket,
    // depth is 1 after it; if nothing closes it, tokens.size() is returned.
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        if (isPunct(tokens[i], "(") || isPunct(tokens[i], "{") || isPunct(tokens[i], "[")) ++depth;
        if (isPunct(tokens[i], ")") || isPunct(tokens[i], "}") || isPunct(tokens[i], "]"))
            if (--depth == 0) return i;
    }
    return tokens.size();
}

// The first token at depth 0 from `from` that is `text`, or `end`.
size_t findAtTopLevel(const std::vector<Token>& tokens, size_t from, size_t end, const char* text) {
    // Depth is tested before it is updated, so only separators outside any bracket are found: in
    // f(a, g(b, c)) the inner comma is skipped.
    int depth = 0;
    for (size_t i = from; i < end; ++i) {
        if (depth == 0 && isPunct(tokens[i], text)) return i;
        if (isPunct(tokens[i], "(") || isPunct(tokens[i], "{") || isPunct(tokens[i], "[")) ++depth;
        if (isPunct(tokens[i], ")") || isPunct(tokens[i], "}") || isPunct(tokens[i], "]")) --depth;
    }
    return end;
}

using Constants = std::map<std::string, std::string>;

// kFilledIn qualifies, while "k" alone or "kind" does not.
bool isConstantName(const std::string& name) {
    return name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1]));
}

// `kName = "..." "...";` wherever it is defined.
void collectConstants(const std::vector<Token>& tokens, Constants& constants) {
    // i + 2 < size guarantees that the "=" and the first value token exist.
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Identifier || !isConstantName(tokens[i].text) || !isPunct(tokens[i + 1], "="))
            continue;
        std::string value;
        size_t j = i + 2;
        while (j < tokens.size() && tokens[j].kind == TokenKind::Literal) value += tokens[j++].text;
        if (j > i + 2 && j < tokens.size() && isPunct(tokens[j], ";")) constants[tokens[i].text] = value;
    }
}

// Tokens that only join texts: they add nothing the user sees.
bool isJoiner(const Token& t) {
    // With these, std::string("File ") + "x" gives "File x" with nothing filled in; a lone ":" of
    // a conditional is handled in messageOf before this is asked.
    if (t.kind == TokenKind::Identifier) return t.text == "std" || t.text == "string" || t.text == "string_view";
    return isPunct(t, "+") || isPunct(t, "(") || isPunct(t, ")") || isPunct(t, ":");
}

bool onlyBlanks(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Collapses each run of whitespace to one space and trims both ends: "a \n  b " gives "a b".
std::string normalized(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c));
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // Whatever is filled in is one "…", however many parts it is made of.
    for (size_t at; (at = out.find("… …")) != std::string::npos;) out.erase(at, 4);
    return out;
}

// kFilledIn marks a part the program fills in; kAlternative joins the two branches of a ?:
// expression.
const std::string kFilledIn = "…";
const std::string kAlternative = " / ";

// The text of one expression; empty when it holds no literal.
std::string messageOf(const std::vector<Token>& tokens, size_t begin, size_t end, const Constants& constants) {
    // Copies literals and constant values in order; any other non-joiner token sets filledIn,
    // which writes one "…" before the next literal or at the end. "File " + name + " is missing"
    // gives "File … is missing".
    std::string out;
    bool anyLiteral = false;
    bool filledIn = false;           // a part the program fills in since the last literal
    // alternativeStart is where the current conditional's output began; secondAlternative is set
    // once its ":" has been seen.
    size_t alternativeStart = std::string::npos;
    bool secondAlternative = false;
    for (size_t i = begin; i < end; ++i) {
        const Token& t = tokens[i];
        const auto constant = t.kind == TokenKind::Identifier ? constants.find(t.text) : constants.end();
        const bool literal = t.kind == TokenKind::Literal || constant != constants.end();
        if (!literal) {
            if (isPunct(t, "?")) {
                filledIn = false; // the condition is not shown
                alternativeStart = out.size();
            } else if (isPunct(t, ":") && alternativeStart != std::string::npos && !isPunct(tokens[i - 1], ":") &&
                       !(i + 1 < end && isPunct(tokens[i + 1], ":"))) {
                // Reached only for a lone ":" after a "?"; each ":" of "::" has a ":" neighbour
                // and falls through to the joiner check.
                out += kAlternative;
                secondAlternative = true;
            } else if (!isJoiner(t)) {
                filledIn = true;
            }
            continue;
        }
        if (filledIn) out += kFilledIn;
        filledIn = false;
        out += t.kind == TokenKind::Literal ? t.text : constant->second;
        anyLiteral = true;
        // Runs at the first literal of the second branch. For c ? " " : "" both branches are
        // blank, and the pair collapses to one space instead of " / ".
        if (secondAlternative) {
            // Two ways of spacing are one text.
            const std::string both = out.substr(alternativeStart);
            if (onlyBlanks(both.substr(0, both.find(kAlternative))) &&
                onlyBlanks(both.substr(both.find(kAlternative) + kAlternative.size())))
                out.replace(alternativeStart, std::string::npos, " ");
            alternativeStart = std::string::npos;
            secondAlternative = false;
        }
    }
    // A filled-in part after the last literal, as in "Error: " + what.
    if (filledIn) out += kFilledIn;
    // Expressions with no literal give the empty text, which Collector::add ignores.
    if (!anyLiteral) return {};
    std::string text = normalized(out);
    // A composition of other texts ("… : …") is no message of its own.
    std::string withoutEllipsis = text;
    // "…" is three bytes in UTF-8, so this removes whole ellipses before letters are looked for.
    for (size_t at; (at = withoutEllipsis.find("…")) != std::string::npos;) withoutEllipsis.erase(at, 3);
    // Any byte of 0x80 or above counts as a letter, so non-ASCII letters qualify, while "… : …"
    // yields the empty text.
    const bool hasLetter = std::any_of(withoutEllipsis.begin(), withoutEllipsis.end(),
                                       [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
    return hasLetter ? text : std::string{};
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Calls whose arguments are each taken as a message.
bool isSink(const std::string& name) {
    return name == "ask" || name == "show" || name == "say" || endsWith(name, "Error");
}

// rfind with position 0 is a prefix test: checkName qualifies, recheck does not.
bool isMessageFunction(const std::string& name) {
    return name.rfind("check", 0) == 0 || endsWith(name, "Message") || endsWith(name, "Question") ||
           endsWith(name, "Refusal");
}

// Keeps texts in the order first found; seen_ drops repeats.
class Collector {
public:
    // Holds a reference, so the constants must outlive the collector, as the local map in
    // messageTexts does.
    explicit Collector(const Constants& constants) : constants_(constants) {}

    void add(const std::string& text) {
        if (!text.empty() && seen_.insert(text).second) texts_.push_back(text);
    }

    void addExpression(const std::vector<Token>& tokens, size_t begin, size_t end) {
        add(messageOf(tokens, begin, end, constants_));
    }

    // Each argument of the call whose "(" is at `open`.
    void addArguments(const std::vector<Token>& tokens, size_t open) {
        const size_t close = closing(tokens, open);
        // Empty parentheses give no argument, since open + 1 equals close; after the last argument
        // the comma index is close and the loop ends.
        for (size_t from = open + 1; from < close;) {
            const size_t comma = findAtTopLevel(tokens, from, close, ",");
            addExpression(tokens, from, comma);
            from = comma + 1;
        }
    }

    // The `return` and `message =` statements of the body whose "{" is at `open`.
    void addStatements(const std::vector<Token>& tokens, size_t open) {
        const size_t close = closing(tokens, open);
        for (size_t i = open + 1; i < close; ++i) {
            size_t from = 0;
            if (tokens[i].kind == TokenKind::Identifier && tokens[i].text == "return") from = i + 1;
            // Reading tokens[i + 1] stays in range because i < close.
            if (tokens[i].kind == TokenKind::Identifier && tokens[i].text == "message" && isPunct(tokens[i + 1], "="))
                from = i + 2;
            // A bare `return;` gives an empty expression and so adds nothing.
            if (from) addExpression(tokens, from, findAtTopLevel(tokens, from, close, ";"));
        }
    }

    // "a / b" is left out where "a" and "b" are messages of their own.
    std::vector<std::string> result() const {
        // "a / b" is dropped only when both halves were themselves found; the halves stay in
        // either case.
        std::vector<std::string> out;
        for (const std::string& text : texts_) {
            const size_t at = text.find(kAlternative);
            const bool bothKnown = at != std::string::npos && seen_.count(text.substr(0, at)) &&
                                   seen_.count(text.substr(at + kAlternative.size()));
            if (!bothKnown) out.push_back(text);
        }
        return out;
    }

private:
    const Constants& constants_;
    std::vector<std::string> texts_;
    std::set<std::string> seen_;
};

} // namespace

std::vector<std::string> messageTexts(const std::vector<SourceFile>& files) {
    // Every file is tokenized before any is scanned, so a constant defined in any file resolves in
    // all of them.
    std::vector<std::vector<Token>> tokenized;
    Constants constants;
    for (const SourceFile& file : files) {
        tokenized.push_back(tokenize(file.text));
        collectConstants(tokenized.back(), constants);
    }
    Collector collector(constants);
    for (const auto& tokens : tokenized) {
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            if (tokens[i].kind != TokenKind::Identifier || !isPunct(tokens[i + 1], "(")) continue;
            if (isSink(tokens[i].text)) collector.addArguments(tokens, i + 1);
            const size_t close = closing(tokens, i + 1);
            size_t body = close + 1;
            // Skips the const of a member function, so `std::string xMessage() const {` still
            // reaches its body.
            if (body < tokens.size() && tokens[body].kind == TokenKind::Identifier && tokens[body].text == "const") ++body;
            // A declaration ending in ";" has no body and adds nothing.
            if (isMessageFunction(tokens[i].text) && body < tokens.size() && isPunct(tokens[body], "{"))
                collector.addStatements(tokens, body);
        }
    }
    return collector.result();
}

std::vector<ExplainedMessage> parseExplanations(const std::string& text, std::vector<std::string>& errors) {
    std::vector<ExplainedMessage> explained;
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // A last line without a newline ends at text.size(); a trailing \r of CRLF is blank and is
        // trimmed by normalized.
        start = end + 1;
        ++lineNumber;
        // Blank lines and lines starting with "#" are skipped but still counted, so the reported
        // numbers match the file.
        if (onlyBlanks(line) || line[0] == '#') continue;
        // Splits at the first " | ", so a message cannot hold " | " but its explanation can; both
        // sides are normalized to compare equal to messageTexts' output.
        const size_t bar = line.find(" | ");
        if (bar == std::string::npos) {
            errors.push_back("rad " + std::to_string(lineNumber) + ": \" | \" saknas mellan meddelandet och vad man gör");
            continue;
        }
        explained.push_back({normalized(line.substr(0, bar)), normalized(line.substr(bar + 3))});
    }
    return explained;
}

std::vector<std::string> tableProblems(const std::vector<std::string>& messages,
                                       const std::vector<ExplainedMessage>& explained) {
    // An explanation given twice for a message the program lacks is reported three times: once as
    // a duplicate and once per copy as unknown.
    std::vector<std::string> problems;
    std::set<std::string> explainedMessages;
    for (const ExplainedMessage& e : explained) {
        if (!explainedMessages.insert(e.message).second) problems.push_back("två gånger förklarat: " + e.message);
        if (std::find(messages.begin(), messages.end(), e.message) == messages.end())
            problems.push_back("förklarat men inget meddelande i programmet: " + e.message);
    }
    for (const std::string& message : messages)
        if (!explainedMessages.count(message)) problems.push_back("meddelande utan förklaring: " + message);
    return problems;
}

std::string messageTable(const std::vector<ExplainedMessage>& explained) {
    std::string table = "| Meddelande | Vad du gör |\n|---|---|\n";
    // Rows follow the explanation file's order, not the order the messages were found in.
    for (const ExplainedMessage& e : explained) table += "| " + e.message + " | " + e.whatToDo + " |\n";
    return table;
}

} // namespace belmora::manual
