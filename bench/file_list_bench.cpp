// The file list of the main window: a click on a kind button until the list is filled, paired
// in every iteration with its bound, the least work that can give the same names: list the
// directory and read the first record of each file with plain system calls.
// Counters: window_ms and bound_ms are medians of the pairs, ratio the median of their ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "../tests/text_files.h"
#include "catalogue.h"
#include "gui/main_window.h"
#include "offscreen_application.h"
#include "paired.h"
#include "materials/kinds.h"
#include "materials/records.h"
#include "platform/fakes.h"
#include "workspace/materialdata.h"

using namespace belmora;

namespace {

using bench::Clock;
using bench::millisecondsSince;

std::string firstFileBytes(KindId kind) {
    const KindDescription& info = describe(kind);
    if (info.isValve()) {
        NumberRow row;
        row.dim = 15;
        return encodeNumberFile(info.layout, {"Info 1", "Info 2", 0, std::string(info.kindName), &row, 1});
    }
    static const std::string values[] = {"Panel 22", "600", "400", "1250", "2,4", "55", "45", "20", "1.3"};
    std::vector<std::string> row;
    for (size_t col = 0; col < info.layout.columns.size(); ++col) row.push_back(values[col % 9]);
    return testing::textFile(info.layout, {row}, std::string(info.kindName));
}

// The bound: every entry with the extension, its first record read and, for a valve kind, its
// kind name compared, ignoring ASCII case.
std::vector<std::string> boundList(const std::string& dir, const KindDescription& info) {
    const std::string ext(info.layout.extension);
    const std::string kindName(info.kindName);
    const size_t recordSize = static_cast<size_t>(valveLayout().recordSize);
    const int nameOffset = *valveLayout().kindNameOffset;
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    char record[1024];
    while (dirent* e = ::readdir(d)) {
        const size_t len = std::strlen(e->d_name);
        if (len <= ext.size() || ::strcasecmp(e->d_name + len - ext.size(), ext.c_str()) != 0) continue;
        const int fd = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_CLOEXEC);
        const bool read = fd >= 0 && ::read(fd, record, recordSize) == static_cast<ssize_t>(recordSize);
        if (fd >= 0) ::close(fd);
        if (!read) break;
        if (info.isValve()) {
            const size_t stored = static_cast<unsigned char>(record[nameOffset]);
            if (stored != kindName.size() || ::strncasecmp(record + nameOffset + 1, kindName.data(), stored) != 0)
                continue;
        }
        names.emplace_back(e->d_name, len - ext.size());
    }
    ::closedir(d);
    return names;
}

// state.range(0) files of the kind in a program directory, the main window shown on it.
void ClickKindUntilListFilled(benchmark::State& state, KindId kind) {
    offscreenApplication();
    const KindDescription& info = describe(kind);
    const int files = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/";
    const std::string bytes = firstFileBytes(kind);
    for (int i = 0; i < files; ++i)
        std::ofstream(path + "Fil" + std::to_string(i) + std::string(info.layout.extension), std::ios::binary) << bytes;

    FakePlatform fakes;
    MainWindow window(fakes.platform(), path, {});
    window.show();
    QApplication::processEvents();
    auto* radio = window.findChild<QRadioButton*>(QString::fromUtf8(info.buttonName.data(),
                                                                    static_cast<qsizetype>(info.buttonName.size())));
    auto* box = window.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    RadioButton& button = window.logic().button(kind);

    bench::Pairs pairs("window");
    for (auto _ : state) {
        const Clock::time_point boundStart = Clock::now();
        std::vector<std::string> names = boundList(path, info);
        benchmark::DoNotOptimize(names.data());
        const double bound = millisecondsSince(boundStart);

        button.uncheck(); // so that the click runs the kind selection again
        const Clock::time_point clickStart = Clock::now();
        radio->click();
        QApplication::processEvents();
        const double shown = millisecondsSince(clickStart);

        if (box->count() != files || static_cast<int>(names.size()) != files) {
            state.SkipWithError("names missing");
            break;
        }
        pairs.add(state, shown, bound);
    }
    pairs.report(state);
}

} // namespace

// With no file at all, the click's own cost: what 2000 files add is measured over it.
BENCHMARK_CAPTURE(ClickKindUntilListFilled, Strypventil_rvm, KindId::Stryp)
    ->Arg(0)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(ClickKindUntilListFilled, Radiator_trm, KindId::Radiator)
    ->Arg(0)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
