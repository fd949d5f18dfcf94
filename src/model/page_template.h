// Page template files: a whole page (window settings, menu, status bar and
// object tree) with a 128 x 96 preview picture, kept in the editor's page
// template group folders.
//
// Layout: int32 magic, int32 P (the preview's offset from the start of the
// file), the page record exactly as the page host writes it, and from P to
// the end the preview as a BMP file. The framing is the object template's
// (see object_template.h); only the magic, the body and the codes differ.
#pragma once

#include "base/report.h"
#include "base/stream.h"
#include "gfx/codecs.h"
#include "model/page.h"

#include <functional>
#include <string>
#include <vector>

namespace orv::model {

inline constexpr int32_t kPageTemplateMagic = 234568230; // 0x0DFB3A26
// The preview's size, in pixels (the page template dialog's thumbnails).
inline constexpr int kPagePreviewWidth = 128, kPagePreviewHeight = 96;

namespace code {
inline constexpr int kWritePageTemplate = 109;
inline constexpr int kReadPageTemplate = 110;
inline constexpr int kReadPageTemplatePreview = 111;
} // namespace code

// Writes a template from the start of s. Nothing is written without a
// preview; a page that cannot be written leaves s incomplete.
bool WritePageTemplate(Stream& s, const TPageRecord& page, const gfx::Image& preview,
                       const std::string& name, Reporter& r);
// The same into a file, written beside it and moved over it when complete.
bool SavePageTemplate(const std::string& file, const TPageRecord& page, const gfx::Image& preview,
                      Reporter& r);

// The bytes of the page record in a template: a wrong magic shows "File
// format error."; a file too short, a preview offset outside the file or
// before the header's end is reported with code 110 and the name. The
// record itself is not checked here.
bool FindPageTemplateRecord(const uint8_t* data, size_t size, const std::string& name, Reporter& r,
                            size_t& begin, size_t& end);

// Reads the template's page into page: the record must fill the bytes
// between the header and the preview exactly. It is built in a fresh
// record that replaces page only when all of it was read, and page keeps
// its own caption (a template never renames the page it is loaded into).
// One report for each failure.
bool ReadPageTemplate(const uint8_t* data, size_t size, TPageRecord& page, const std::string& name,
                      Reporter& r);
bool LoadPageTemplate(const std::string& file, TPageRecord& page, Reporter& r);
// The checked page record bytes of a template file, for a page window that
// loads them itself; reports as ReadPageTemplate.
bool LoadPageTemplateRecord(const std::string& file, std::vector<uint8_t>& record, Reporter& r);

// The preview, decoded; false without a message for bytes that are no page
// template or hold no readable preview.
bool ReadPageTemplatePreview(const uint8_t* data, size_t size, gfx::Image& preview);
bool LoadPageTemplatePreview(const std::string& file, gfx::Image& preview);

// Where a page picture of sw x sh pixels goes in a 128 x 96 thumbnail: fitted
// into 123 x 91 without enlarging it, keeping its proportions (rounded to
// the nearest pixel, halves to even), centred.
struct ThumbnailPlace {
    int left = 0, top = 0, width = 0, height = 0;
};
ThumbnailPlace FitPageThumbnail(int sw, int sh);

// The 128 x 96 thumbnail of a picture of a page: white, outlined in light
// grey, with the picture fitted and centred by FitPageThumbnail and scaled
// down by averaging.
gfx::Image ComposePageThumbnail(const gfx::Image& page);

} // namespace orv::model
