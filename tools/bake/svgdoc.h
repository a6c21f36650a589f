// A small in-memory XML tree for picture sources: enough to find the prop
// references in a drawing, splice the props in and write the drawing back
// out for librsvg. Comments, processing instructions and doctypes are
// dropped; text and attribute values are kept exactly (entities decoded on
// read, escaped again on write).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bake {

// Every problem the baker reports: the message names the file (and where
// possible the line) and says what is wrong.
struct BakeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Node {
    enum class Kind { Element, Text };

    Kind kind = Kind::Element;
    std::string name;  // element name; for a text node, the text itself
    std::vector<std::pair<std::string, std::string>> attrs;
    std::vector<Node> children;

    bool isElement() const { return kind == Kind::Element; }
    const std::string* attr(std::string_view key) const;
    void setAttr(std::string_view key, std::string value);
    bool removeAttr(std::string_view key);
};

// Parses one XML document and returns its root element. `sourceName` is
// used in error messages ("art/home.png.svg: line 3 char 7: ...").
Node parseXml(std::string_view text, const std::string& sourceName);

// Reads a whole file; a missing or unreadable file is a BakeError.
std::string readFile(const std::string& path);

// Reads and parses a file.
Node parseXmlFile(const std::string& path);

std::string serialize(const Node& root);

}  // namespace bake
