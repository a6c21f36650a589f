/*
 * Builds a tree of Node values from XML text with GLib's streaming GMarkup parser, and turns such
 * a tree back into text. During a parse the callbacks share one Builder through the user-data
 * pointer: a start tag adds a node and makes it current, text goes to the current node, and an end
 * tag returns to its parent. Writing walks the finished tree recursively and escapes text and
 * attribute values as it goes. Malformed input reaches the caller as a BakeError.
 */
#include "svgdoc.h"

#include <glib.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace bake {

// The pointer leads straight into attrs, so adding or removing an attribute can leave it dangling.
// Null means the key is absent; a present but empty value gives a pointer to an empty string.
const std::string* Node::attr(std::string_view key) const {
    for (const auto& [k, v] : attrs)
        if (k == key) return &v;
    return nullptr;
}

void Node::setAttr(std::string_view key, std::string value) {
    for (auto& [k, v] : attrs)
        if (k == key) {
            v = std::move(value);
            return;
        }
    attrs.emplace_back(std::string(key), std::move(value));
}

bool Node::removeAttr(std::string_view key) {
    for (auto it = attrs.begin(); it != attrs.end(); ++it)
        if (it->first == key) {
            attrs.erase(it);
            return true;
        }
    return false;
}

namespace {

struct Builder {
    Node root;
    bool haveRoot = false;
    std::vector<Node*> open;  // path from the root to the element being read
};

void onStart(GMarkupParseContext*, const gchar* name, const gchar** keys, const gchar** values,
             gpointer data, GError** error) {
    auto* b = static_cast<Builder*>(data);
    Node node;
    node.name = name;
    for (int i = 0; keys[i]; ++i) node.attrs.emplace_back(keys[i], values[i]);
    if (b->open.empty()) {
        if (b->haveRoot) {
            g_set_error(error, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT,
                        "a second root element <%s>", name);
            return;
        }
        b->root = std::move(node);
        b->haveRoot = true;
        b->open.push_back(&b->root);
    } else {
        auto& siblings = b->open.back()->children;
        // Growing this vector may move the earlier siblings, but their end tags have already
        // popped them from `open`. The pointers still there are to ancestors, which live in other
        // vectors or in Builder::root.
        siblings.push_back(std::move(node));
        b->open.push_back(&siblings.back());
    }
}

void onEnd(GMarkupParseContext*, const gchar*, gpointer data, GError**) {
    static_cast<Builder*>(data)->open.pop_back();
}

void onText(GMarkupParseContext*, const gchar* text, gsize len, gpointer data, GError**) {
    auto* b = static_cast<Builder*>(data);
    if (b->open.empty()) return;  // whitespace around the root element
    auto& siblings = b->open.back()->children;
    // Text broken up by a dropped comment or a CDATA section arrives in several calls. Joining the
    // pieces keeps one node: "a", a comment, then "b" gives "ab".
    if (!siblings.empty() && siblings.back().kind == Node::Kind::Text) {
        siblings.back().name.append(text, len);
        return;
    }
    Node t;
    t.kind = Node::Kind::Text;
    t.name.assign(text, len);
    siblings.push_back(std::move(t));
}

std::string escape(const std::string& s) {
    gchar* e = g_markup_escape_text(s.c_str(), static_cast<gssize>(s.size()));
    std::string out(e);
    g_free(e);
    return out;
}

void write(const Node& n, std::string& out) {
    if (n.kind == Node::Kind::Text) {
        out += escape(n.name);
        return;
    }
    out += '<';
    out += n.name;
    for (const auto& [k, v] : n.attrs) {
        out += ' ';
        out += k;
        out += "=\"";
        out += escape(v);
        out += '"';
    }
    // An element without children takes the short form, even if its source had separate start and
    // end tags.
    if (n.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const auto& c : n.children) write(c, out);
    out += "</";
    out += n.name;
    out += '>';
}

}  // namespace

Node parseXml(std::string_view text, const std::string& sourceName) {
    GMarkupParser parser{};
    parser.start_element = onStart;
    parser.end_element = onEnd;
    parser.text = onText;
    Builder b;
    auto flags = static_cast<GMarkupParseFlags>(G_MARKUP_TREAT_CDATA_AS_TEXT |
                                                G_MARKUP_PREFIX_ERROR_POSITION);
    std::unique_ptr<GMarkupParseContext, void (*)(GMarkupParseContext*)> ctx(
        g_markup_parse_context_new(&parser, flags, &b, nullptr), g_markup_parse_context_free);
    GError* err = nullptr;
    // The end_parse call catches input that stops too early, such as an element never closed. It
    // runs only after a successful parse, so err is set at most once.
    bool ok = g_markup_parse_context_parse(ctx.get(), text.data(), static_cast<gssize>(text.size()),
                                           &err) &&
              g_markup_parse_context_end_parse(ctx.get(), &err);
    if (!ok) {
        std::string msg = sourceName + ": not well-formed XML: " + (err ? err->message : "?");
        if (err) g_error_free(err);
        throw BakeError(msg);
    }
    if (!b.haveRoot) throw BakeError(sourceName + ": no root element");
    return std::move(b.root);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BakeError(path + ": cannot open file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw BakeError(path + ": read error");
    return ss.str();
}

Node parseXmlFile(const std::string& path) { return parseXml(readFile(path), path); }

std::string serialize(const Node& root) {
    std::string out;
    write(root, out);
    return out;
}

}  // namespace bake
