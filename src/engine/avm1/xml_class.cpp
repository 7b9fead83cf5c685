// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// XMLNode and XML: a node tree behind script objects, a forgiving parser, and load() of local files.
#include "avm1/builtins.h"
#include "avm1/local_files.h"

namespace zv::avm1 {

namespace {

// A script object that carries one XML node. Node type 1 is an element and type 3 is text:
// getVirtual gives nodeName only for type 1 and nodeValue only for type 3. Children and parent are
// raw pointers into the Vm heap. Each child's parent must point back to the node whose children
// list holds it.
class XmlNode : public Object {
public:
    XmlNode() : Object(ObjectKind::XmlNode) {}
    int type = 1;
    // Kept apart from name so that an absent name (nodeName null) differs from an empty one.
    bool hasName = false;
    std::string name;
    bool hasValue = false;
    std::string value;
    XmlNode* parent = nullptr;
    // The order of this list is the order of childNodes, firstChild/lastChild and the siblings.
    std::vector<XmlNode*> children;
    Object* attributes = nullptr;
    // Set only by the XML constructor. nodeToString writes no tags for such a node, only its
    // children, and idMap is visible only when this is set.
    bool isDocument = false;
    /// XML.loaded: kept natively, so setting it makes no own property.
    Value loaded;
    /// XML.idMap: the elements parsed into this document by their id attribute. One object for
    /// the document's life: later parses add to it, and what scripts put there stays.
    Object* idMap = nullptr;
    /// The childNodes array scripts got: one array per node, kept up to date with the children.
    ArrayObject* childArray = nullptr;

    // Both return true when the key is one of the computed properties. Other keys fall through to
    // ordinary properties.
    bool getVirtual(Activation& act, const std::string& key, Value& out) override;
    bool setVirtual(Activation& act, const std::string& key, const Value& v) override;
};

// Null for objects that are not XmlNode, so natives called on other objects do nothing.
XmlNode* asNode(Object* o) { return dynamic_cast<XmlNode*>(o); }

void syncChildArray(XmlNode* n);

// A null pointer gives script null rather than undefined.
Value nodeValue(XmlNode* n) { return n ? Value(static_cast<Object*>(n)) : Value::null(); }

// A linear scan of the parent's children. It gives -1 when the node has no parent.
int indexIn(XmlNode* n)
{
    if (!n || !n->parent) return -1;
    auto& c = n->parent->children;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i] == n) return int(i);
    return -1;
}

// For example, "soap:Envelope" gives "soap", and a name without a colon gives "".
std::string prefixOf(const std::string& name)
{
    size_t c = name.find(':');
    return c == std::string::npos ? "" : name.substr(0, c);
}

// Flash takes every attribute whose name starts with "xmlns" as a namespace declaration: the
// prefix it declares is what follows "xmlns:", and any other "xmlns..." declares the default.
// Lookups go through the node's attributes in order, then its ancestors'.
bool declaredPrefix(const std::string& attr, std::string& prefix)
{
    // Examples: "xmlns:a" declares "a", while "xmlns" and "xmlnsX" both declare the default "".
    if (attr.compare(0, 5, "xmlns") != 0) return false;
    prefix = attr.size() > 5 && attr[5] == ':' ? attr.substr(6) : std::string();
    return true;
}

// Stops at the first declaration `match` accepts. Nodes are searched from `node` outward, so an
// inner declaration shadows an outer one with the same prefix.
template <class Match>
bool findNamespaceDeclaration(XmlNode* node, Match&& match)
{
    for (XmlNode* n = node; n; n = n->parent) {
        if (!n->attributes) continue;
        for (const Property& p : n->attributes->props().items()) {
            std::string prefix;
            if (declaredPrefix(p.name, prefix) && match(prefix, p)) return true;
        }
    }
    return false;
}

// The declared attribute value, converted with toString, or null when no node up the chain
// declares the prefix.
Value namespaceForPrefix(Activation& act, XmlNode* node, const std::string& prefix)
{
    Value out = Value::null();
    findNamespaceDeclaration(node, [&](const std::string& declared, const Property& p) {
        if (declared != prefix) return false;
        out = Value(toString(act, p.value));
        return true;
    });
    return out;
}

