/*
 * Checks the heating-output converter: the free functions that scale an output between temperature
 * systems with an exponent and search for the exponent linking two outputs, then the TNfaktor
 * window that drives them. The pure tests call Faktor, outputAtSystem, searchExponent,
 * exponentText and exponentRefusal directly. The window tests build a TNfaktor on a FakePlatform
 * with a comma decimal separator, activate it, type into its edits and compute by Enter or the
 * button. Refusals go to the fake's message list, and the result fields must then keep their text.
 */
#include <gtest/gtest.h>

#include "platform/fakes.h"
#include "tools/effekt.h"
#include "tools/nfaktor.h"

using namespace belmora;

namespace {

// Temperature systems given as supply, return and room temperature, in the order of the Case
// fields supply, ret, room below.
const TemperatureSystem k55_45_20{55, 45, 20};
const TemperatureSystem k80_60_20{80, 60, 20};

} // namespace

// The factor is about 1 at 80/60/20 and larger for systems nearer room temperature: 1.93232 at
// 55/45/20, which is why 1000 W there becomes 1932 W at 80/60/20 below.
TEST(Faktor, RefersToTheMeanTemperatureDifferenceOf80_60_20) {
    struct Case { int supply, ret, room; float expected; };
    for (const Case& c : {Case{55, 45, 20, 1.93232f}, Case{80, 60, 20, 1.00010f}, Case{75, 65, 20, 0.98690f}})
        EXPECT_NEAR(c.expected, Faktor(c.supply, c.ret, c.room, 1.3f), 5e-6) << c.supply << "/" << c.ret;
}

// Each case makes the formula undefined or meaningless, and Faktor must throw FloatingPointError
// for each instead of returning a number.
TEST(Faktor, UndefinedTemperaturesAreFloatingPointErrors) {
    struct Case { int supply, ret, room; };
    for (const Case& c : {Case{55, 20, 20},   // return equal to room
                          Case{20, 20, 20},   // nothing above room at all
                          Case{45, 45, 20},   // supply equal to return
                          Case{55, 10, 20},   // differences of opposite sign
                          Case{10, 15, 20}})  // ratio above 1 but a rising temperature
        EXPECT_THROW(Faktor(c.supply, c.ret, c.room, 1.3f), FloatingPointError) << c.supply << "/" << c.ret;
}

TEST(OutputAtSystem, ConvertsBetweenTemperatureSystems) {
    EXPECT_EQ(1932, outputAtSystem(1000, k55_45_20, k80_60_20, 1.3f));
    // The reverse conversion divides by the same factor: 1000 / 1.93232 is 517.5, rounded to 518.
    EXPECT_EQ(518, outputAtSystem(1000, k80_60_20, k55_45_20, 1.3f));
    // Converting to the same system leaves the output unchanged whatever the exponent, since the
    // factor is then 1.
    for (float n : {0.5f, 1.3f, 3.7f}) EXPECT_EQ(777, outputAtSystem(777, k55_45_20, k55_45_20, n)) << n;
}

TEST(SearchExponent, FollowsTheBisectionPathFromThree) {
    // Searches the exponent at which 1000 W at 55/45/20 gives a rounded 1932 W at 80/60/20; the
    // hit 1.300048828125 is 5325/4096 and takes 13 trials.
    ExponentSearch exact = searchExponent(k55_45_20, 1000, k80_60_20, 1932);
    EXPECT_EQ(ExponentOutcome::Found, exact.outcome);
    EXPECT_EQ(1.300048828125f, exact.nfaktor);
    EXPECT_EQ(13, exact.trials);
    // exponentText keeps four decimals and uses the separator it is given, here a point and below
    // a comma.
    EXPECT_EQ("1.3000", exponentText(exact.nfaktor, '.'));

    // A target one watt higher is met earlier on the path, at 333/256 after 9 trials, so the
    // search stops at the first trial whose rounded output equals the target.
    ExponentSearch coarse = searchExponent(k55_45_20, 1000, k80_60_20, 1933);
    EXPECT_EQ(1.30078125f, coarse.nfaktor);
    EXPECT_EQ(9, coarse.trials);
    EXPECT_EQ("1,3008", exponentText(coarse.nfaktor, ','));
}

