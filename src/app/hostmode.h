#pragma once
// Which design programs are installed beside the editor decides the kinds it offers.
#include <string>

#include "materials/files.h"

namespace belmora {

struct HostMode {
    bool pipe = false;      // "Dunkalp.exe"
    bool heat = false;      // "Quersolt.exe"
    bool acoustics = false; // "Pembrik.exe"
    bool tapWater = false;  // "Hoskeld.exe", replaces whatever else was found

    bool pipeOnly() const { return pipe && !heat && !acoustics && !tapWater; }
    bool heatOnly() const { return heat && !pipe && !acoustics && !tapWater; }
    bool acousticsOnly() const { return acoustics && !pipe && !heat && !tapWater; }
    bool singleProgram() const { return tapWater || pipeOnly() || heatOnly() || acousticsOnly(); }
};

HostMode detectHostMode(const ProgramDirectory& dir);

constexpr const char* kDesignTimeCaption = "BELMORA Materialdataprogram för DUNKALP";
// The main window's title for the host mode.
std::string titleFor(const HostMode& mode);

} // namespace belmora