bool XmlNode::getVirtual(Activation& act, const std::string& key, Value& out)
{
    std::string k = act.caseSensitive() ? key : key;
    if (k == "nodeType") out = Value(double(type));
    else if (k == "nodeName") out = hasName && type == 1 ? Value(name) : Value::null();
    else if (k == "nodeValue") out = type == 3 && hasValue ? Value(value) : Value::null();
    else if (k == "firstChild") out = children.empty() ? Value::null() : nodeValue(children.front());
    else if (k == "lastChild") out = children.empty() ? Value::null() : nodeValue(children.back());
    else if (k == "parentNode") out = nodeValue(parent);
    else if (k == "nextSibling") {
        // indexIn gives -1 when there is no parent, so parent is only dereferenced when i >= 0.
        int i = indexIn(this);
        out = i >= 0 && size_t(i + 1) < parent->children.size() ? nodeValue(parent->children[size_t(i + 1)]) : Value::null();
    } else if (k == "previousSibling") {
        int i = indexIn(this);
        // i > 0 implies the node has a parent.
        out = i > 0 ? nodeValue(parent->children[size_t(i - 1)]) : Value::null();
    } else if (k == "childNodes") {
        // Made on the first read and kept afterwards. Later tree changes rewrite this same array,
        // so scripts holding it see the current children.
        if (!childArray) {
            childArray = act.vm.newArray();
            syncChildArray(this);
        }
        out = Value(static_cast<Object*>(childArray));
    } else if (k == "attributes") {
        // Nodes made by newNode alone, such as parsed text nodes, have no attributes object until
        // it is read.
        if (!attributes) attributes = act.vm.newObject();
        out = Value(attributes);
    } else if (k == "idMap" && isDocument) {
        if (!idMap) idMap = act.vm.newObject();
        out = Value(idMap);
    } else if (k == "prefix") {
        out = type == 1 && hasName ? Value(prefixOf(name)) : Value::null();
    } else if (k == "localName") {
        if (type != 1 || !hasName) out = Value::null();
        else {
            size_t c = name.find(':');
            out = Value(c == std::string::npos ? name : name.substr(c + 1));
        }
    } else if (k == "namespaceURI") {
        if (type != 1 || !hasName) {
            out = Value::null();
            return true;
        }
        out = namespaceForPrefix(act, this, prefixOf(name));
        // An undeclared prefix gives "" here, while getNamespaceForPrefix gives null.
        if (out.isNull()) out = Value("");
    } else {
        return false;
    }
    return true;
}

// Returning true means the write was handled and no own property is made.
bool XmlNode::setVirtual(Activation& act, const std::string& key, const Value& v)
{
    if (key == "nodeName") {
        // Null or undefined clears the name, so nodeName reads null again.
        if (v.isNullish()) hasName = false;
        else hasName = true, name = toString(act, v);
        return true;
    }
    if (key == "nodeValue") {
        if (v.isNullish()) hasValue = false;
        else hasValue = true, value = toString(act, v);
        return true;
    }
    if (key == "attributes") {
        // The given object itself becomes the attribute store; non-object values are ignored.
        if (Object* o = v.object()) attributes = o;
        return true;
    }
    // Writes to these names are swallowed, so they never become own properties shadowing the
    // computed values.
    static const char* readOnly[] = {"nodeType", "firstChild", "lastChild", "parentNode", "nextSibling",
                                     "previousSibling", "childNodes", "prefix", "localName", "namespaceURI"};
    for (const char* r : readOnly)
        if (key == r) return true;
    return false;
}

// Allocated on the Vm heap. Attributes stay null, and callers that need them create them.
XmlNode* newNode(Vm& vm, Object* proto, int type)
{
    auto* n = vm.make<XmlNode>();
    n->setProto(proto);
    n->type = type;
    return n;
}

// Writes the node's children into the childNodes array scripts hold (whatever they put there).
void syncChildArray(XmlNode* n)
{
    // Does nothing when no script has read childNodes yet.
    ArrayObject* a = n ? n->childArray : nullptr;
    if (!a) return;
    // Rebuilds the array from the children. Children [a, b] give "0" = a, "1" = b and length 2.
    a->truncate(0);
    for (size_t i = 0; i < n->children.size(); ++i) a->define(std::to_string(i), Value(static_cast<Object*>(n->children[i])));
    a->length = double(n->children.size());
}

