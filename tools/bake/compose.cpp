/*
 * Inlines the library props a drawing places and serializes the result as one SVG document.
 * composeText parses the source, takes its logical size, then lets expand walk the tree; each lib:
 * placement is swapped for the group that instantiate builds from a prop fetched by loadProp.
 * loadProp expands a prop's own placements through the same expand, so the three recurse into each
 * other, and loadingStack_ with the loading flag stops circles. Loaded props and the instance
 * counter live as long as the Composer, so later sources reuse the parsed props and still get
 * fresh ids.
 */
#include "compose.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace bake {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLibScheme = "lib:";

bool isHrefKey(std::string_view k) { return k == "href" || k == "xlink:href"; }

const std::string* href(const Node& n) {
    if (auto* h = n.attr("href")) return h;
    return n.attr("xlink:href");
}

bool parseNumber(std::string_view s, double& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // "57px" counts as 57, while a bare "px" is too short to be stripped and fails below as not a
    // number.
    if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must use up the whole text, so "12abc" fails; from_chars also accepts "inf" and
    // "nan", which isfinite turns away.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

std::string num(double v) {
    // Tiny values print as a plain 0; this also turns the -0 that comes from negating a zero
    // offset into "0".
    if (std::fabs(v) < 1e-9) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Optional numeric attribute; a present but malformed value is an error.
bool numberAttr(const Node& n, std::string_view key, double& out, const std::string& where) {
    const std::string* v = n.attr(key);
    // An absent attribute leaves `out` untouched, so whatever the caller put there beforehand
    // stays as the default.
    if (!v) return false;
    if (!parseNumber(*v, out))
        throw BakeError(where + ": <" + n.name + "> has " + std::string(key) + "=\"" + *v +
                        "\", which is not a number");
    return true;
}

bool validPropName(const std::string& name) {
    // A leading slash would make the name an absolute path, and joining that to libDir_ would
    // discard libDir_; ".." would let it climb out of the folder.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string::npos || name.find("//") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '/' || c == '.';
    });
}

// Every href must stay inside the document: librsvg would quietly drop
// anything else, which would leave a hole in the picture.
void checkReferences(const Node& n, const std::string& where) {
    for (const auto& [k, v] : n.attrs) {
        if (!isHrefKey(k)) continue;
        if (v.rfind(kLibScheme, 0) == 0) {
            if (n.name != "use")
                throw BakeError(where + ": \"" + v + "\" on <" + n.name +
                                ">: props are placed with <use href=\"lib:...\"/> only");
            continue;
        }
        if (v.empty() || v.front() == '#' || v.rfind("data:", 0) == 0) continue;
        throw BakeError(where + ": <" + n.name + "> refers to \"" + v +
                        "\": pictures must be self-contained; draw it, or make it a prop and "
                        "place it with href=\"lib:NAME\"");
    }
}

// Gathers the ids before renameIds changes anything, because a reference may stand earlier in the
// tree than the element it names. For a duplicate id the first entry is kept.
void collectIds(const Node& n, const std::string& prefix, std::map<std::string, std::string>& ids) {
    if (!n.isElement()) return;
    if (const std::string* id = n.attr("id")) ids.emplace(*id, prefix + *id);
    for (const auto& c : n.children) collectIds(c, prefix, ids);
}

std::string rewriteUrls(const std::string& v, const std::map<std::string, std::string>& ids) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t at = v.find("url(#", pos);
        if (at == std::string::npos) break;
        size_t idStart = at + 5;
        size_t close = v.find(')', idStart);
        if (close == std::string::npos) break;
        // Copies up to and including "url(#", then the new id, and resumes at the closing bracket:
        // with a mapped to door-1-a, "url(#a)" becomes "url(#door-1-a)". Ids not in the map are
        // copied as they are.
        out.append(v, pos, idStart - pos);
        std::string id = v.substr(idStart, close - idStart);
        auto it = ids.find(id);
        out += it == ids.end() ? id : it->second;
        pos = close;
    }
    out.append(v, pos, std::string::npos);
    return out;
}

void renameIds(Node& n, const std::map<std::string, std::string>& ids) {
    if (!n.isElement()) return;
    for (auto& [k, v] : n.attrs) {
        if (k == "id") {
            auto it = ids.find(v);
            if (it != ids.end()) v = it->second;
        } else if (isHrefKey(k) && !v.empty() && v.front() == '#') {
            auto it = ids.find(v.substr(1));
            if (it != ids.end()) v = "#" + it->second;
        } else if (v.find("url(#") != std::string::npos) {
            v = rewriteUrls(v, ids);
        }
    }
    for (auto& c : n.children) renameIds(c, ids);
}

