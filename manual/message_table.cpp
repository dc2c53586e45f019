// Build-time tool: writes the manual with its table of messages made from the editor's own
// sources, so that the table lists exactly the messages the program can show. The build stops
// when a message has no explanation or an explanation names a message the program lacks.
// Usage: message_table SRC_DIR MANUAL.md EXPLANATIONS OUT.md
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "message_texts.h"

namespace fs = std::filesystem;
using namespace belmora::manual;

namespace {

const std::string kPlaceholder = "<!-- meddelandetabell -->";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window's sources: belmora-cli's own messages and the test stand-ins are not shown in it.
std::vector<SourceFile> editorSources(const fs::path& srcDir) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(srcDir)) {
        const fs::path& p = entry.path();
        const std::string ext = p.extension().string();
        if ((ext != ".cpp" && ext != ".h") || p.parent_path().filename() == "cli" || p.stem() == "fakes") continue;
        paths.push_back(p);
    }
    std::sort(paths.begin(), paths.end());
    std::vector<SourceFile> files;
    for (const fs::path& p : paths) files.push_back({p.string(), readFile(p)});
    return files;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fputs("Användning: message_table SRC MANUAL.md FÖRKLARINGAR UT.md\n", stderr);
        return 2;
    }
    const std::string manual = readFile(argv[2]);
    const size_t at = manual.find(kPlaceholder);
    if (at == std::string::npos) {
        std::fprintf(stderr, "message_table: %s saknar raden %s\n", argv[2], kPlaceholder.c_str());
        return 1;
    }
    std::vector<std::string> problems;
    const auto explained = parseExplanations(readFile(argv[3]), problems);
    for (const std::string& p : tableProblems(messageTexts(editorSources(argv[1])), explained)) problems.push_back(p);
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", argv[3], p.c_str());
        return 1;
    }
    std::ofstream out(argv[4], std::ios::binary);
    out << manual.substr(0, at) << messageTable(explained) << manual.substr(at + kPlaceholder.size());
    out.close();
    if (!out) {
        std::fprintf(stderr, "message_table: %s kunde inte skrivas\n", argv[4]);
        return 1;
    }
    return 0;
}