// The Sync destructor runs at scope exit, after the erase and the parent reset, so the parent's
// childNodes array is rebuilt without the removed child.
void detach(XmlNode* c)
{
    if (!c->parent) return;
    struct Sync {
        XmlNode* n;
        ~Sync() { syncChildArray(n); }
    } sync{c->parent};
    auto& v = c->parent->children;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == c) {
            v.erase(v.begin() + long(i));
            break;
        }
    // A node without a parent can be given to appendChild again.
    c->parent = nullptr;
}

// Escapes all five special characters the same way in text and in attributes; `attribute` does not
// change the result.
std::string escapeText(const std::string& s, bool attribute)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    (void)attribute;
    return out;
}

// Decodes named and numeric entities in one pass, so "&amp;lt;" becomes "&lt;". Anything it cannot
// decode is copied literally.
std::string decodeEntities(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        size_t semi = s.find(';', i);
        // With no ';' within ten characters, the '&' is kept as text. "AT&T rules" stays as it is.
        if (semi == std::string::npos || semi - i > 10) {
            out += s[i];
            continue;
        }
        std::string ent = s.substr(i + 1, semi - i - 1);
        std::string rep;
        if (ent == "lt") rep = "<";
        else if (ent == "gt") rep = ">";
        else if (ent == "amp") rep = "&";
        else if (ent == "quot") rep = "\"";
        else if (ent == "apos") rep = "'";
        else if (ent == "nbsp") rep = "\xC2\xA0";
        else if (!ent.empty() && ent[0] == '#') {
            // strtol stops at the first non-digit. "&#x;" parses as 0, which the range check
            // rejects.
            long code = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X') ? std::strtol(ent.c_str() + 2, nullptr, 16)
                                                                          : std::strtol(ent.c_str() + 1, nullptr, 10);
            if (code > 0 && code < 0x110000) {
                std::u16string u;
                // Code points above the BMP become a surrogate pair. For &#x1F600;, code - 0x10000
                // = 0xF600, giving a high unit of 0xD800 + 0x3D = 0xD83D and a low unit of 0xDC00
                // + 0x200 = 0xDE00.
                if (code >= 0x10000) {
                    code -= 0x10000;
                    u.push_back(char16_t(0xD800 + (code >> 10)));
                    u.push_back(char16_t(0xDC00 + (code & 0x3FF)));
                } else {
                    u.push_back(char16_t(code));
                }
                rep = utf16ToUtf8(u);
            }
        }
        // An unknown or out-of-range entity keeps the '&'. The loop then copies the entity name as
        // ordinary text.
        if (rep.empty()) {
            out += s[i];
            continue;
        }
        out += rep;
        // The loop's ++i then moves past the ';'.
        i = semi;
    }
    return out;
}

// Recursion stops at depth 256, and deeper subtrees are left out of the output.
void nodeToString(Activation& act, XmlNode* n, std::string& out, int depth = 0)
{
    if (depth > 256) return;
    if (n->type == 3) {
        out += escapeText(n->hasValue ? n->value : "", false);
        return;
    }
    // Documents and nameless elements write no tag of their own, only their children.
    bool element = n->hasName && !n->isDocument;
    if (element) {
        out += "<" + n->name;
        if (n->attributes) {
            auto& items = n->attributes->props().items();
            // Attributes are written in the reverse of the order props().items() holds them.
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                out += " " + it->name + "=\"" + escapeText(toString(act, it->value), true) + "\"";
        }
        // A childless element is written self-closing, as "<a />".
        if (n->children.empty()) {
            out += " />";
            return;
        }
        out += ">";
    }
    for (auto* c : n->children) nodeToString(act, c, out, depth + 1);
    if (element) out += "</" + n->name + ">";
}

