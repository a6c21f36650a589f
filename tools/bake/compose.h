// Turns a picture source into one self-contained SVG document.
//
// A source may place props from the shared library with
//
//     <use href="lib:door-closed" x="120" y="88"/>
//
// which is replaced by a group holding the prop's drawing, moved to (x, y)
// and, when width and/or height are given, scaled to that box (one of the two
// keeps the prop's proportions). Other attributes of the <use> (transform,
// color, opacity, id, ...) go onto the group; `transform` acts as it does
// on an ordinary <use>, outside the move to (x, y). A prop whose main colour
// is `currentColor` takes the <use>'s `color`, or the colour given on the
// prop's own root element.
//
// Props are the files <lib>/<name>.svg and may place other props. Ids inside
// each placed copy are renamed so that two copies (or two props) never clash.
#pragma once

#include "svgdoc.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bake {

struct Composed {
    std::string svg;   // the self-contained document
    int width = 0;     // logical size from the root's width/height
    int height = 0;
    std::vector<std::string> props;  // names of the props placed, each once, sorted
};

class Composer {
public:
    explicit Composer(std::filesystem::path libDir);

    Composed composeFile(const std::filesystem::path& source);
    Composed composeText(std::string_view text, const std::string& sourceName);

private:
    struct Prop {
        Node root;  // already expanded: holds no lib: references
        std::vector<std::string> nested;  // props it places, directly or deeper
        bool loading = false;
        bool loaded = false;
    };

    void expand(Node& node, const std::string& where, std::vector<std::string>& used);
    Node instantiate(const Node& use, const std::string& name, const std::string& where,
                     std::vector<std::string>& used);
    const Node& loadProp(const std::string& name, const std::string& where);

    std::filesystem::path libDir_;
    std::map<std::string, Prop> props_;
    std::vector<std::string> loadingStack_;
    int instanceCounter_ = 0;
};

// The logical size of a document: its root must be <svg> with whole-number
// width and height (optionally suffixed "px").
void logicalSize(const Node& root, const std::string& sourceName, int& width, int& height);

}  // namespace bake