// Slashes and dots become dashes, so "ui/key" with counter 3 gives "ui-key-3-". The counter keeps
// "ui/key" and "ui-key" apart even though both flatten to the same text.
std::string idPrefixFor(const std::string& name, int counter) {
    std::string p;
    for (char c : name) p += (c == '/' || c == '.') ? '-' : c;
    return p + "-" + std::to_string(counter) + "-";
}

}  // namespace

void logicalSize(const Node& root, const std::string& sourceName, int& width, int& height) {
    if (!root.isElement() || root.name != "svg")
        throw BakeError(sourceName + ": the root element is <" + root.name + ">, not <svg>");
    // Accepts "57" and "57px"; refuses "57.5", "0" and "4097". The value is checked as a double
    // first, so the cast to int is exact.
    auto whole = [&](std::string_view key) {
        const std::string* v = root.attr(key);
        double d = 0;
        if (!v || !parseNumber(*v, d) || d != std::floor(d) || d < 1 || d > 4096)
            throw BakeError(sourceName + ": the root <svg> needs " + std::string(key) +
                            " as a whole number of content units (its logical size), e.g. "
                            "width=\"57\" height=\"57\"" +
                            (v ? "; found \"" + *v + "\"" : std::string("; it has none")));
        return static_cast<int>(d);
    };
    width = whole("width");
    height = whole("height");
}

Composer::Composer(fs::path libDir) : libDir_(std::move(libDir)) {}

Composed Composer::composeFile(const fs::path& source) {
    std::string name = source.string();
    return composeText(readFile(name), name);
}

Composed Composer::composeText(std::string_view text, const std::string& sourceName) {
    Node root = parseXml(text, sourceName);
    Composed out;
    logicalSize(root, sourceName, out.width, out.height);
    std::vector<std::string> used;
    expand(root, sourceName, used);
    root.setAttr("xmlns", "http://www.w3.org/2000/svg");
    root.setAttr("xmlns:xlink", "http://www.w3.org/1999/xlink");
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    out.props = std::move(used);
    out.svg = serialize(root);
    return out;
}

// Checks this node's references, then handles its children. A placed prop is replaced where it
// stands and not walked again, since loadProp has already expanded it. A lib: reference on
// anything but <use> reaches checkReferences through the recursion and is refused there.
void Composer::expand(Node& node, const std::string& where, std::vector<std::string>& used) {
    checkReferences(node, where);
    for (auto& child : node.children) {
        if (!child.isElement()) continue;
        const std::string* h = href(child);
        if (child.name == "use" && h && h->rfind(kLibScheme, 0) == 0) {
            std::string name = h->substr(kLibScheme.size());
            child = instantiate(child, name, where, used);
        } else {
            expand(child, where, used);
        }
    }
}

const Node& Composer::loadProp(const std::string& name, const std::string& where) {
    if (!validPropName(name))
        throw BakeError(where + ": \"lib:" + name +
                        "\" is not a prop name (letters, digits, '-', '_' and '/' only)");
    // Creates the entry if it is new. Loading nested props adds more entries while `p` is in use,
    // which is fine because inserting into a std::map does not move existing elements.
    Prop& p = props_[name];
    if (p.loaded) return p.root;
    // Meeting a prop that is still loading means it places itself, directly or through others. If
    // a places b and b places a, the stack holds a and b, and the message reads "a -> b -> a".
    if (p.loading) {
        std::string chain;
        for (const auto& n : loadingStack_) chain += n + " -> ";
        throw BakeError(where + ": props place each other in a circle: " + chain + name);
    }
    fs::path file = libDir_ / (name + ".svg");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        props_.erase(name);
        throw BakeError(where + ": unknown prop \"lib:" + name + "\" (there is no " +
                        file.string() + ")");
    }
    p.loading = true;
    loadingStack_.push_back(name);
    try {
        Node root = parseXmlFile(file.string());
        if (root.name != "svg")
            throw BakeError(file.string() + ": the root element is <" + root.name +
                            ">, not <svg>");
        double dw = 0, dh = 0;
        if (!numberAttr(root, "width", dw, file.string()) ||
            !numberAttr(root, "height", dh, file.string()) || dw <= 0 || dh <= 0)
            throw BakeError(file.string() + ": a prop's root <svg> needs width and height");
        std::vector<std::string> nested;
        expand(root, file.string(), nested);
        // Stored only after expand has succeeded, so a cached root holds no lib: references and
        // `nested` already includes the deeper props.
        p.root = std::move(root);
        p.nested = std::move(nested);
    } catch (...) {
        // Undoes the bookkeeping at each level the error passes through; an entry left with
        // loading set would make a later use of this prop look like a circle.
        loadingStack_.pop_back();
        props_.erase(name);
        throw;
    }
    loadingStack_.pop_back();
    Prop& q = props_[name];
    q.loading = false;
    q.loaded = true;
    return q.root;
}