// Parses `src` into `doc`; returns the status code Flash reports (0 for success).
int parseInto(Activation& act, XmlNode* doc, const std::string& src, bool ignoreWhite)
{
    Vm& vm = act.vm;
    Object* proto = doc->proto();
    Object* nodeProto = vm.xmlNodeProto;
    (void)proto;
    // The open element that new nodes are appended to; closing tags move it up.
    XmlNode* cur = doc;
    size_t i = 0;
    // Status codes used here: -2 unterminated CDATA, -3 unterminated <? ?>, -4 unterminated
    // <!...>, -5 unterminated comment, -6 unterminated tag, -8 bad attribute value, -9 mismatched
    // or unclosed element, -10 closing tag with nothing open.
    int status = 0;
    std::string xmlDecl, docType;
    // Empty text is dropped. Whitespace-only text is dropped under ignoreWhite, except inside
    // CDATA. CDATA text is kept without decoding entities.
    auto addText = [&](const std::string& text, bool cdata) {
        if (text.empty()) return;
        if (!cdata && ignoreWhite && text.find_first_not_of(" \t\r\n") == std::string::npos) return;
        XmlNode* t = newNode(vm, nodeProto, 3);
        t->hasValue = true;
        t->value = cdata ? text : decodeEntities(text);
        t->parent = cur;
        cur->children.push_back(t);
    };
    while (i < src.size()) {
        size_t lt = src.find('<', i);
        if (lt == std::string::npos) {
            addText(src.substr(i), false);
            break;
        }
        addText(src.substr(i, lt - i), false);
        if (src.compare(lt, 4, "<!--") == 0) {
            size_t e = src.find("-->", lt + 4);
            // The early returns leave the nodes parsed so far in the document and do not set
            // xmlDecl or docTypeDecl.
            if (e == std::string::npos) return -5;
            i = e + 3;
        } else if (src.compare(lt, 9, "<![CDATA[") == 0) {
            size_t e = src.find("]]>", lt + 9);
            if (e == std::string::npos) return -2;
            addText(src.substr(lt + 9, e - lt - 9), true);
            i = e + 3;
        } else if (src.compare(lt, 2, "<?") == 0) {
            size_t e = src.find("?>", lt + 2);
            if (e == std::string::npos) return -3;
            // Several <? ?> blocks are concatenated into one declaration string.
            xmlDecl += src.substr(lt, e + 2 - lt);
            i = e + 2;
        } else if (src.compare(lt, 2, "<!") == 0) {
            size_t e = src.find('>', lt + 2);
            if (e == std::string::npos) return -4;
            docType += src.substr(lt, e + 1 - lt);
            i = e + 1;
        } else if (src.compare(lt, 2, "</") == 0) {
            size_t e = src.find('>', lt + 2);
            if (e == std::string::npos) return -6;
            std::string name = src.substr(lt + 2, e - lt - 2);
            while (!name.empty() && std::isspace((unsigned char)name.back())) name.pop_back();
            // A closing tag with no element open stops parsing with -10.
            if (cur == doc) {
                status = -10;
                break;
            }
            // For "<a><b></a>", cur is b and the name is "a". The walk finds a, and the shared
            // step below closes it, leaving cur at the document with status -9. A closing tag that
            // matches no open element is skipped.
            if (cur->name != name) {
                status = -9;
                // Close up to a matching element if there is one.
                XmlNode* p = cur;
                while (p && p != doc && p->name != name) p = p->parent;
                if (!p || p == doc) {
                    i = e + 1;
                    continue;
                }
                cur = p;
            }
            cur = cur->parent ? cur->parent : doc;
            i = e + 1;
        } else {
            // The tag name runs up to whitespace, '>' or '/'.
            size_t k = lt + 1;
            size_t nameStart = k;
            while (k < src.size() && !std::isspace((unsigned char)src[k]) && src[k] != '>' && src[k] != '/') ++k;
            XmlNode* el = newNode(vm, nodeProto, 1);
            el->hasName = true;
            el->name = src.substr(nameStart, k - nameStart);
            el->attributes = vm.newObject();
            bool selfClose = false;
            bool closed = false;
            while (k < src.size()) {
                while (k < src.size() && std::isspace((unsigned char)src[k])) ++k;
                if (k >= src.size()) break;
                if (src[k] == '>') {
                    closed = true;
                    ++k;
                    break;
                }
                // A "/>" ending makes a self-closing element, which never becomes cur.
                if (src[k] == '/' && k + 1 < src.size() && src[k + 1] == '>') {
                    selfClose = closed = true;
                    k += 2;
                    break;
                }
                size_t an = k;
                while (k < src.size() && src[k] != '=' && !std::isspace((unsigned char)src[k]) && src[k] != '>' &&
                       src[k] != '/')
                    ++k;
                std::string attr = src.substr(an, k - an);
                while (k < src.size() && std::isspace((unsigned char)src[k])) ++k;
                // An attribute with no '=' is dropped. A stray character, such as a '/' not
                // followed by '>', gives an empty name and is stepped over, so the loop always
                // advances.
                if (k >= src.size() || src[k] != '=') {
                    if (attr.empty()) ++k;
                    continue;
                }
                ++k;
                while (k < src.size() && std::isspace((unsigned char)src[k])) ++k;
                // Unquoted values fail with -8.
                if (k >= src.size() || (src[k] != '"' && src[k] != '\'')) return -8;
                char q = src[k++];
                size_t ve = src.find(q, k);
                if (ve == std::string::npos) return -8;
                std::string val = decodeEntities(src.substr(k, ve - k));
                // When an attribute is repeated, the first value is kept.
                if (!el->attributes->props().find(attr, true)) el->attributes->define(attr, Value(val));
                k = ve + 1;
            }
            // The tag reached the end of the input without a '>'.
            if (!closed) return -6;
            // Elements with an id are entered into the document's idMap under that id. A later
            // element with the same id replaces the earlier entry.
            if (Property* id = el->attributes->props().find("id", true)) {
                if (!doc->idMap) doc->idMap = vm.newObject();
                doc->idMap->set(act, toString(act, id->value), Value(static_cast<Object*>(el)));
            }
            el->parent = cur;
            cur->children.push_back(el);
            if (!selfClose) cur = el;
            i = k;
        }
    }
    // Elements still open at the end give -9 unless an earlier error was recorded. The tree is
    // kept as parsed.
    if (status == 0 && cur != doc) status = -9;
    // Both declarations are set to undefined when none was found.
    doc->set(act, "xmlDecl", xmlDecl.empty() ? Value() : Value(xmlDecl));
    doc->set(act, "docTypeDecl", docType.empty() ? Value() : Value(docType));
    return status;
}

