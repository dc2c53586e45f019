#pragma once
// The logic of the radiator list builder "Skapa databas för radiatorer": the user describes one
// sectional radiator model, and the builder writes one row for each section count of a range into
// the main window's radiator grid. The Qt window only shows this state and forwards events.
#include <functional>
#include <string>
#include <vector>

#include "platform/ports.h"
#include "platform/widgets.h"
#include "tools/radiator_grid_host.h"
#include "tools/tool_widgets.h"

namespace belmora {

class TInmatnHlp {
public:
    static constexpr int kClientWidth = 634;
    static constexpr int kClientHeight = 209;
    // The designation styles of `RadiatorBredd`.
    enum Style { CountAndSectionWidth = 0, CountOnly = 1, CountAndTotalWidth = 2, TotalWidthOnly = 3 };

    TInmatnHlp(Platform platform, RadiatorGridHost& host);

    std::string Caption;
    Control GroupBox1, Label3, Label4, Granska, SkapaButton, NfaktorButton;
    CheckBox VisaHojdCheckBox;
    RadioItems<4> RadiatorBredd;
    // The designation: one data row under three header rows; columns may be moved.
    Grid StringGrid1;
    // Supply, return and room temperature and exponent: one data row under two header rows.
    Grid StringGrid2;

    // Asks the view to show the converter at the builder's top-left corner.
    std::function<void()> onShowConverter;

    // ---- Handlers ---------------------------------------------------------------------------
    void FormConstrainedResize();
    void StringGrid1ColumnMoved(int from, int to);
    void StringGrid1SelectCell(int col, int row);
    void StringGrid1MouseDown();
    void StringGrid1DblClick();
    void GranskaClick();
    void RadiatorBreddClick();
    void VisaHojdCheckBoxClick();
    // True: the cell is a required data cell that is empty, painted all red.
    bool StringGrid1DrawCell(int col, int row) const;
    bool StringGrid2DrawCell(int col, int row) const;
    void SkapaButtonClick();
    void NfaktorButtonClick();
    // Runs a user event of the window: a failure stops the handler and its message is shown.
    void handleEvent(const std::function<void()>& event);

    // ---- Procedures -------------------------------------------------------------------------
    void Kolumner();
    // The width `StringGrid1` needs to show all its columns whole in the grid's font.
    int designationGridWidthNeeded() const;
    void Uppdatera();
    // Writes the radiators into the main grid; refuses all of them, writing nothing, when a
    // computed width, output or volume would not fit its field.
    void SkapaSektionsRadiator();

    int dataRow() const { return StringGrid1.fixedRows(); }

private:
    // The texts of the data row that the preview and the generator work from.
    struct Gathered {
        std::string smallest, largest, zeroPrefix, shownWidth, hiddenWidth, output, volume, height;
    };

    void FormCreate();
    void placeControls();
    void setUpDesignationGrid();
    void setUpParameterGrid();
    Gathered gather() const;
    // Appends the pieces of one designation to `out`; a failing conversion stops it there.
    void appendDesignation(std::string& out, const std::string& countText,
                           const std::function<long long()>& totalWidth) const;
    bool requiredCellMissing() const;
    void refreshAndRepaint();
    // One radiator's texts, from column 0 of the radiator grid on; a radiator whose conversions
    // failed has those before the failing one.
    using RadiatorTexts = std::vector<std::string>;
    // The radiators of the range; a failing conversion ends them silently at that point.
    std::vector<RadiatorTexts> radiators() const;
    // Appends the radiator's texts column by column; throws ConversionError.
    void appendRadiator(RadiatorTexts& texts, long long sections, const Gathered& values) const;
    // Throws BelmoraError naming the first radiator with a computed number longer than its field.
    static void checkFieldsHold(const std::vector<RadiatorTexts>& radiators);
    // The row of the main grid that takes the next radiator.
    int placeRow(Grid& grid, int row);

    Platform platform_;
    RadiatorGridHost& host_;
};

} // namespace belmora
