/*
 * Builds radiator catalogue files for the benchmarks and gives the bound's side of reading,
 * writing and decoding them. radiatorBytes encodes rows through RecordEncoder, and
 * catalogueDirectory writes "Stor.trm" once per record count into a mkdtemp directory that a
 * static RunDirectories keeps and removes at exit. readAndDecode reads whole records in blocks
 * through readFully and turns each byte of 0x80 or above into UTF-8 through the table from utf8Of,
 * which is built once from fromAnsi.
 */
#include "catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "materials/records.h"
#include "platform/text.h"

namespace belmora::bench {

namespace {

// `records` radiators, designations with and without letters outside ASCII as Swedish catalogues
// have them, encoded a row at a time. `volume`: the water volume as the catalogue writes it
// ("2,4", with the editor's decimal comma) or as a table with a decimal point gives it back ("2.4").
std::string radiatorBytes(int records, const char* volume, const std::string& info1, const std::string& info2) {
    // The eight cells after the designation, the volume fourth.
    const std::array<const char*, 8> values{"600", "400", "1250", volume, "55", "45", "20", "1.3"};
    RecordEncoder encoder(radiatorLayout(), info1, info2, "radiator");
    RowBuilder row;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(records) * radiatorLayout().recordSize);
    for (int r = 0; r < records; ++r) {
        // Odd rows carry the designation with a letter outside ASCII: row 0 is "Panel 22-0", row 1
        // "Värmepanel 22-1".
        row.add((r % 2 ? "Värmepanel 22-" : "Panel 22-") + std::to_string(r));
        for (const char* value : values) row.add(value);
        bytes += encoder.text(row.take());
    }
    return bytes;
}

} // namespace

// Each byte is converted alone, so its table entry is exactly what fromAnsi gives for that single
// byte.
Utf8Of::Utf8Of() {
    for (int b = 0; b < 256; ++b) {
        const std::string utf8 = fromAnsi(std::string(1, static_cast<char>(b)));
        length[b] = static_cast<unsigned char>(utf8.size());
        std::copy(utf8.begin(), utf8.end(), bytes[b].begin());
    }
}

const Utf8Of& utf8Of() {
    // Built on the first call only; later calls share it.
    static const Utf8Of table;
    return table;
}

std::string catalogueBytes(int records, const std::string& info1, const std::string& info2) {
    return radiatorBytes(records, "2,4", info1, info2);
}

std::string csvImportBytes(int records) {
    return radiatorBytes(records, "2.4", "", "");
}

namespace {

// The directories this run made, each its own (mkdtemp), so that runs side by side never share
// a file; removed when the run ends.
class RunDirectories {
public:
    ~RunDirectories() {
        std::error_code ignored;
        // Errors are dropped so that removal at exit never throws.
        for (const auto& [records, dir] : made_) std::filesystem::remove_all(dir, ignored);
    }
    const std::string* find(int records) const {
        auto found = made_.find(records);
        return found == made_.end() ? nullptr : &found->second;
    }
    const std::string& make(int records) {
        std::string name =
            (std::filesystem::temp_directory_path() / ("belmora-bench-" + std::to_string(records) + "-XXXXXX")).string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp " + name + ": " + std::strerror(errno));
        // The stored name ends with '/'; the returned reference stays valid because std::map never
        // moves its nodes.
        return made_[records] = name + "/";
    }

private:
    std::map<int, std::string> made_;
};

} // namespace

std::string catalogueDirectory(int records) {
    static RunDirectories directories;
    // A second call with the same count returns the same directory without writing the file again.
    if (const std::string* dir = directories.find(records)) return *dir;
    const std::string& dir = directories.make(records);
    std::ofstream(dir + "Stor.trm", std::ios::binary) << catalogueBytes(records);
    return dir;
}

// Stops at end of file (0) or on an error (-1), so a count below `size` means either one.
size_t readFully(int fd, void* buffer, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(buffer) + got, size - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

// A failing write ends the loop quietly, leaving the rest unwritten.
void writeFully(int fd, const char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

void writeAndSync(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    writeFully(fd, bytes.data(), bytes.size());
    ::fsync(fd);
    ::close(fd);
}

// The temporary file is synced before the rename so the name never points at a half-written file;
// the directory fsync makes the rename itself last.
void replaceDurably(const std::string& dir, const std::string& name, const std::string& bytes) {
    const std::string temporary = dir + name + ".tmp";
    writeAndSync(temporary, bytes);
    ::rename(temporary.c_str(), (dir + name).c_str());
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
}

DecodedCells readAndDecode(const std::string& path) {
    const Utf8Of& table = utf8Of();
    const RecordLayout& layout = radiatorLayout();
    const size_t recordSize = static_cast<size_t>(layout.recordSize);
    DecodedCells cells;
    cells.columns = static_cast<int>(layout.columns.size());
    // Blocks of whole records through one buffer of about a megabyte.
    std::vector<unsigned char> block(recordSize * DecodedCells::kRecordsPerBlock);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (;;) {
        const size_t got = readFully(fd, block.data(), block.size());
        // A partial record at the end of the read is dropped.
        const size_t records = got / recordSize;
        // A block is added even when no record was read, e.g. on the last read of a file whose
        // size is an exact multiple of the buffer.
        DecodedCells::Block& decoded = cells.blocks.emplace_back();
        decoded.ends.reserve(records * layout.columns.size());
        decoded.text.reserve(records * 48);
        cells.records += static_cast<int>(records);
        for (size_t r = 0; r < records; ++r) {
            const unsigned char* record = block.data() + r * recordSize;
            for (const FieldSpec& field : layout.columns) {
                const unsigned char* s = record + field.offset;
                // The first byte is the length, clamped to the field's capacity; the text is in
                // bytes 1 to length.
                const int length = std::min<int>(s[0], field.capacity);
                for (int i = 1; i <= length; ++i) {
                    const unsigned char b = s[i];
                    if (b < 0x80)
                        decoded.text.push_back(static_cast<char>(b));
                    else
                        decoded.text.append(table.bytes[b].data(), table.length[b]);
                }
                // Ends accumulate through the block, so a cell runs from the previous end to its
                // own.
                decoded.ends.push_back(static_cast<unsigned>(decoded.text.size()));
            }
        }
        // Only a short read ends the loop; a full buffer means more may follow.
        if (got < block.size()) break;
    }
    ::close(fd);
    return cells;
}

} // namespace belmora::bench