// XMLNode --------------------------------------------------------------------------------------------

Value nodeConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    // The first argument gives the type (default 1). The second is the name for type 1 and the
    // value for any other type, so new XMLNode(3, "hi") makes a text node "hi".
    XmlNode* n = newNode(act.vm, act.vm.xmlNodeProto, args.empty() ? 1 : toInt(act, args[0]));
    if (args.size() > 1 && !args[1].isNullish()) {
        if (n->type == 1) n->hasName = true, n->name = toString(act, args[1]);
        else n->hasValue = true, n->value = toString(act, args[1]);
    }
    n->attributes = act.vm.newObject();
    return Value(static_cast<Object*>(n));
}

// Refuses the node itself, any of its ancestors (which would make a cycle), and any node that
// already has a parent.
Value appendChild(Activation&, Object* self, std::vector<Value>& args)
{
    XmlNode* n = asNode(self);
    XmlNode* c = asNode(arg(args, 0).object());
    if (!n || !c || c == n) return Value();
    for (XmlNode* p = n; p; p = p->parent)
        if (p == c) return Value();
    // A node still in a tree stays where it is: it has to be removed first.
    if (c->parent) return Value();
    c->parent = n;
    n->children.push_back(c);
    // Only the new child's slot of the childNodes array is written.
    if (ArrayObject* a = n->childArray) {
        // With three children after the push, i = 2: entry "2" is written, and length grows to 3
        // if it was smaller.
        size_t i = n->children.size() - 1;
        a->define(std::to_string(i), Value(static_cast<Object*>(c)));
        if (double(i) >= a->length) a->length = double(i + 1);
    }
    return Value();
}

Value insertBefore(Activation&, Object* self, std::vector<Value>& args)
{
    XmlNode* n = asNode(self);
    XmlNode* c = asNode(arg(args, 0).object());
    XmlNode* before = asNode(arg(args, 1).object());
    // `before` must be a child of this node. Unlike appendChild, the new child is first detached
    // from any tree it is in.
    if (!n || !c || !before || before->parent != n || c == n) return Value();
    detach(c);
    auto& v = n->children;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == before) {
            v.insert(v.begin() + long(i), c);
            c->parent = n;
            // Indices after the insertion point shift, so the whole array is rebuilt.
            syncChildArray(n);
            break;
        }
    return Value();
}

Value removeNode(Activation&, Object* self, std::vector<Value>&)
{
    if (XmlNode* n = asNode(self)) detach(n);
    return Value();
}

// The copy gets the same prototype, name, value and a new attributes object holding the same
// values. It has no parent, and childNodes and idMap are not copied. Deep copies stop descending
// at depth 256.
XmlNode* cloneNode(Activation& act, XmlNode* n, bool deep, int depth)
{
    XmlNode* c = newNode(act.vm, n->proto(), n->type);
    c->hasName = n->hasName;
    c->name = n->name;
    c->hasValue = n->hasValue;
    c->value = n->value;
    c->attributes = act.vm.newObject();
    if (n->attributes)
        for (auto& p : n->attributes->props().items()) c->attributes->define(p.name, p.value);
    if (deep && depth < 256)
        for (auto* k : n->children) {
            XmlNode* kc = cloneNode(act, k, true, depth + 1);
            kc->parent = c;
            c->children.push_back(kc);
        }
    return c;
}

