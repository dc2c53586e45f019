#pragma once
// The XML of a workbook's parts, read as events by expat. Names are taken without their
// namespace prefix ("r:id" is "id"): the parts a workbook has do not reuse a local name for two
// things. A document type declaration is refused, so no entity is ever declared or expanded.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace belmora::exchange {

struct XmlElement {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string>> attributes;
    const std::string* attribute(std::string_view name) const;
};

struct XmlHandler {
    std::function<void(const XmlElement&)> start;
    std::function<void(std::string_view name)> end;
    std::function<void(std::string_view text)> text; // character data, entities replaced
};

// Reads `document`, the part `partName` of the workbook `inputName`; MalformedInput names both
// and what is wrong for XML that is not well formed.
void readXml(const std::string& inputName, const std::string& partName, std::string_view document,
             const XmlHandler& handler);

// A text as XML character data or an attribute value: markup characters as entities, a
// carriage return as a character reference (a reader would make a line break of it).
std::string xmlEscaped(std::string_view text);

} // namespace belmora::exchange