TEST(SearchExponent, EndsSayingWhyNoExponentUpToFourReachesTheTarget) {
    const TemperatureSystem k80_60_15{80, 60, 15};
    struct Case { TemperatureSystem existing; int output; TemperatureSystem target; int targetOutput; ExponentOutcome why; };
    for (const Case& c : {
             // n = 1.3 gives exactly 518 W, but the output falls as n grows, so the search runs away from it.
             Case{k80_60_20, 1000, k55_45_20, 518, ExponentOutcome::NewSystemNotWarmer},
             Case{k80_60_20, 1000, k55_45_20, 1500, ExponentOutcome::NewSystemNotWarmer},
             Case{k55_45_20, 1000, k55_45_20, 1001, ExponentOutcome::SameSystems},
             Case{k55_45_20, 1000, k80_60_20, 100000, ExponentOutcome::BeyondFour},
             // A colder room at the same supply: the output cannot fall below the existing one.
             Case{k80_60_20, 1000, k80_60_15, 900, ExponentOutcome::NewOutputNotLarger},
             // Near n = 0 one step of n changes the rounded output by more than a watt.
             Case{k55_45_20, 1000000000, k80_60_20, 1000000001, ExponentOutcome::NoExactHit}}) {
        ExponentSearch search = searchExponent(c.existing, c.output, c.target, c.targetOutput);
        EXPECT_EQ(c.why, search.outcome) << c.targetOutput;
        // However it ends, the search stays within 65 trials, so a target that is never reached
        // cannot loop without end.
        EXPECT_LE(search.trials, 65) << c.targetOutput;
    }
    EXPECT_EQ("Nya data måste gälla det varmare systemet (större medeltemperaturskillnad mot rummet än befintliga "
              "data).\rByt plats på befintliga och nya data.",
              exponentRefusal(ExponentOutcome::NewSystemNotWarmer));
}

TEST(SearchExponent, AHigherSupplyNeedsALargerOutput) {
    // Equal outputs for a warmer target are refused with NewOutputNotLarger.
    EXPECT_EQ(ExponentOutcome::NewOutputNotLarger, searchExponent(k55_45_20, 1000, k80_60_20, 1000).outcome);
    EXPECT_EQ("Ny effekt måste vara större", exponentRefusal(ExponentOutcome::NewOutputNotLarger));
    // A lower new supply temperature is searched whatever the outputs.
    ExponentSearch lower = searchExponent(k80_60_20, 1000, k55_45_20, 1000);
    EXPECT_EQ(ExponentOutcome::NewSystemNotWarmer, lower.outcome);
    // More than one trial shows the colder target is found out by searching, not by a check before
    // the search.
    EXPECT_GT(lower.trials, 1);
}

class ConverterWindow : public ::testing::Test {
protected:
    // Declared before converter, so the fake exists when converter is initialised from
    // fake.platform(); members are built in declaration order.
    FakePlatform fake{','};
    TNfaktor converter{fake.platform()};

    // Activation fills the initial texts and colours before each test body.
    void SetUp() override { converter.FormActivate(); }
    void chooseOutputMode() { converter.RadioGroup1.choose(TNfaktor::kModeUteffekt); }
};

TEST_F(ConverterWindow, StartsInExponentModeWithTheInitialTexts) {
    EXPECT_EQ("VESKARO - Omvandlare för effekt/n-faktor", converter.Caption);
    EXPECT_EQ(TNfaktor::kModeNFaktor, converter.RadioGroup1.itemIndex());
    for (auto [edit, text] : {std::pair{&converter.Edit2, "55"}, {&converter.Edit3, "45"}, {&converter.Edit4, "20"},
                              {&converter.Edit6, "80"}, {&converter.Edit7, "60"}, {&converter.Edit8, "20"},
                              {&converter.Edit1, ""}, {&converter.Edit9, ""}, {&converter.Edit5, "  n-faktor"}})
        EXPECT_EQ(text, edit->text());
    // In exponent mode Edit5 is the disabled grey result field holding the placeholder, Edit9
    // takes the new output, and empty inputs are red.
    EXPECT_FALSE(converter.Edit5.enabled);
    EXPECT_EQ(FieldColour::ButtonFace, converter.Edit5.colour());
    EXPECT_TRUE(converter.Edit9.enabled);
    EXPECT_EQ(FieldColour::Red, converter.Edit9.colour());
    EXPECT_EQ(FieldColour::Red, converter.Edit1.colour());
    EXPECT_EQ(FieldColour::Window, converter.Edit2.colour());
}

TEST_F(ConverterWindow, FieldsAreRedWhileEmptyAndModesSwapTheResultField) {
    // Colour follows the text as it is set: empty turns red, any text turns back to the window
    // colour.
    converter.Edit3.setText("");
    EXPECT_EQ(FieldColour::Red, converter.Edit3.colour());
    converter.Edit3.setText("4");
    EXPECT_EQ(FieldColour::Window, converter.Edit3.colour());

    chooseOutputMode();
    EXPECT_TRUE(converter.Edit5.enabled);
    EXPECT_EQ(FieldColour::Window, converter.Edit5.colour());
    EXPECT_FALSE(converter.Edit9.enabled);
    EXPECT_EQ(FieldColour::ButtonFace, converter.Edit9.colour());
    // Edit5 is emptied in output mode and the mode switched away and back; it is red on return, so
    // the colour is worked out again on each mode change.
    converter.Edit5.setText("");
    converter.RadioGroup1.choose(TNfaktor::kModeNFaktor);
    chooseOutputMode();
    EXPECT_EQ(FieldColour::Red, converter.Edit5.colour());
}