Value cloneNodeFn(Activation& act, Object* self, std::vector<Value>& args)
{
    XmlNode* n = asNode(self);
    if (!n) return Value();
    // A missing argument converts to false, giving a shallow copy.
    return Value(static_cast<Object*>(cloneNode(act, n, toBoolean(act, arg(args, 0)), 0)));
}

Value hasChildNodes(Activation&, Object* self, std::vector<Value>&)
{
    XmlNode* n = asNode(self);
    return n ? Value(!n->children.empty()) : Value();
}

Value nodeToStringFn(Activation& act, Object* self, std::vector<Value>&)
{
    XmlNode* n = asNode(self);
    // Non-node objects get the default object string.
    if (!n) return Value("[object Object]");
    std::string out;
    // A document is written as its xmlDecl, then its docTypeDecl, then its children.
    if (n->isDocument) {
        Value decl = n->get(act, "xmlDecl");
        Value doctype = n->get(act, "docTypeDecl");
        if (!decl.isNullish()) out += toString(act, decl);
        if (!doctype.isNullish()) out += toString(act, doctype);
    }
    nodeToString(act, n, out);
    return Value(out);
}

// XML ---------------------------------------------------------------------------------------------------

Value xmlConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    // ignoreWhite is read from XML.prototype because the instance has no own value yet. status is
    // set only when a source is given; otherwise the prototype's 0 is inherited.
    XmlNode* doc = newNode(act.vm, act.vm.xmlProto, 1);
    doc->isDocument = true;
    doc->attributes = act.vm.newObject();
    if (!args.empty() && !args[0].isNullish()) {
        Value ignore = act.vm.xmlProto->get(act, "ignoreWhite");
        int status = parseInto(act, doc, toString(act, args[0]), toBoolean(act, ignore));
        doc->set(act, "status", Value(double(status)));
    }
    return Value(static_cast<Object*>(doc));
}

Value parseXml(Activation& act, Object* self, std::vector<Value>& args)
{
    XmlNode* doc = asNode(self);
    if (!doc) return Value();
    // Old children are unlinked so they can be appended elsewhere. idMap is kept, and this parse
    // adds to it.
    for (auto* c : doc->children) c->parent = nullptr;
    doc->children.clear();
    // Read through the document, so an instance's own ignoreWhite applies.
    int status = parseInto(act, doc, toString(act, arg(args, 0)), toBoolean(act, doc->get(act, "ignoreWhite")));
    syncChildArray(doc);
    doc->set(act, "status", Value(double(status)));
    return Value();
}

Value createElement(Activation& act, Object*, std::vector<Value>& args)
{
    // The node gets XMLNode.prototype, not XML.prototype, whichever document it was made on.
    XmlNode* n = newNode(act.vm, act.vm.xmlNodeProto, 1);
    n->hasName = true;
    n->name = toString(act, arg(args, 0));
    n->attributes = act.vm.newObject();
    return Value(static_cast<Object*>(n));
}

Value createTextNode(Activation& act, Object*, std::vector<Value>& args)
{
    XmlNode* n = newNode(act.vm, act.vm.xmlNodeProto, 3);
    n->hasValue = true;
    n->value = toString(act, arg(args, 0));
    n->attributes = act.vm.newObject();
    return Value(static_cast<Object*>(n));
}

Value xmlOnData(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    const Value& src = arg(args, 0);
    // An undefined source marks a failed load, and onLoad is called with false.
    if (src.isUndefined()) {
        act.vm.callMethod(act, self, "onLoad", {Value(false)});
        return Value();
    }
    std::vector<Value> parseArgs{src};
    // Goes through callMethod, so a script's own parseXML or onLoad is used. loaded is set before
    // onLoad runs, so the handler sees true.
    act.vm.callMethod(act, self, "parseXML", parseArgs);
    self->set(act, "loaded", Value(true));
    act.vm.callMethod(act, self, "onLoad", {Value(true)});
    return Value();
}

