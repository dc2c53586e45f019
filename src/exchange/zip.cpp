/*
 * Writes and reads the zip container of a workbook with zlib. ZipWriter appends each member's
 * local header and deflated data to one growing buffer and keeps an Entry per member, so that
 * finish can write the central directory and end record after them. Reading goes the other way:
 * ArchiveReader finds the end record near the archive's end and walks the central directory it
 * points to. For each entry it follows the offset to the local header, unpacks the data behind it
 * and checks bounds, sizes, the total unpacked size and the CRC. Every fault in the bytes becomes
 * MalformedInput through notXlsxMessage or unpackedTooLargeMessage.
 */
#include "exchange/zip.h"

#include <zlib.h>

#include "exchange/errors.h"

namespace belmora::exchange {

namespace {

// The signatures that open a local header, a central directory header and the end record, compared
// as the little-endian 32-bit values u32 reads.
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndOfCentralDirectory = 0x06054b50;
// add always writes kDeflated; the reader also accepts kStored and refuses any other method.
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
// 1980-01-01 00:00, the earliest time the format holds: the same workbook gives the same bytes.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

// Zip stores integers little-endian: 0x1234 becomes the byte 0x34, then 0x12.
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// crc32(0, nullptr, 0) gives zlib's starting value, so the result is the CRC-32 of these bytes
// alone, which is what the headers carry.
uint32_t crcOf(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Raw deflate (no zlib header), as zip keeps it.
std::string deflated(std::string_view content) {
    // A window of -15 bits asks zlib for raw deflate. The output is sized by deflateBound, the
    // most this input can take, so one deflate call with Z_FINISH ends the stream, and anything
    // other than Z_STREAM_END is thrown as bad_alloc.
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    std::string out(deflateBound(&z, static_cast<uLong>(content.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    // Trims the bound down to the bytes actually produced.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw std::bad_alloc();
    return out;
}

class ArchiveReader {
public:
    ArchiveReader(const std::string& inputName, std::string_view archive) : name_(inputName), a_(archive) {}

    // Reads the entry count at offset 10 and the directory's start at offset 16 of the end record,
    // then reads each central header in turn. The data's start comes from the local header's own
    // name and extra lengths, which need not equal the central ones. A name met twice keeps the
    // later member's content, and a count of zero gives an empty map.
    std::map<std::string, std::string> members() {
        const size_t end = endOfCentralDirectory();
        const size_t count = u16(end + 10);
        size_t at = u32(end + 16);
        if (count > kMaxZipMembers) damaged("för många delar");
        std::map<std::string, std::string> members;
        size_t unpacked = 0;
        for (size_t i = 0; i < count; ++i) {
            if (u32(at) != kCentralHeader) damaged("innehållsförteckningen är skadad");
            const uint16_t method = u16(at + 10);
            const uint32_t crc = u32(at + 16);
            const size_t compressed = u32(at + 20);
            const size_t size = u32(at + 24);
            const size_t nameLength = u16(at + 28);
            // Name, extra field and comment lengths together: the next central header follows 46
            // bytes plus these.
            const size_t skip = nameLength + u16(at + 30) + u16(at + 32);
            const size_t local = u32(at + 42);
            const std::string name(bytes(at + 46, nameLength));
            at += 46 + skip;
            if (u32(local) != kLocalHeader) damaged("en del saknar sitt huvud");
            const std::string_view data = bytes(local + 30 + u16(local + 26) + u16(local + 28), compressed);
            // Checked before unpacking, so no buffer of `size` is allocated; the subtraction keeps
            // the sum from overflowing. With 200 MiB already unpacked, a member declaring 60 MiB
            // is refused, since 60 > 256 - 200.
            if (size > kMaxUnpackedSize - unpacked) malformed(unpackedTooLargeMessage(name_));
            std::string content = unpack(method, data, size);
            if (crcOf(content) != crc) damaged("kontrollsumman stämmer inte för " + name);
            unpacked += content.size();
            members[name] = std::move(content);
        }
        return members;
    }

private:
    // Every structural fault reads as no readable xlsx file, with the zip-level reason appended.
    [[noreturn]] void damaged(const std::string& why) const {
        malformed(notXlsxMessage(name_, "zip-arkivet: " + why));
    }

    // Tests `at` against the size before subtracting, so `a_.size() - at` never wraps. Every read
    // of the archive goes through here.
    std::string_view bytes(size_t at, size_t n) const {
        if (at > a_.size() || n > a_.size() - at) damaged("filen tar slut för tidigt");
        return a_.substr(at, n);
    }
    uint16_t u16(size_t at) const {
        const auto b = bytes(at, 2);
        return static_cast<uint16_t>(static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8);
    }
    // Two little-endian halves, the low half first.
    uint32_t u32(size_t at) const { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; }

    // The end record is the last 22 bytes, or lies before a comment of at most 64 KiB.
    size_t endOfCentralDirectory() const {
        if (a_.size() < 22) damaged("filen är för kort");
        // For an archive of 100000 bytes the scan runs from 99978 down to 34443; for one of 100
        // bytes, from 78 down to 0.
        const size_t lowest = a_.size() > 22 + 65535 ? a_.size() - 22 - 65535 : 0;
        // Scans backwards, so the signature nearest the end wins.
        for (size_t at = a_.size() - 22;; --at) {
            if (u32(at) == kEndOfCentralDirectory) return at;
            if (at == lowest) damaged("innehållsförteckningen saknas");
        }
    }

    // `size` is what the directory says; inflating never writes beyond it.
    std::string unpack(uint16_t method, std::string_view data, size_t size) const {
        if (method == kStored) {
            if (data.size() != size) damaged("en lagrad del har fel storlek");
            return std::string(data);
        }
        if (method != kDeflated) damaged("okänd packningsmetod " + std::to_string(method));
        // The output is exactly the declared size, and inflate stops when it is full. A stream
        // that wants more never reaches Z_STREAM_END, and one that ends early leaves produced
        // below size. Either way the member is damaged: a declared 10 with 8 inflated fails on
        // produced != size.
        std::string out(size, '\0');
        z_stream z{};
        if (inflateInit2(&z, -15) != Z_OK) throw std::bad_alloc();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&z, Z_FINISH);
        const size_t produced = z.total_out;
        inflateEnd(&z);
        if (result != Z_STREAM_END || produced != size) damaged("en packad del är skadad");
        return out;
    }

    // A reference to the caller's name, so the reader must not outlive that string; unzip keeps it
    // for one call only.
    const std::string& name_;
    std::string_view a_;
};

} // namespace

// The Entry is taken before the header is written, so its offset is where this local header
// starts. Sizes are cast to 32 bits and the name length to 16.
void ZipWriter::add(const std::string& name, std::string_view content) {
    const std::string data = deflated(content);
    const Entry entry{name, crcOf(content), static_cast<uint32_t>(data.size()), static_cast<uint32_t>(content.size()),
                      static_cast<uint32_t>(bytes_.size())};
    put32(bytes_, kLocalHeader);
    put16(bytes_, 20);                 // version needed: 2.0
    put16(bytes_, 1u << 11);           // flags: the name is UTF-8
    put16(bytes_, kDeflated);
    put16(bytes_, 0);                  // time
    put16(bytes_, kDosDate);
    put32(bytes_, entry.crc);
    put32(bytes_, entry.compressedSize);
    put32(bytes_, entry.size);
    put16(bytes_, static_cast<uint16_t>(name.size()));
    put16(bytes_, 0);                  // extra field
    bytes_ += name;
    bytes_ += data;
    entries_.push_back(entry);
}

std::string ZipWriter::finish() {
    // The directory starts right after the last member's data and holds one central header per
    // add, in the same order.
    const auto directory = static_cast<uint32_t>(bytes_.size());
    for (const Entry& e : entries_) {
        put32(bytes_, kCentralHeader);
        put16(bytes_, 20);             // made by: 2.0, MS-DOS attributes
        put16(bytes_, 20);
        put16(bytes_, 1u << 11);
        put16(bytes_, kDeflated);
        put16(bytes_, 0);
        put16(bytes_, kDosDate);
        put32(bytes_, e.crc);
        put32(bytes_, e.compressedSize);
        put32(bytes_, e.size);
        put16(bytes_, static_cast<uint16_t>(e.name.size()));
        put16(bytes_, 0);              // extra field
        put16(bytes_, 0);              // comment
        put16(bytes_, 0);              // disk
        put16(bytes_, 0);              // internal attributes
        put32(bytes_, 0);              // external attributes
        put32(bytes_, e.offset);
        bytes_ += e.name;
    }
    // The end record holds two disk numbers of 0, the entry count on this disk and in all, the
    // directory's size and offset, and an empty comment.
    const auto directorySize = static_cast<uint32_t>(bytes_.size()) - directory;
    put32(bytes_, kEndOfCentralDirectory);
    put16(bytes_, 0);
    put16(bytes_, 0);
    put16(bytes_, static_cast<uint16_t>(entries_.size()));
    put16(bytes_, static_cast<uint16_t>(entries_.size()));
    put32(bytes_, directorySize);
    put32(bytes_, directory);
    put16(bytes_, 0);
    // Moves the buffer out instead of copying it.
    return std::move(bytes_);
}

std::map<std::string, std::string> unzip(const std::string& inputName, std::string_view archive) {
    return ArchiveReader(inputName, archive).members();
}

std::string notXlsxMessage(const std::string& inputName, const std::string& why) {
    return inputName + " är ingen läsbar xlsx-fil (" + why + ").";
}

std::string unpackedTooLargeMessage(const std::string& inputName) {
    // kMaxUnpackedSize >> 20 turns bytes into MiB, giving 256.
    return inputName + " packas upp till mer än " + std::to_string(kMaxUnpackedSize >> 20) +
           " MiB och läses inte.";
}

} // namespace belmora::exchange
