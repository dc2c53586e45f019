#pragma once
// The logic of the converter window "VESKARO - Omvandlare för effekt/n-faktor": a radiator's
// output at another temperature system, or its exponent n from the outputs at two systems.
// The Qt window only shows this state and forwards the user's events.
#include <functional>
#include <string>
#include <vector>

#include "platform/ports.h"
#include "platform/widgets.h"
#include "tools/effekt.h"
#include "tools/rerate.h"
#include "tools/tool_widgets.h"

namespace belmora {

// The radiator rows the main window shows, as "Räkna om katalogen" re-rates them.
class RadiatorCatalogue {
public:
    virtual ~RadiatorCatalogue() = default;
    virtual bool showsRadiatorRows() const = 0;
    // Told whenever the kind or the rows shown may have changed.
    std::function<void()> onRowsShownChanged;
    // Every row re-rated to `target`, as one edit; the rows refused stay as they were.
    virtual std::vector<RerateRefusal> rerateRadiatorRows(const TemperatureSystem& target) = 0;
};

enum class FieldColour { Window, Red, ButtonFace };

class ColouredEdit : public EditBox {
public:
    FieldColour colour() const { return colour_; }
    void setColour(FieldColour c) {
        if (colour_ == c) return;
        colour_ = c;
        notifyView();
    }

private:
    FieldColour colour_ = FieldColour::Window;
};

class TNfaktor {
public:
    static constexpr int kClientWidth = 368;
    static constexpr int kClientHeight = 140;
    static constexpr int kEnterKey = 13;
    // The items of the mode group "Sök".
    static constexpr int kModeUteffekt = 0;
    static constexpr int kModeNFaktor = 1;

    // `catalogue`: the main window's rows, re-rated by RerateButton; none leaves it disabled.
    explicit TNfaktor(Platform platform, RadiatorCatalogue* catalogue = nullptr);
    ~TNfaktor();
    TNfaktor(const TNfaktor&) = delete;
    TNfaktor& operator=(const TNfaktor&) = delete;

    std::string Caption;
    RadioItems<2> RadioGroup1;
    Control SpeedButton1, GroupBox1, GroupBox2;
    Control RerateButton; // "Räkna om katalogen"
    // Existing data: supply, return, room temperature and output.
    ColouredEdit Edit2, Edit3, Edit4, Edit1;
    // New data: supply, return, room temperature and output.
    ColouredEdit Edit6, Edit7, Edit8, Edit9;
    ColouredEdit Edit5; // the exponent n
    // The labels beside the fields of "Befintliga data" and of "Nya data", top to bottom.
    Control Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;

    void FormActivate();
    void RadioGroup1Click();
    void SpeedButton1Click();
    // Re-rates the main window's radiator rows to the new system; names the rows it could not.
    void RerateButtonClick();
    // Enabled only while the main window shows radiator rows and the new system's fields hold
    // whole numbers.
    void refreshRerateButton();
    // Any key, seen before the focused field gets it.
    void FormKeyDown(int key);
    // Runs a user event of the window: a failure stops the handler and its message is shown.
    void handleEvent(const std::function<void()>& event);

    void HittaUteffekt();
    void HittaNFaktor();

private:
    void FormCreate();
    void placeControls();
    void wireFields();
    static void colourByText(ColouredEdit& edit);
    static void makeInput(ColouredEdit& edit);
    static void makeResult(ColouredEdit& edit);
    // Edit5 read in the locale's format, held in single precision.
    float exponent() const;
    TemperatureSystem existingSystem() const;
    TemperatureSystem newSystem() const;
    bool newSystemReadable() const;
    void say(const std::string& text);

    Platform platform_;
    RadiatorCatalogue* catalogue_;
};

} // namespace belmora