/// Reads `url` for `target` (an XML document or any object): target.onData hears it on the next frame end.
Value xmlLoad(Activation& act, Object* self, std::vector<Value>& args)
{
    // Returns false without a URL. True only means the load was started.
    if (!self || args.empty()) return Value(false);
    startTextLoad(act, self, toString(act, args[0]));
    return Value(true);
}

// Nothing is sent; the answer is read like load() would, into the target object.
Value xmlSendAndLoad(Activation& act, Object* self, std::vector<Value>& args)
{
    Object* target = arg(args, 1).object();
    // The answer goes to the second argument, which must be an object.
    if (!self || args.empty() || !target) return Value(false);
    startTextLoad(act, target, toString(act, args[0]));
    return Value(true);
}

Value xmlLoadedGet(Activation&, Object* self, std::vector<Value>&)
{
    XmlNode* n = asNode(self);
    // Objects that are not nodes read undefined.
    return n ? n->loaded : Value();
}

Value xmlLoadedSet(Activation&, Object* self, std::vector<Value>& args)
{
    if (XmlNode* n = asNode(self)) n->loaded = arg(args, 0);
    return Value();
}

// Used for addRequestHeader and send, which do nothing and return undefined.
Value noop(Activation&, Object*, std::vector<Value>&) { return Value(); }

Value getNamespaceForPrefix(Activation& act, Object* self, std::vector<Value>& args)
{
    XmlNode* n = asNode(self);
    // Null when the prefix is undeclared or no argument is given.
    if (!n || args.empty()) return Value::null();
    return namespaceForPrefix(act, n, toString(act, args[0]));
}

Value getPrefixForNamespace(Activation& act, Object* self, std::vector<Value>& args)
{
    XmlNode* n = asNode(self);
    if (!n || args.empty()) return Value::null();
    const std::string uri = toString(act, args[0]);
    Value out = Value::null();
    // The first declaration, nearest node first, whose value equals the URI. A default declaration
    // gives "".
    findNamespaceDeclaration(n, [&](const std::string& declared, const Property& p) {
        if (toString(act, p.value) != uri) return false;
        out = Value(declared);
        return true;
    });
    return out;
}

} // namespace

void installXmlClasses(Vm& vm)
{
    Object* nodeProto = vm.newObject();
    // Stored before any node is made, because newNode and parseInto take the prototype from the
    // Vm.
    vm.xmlNodeProto = nodeProto;
    FunctionObject* nodeCtor = vm.newClass(nullptr, nodeConstruct, nodeProto);
    vm.defineMethods(nodeProto, {
        {"appendChild", appendChild, 0}, {"insertBefore", insertBefore, 0}, {"removeNode", removeNode, 0},
        {"cloneNode", cloneNodeFn, 0}, {"hasChildNodes", hasChildNodes, 0}, {"toString", nodeToStringFn, 0},
        {"getNamespaceForPrefix", getNamespaceForPrefix, 0}, {"getPrefixForNamespace", getPrefixForNamespace, 0},
    });
    vm.global->define("XMLNode", Value(static_cast<Object*>(nodeCtor)), DontEnum);

    // XML.prototype inherits from XMLNode.prototype, so documents have every node method as well.
    Object* proto = vm.newObject(nodeProto);
    vm.xmlProto = proto;
    FunctionObject* ctor = vm.newClass(nullptr, xmlConstruct, proto);
    vm.defineMethods(proto, {
        {"parseXML", parseXml, 0}, {"createElement", createElement, 0}, {"createTextNode", createTextNode, 0},
        {"load", xmlLoad, 0}, {"sendAndLoad", xmlSendAndLoad, 0}, {"onData", xmlOnData, 0},
        {"getBytesLoaded", textLoadBytesLoaded, 0}, {"getBytesTotal", textLoadBytesTotal, 0},
        {"addRequestHeader", noop, 0}, {"send", noop, 0},
    });
    // Inherited default: documents ignore whitespace only after a script sets this.
    proto->define("ignoreWhite", Value(false));
    proto->define("contentType", Value("application/x-www-form-urlencoded"));
    // An accessor whose natives keep the value in XmlNode::loaded.
    Property& loaded = proto->props().add("loaded");
    loaded.getter = vm.newNative(xmlLoadedGet);
    loaded.setter = vm.newNative(xmlLoadedSet);
    // Inherited 0 until a parse on the document sets its own status.
    proto->define("status", Value(0.0));
    vm.global->define("XML", Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace zv::avm1