// Builds the <g> that stands in for one <use>: it works out the scale, merges attributes, composes
// the transform, then copies the prop's children and gives them ids of their own. The cached prop
// is only read, so it can be placed again.
Node Composer::instantiate(const Node& use, const std::string& name, const std::string& where,
                           std::vector<std::string>& used) {
    const Node& prop = loadProp(name, where);
    const std::string propFile = (libDir_ / (name + ".svg")).string();

    double pw = 0, ph = 0;
    numberAttr(prop, "width", pw, propFile);
    numberAttr(prop, "height", ph, propFile);
    // Without a viewBox the drawing's units are the prop's own width and height, which makes the
    // natural scale 1.
    double vx = 0, vy = 0, vw = pw, vh = ph;
    if (const std::string* vb = prop.attr("viewBox")) {
        std::string s = *vb;
        std::replace(s.begin(), s.end(), ',', ' ');
        double v[4];
        int n = 0;
        size_t pos = 0;
        while (n < 4) {
            while (pos < s.size() && s[pos] == ' ') ++pos;
            size_t end = s.find(' ', pos);
            if (end == std::string::npos) end = s.size();
            if (end == pos || !parseNumber(std::string_view(s).substr(pos, end - pos), v[n])) break;
            ++n;
            pos = end;
        }
        if (n != 4 || v[2] <= 0 || v[3] <= 0)
            throw BakeError(propFile + ": viewBox=\"" + *vb + "\" is not four numbers");
        vx = v[0], vy = v[1], vw = v[2], vh = v[3];
    }

    double x = 0, y = 0, w = 0, h = 0;
    numberAttr(use, "x", x, where);
    numberAttr(use, "y", y, where);
    bool hasW = numberAttr(use, "width", w, where);
    bool hasH = numberAttr(use, "height", h, where);
    if ((hasW && w <= 0) || (hasH && h <= 0))
        throw BakeError(where + ": lib:" + name + " placed with a size that is not positive");
    // Natural size: the prop's width/height; a given width or height scales it.
    double sx = pw / vw, sy = ph / vh;
    // For a 40 by 80 prop with viewBox "0 0 20 40" the natural scale is 2. A width of 60 alone
    // gives 60 / 20 = 3 on both axes, so it comes out 60 by 120; width and height together may
    // stretch it.
    if (hasW && hasH) {
        sx = w / vw;
        sy = h / vh;
    } else if (hasW) {
        sx = sy = w / vw;
    } else if (hasH) {
        sx = sy = h / vh;
    }

    Node g;
    g.name = "g";
    // These describe the prop's own canvas or identity and lose their meaning on a group; what
    // remains, such as fill or color, must carry over because the children inherit it.
    static const char* const kRootOnly[] = {"width", "height", "viewBox", "version", "id",
                                            "x", "y", "preserveAspectRatio", "xmlns"};
    for (const auto& [k, v] : prop.attrs) {
        if (std::find(std::begin(kRootOnly), std::end(kRootOnly), k) != std::end(kRootOnly) ||
            k.rfind("xmlns:", 0) == 0)
            continue;
        g.setAttr(k, v);
    }
    // Copied after the prop root's attributes, so the placement has the last word. Position, size
    // and transform are left out here because they go into the transform below.
    for (const auto& [k, v] : use.attrs) {
        if (isHrefKey(k) || k == "x" || k == "y" || k == "width" || k == "height" ||
            k == "transform")
            continue;
        g.setAttr(k, v);
    }
    // SVG applies the rightmost entry to the drawing first: shift the viewBox corner to the
    // origin, scale, move to (x, y), then the <use>'s own transform. With "translate(120,88)
    // scale(3,3) translate(-10,0)" the corner (10, 0) lands on (120, 88).
    std::string t;
    auto add = [&t](const std::string& part) {
        if (!t.empty()) t += ' ';
        t += part;
    };
    if (const std::string* ut = use.attr("transform")) add(*ut);
    if (x != 0 || y != 0) add("translate(" + num(x) + "," + num(y) + ")");
    if (std::fabs(sx - 1) > 1e-9 || std::fabs(sy - 1) > 1e-9)
        add("scale(" + num(sx) + "," + num(sy) + ")");
    if (vx != 0 || vy != 0) add("translate(" + num(-vx) + "," + num(-vy) + ")");
    if (!t.empty()) g.setAttr("transform", t);

    g.children = prop.children;
    // Nested copies were prefixed when their prop was loaded and are prefixed again here: an id x
    // inside knob inside door can end up as "door-2-knob-1-x", so a second door gets different ids
    // for its knob too.
    std::map<std::string, std::string> ids;
    std::string prefix = idPrefixFor(name, ++instanceCounter_);
    for (const auto& c : g.children) collectIds(c, prefix, ids);
    for (auto& c : g.children) renameIds(c, ids);
    used.push_back(name);
    // Props placed inside this prop count as used by the source too.
    const auto& nested = props_[name].nested;
    used.insert(used.end(), nested.begin(), nested.end());
    return g;
}

}  // namespace bake
