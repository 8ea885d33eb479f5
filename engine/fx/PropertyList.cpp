/*
 * Reads an XML property list into a map once, in parse, and then answers typed lookups from that
 * map. The readers are layered: getFloat and getInt go through number and add a finite and range
 * check, while getString looks at the stored text. A lookup that can't be met gives nullopt or the
 * caller's fallback instead of an error.
 */
#include "engine/fx/PropertyList.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

namespace engine {

namespace {
// Accepts text that is one number with optional white space around it: " 12 " gives 12, while
// "12px", "1 2" and blank text give nullopt. strtod also takes "inf" and "nan", so callers that
// need a finite value must test for it.
std::optional<double> toNumber(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    if (!*s) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == s || (end && *end)) return std::nullopt;
    return v;
}
}  // namespace

std::optional<PropertyList> PropertyList::parse(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return std::nullopt;
    PropertyList out;
    // Keys and values alternate; nested dicts and arrays are skipped over.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node v = k.next_sibling();
        if (!v) break;
        const char* tag = v.name();
        Value val;
        if (!std::strcmp(tag, "real") || !std::strcmp(tag, "integer")) {
            auto n = toNumber(v.child_value());
            // An unreadable number leaves the key out, so has() is false for it.
            if (!n) continue;
            val.isNumber = true;
            val.num = *n;
        } else if (!std::strcmp(tag, "true") || !std::strcmp(tag, "false")) {
            val.isNumber = true;
            val.num = tag[0] == 't' ? 1 : 0;
        } else if (!std::strcmp(tag, "string")) {
            val.text = v.child_value();
            // The text is kept beside the number: "07" reads as 7 through number and as "07"
            // through getString.
            if (auto n = toNumber(val.text.c_str())) {
                val.isNumber = true;
                val.num = *n;
            }
        } else {
            continue;
        }
        // A repeated key keeps the last value that could be read.
        out._values[k.child_value()] = std::move(val);
    }
    return out;
}

bool PropertyList::has(const std::string& key) const { return _values.count(key) != 0; }

std::optional<double> PropertyList::number(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end() || !it->second.isNumber) return std::nullopt;
    return it->second.num;
}

float PropertyList::getFloat(const std::string& key, float fallback, float lo, float hi) const {
    auto n = number(key);
    return n && std::isfinite(*n) && *n >= lo && *n <= hi ? static_cast<float>(*n) : fallback;
}

int PropertyList::getInt(const std::string& key, int fallback, int lo, int hi) const {
    auto n = number(key);
    // Checked as a double first: casting an out-of-range one is undefined.
    return n && std::isfinite(*n) && *n >= lo && *n <= hi ? static_cast<int>(*n) : fallback;
}

std::string PropertyList::getString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    // An empty string entry is not a number, so it returns "" and not the fallback. Numeric and
    // boolean entries carry no text and do give the fallback.
    if (it == _values.end() || (it->second.isNumber && it->second.text.empty())) return fallback;
    return it->second.text;
}

}  // namespace engine
