/*
 * Works out from the executables in the program directory which design programs the editor serves,
 * and picks the main window's title from that mode.
 */
#include "app/hostmode.h"

namespace belmora {

HostMode detectHostMode(const ProgramDirectory& dir) {
    HostMode m;
    m.pipe = dir.hasFile("Dunkalp.exe");
    m.heat = dir.hasFile("Quersolt.exe");
    m.acoustics = dir.hasFile("Pembrik.exe");
    // The tap-water executable overrides the others, so a directory holding all four files gives
    // tapWater alone.
    if (dir.hasFile("Hoskeld.exe")) m = HostMode{false, false, false, true};
    return m;
}

std::string titleFor(const HostMode& m) {
    const std::string head = "BELMORA 2.09       Materialdataprogram för ";
    if (m.tapWater) return head + "HOSKELD " + "1" + ".xx";
    if (m.pipeOnly()) return head + "DUNKALP " + "2" + ".xx";
    if (m.heatOnly()) return head + "QUERSOLT " + "1" + ".xx";
    if (m.acousticsOnly()) return head + "PEMBRIK " + "1" + ".xx";
    if (m.pipe && m.heat && !m.acoustics) return head + "DUNKALP 2.xx och QUERSOLT 1.xx";
    // Finding no program titles the window as if all three were found. Heat with acoustics, or
    // pipe with acoustics, without the third program, falls through to kDesignTimeCaption.
    if ((m.pipe && m.heat && m.acoustics) || (!m.pipe && !m.heat && !m.acoustics))
        return head + "DUNKALP 2.xx, QUERSOLT 1.xx och PEMBRIK 1.xx";
    return kDesignTimeCaption;
}

} // namespace belmora
