// Object template files: a ready-made object with its children and a
// small preview picture, kept in the editor's template group folders.
//
// Layout: int32 magic, int32 P (the preview's offset from the start of
// the file), the object record with its children as the record writer
// writes it, and from P to the end the preview as a BMP file.
#pragma once

#include "base/report.h"
#include "base/stream.h"
#include "gfx/codecs.h"
#include "model/object.h"

#include <functional>
#include <string>
#include <vector>

namespace orv::model {

inline constexpr int32_t kObjectTemplateMagic = 134568230; // 0x08055926
// The preview's size, in pixels.
inline constexpr int kTemplatePreviewWidth = 64, kTemplatePreviewHeight = 48;

namespace code {
inline constexpr int kWriteObjectTemplate = 106;
inline constexpr int kReadObjectTemplate = 107;
inline constexpr int kReadObjectTemplatePreview = 108;
} // namespace code

// Writes a template from the start of s. Nothing is written without a
// preview. A record that cannot be written leaves the stream incomplete
// (the record writer has reported why); a stream failure is reported with
// code 106 and the name given.
bool WriteObjectTemplate(Stream& s, const TAuObject& obj, const gfx::Image& preview,
                         const std::string& name, Reporter& r);
// The same into a file, written beside it and moved over it when complete.
bool SaveObjectTemplate(const std::string& file, const TAuObject& obj, const gfx::Image& preview,
                        Reporter& r);

// Reads the template's object into obj (built in a fresh record and moved
// into obj only when the whole record was read). parent is where the
// object will go, for the record's structural checks. A wrong magic shows
// "File format error."; a damaged file is reported with code 107.
bool ReadObjectTemplate(Stream& s, TAuObject& obj, const TAuObject* parent, const std::string& name,
                        Reporter& r);
bool LoadObjectTemplate(const std::string& file, TAuObject& obj, const TAuObject* parent,
                        Reporter& r);

// The preview of a template, decoded; false without a message for bytes
// that are no object template or hold no readable preview.
bool ReadObjectTemplatePreview(const uint8_t* data, size_t size, gfx::Image& preview);
bool LoadObjectTemplatePreview(const std::string& file, gfx::Image& preview);

// The name of a new template: base followed by the smallest number from 1
// up, three digits with leading zeros (more when needed), for which exists
// answers false.
std::string NextTemplateName(const std::string& base,
                             const std::function<bool(const std::string&)>& exists);

// What the object and page template files share: the int32 magic, the
// int32 offset P of the preview, the body written by writeBody, and the
// preview as a BMP file from P to the end.
//
// Writes a template from the start of s; false without a preview or when
// writeBody fails (it reports why); a stream failure is reported with
// writeCode and the name given.
bool WriteTemplate(Stream& s, int32_t magic, const std::function<bool(Stream&)>& writeBody,
                   const gfx::Image& preview, int writeCode, const std::string& name, Reporter& r);
// Writes bytes to a file beside it and moves that over it when complete;
// a failure is reported with writeCode and leaves the old file.
bool SaveTemplateBytes(const std::string& file, const std::vector<uint8_t>& bytes, int writeCode,
                       Reporter& r);
// A whole template file; false when it cannot be read or is too large.
bool ReadTemplateFile(const std::string& file, std::vector<uint8_t>& bytes);
// The preview of a template whose magic is magic; false without a message.
bool ReadTemplatePreview(int32_t magic, const uint8_t* data, size_t size, gfx::Image& preview);

} // namespace orv::model
