// The manual's table of messages: which texts of the sources are the program's messages, and
// the check that keeps the table's explanations and the program's messages one to one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_texts.h"

namespace belmora::manual {
namespace {

using Texts = std::vector<std::string>;

// Wraps one source text as the only file, named "source.cpp", in the list of named sources that
// messageTexts takes. This lets each case be read as if it were all of the program.
Texts messagesOf(const std::string& source) { return messageTexts({{"source.cpp", source}}); }

// One case: a name that is streamed into a failing expectation, a source text, and the messages
// expected from that source in the order they are found.
struct SourceCase {
    const char* name;
    const char* source;
    Texts messages;
};

// The cases fix the rules. A part filled in at run time, or a "\r" line break, becomes " … ". The
// two branches of ?: join as "a / b", unless they differ only in spacing. A constant is followed
// to its definition, and adjacent literals are joined. A text made only of other texts yields
// nothing. Comments, preprocessor lines and calls other than the message calls are skipped. A
// message found twice is listed once.
TEST(MessageTexts, AreReadFromTheMessageCallsOfTheSources) {
    const SourceCase cases[] = {
        {"a literal in a question", R"(ask(MessageKind::Plain, MessageButtons::Ok, "Hittar ej manual");)",
         {"Hittar ej manual"}},
        {"what is filled in, line breaks",
         R"(ask(k, b, "Skall markerad fil\r" + text + "\rraderas?");)", {"Skall markerad fil … raderas?"}},
        {"a constant defined elsewhere in the sources",
         R"(constexpr const char* kNoFileChosen = "Ingen materialfil " "är vald!";
            void f() { ask(k, b, kNoFileChosen); })",
         {"Ingen materialfil är vald!"}},
        {"an error's text, wrapped in std::string",
         R"(throw BelmoraError(std::string(c.name) + " saknas");)", {"… saknas"}},
        {"the text of an error with a path", R"(throw IoError(path, "Katalogen finns inte.");)",
         {"Katalogen finns inte."}},
        {"a choice of two texts",
         R"(: BelmoraError("'" + text + "' är inte " + (integer ? "ett heltal" : "ett tal")) {})",
         {"'…' är inte ett heltal / ett tal"}},
        {"a choice of two texts, one of them made with std::string",
         R"(throw BelmoraError(deleting ? std::string("raderas") : "ersättas");)", {"raderas / ersättas"}},
        {"a choice of spacing is one text",
         R"(std::string versionMessage(const L& l, int v) {
                return "Fil från programversion " + std::to_string(v) + "\r" + (l.blank ? " " : "") + "konvertering behövs";
            })",
         {"Fil från programversion … konvertering behövs"}},
        {"the statements of a check",
         R"(std::optional<std::string> checkRows(int n) {
                std::string message;
                if (n > 20) return "För många rader";
                message = "Alla fälten måste ha värden";
                return std::nullopt;
            })",
         {"För många rader", "Alla fälten måste ha värden"}},
        {"the bodies of questions and refusals, not their calls",
         R"(std::string saveQuestion(const std::string& name) { return "Skall ändringar i filen\r" + name + "\rsparas?"; }
            void f() { ask(k, b, saveQuestion(target)); say(exponentRefusal(outcome)); })",
         {"Skall ändringar i filen … sparas?"}},
        {"the alternatives that are messages of their own",
         R"(const char* const kA = "Flyttalsspill"; const char* const kB = "Division med noll";
            void f() { throw FloatingPointError(x ? kA : kB); throw FloatingPointError(kA); throw FloatingPointError(kB); })",
         {"Flyttalsspill", "Division med noll"}},
        {"a composition of other texts is none",
         R"(throw BelmoraError(std::string(c.name) + ": " + e.what());)", {}},
        {"comments, preprocessor lines and other calls are none",
         R"src(#include "ask(x)"
            // ask(k, b, "i en kommentar");
            /* show(k, b, "i en kommentar"); */
            setText("Spara som"); tellWhere("Filen");)src",
         {}},
        {"a raw string and a character literal keep the brackets counted",
         R"src(const char* const kHelp = R"x(ask("inte (här"))x";
            void f() { if (c == '(') ask(k, b, "Efter tecknet"); })src",
         {"Efter tecknet"}},
        {"each message once", R"(ask(k, b, "Max antal är " + n); ask(k, b, "Max antal är " + m);)",
         {"Max antal är …"}},
    };
    // EXPECT_EQ compares whole vectors, so each case also fixes the order of the messages and how
    // many there are.
    for (const SourceCase& c : cases) EXPECT_EQ(c.messages, messagesOf(c.source)) << c.name;
}

TEST(MessageTable, ExplanationsAreParsedLineByLine) {
    std::vector<std::string> errors;
    // The input has five lines: a "#" comment, a blank line, an entry, a line without the " | "
    // separator, and an entry with extra spaces. The spaces around each part are trimmed, and the
    // double space inside "Max antal  är" becomes one.
    const auto explained = parseExplanations("# en kommentar\n\nHittar ej manual | Installera om.\n"
                                             "utan skiljetecken\nMax antal  är … |  Ta bort en rad. \n",
                                             errors);
    // ASSERT stops the test here, so the two indexings below never run on a shorter result.
    ASSERT_EQ(2u, explained.size());
    EXPECT_EQ("Hittar ej manual", explained[0].message);
    EXPECT_EQ("Installera om.", explained[0].whatToDo);
    EXPECT_EQ("Max antal är …", explained[1].message);
    EXPECT_EQ("Ta bort en rad.", explained[1].whatToDo);
    EXPECT_EQ(Texts{"rad 4: \" | \" saknas mellan meddelandet och vad man gör"}, errors);
}

TEST(MessageTable, NamesEveryMessageWithoutExplanationAndEveryStaleExplanation) {
    // The "one to one" case lists these same texts in the other order and expects no problems, so
    // the table is matched without regard to order.
    const Texts messages = {"Hittar ej manual", "Max antal är …"};
    struct Case {
        const char* name;
        std::vector<ExplainedMessage> explained;
        Texts problems;
    };
    // A problem text names its kind of problem and then the message. A message explained twice is
    // reported once under "två gånger förklarat".
    const Case cases[] = {
        {"one to one", {{"Max antal är …", "a"}, {"Hittar ej manual", "b"}}, {}},
        {"a message without explanation", {{"Hittar ej manual", "b"}}, {"meddelande utan förklaring: Max antal är …"}},
        {"an explanation of a message the program lacks",
         {{"Hittar ej manual", "b"}, {"Max antal är …", "a"}, {"Finns Acrobat Reader i datorn?", "c"}},
         {"förklarat men inget meddelande i programmet: Finns Acrobat Reader i datorn?"}},
        {"one message explained twice",
         {{"Hittar ej manual", "b"}, {"Max antal är …", "a"}, {"Hittar ej manual", "c"}},
         {"två gånger förklarat: Hittar ej manual"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.problems, tableProblems(messages, c.explained)) << c.name;
}

TEST(MessageTable, IsMarkdownInTheOrderOfTheExplanations) {
    // The expected table is a Markdown header row, a separator row, then one row per explanation,
    // in the order given rather than sorted. Every row ends with "\n".
    EXPECT_EQ("| Meddelande | Vad du gör |\n|---|---|\n| Max antal är … | Ta bort en rad. |\n"
              "| Hittar ej manual | Installera om. |\n",
              messageTable({{"Max antal är …", "Ta bort en rad."}, {"Hittar ej manual", "Installera om."}}));
}

} // namespace
} // namespace belmora::manual
