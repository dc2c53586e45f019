// belmora-cli's export and import of a radiator catalogue of N records, each paired in every
// iteration with its bound:
//  - export to JSON or CSV, into /dev/null, against read(2) of the file a megabyte at a time,
//    every short string from Windows-1252 to UTF-8 by one table, the document written by hand
//    into one buffer and write(2) to the same /dev/null. Before the timing, the bound's
//    document is checked to be the command's, byte for byte;
//  - import of the command's own JSON or CSV into a file that does not exist yet, against
//    read(2) of the same document and write(2) and fsync(2) of the bytes the command writes,
//    into a new file in the same directory;
//  - rerate of the catalogue to 45/35/20 into a new file, against export of the same file to
//    JSON and import of that document into a new file;
//  - diff of the catalogue and a newer one (its first row gone, every hundredth output
//    changed), into /dev/null, against export of both files into /dev/null.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include "../tests/text_files.h"
#include "catalogue.h"
#include "cli/commands.h"
#include "materials/catalogue.h"
#include "materials/kinds.h"
#include "materials/records.h"
#include "paired.h"

using namespace belmora;
using namespace belmora::bench;

namespace {

enum class Format { Json, Csv };

void setEntry(Utf8Of& table, unsigned char byte, std::string_view text) {
    table.bytes[byte] = {};
    std::copy(text.begin(), text.end(), table.bytes[byte].begin());
    table.length[byte] = static_cast<unsigned char>(text.size());
}

// What each byte of a short string becomes in the documents.
struct Tables {
    Utf8Of json = utf8Of();        // inside a JSON string
    Utf8Of quoted = utf8Of();      // inside a CSV cell in quotes
    std::array<bool, 256> quotes{}; // a CSV cell holding one of these goes in quotes
    Tables() {
        static const char* const hex = "0123456789abcdef";
        for (int b = 0; b < 0x20; ++b)
            setEntry(json, static_cast<unsigned char>(b), std::string("\\u00") + hex[b >> 4] + hex[b & 0xF]);
        setEntry(json, '"', "\\\"");
        setEntry(json, '\\', "\\\\");
        setEntry(json, '\b', "\\b");
        setEntry(json, '\f', "\\f");
        setEntry(json, '\n', "\\n");
        setEntry(json, '\r', "\\r");
        setEntry(json, '\t', "\\t");
        setEntry(quoted, '"', "\"\"");
        for (unsigned char b : {',', '"', '\r', '\n'}) quotes[b] = true;
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// A radiator record's short strings: where each is and whether its column holds numbers.
struct Cell {
    int offset;
    int capacity;
    bool number;
};

struct Radiator {
    const RecordLayout& layout = radiatorLayout();
    size_t recordSize = static_cast<size_t>(layout.recordSize);
    std::vector<Cell> cells;
    size_t longestRow = 16; // the most bytes a row can take in either document
    Radiator() {
        const std::vector<GridColumn>& columns = describe(KindId::Radiator).columns;
        for (size_t c = 0; c < layout.columns.size(); ++c) {
            const FieldSpec& f = layout.columns[c];
            cells.push_back({f.offset, f.capacity, columns[c].holdsNumbers});
            longestRow += 6 * static_cast<size_t>(f.capacity) + 4;
        }
    }
};

const Radiator& radiator() {
    static const Radiator r;
    return r;
}

bool isDigit(unsigned char b) {
    return b >= '0' && b <= '9';
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?: a number as it stands, written unquoted in JSON.
bool canonicalNumber(const unsigned char* s, int n) {
    int i = n > 0 && s[0] == '-';
    if (i == n || !isDigit(s[i])) return false;
    if (s[i++] != '0')
        while (i < n && isDigit(s[i])) ++i;
    if (i == n) return true;
    if (s[i++] != '.' || i == n) return false;
    while (i < n && isDigit(s[i])) ++i;
    return i == n;
}

// One buffer for the document, written out with write(2) after each block of records.
class Output {
public:
    Output(int fd, size_t capacity) : fd_(fd), data_(new char[capacity + 8]), p_(data_.get()) {}
    void flush() {
        writeFully(fd_, data_.get(), static_cast<size_t>(p_ - data_.get()));
        p_ = data_.get();
    }
    void put(char c) { *p_++ = c; }
    void put(std::string_view s) {
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    void put(const unsigned char* s, int n) {
        std::memcpy(p_, s, static_cast<size_t>(n));
        p_ += n;
    }
    // Eight bytes copied for every byte, the pointer moved by the length of its text.
    void put(const Utf8Of& table, const unsigned char* s, int n) {
        for (int i = 0; i < n; ++i) {
            std::memcpy(p_, table.bytes[s[i]].data(), 8);
            p_ += table.length[s[i]];
        }
    }
    void putString(const Utf8Of& table, const unsigned char* s, int n) {
        put('"');
        put(table, s, n);
        put('"');
    }

private:
    int fd_;
    std::unique_ptr<char[]> data_;
    char* p_;
};

int lengthOf(const unsigned char* record, int offset, int capacity) {
    return std::min<int>(record[offset], capacity);
}

void jsonHead(Output& out, const unsigned char* first) {
    const Tables& t = tables();
    const RecordLayout& l = radiator().layout;
    out.put("{\n  \"kind\": \"");
    out.put(l.familyName);
    out.put("\",\n  \"kindName\": ");
    const int kindName = *l.kindNameOffset;
    out.putString(t.json, first + kindName + 1, lengthOf(first, kindName, kKindNameCapacity));
    out.put(",\n  \"version\": ");
    out.put(std::to_string(static_cast<int16_t>(first[0] | first[1] << 8)));
    out.put(",\n  \"info\": [");
    out.putString(t.json, first + l.info1Offset + 1, lengthOf(first, l.info1Offset, kInfoCapacity));
    out.put(", ");
    out.putString(t.json, first + l.info2Offset + 1, lengthOf(first, l.info2Offset, kInfoCapacity));
    out.put("],\n  \"columns\": [");
    for (size_t c = 0; c < l.columns.size(); ++c) {
        if (c) out.put(", ");
        out.put('"');
        out.put(l.columns[c].name);
        out.put('"');
    }
    out.put("],\n  \"rows\": [");
}

// Each short string of the record through `put(cell, bytes, length)`, `separator` between.
template <typename Put>
void putCells(Output& out, const unsigned char* record, std::string_view separator, Put&& put) {
    bool first = true;
    for (const Cell& c : radiator().cells) {
        if (!first) out.put(separator);
        first = false;
        put(c, record + c.offset + 1, lengthOf(record, c.offset, c.capacity));
    }
}

void jsonRow(Output& out, const unsigned char* record, bool first) {
    const Tables& t = tables();
    out.put(first ? "\n    [" : ",\n    [");
    putCells(out, record, ", ", [&](const Cell& c, const unsigned char* s, int n) {
        if (c.number && n == 0)
            out.put("null");
        else if (c.number && canonicalNumber(s, n))
            out.put(s, n);
        else
            out.putString(t.json, s, n);
    });
    out.put(']');
}

void csvHead(Output& out) {
    const RecordLayout& l = radiator().layout;
    for (size_t c = 0; c < l.columns.size(); ++c) {
        if (c) out.put(',');
        out.put(l.columns[c].name);
    }
    out.put("\r\n");
}

// A number with a decimal comma or comma groups ("2,4", "1,250.5") in a column of numbers:
// export writes it as the number it is in a table with a decimal point, which never needs
// quotes. Rare, so it goes through the shared rule on its UTF-8 text.
std::optional<std::string> numberWithPoint(const unsigned char* s, int n) {
    if (std::find(s, s + n, ',') == s + n) return std::nullopt;
    std::string text;
    for (int i = 0; i < n; ++i) text.append(utf8Of().bytes[s[i]].data(), utf8Of().length[s[i]]);
    return numberOfOtherForm(text, '.');
}

void csvRow(Output& out, const unsigned char* record) {
    const Tables& t = tables();
    putCells(out, record, ",", [&](const Cell& c, const unsigned char* s, int n) {
        if (c.number && canonicalNumber(s, n)) return out.put(s, n);
        if (c.number)
            if (const auto number = numberWithPoint(s, n)) return out.put(*number);
        bool quoted = false;
        for (int i = 0; i < n; ++i) quoted |= t.quotes[s[i]];
        if (quoted)
            out.putString(t.quoted, s, n);
        else
            out.put(utf8Of(), s, n);
    });
    out.put("\r\n");
}

// The document export writes for the radiator file at `path`, written to `outFd`.
template <Format F>
void exportBound(const std::string& path, int outFd) {
    const Radiator& r = radiator();
    constexpr size_t perBlock = DecodedCells::kRecordsPerBlock;
    std::vector<unsigned char> block(r.recordSize * perBlock);
    Output out(outFd, perBlock * r.longestRow + 2048);
    if constexpr (F == Format::Csv) csvHead(out);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    size_t row = 0;
    for (;;) {
        const size_t got = readFully(fd, block.data(), block.size());
        const size_t records = got / r.recordSize;
        for (size_t i = 0; i < records; ++i, ++row) {
            const unsigned char* record = block.data() + i * r.recordSize;
            if constexpr (F == Format::Json) {
                if (row == 0) jsonHead(out, record);
                jsonRow(out, record, row == 0);
            } else {
                csvRow(out, record);
            }
        }
        out.flush();
        if (got < block.size()) break;
    }
    ::close(fd);
    if constexpr (F == Format::Json) {
        out.put(row ? "\n  ]\n}\n" : "]\n}\n");
        out.flush();
    }
}

// Standard output (descriptor 1 and stdout) goes to `fd` while this lives.
class StandardOutputTo {
public:
    explicit StandardOutputTo(int fd) : saved_(::dup(1)) {
        std::cout.flush();
        std::fflush(stdout);
        ::dup2(fd, 1);
    }
    ~StandardOutputTo() {
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
    }
    StandardOutputTo(const StandardOutputTo&) = delete;
    StandardOutputTo& operator=(const StandardOutputTo&) = delete;

private:
    int saved_;
};

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What `write` puts out on descriptor 1, through a file beside `path`.
template <typename Write>
std::string captured(const std::string& path, Write&& write) {
    const std::string file = path + ".out";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    {
        StandardOutputTo to(fd);
        write();
    }
    ::close(fd);
    std::string text = contentOf(file);
    std::filesystem::remove(file);
    return text;
}

cli::Args exportArgs(Format format, const std::string& path) {
    return format == Format::Json ? cli::Args{path} : cli::Args{"--format", "csv", path};
}

std::string exported(Format format, const std::string& path) {
    return captured(path, [&] { cli::exportCommand(exportArgs(format, path)); });
}

template <Format F>
bool boundWritesTheProgramsDocument(const std::string& path) {
    return exported(F, path) == captured(path, [&] { exportBound<F>(path, 1); });
}

// A few rows whose cells take every path of the two documents: escapes, quotes, line breaks,
// letters outside ASCII, numbers as they stand and not, numbers in digit groups and not, numbers
// with a decimal comma or comma groups and texts with commas that are none.
const std::vector<std::vector<std::string>> kCellCases{
    {"Citat \"A\", \\ och\ttab", "1 250", "0 123", "007", "-0.5", "1.", ".5", "0", "1\u00a0000"},
    {"rad\r\nbryt\b\f\x01\x1f\x7f", "12 34", "1 25", "00", "-0", "1,5", "1e5", "-1 23", "- 123"},
    {"Ärende €, Œ och ÿ", "-", "", "1 000", "-1.0", "0.25", "10.", "3 ", " 3"},
    {"Komma, \"tal\"", "1,250.5", "2,4", "1,2,3", "12,34", "-1,000", "1,", "x,5", "1,5\""},
};

std::string cellCasesFile() {
    const std::string path = catalogueDirectory(1000) + "Fall.trm";
    std::ofstream(path, std::ios::binary)
        << testing::textFile(radiatorLayout(), kCellCases, "radiator", "Info \"1\" \\", "Rad\ttvå\x02");
    return path;
}

template <Format F>
void exportPairs(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string path = catalogueDirectory(records) + "Stor.trm";
    if (!boundWritesTheProgramsDocument<F>(cellCasesFile()) || !boundWritesTheProgramsDocument<F>(path)) {
        state.SkipWithError("the bound's document is not the program's");
        return;
    }
    const cli::Args args = exportArgs(F, path);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Pairs pairs("export");
    for (auto _ : state) {
        StandardOutputTo to(devNull);
        const double bound = timed([&] { exportBound<F>(path, 1); });
        const double program = timed([&] {
            cli::exportCommand(args);
            std::fflush(stdout);
        });
        pairs.add(state, program, bound);
    }
    ::close(devNull);
    pairs.report(state);
}

// The input read a megabyte at a time; the output written anew and synced.
void importBound(const std::string& input, const std::string& output, const std::string& bytes) {
    std::vector<char> buffer(1 << 20);
    const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    while (readFully(fd, buffer.data(), buffer.size()) == buffer.size()) {
    }
    ::close(fd);
    writeAndSync(output, bytes);
}

// Import of what export wrote; a CSV table carries no information lines, so a new file has
// them empty, and gives a number of the other decimal form with a point.
template <Format F>
void importPairs(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string dir = catalogueDirectory(records);
    const std::string input = dir + (F == Format::Json ? "Stor.json" : "Stor.csv");
    if (!std::filesystem::exists(input)) std::ofstream(input, std::ios::binary) << exported(F, dir + "Stor.trm");
    const std::string output = dir + "Ny.trm";
    const std::string boundOutput = dir + "bound.trm";
    const cli::Args args{input, "-o", output};
    std::filesystem::remove(output);
    cli::importCommand(args);
    const std::string bytes = contentOf(output);
    if (bytes != (F == Format::Json ? catalogueBytes(records) : csvImportBytes(records))) {
        state.SkipWithError("the program's file is not the expected one");
        return;
    }
    Pairs pairs("import");
    for (auto _ : state) {
        std::filesystem::remove(output);
        std::filesystem::remove(boundOutput);
        const double bound = timed([&] { importBound(input, boundOutput, bytes); });
        const double program = timed([&] { cli::importCommand(args); });
        pairs.add(state, program, bound);
    }
    pairs.report(state);
}

void reratePairs(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string dir = catalogueDirectory(records);
    const std::string input = dir + "Stor.trm";
    const std::string output = dir + "Omraknad.trm";
    const std::string document = dir + "Stor-export.json";
    const std::string imported = dir + "Importerad.trm";
    const cli::Args rerate{input, "--to", "45/35/20", "-o", output};
    const cli::Args exportToDocument{input};
    const cli::Args import{document, "-o", imported};
    Pairs pairs("rerate");
    for (auto _ : state) {
        std::filesystem::remove(output);
        std::filesystem::remove(imported);
        const double bound = timed([&] {
            const int fd = ::open(document.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            {
                StandardOutputTo to(fd);
                cli::exportCommand(exportToDocument);
            }
            ::close(fd);
            cli::importCommand(import);
        });
        const double program = timed([&] { cli::rerateCommand(rerate); });
        pairs.add(state, program, bound);
    }
    pairs.report(state);
}

// The catalogue as a manufacturer's next one might be: its first row gone (so the rows no
// longer stand side by side) and every hundredth row with another output.
std::string newerCatalogue(const std::string& dir) {
    const std::string path = dir + "Nyare.trm";
    if (std::filesystem::exists(path)) return path;
    Catalogue c = readCatalogue(dir + "Stor.trm", radiatorLayout());
    const int output = radiatorLayout().column("MaxEffekt");
    for (size_t r = 0; r < c.textRows.size(); r += 100) c.textRows[r] = c.textRows[r].with(output, "999");
    c.textRows.erase(c.textRows.begin());
    std::ofstream(path, std::ios::binary) << catalogueBytes(c);
    return path;
}

void diffPairs(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string dir = catalogueDirectory(records);
    const std::string older = dir + "Stor.trm";
    const std::string newer = newerCatalogue(dir);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Pairs pairs("diff");
    for (auto _ : state) {
        StandardOutputTo to(devNull);
        const double bound = timed([&] {
            cli::exportCommand({older});
            cli::exportCommand({newer});
            std::fflush(stdout);
        });
        int differ = 0;
        const double program = timed([&] {
            differ = cli::diffCommand({older, newer});
            std::fflush(stdout);
        });
        if (differ != 1) state.SkipWithError("diff found no difference");
        pairs.add(state, program, bound);
    }
    ::close(devNull);
    pairs.report(state);
}

// A failing command is a failed benchmark, with the command's message.
template <void (*pairs)(benchmark::State&)>
void reportingFailures(benchmark::State& state) {
    try {
        pairs(state);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void ExportJson(benchmark::State& state) {
    reportingFailures<exportPairs<Format::Json>>(state);
}
void ExportCsv(benchmark::State& state) {
    reportingFailures<exportPairs<Format::Csv>>(state);
}
void ImportJson(benchmark::State& state) {
    reportingFailures<importPairs<Format::Json>>(state);
}
void ImportCsv(benchmark::State& state) {
    reportingFailures<importPairs<Format::Csv>>(state);
}
void Rerate(benchmark::State& state) {
    reportingFailures<reratePairs>(state);
}
void Diff(benchmark::State& state) {
    reportingFailures<diffPairs>(state);
}

} // namespace

#define BELMORA_CLI_BENCHMARK(name)                                                                         \
    BENCHMARK(name)->Arg(1000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);            \
    BENCHMARK(name)->Arg(100000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);           \
    BENCHMARK(name)->Arg(1000000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond)

BELMORA_CLI_BENCHMARK(ExportJson);
BELMORA_CLI_BENCHMARK(ExportCsv);
BELMORA_CLI_BENCHMARK(ImportJson);
BELMORA_CLI_BENCHMARK(ImportCsv);
BELMORA_CLI_BENCHMARK(Rerate);
BELMORA_CLI_BENCHMARK(Diff);