TEST_F(ConverterWindow, EnterComputesTheExponentIntoTheGreyField) {
    converter.Edit1.setText("1000");
    converter.Edit9.setText("1932");
    // A key other than Enter leaves the result field untouched.
    converter.FormKeyDown('A');
    EXPECT_EQ("  n-faktor", converter.Edit5.text());
    converter.FormKeyDown(TNfaktor::kEnterKey);
    // Four decimals with the platform's comma; a successful computation shows no message.
    EXPECT_EQ("1,3000", converter.Edit5.text());
    EXPECT_EQ(FieldColour::ButtonFace, converter.Edit5.colour());
    EXPECT_TRUE(fake.messages.shown.empty());
}

TEST_F(ConverterWindow, ButtonComputesTheNewOutput) {
    chooseOutputMode();
    converter.Edit5.setText("1,3");
    converter.Edit1.setText("1000");
    // With exponent 1,3 and 1000 W at 55/45/20 the button writes the output at 80/60/20, 1932.
    converter.SpeedButton1Click();
    EXPECT_EQ("1932", converter.Edit9.text());
    EXPECT_EQ(FieldColour::ButtonFace, converter.Edit9.colour());
}

TEST(ConverterMessages, RefusedInputsShowAMessageAndWriteNothing) {
    struct Case { int mode; ColouredEdit TNfaktor::*field; std::string text; MessageKind kind; std::string message; };
    // Return 20 at room 20 divides by zero, target return 80 equal to supply 80 is an invalid
    // operation, and '1.3' is refused because the separator is a comma.
    const std::vector<Case> cases = {
        {TNfaktor::kModeUteffekt, &TNfaktor::Edit5, "  n-faktor", MessageKind::Error, "'  n-faktor' är inte ett giltigt tal"},
        {TNfaktor::kModeUteffekt, &TNfaktor::Edit5, "1.3", MessageKind::Error, "'1.3' är inte ett giltigt tal"},
        {TNfaktor::kModeUteffekt, &TNfaktor::Edit2, "55,5", MessageKind::Error, "'55,5' är inte ett giltigt heltal"},
        {TNfaktor::kModeUteffekt, &TNfaktor::Edit3, "20", MessageKind::Error, "Flyttalsdivision med noll"},
        {TNfaktor::kModeNFaktor, &TNfaktor::Edit7, "80", MessageKind::Error, "Ogiltig flyttalsoperation"},
        {TNfaktor::kModeNFaktor, &TNfaktor::Edit9, "", MessageKind::Error, "'' är inte ett giltigt heltal"},
        {TNfaktor::kModeNFaktor, &TNfaktor::Edit9, "900", MessageKind::Plain, "Ny effekt måste vara större"},
        {TNfaktor::kModeNFaktor, &TNfaktor::Edit9, "100000", MessageKind::Plain,
         "Ny effekt är för stor: den kräver en n-faktor över 4."},
    };
    for (const Case& c : cases) {
        // A fresh fake and window per case, so each message list starts empty.
        FakePlatform fake{','};
        TNfaktor converter{fake.platform()};
        converter.FormActivate();
        converter.RadioGroup1.choose(c.mode);
        converter.Edit1.setText("1000");
        converter.Edit9.setText("1932");
        // Edit5 gets a valid comma exponent unless it is the field under test, so only the case's
        // text can be refused.
        if (c.field != &TNfaktor::Edit5) converter.Edit5.setText("1,3");
        (converter.*c.field).setText(c.text);
        // Both result fields are saved before the click and compared after it.
        const std::string edit5 = converter.Edit5.text(), edit9 = converter.Edit9.text();
        converter.SpeedButton1Click();
        // ASSERT ends the whole test on a wrong count, so shown[0] is only read when exactly one
        // message exists.
        ASSERT_EQ(1u, fake.messages.shown.size()) << c.text;
        EXPECT_EQ(c.kind, fake.messages.shown[0].kind) << c.text;
        EXPECT_EQ(c.message, fake.messages.shown[0].text);
        EXPECT_EQ(edit5, converter.Edit5.text()) << c.text;
        EXPECT_EQ(edit9, converter.Edit9.text()) << c.text;
    }
}
