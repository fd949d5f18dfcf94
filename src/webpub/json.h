// A small JSON writer for the web folder's page description. Strings are
// written as UTF-8 with every character a script element could misread
// escaped: "<", ">" and "&" as \u escapes, so the JSON can sit inside a
// script file or a script element without ending it, and U+2028/U+2029,
// which older script parsers take for line ends.
#pragma once

#include "base/utf8.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orv::webpub {

// Makes stored text fit for the page: the model's text is UTF-8, and an
// ill-formed sequence in it becomes U+FFFD (ToValidUtf8) so that the page
// description stays valid.
using Utf8Converter = std::function<std::string(std::string_view)>;

// A UTF-8 string as a quoted JSON string with the escapes above.
std::string JsonQuote(std::string_view utf8);

// Writes one JSON value with commas placed by the writer: Begin/End
// objects and arrays, Key before each member of an object.
class JsonWriter {
public:
    explicit JsonWriter(Utf8Converter toUtf8 = ToValidUtf8) : toUtf8_(std::move(toUtf8)) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);
    // Stored text, converted to UTF-8.
    JsonWriter& Text(std::string_view ansi);
    // Text that is already UTF-8 (names this program makes).
    JsonWriter& Utf8(std::string_view utf8);
    JsonWriter& Int(int64_t value);
    JsonWriter& Bool(bool value);
    // A value already written as JSON.
    JsonWriter& Raw(std::string_view json);

    const std::string& str() const { return out_; }

private:
    void BeforeValue();
    Utf8Converter toUtf8_;
    std::string out_;
    // One entry per open object or array: whether it has a member yet.
    std::string open_;
    bool afterKey_ = false;
};

} // namespace orv::webpub
