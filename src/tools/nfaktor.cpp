/*
 * The effect/exponent converter window holds an existing and a new temperature system with their
 * outputs. In one mode it computes the new output from an exponent, and in the other the exponent
 * from both outputs; RadioGroup1 decides which fields are inputs and which is the greyed result.
 * SpeedButton1Click or Enter runs the chosen computation and shows any BelmoraError as a message.
 * When a catalogue is given, the window also offers to re-rate the main window's radiator rows to
 * the new system. The Rerate button's enabled state is recomputed on every field change and
 * whenever the catalogue reports a change in the rows shown.
 */
#include "tools/nfaktor.h"

#include <cfloat>
#include <cmath>

#include "materials/numbers.h"
#include "platform/event_boundary.h"

namespace belmora {

TNfaktor::TNfaktor(Platform platform, RadiatorCatalogue* catalogue) : platform_(platform), catalogue_(catalogue) {
    FormCreate();
    // The catalogue's callback captures this window; the destructor clears it so the catalogue
    // never calls a destroyed window.
    if (catalogue_) catalogue_->onRowsShownChanged = [this] { refreshRerateButton(); };
}

TNfaktor::~TNfaktor() {
    if (catalogue_) catalogue_->onRowsShownChanged = nullptr;
}

void TNfaktor::FormCreate() {
    Caption = "VESKARO - Omvandlare för effekt/n-faktor";
    RadioGroup1.setCaption("Sök");
    RadioGroup1.setItems({"Uteffekt", "n-faktor"});
    RadioGroup1.choose(kModeNFaktor);
    GroupBox1.setCaption("Befintliga data");
    GroupBox2.setCaption("Nya data");
    Label1.setCaption("Tillopstemp");
    Label2.setCaption("Returtemp");
    Label3.setCaption("Rumstemp");
    Label4.setCaption("Ineffekt");
    Label5.setCaption("Tilloppstemp");
    Label6.setCaption("Returtemp");
    Label7.setCaption("Rumstemp");
    Label8.setCaption("Uteffekt");
    RerateButton.setCaption("&Räkna om katalogen");
    RerateButton.hint = "Räknar om varje radiator i huvudfönstrets tabell till de nya temperaturerna";
    // Edit2–Edit4 hold the existing system and Edit6–Edit8 the new one; Edit1 and Edit9 hold the
    // existing and new outputs.
    Edit2.setText("55");
    Edit3.setText("45");
    Edit4.setText("20");
    Edit6.setText("80");
    Edit7.setText("60");
    Edit8.setText("20");
    Edit5.setText("  n-faktor");
    Edit5.hint = "n-faktor";
    // These three start red because they start empty or hold only the placeholder text. The
    // input/result split is first applied by FormActivate, not here.
    for (ColouredEdit* edit : {&Edit1, &Edit9, &Edit5}) edit->setColour(FieldColour::Red);
    placeControls();
    wireFields();
    RadioGroup1.onClick = [this] { RadioGroup1Click(); };
    refreshRerateButton();
}

void TNfaktor::placeControls() {
    RadioGroup1.setBounds(2, 2, 81, 51);
    SpeedButton1.setBounds(2, 56, 81, 25);
    Edit5.setBounds(2, 86, 81, 21);
    GroupBox1.setBounds(92, 2, 137, 113);
    GroupBox2.setBounds(232, 2, 137, 113);
    RerateButton.setBounds(2, 116, 364, 22);
    const int rows[] = {16, 40, 62, 84};
    ColouredEdit* existing[] = {&Edit2, &Edit3, &Edit4, &Edit1};
    ColouredEdit* fresh[] = {&Edit6, &Edit7, &Edit8, &Edit9};
    Control* existingLabels[] = {&Label1, &Label2, &Label3, &Label4};
    Control* freshLabels[] = {&Label5, &Label6, &Label7, &Label8};
    const int existingLabelLeft[] = {65, 67, 67, 66};
    for (int i = 0; i < 4; ++i) {
        existing[i]->setBounds(8, rows[i], 55, 21);
        // The two columns share coordinates; they are told apart by lying in different group
        // boxes.
        fresh[i]->setBounds(8, rows[i], 55, 21);
        existingLabels[i]->setBounds(existingLabelLeft[i], rows[i] + 4, 64, 13);
        freshLabels[i]->setBounds(66, rows[i] + 4, 64, 13);
    }
}

void TNfaktor::wireFields() {
    for (ColouredEdit* edit : {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9}) {
        edit->onChange = [this, edit] {
            // A result written into the disabled field keeps it grey.
            if (edit->enabled) colourByText(*edit);
            // Each change may make the new system readable or unreadable, which decides the Rerate
            // button.
            refreshRerateButton();
        };
    }
}

void TNfaktor::colourByText(ColouredEdit& edit) {
    edit.setColour(edit.text().empty() ? FieldColour::Red : FieldColour::Window);
}

void TNfaktor::makeInput(ColouredEdit& edit) {
    edit.setEnabled(true);
    colourByText(edit);
}

void TNfaktor::makeResult(ColouredEdit& edit) {
    edit.setEnabled(false);
    edit.setColour(FieldColour::ButtonFace);
}

void TNfaktor::FormActivate() {
    RadioGroup1Click();
    refreshRerateButton();
}

namespace {

// Every row the re-rating left as it was, with the reason.
std::string rerateRefusalMessage(const std::vector<RerateRefusal>& refused) {
    std::string rows;
    // Each refused row takes its own line after the heading.
    for (const RerateRefusal& r : refused) rows += "\r" + refusalLine(r);
    return "Dessa rader kunde inte räknas om och är oförändrade:" + rows;
}

} // namespace

void TNfaktor::refreshRerateButton() {
    // A null catalogue, a main grid showing no radiator rows, or an unparsable new system disables
    // re-rating.
    RerateButton.setEnabled(catalogue_ && catalogue_->showsRadiatorRows() && newSystemReadable());
}

void TNfaktor::RerateButtonClick() {
    // The main window may have changed since this window was last activated.
    refreshRerateButton();
    if (!RerateButton.enabled) return;
    // Only the new system goes to the catalogue; the existing system, outputs and exponent play no
    // part.
    const std::vector<RerateRefusal> refused = catalogue_->rerateRadiatorRows(newSystem());
    if (refused.empty()) return;
    platform_.messages.show(MessageKind::Warning, MessageButtons::Ok, rerateRefusalMessage(refused));
}

void TNfaktor::RadioGroup1Click() {
    // In output mode the exponent is typed and the new output is computed; in exponent mode it is
    // the other way round.
    if (RadioGroup1.itemIndex() == kModeUteffekt) {
        makeInput(Edit5);
        makeResult(Edit9);
    } else {
        makeResult(Edit5);
        makeInput(Edit9);
    }
}

void TNfaktor::SpeedButton1Click() {
    try {
        if (RadioGroup1.itemIndex() == kModeUteffekt)
            HittaUteffekt();
        else
            HittaNFaktor();
    } catch (const BelmoraError& e) {
        platform_.messages.show(MessageKind::Error, MessageButtons::Ok, e.what());
    }
}

void TNfaktor::FormKeyDown(int key) {
    if (key == kEnterKey) SpeedButton1Click();
}

TemperatureSystem TNfaktor::existingSystem() const {
    // parseInteger throws ConversionError for a field that is not an integer.
    return {parseInteger(Edit2.text()), parseInteger(Edit3.text()), parseInteger(Edit4.text())};
}

TemperatureSystem TNfaktor::newSystem() const {
    return {parseInteger(Edit6.text()), parseInteger(Edit7.text()), parseInteger(Edit8.text())};
}

bool TNfaktor::newSystemReadable() const {
    try {
        // Parsing alone decides; the system's values are not checked against each other.
        newSystem();
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

float TNfaktor::exponent() const {
    const double n = parseReal(Edit5.text(), platform_.locale.decimalSeparator());
    // A value beyond the float range is refused before narrowing, with the typed text in the
    // error.
    if (std::fabs(n) > FLT_MAX) throw ConversionError(Edit5.text(), false);
    return static_cast<float>(n);
}

void TNfaktor::HittaUteffekt() {
    // Fields are read in this order, so the first unreadable one decides the error shown.
    const float n = exponent();
    const TemperatureSystem existing = existingSystem();
    const TemperatureSystem target = newSystem();
    const int output = parseInteger(Edit1.text());
    Edit9.setText(std::to_string(outputAtSystem(output, existing, target, n)));
}

void TNfaktor::HittaNFaktor() {
    const TemperatureSystem target = newSystem();
    const TemperatureSystem existing = existingSystem();
    const int output = parseInteger(Edit1.text());
    const int targetOutput = parseInteger(Edit9.text());
    const ExponentSearch search = searchExponent(existing, output, target, targetOutput);
    if (search.outcome == ExponentOutcome::Found)
        Edit5.setText(exponentText(search.nfaktor, platform_.locale.decimalSeparator()));
    else
        say(exponentRefusal(search.outcome));
}

void TNfaktor::say(const std::string& text) {
    platform_.messages.show(MessageKind::Plain, MessageButtons::Ok, text);
}

void TNfaktor::handleEvent(const std::function<void()>& event) {
    runEvent(platform_.messages, event);
}

} // namespace belmora
