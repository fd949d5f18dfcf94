/*
 * Builds JSON text for the page description. JsonQuote escapes one string, and JsonWriter adds
 * values to out_ as the calls come. The writer keeps one flag per open object or array in open_,
 * and afterKey_ marks that the next value belongs to a Key. Each Begin call needs a matching End,
 * since End pops open_.
 */
#include "webpub/json.h"

namespace orv::webpub {

std::string JsonQuote(std::string_view s) {
    static const char* const kHex = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            continue;
        }
        // U+2028 and U+2029 (E2 80 A8 / E2 80 A9).
        if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(s[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
            // The three bytes become one six-character escape, and i skips the two bytes that
            // follow.
            out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    out += '"';
    return out;
}

// A value right after Key takes no comma. Otherwise the innermost container's '0' turns to '1' at
// its first member, and each later member gets a comma: for [1,2], Int(1) sets '1' and Int(2)
// writes ','.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!open_.empty()) {
        if (open_.back() == '1')
            out_ += ',';
        open_.back() = '1';
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    open_ += '0';
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    open_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    open_ += '0';
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    open_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    out_ += JsonQuote(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::Text(std::string_view ansi) {
    return Utf8(toUtf8_(ansi));
}

JsonWriter& JsonWriter::Utf8(std::string_view utf8) {
    BeforeValue();
    out_ += JsonQuote(utf8);
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

// The text is spliced in as it stands and must already be valid JSON.
JsonWriter& JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    out_ += json;
    return *this;
}

} // namespace orv::webpub
