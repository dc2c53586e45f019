// Where the main window's controls are, and their captions and hints: the window as designed.
#include "workspace/materialdata.h"

namespace belmora {

namespace {

// Copies the caption into the control's own string, then sets the hint and the position and size.
void place(Control& c, std::string_view caption, const char* hint, int left, int top, int width, int height) {
    c.caption = std::string(caption);
    c.hint = hint;
    c.setBounds(left, top, width, height);
}

} // namespace

void TMaterialdata::placeControls() {
    Caption = kDesignTimeCaption;
    place(Spara, "&Spara", "  Spara materialfil  ", 6, 4, 95, 21);
    place(Radera, "&Radera", "  Radera materialfil  ", 100, 4, 85, 21);
    place(TaBort, "Ta &bort", "  Tar bort markerad rad  ", 185, 4, 85, 21);
    place(LaegTill, "&Lägg till", "  Lägger till rad efter markerad rad.  ", 270, 4, 85, 21);
    place(Utskrift, "&Utskrift", "  Skriv ut valt material  ", 356, 4, 85, 21);
    place(Avsluta, "&Avsluta", "", 442, 4, 85, 21);
    place(GroupBox2, "&Filnamn", "  Materialfiler läses från det bibliotek som programmet finns i  ", 6, 28, 135, 45);
    place(ComboBox1, "", "", 6, 17, 125, 24);
    place(KvTrycket, "&Drivtryck",
          "  För flödesberoende extra tryck över termostatventiler som radiatorventiler odyl  ", 6, 74, 135, 45);
    place(Edit2, "", "", 8, 16, 41, 24);
    place(Label1, "Kvs", "", 52, 20, 0, 0);
    place(InmatnHlpButton, "S&kapa radiator", "Verktyg för att skapa radiatorlista", 6, 104, 139, 29);
    InmatnHlpButton.visible = false;
    place(MtrlVal, "Material", "", 199, 28, 327, 105);
    place(GroupBox1, "&Materialinformation",
          "  Material, fabrikat, inställningsområde som varv från stängt läge odyl  ", 6, 134, 520, 69);
    place(Inform1, "", "", 8, 16, 503, 24);
    place(Inform2, "", "", 8, 40, 503, 24);
    // Both information lines accept at most kInfoCapacity characters each.
    Inform1.maxLength = kInfoCapacity;
    Inform2.maxLength = kInfoCapacity;
    place(StringGrid1, "", "  Sträckor sorteras i stigande följd av programmet  ", 6, 208, 520, 172);
    place(SpeedButton2, "&Manual", "", 6, 387, 63, 21);
    place(SpeedButton1, "&Om", "", 74, 387, 33, 21);
    place(Importera, "Im&portera…", "  Läser rader ur ett kalkylblad (.xlsx), en CSV-fil eller JSON  ", 112, 387, 75, 21);
    place(Exportera, "&Exportera…", "  Skriver raderna som de visas till .xlsx, CSV eller JSON  ", 189, 387, 75, 21);
    place(Path, "", "Program och materialdatabibliotek", 272, 389, 0, 0);

    // The kind buttons in two columns of the group "Material": the valves, then the others.
    int slot = 0;
    // Only visible kinds use up a slot, so hidden kinds leave no gap in the columns. Every button,
    // hidden or not, joins kindGroup_.
    for (const KindDescription& k : kindTable()) {
        RadioButton& b = button(k.id);
        // Dormant kinds all take slot 9 and never advance `slot`. Slot 9 lands at left 168, top 16
        // + 17 * 4 = 84, where the button is hidden.
        const int at = k.dormant ? 9 : slot++;
        // Slots 0 to 4 go in the left column at left 8, and slot 5 and on go at left 168. Rows
        // repeat every five slots: slot 5 lands at left 168, top 16, and slot 7 at top 16 + 17 * 2
        // = 50.
        place(b, k.caption, "", at < 5 ? 8 : 168, 16 + 17 * (at % 5), 150, 17);
        b.visible = !k.dormant;
        kindGroup_.add(b);
    }
}

} // namespace belmora
