// Peak memory (VmHWM) of the editor with a radiator catalogue open, and of its bound, a bare
// Qt main window; each in a process of its own (bench/memory/peak_memory.sh runs them).
//   bench_peak_memory make DIR N   writes DIR/Stor.trm with N radiators
//   bench_peak_memory bare         shows a bare QMainWindow
//   bench_peak_memory editor DIR   shows the main window on DIR and picks "Stor"
//   bench_peak_memory edit DIR     the same, then types one cell in the middle of the rows;
//                                  prints the peak before and after the keystroke
#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "../catalogue.h"
#include "gui/main_window.h"
#include "platform/fakes.h"
#include "workspace/materialdata.h"

namespace {

long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace belmora;
    if (argc == 4 && std::strcmp(argv[1], "make") == 0) {
        std::ofstream(std::string(argv[2]) + "/Stor.trm", std::ios::binary) << bench::catalogueBytes(std::stoi(argv[3]));
        return 0;
    }
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0) {
        QMainWindow window;
        window.resize(MainWindow::kClientWidth, MainWindow::kClientHeight);
        window.show();
        QApplication::processEvents();
        window.repaint();
        std::printf("%ld\n", peakKiB());
        return 0;
    }
    const bool edits = argc == 3 && std::strcmp(argv[1], "edit") == 0;
    if (argc == 3 && (edits || std::strcmp(argv[1], "editor") == 0)) {
        FakePlatform fakes;
        MainWindow window(fakes.platform(), std::string(argv[2]) + "/", {});
        window.show();
        TMaterialdata& m = window.logic();
        m.handleEvent([&m] { m.RadiatorButton.check(); });
        m.handleEvent([&m] { m.ComboBox1.pick("Stor"); });
        QApplication::processEvents();
        window.repaint();
        if (m.StringGrid1.rowCount() < 4) return 1;
        const long opened = peakKiB();
        if (!edits) {
            std::printf("%ld\n", opened);
            return 0;
        }
        const int row = m.firstDataRow() + (m.StringGrid1.rowCount() - m.firstDataRow()) / 2;
        m.handleEvent([&m, row] { m.StringGrid1.editCell(3, row, "1234"); });
        QApplication::processEvents();
        window.repaint();
        std::printf("%ld %ld\n", opened, peakKiB());
        return 0;
    }
    std::fprintf(stderr, "usage: bench_peak_memory make DIR N | bare | editor DIR | edit DIR\n");
    return 2;
}
