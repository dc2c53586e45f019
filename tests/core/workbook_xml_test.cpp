// The XML of a workbook's parts as the readers of .xlsx see it: names without prefixes, texts
// with their entities replaced, and what is refused with the part and place named.
#include <gtest/gtest.h>

#include <string>

#include "exchange/errors.h"
#include "exchange/xml.h"

using namespace belmora::exchange;

namespace {

// Each event as one line: "<name a=v>", "</name>", or the text (texts joined).
std::string eventsOf(std::string_view document) {
    std::string events;
    XmlHandler handler;
    handler.start = [&](const XmlElement& e) {
        events += "<" + std::string(e.name);
        for (const auto& [key, value] : e.attributes) events += " " + std::string(key) + "=" + value;
        events += ">";
    };
    handler.end = [&](std::string_view name) { events += "</" + std::string(name) + ">"; };
    handler.text = [&](std::string_view text) { events += text; };
    readXml("bok.xlsx", "xl/sheet1.xml", document, handler);
    return events;
}

std::string refusalOf(std::string_view document) {
    try {
        eventsOf(document);
    } catch (const MalformedInput& e) {
        return e.what();
    }
    return "accepted";
}

} // namespace

TEST(WorkbookXml, NamesLoseTheirPrefixAndTextsTheirEntities) {
    EXPECT_EQ(eventsOf("\xEF\xBB\xBF<?xml version=\"1.0\"?><x:row r:id=\"rId1\" t='s'>"
                       "V&#228;gg &amp; tak\r\n<![CDATA[<a>]]><x:c/></x:row>"),
              "<row id=rId1 t=s>Vägg & tak\n<a><c></c></row>");
}

TEST(WorkbookXml, WhatIsRefusedNamesThePartAndPlace) {
    std::string nested;
    for (int i = 0; i < 65; ++i) nested += "<a>";
    const struct {
        std::string document;
        std::string why;
    } cases[] = {
        // An entity declared in a document type is never expanded: the declaration is refused.
        {"<!DOCTYPE x [<!ENTITY e \"eee\">]><x>&e;</x>", "dokumenttypdeklarationer läses inte"},
        {"<row><c></row>", "rad 1, kolumn 11: sluttaggen passar inte"},
        {"<row>\n<c>", "inget rotelement, eller ett element som aldrig avslutas"},
        {"<x>&okand;</x>", "okänd entitet"},
        {"<x/><y/>", "något efter rotelementet"},
        {"", "inget rotelement"},
        {nested, "för djupt nästlade element"},
    };
    for (const auto& c : cases) {
        const std::string message = refusalOf(c.document);
        EXPECT_NE(message.find("bok.xlsx"), std::string::npos) << message;
        EXPECT_NE(message.find("xl/sheet1.xml: ogiltig XML på rad"), std::string::npos) << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << c.document << " gave " << message;
    }
}
