// A small JSON reader for the tests of the web page folder: reads what the
// browser would read from project.js, with its own rules (not the writer's).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

// A parsed value whose type says which field holds it. Objects keep their members in reading order
// with duplicates included, so a lookup finds the first member of that name.
struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    bool Has(const std::string& key) const {
        for (const auto& m : members)
            if (m.first == key)
                return true;
        return false;
    }
    // The member of that name (a null value when there is none).
    const Json& operator[](const std::string& key) const {
        // One shared default that a missing key can return by reference without dangling. It is
        // Null because type defaults to Null.
        static const Json none;
        for (const auto& m : members)
            if (m.first == key)
                return m.second;
        return none;
    }
    const Json& operator[](size_t i) const {
        static const Json none;
        // An index past the end gives the same kind of null value instead of reading past the
        // items.
        return i < items.size() ? items[i] : none;
    }
    // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. A value that is not a number reads
    // as 0, since number defaults to 0.
    int Int() const { return static_cast<int>(number); }
};

class JsonReader {
public:
    // False when text is not exactly one JSON value (blanks around it).
    static bool Parse(const std::string& text, Json& out) {
        JsonReader r(text);
        r.Blanks();
        if (!r.Value(out, 0))
            return false;
        r.Blanks();
        // Text left after the trailing blanks fails: in "1 2", at_ stops before the "2".
        return r.at_ == text.size();
    }

private:
    explicit JsonReader(const std::string& s) : s_(s) {}

    void Blanks() {
        while (at_ < s_.size() &&
               (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t'))
            ++at_;
    }
    // Skips blanks before testing, so callers need not skip them. On a mismatch at_ is left after
    // the blanks.
    bool Eat(char c) {
        Blanks();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Matches at the current position without skipping blanks. compare clips at the end of the
    // text, so a short tail such as "tru" fails.
    bool Word(const char* w) {
        const std::string word(w);
        if (s_.compare(at_, word.size(), word) != 0)
            return false;
        at_ += word.size();
        return true;
    }
    // Encodes a code point as one to four UTF-8 bytes. For example, U+00E9 gives 0xC3 (0xC0 | 3)
    // and 0xA9 (0x80 | 0x29).
    static void Utf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Reads exactly four hex digits of either case, advancing as it goes.
    bool Hex4(uint32_t& v) {
        if (at_ + 4 > s_.size())
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[at_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    bool String(std::string& out) {
        if (!Eat('"'))
            return false;
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"')
                return true;
            // Raw control characters below 0x20 must be escaped, so a literal newline inside a
            // string fails.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size())
                return false;
            const char e = s_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                uint32_t v = 0;
                if (!Hex4(v))
                    return false;
                if (v >= 0xD800 && v < 0xDC00) {
                    uint32_t low = 0;
                    if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low >= 0xE000)
                        return false;
                    v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
                }
                Utf8(out, v);
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }
    bool Value(Json& v, int depth) {
        // Fails past 200 nested levels rather than recursing without bound.
        if (depth > 200)
            return false;
        Blanks();
        if (at_ >= s_.size())
            return false;
        const char c = s_[at_];
        if (c == '{') {
            ++at_;
            v.type = Json::Type::Object;
            // Eat skips blanks, so "{ }" is an empty object. A trailing comma, as in {"a":1,},
            // fails because String then needs a quote.
            if (Eat('}'))
                return true;
            do {
                std::pair<std::string, Json> m;
                Blanks();
                if (!String(m.first) || !Eat(':') || !Value(m.second, depth + 1))
                    return false;
                v.members.push_back(std::move(m));
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            ++at_;
            v.type = Json::Type::Array;
            if (Eat(']'))
                return true;
            do {
                Json item;
                if (!Value(item, depth + 1))
                    return false;
                v.items.push_back(std::move(item));
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') {
            v.type = Json::Type::String;
            return String(v.text);
        }
        if (Word("true")) {
            v.type = Json::Type::Bool;
            v.boolean = true;
            return true;
        }
        if (Word("false")) {
            v.type = Json::Type::Bool;
            return true;
        }
        // Sets nothing and relies on v still having its default Null type.
        if (Word("null"))
            return true;
        const char* begin = s_.c_str() + at_;
        char* end = nullptr;
        // strtod decides where the number ends, so forms it accepts beyond JSON, such as a leading
        // plus, are read as numbers too. The buffer ends in a NUL, which stops it at the end of
        // the text.
        v.number = std::strtod(begin, &end);
        if (end == begin)
            return false;
        v.type = Json::Type::Number;
        at_ += static_cast<size_t>(end - begin);
        return true;
    }

    // Refers to the caller's text, so the reader must not outlive it; Parse keeps both within one
    // call.
    const std::string& s_;
    size_t at_ = 0;
};

// The JSON value of project.js ("window.ORVEXA_PROJECT = <JSON>;").
inline bool ReadProjectScript(const std::string& script, Json& out) {
    // The prefix must match exactly, including the single spaces around "=".
    const std::string head = "window.ORVEXA_PROJECT = ";
    if (script.compare(0, head.size(), head) != 0)
        return false;
    // Only trailing CR and LF are ignored before the semicolon: "...};\r\n" passes, but a trailing
    // space fails.
    size_t end = script.find_last_not_of("\r\n");
    if (end == std::string::npos || script[end] != ';')
        return false;
    // Parses only the text between the prefix and the semicolon. Blanks before the semicolon are
    // allowed because Parse skips them.
    return JsonReader::Parse(script.substr(head.size(), end - head.size()), out);
}

} // namespace orv::test
