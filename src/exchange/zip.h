#pragma once
// The zip container of an .xlsx workbook (APPNOTE: local headers, data, central directory),
// its members deflated or stored; zlib does the deflating. Only what a workbook needs: no
// encryption, no spanning, no zip64.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace belmora::exchange {

// The most a workbook may unpack to, all members together: a zip bomb or an absurd
// workbook is refused before it takes the memory.
inline constexpr size_t kMaxUnpackedSize = size_t{256} << 20;
inline constexpr size_t kMaxZipMembers = 10000;

// A zip archive of the members in the order given, each deflated.
class ZipWriter {
public:
    void add(const std::string& name, std::string_view content);
    // The archive; the writer is done with.
    std::string finish();

private:
    struct Entry {
        std::string name;
        uint32_t crc;
        uint32_t compressedSize;
        uint32_t size;
        uint32_t offset;
    };
    std::string bytes_;
    std::vector<Entry> entries_;
};

// The members of a zip archive by name, unpacked. MalformedInput names `inputName` for an
// archive that is none or is damaged, and for one that unpacks to more than kMaxUnpackedSize.
std::map<std::string, std::string> unzip(const std::string& inputName, std::string_view archive);

// Why a file is no workbook the reader can read.
std::string notXlsxMessage(const std::string& inputName, const std::string& why);
// Why an archive is refused for its unpacked size.
std::string unpackedTooLargeMessage(const std::string& inputName);

} // namespace belmora::exchange
