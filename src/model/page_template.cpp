/*
 * Reads and writes page templates through the shared template framing, with the page record as the
 * body, and makes their 128 x 96 preview pictures. Reading finds the record between the 8-byte
 * header and the preview offset, reads it into a scratch page, and checks that it used exactly
 * those bytes. The thumbnail functions fit a page picture inside a framed white image and do not
 * depend on the file functions.
 */
#include "model/page_template.h"

#include "model/codes.h"
#include "model/object_template.h"

#include "gfx/stretch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orv::model {

bool WritePageTemplate(Stream& s, const TPageRecord& page, const gfx::Image& preview,
                       const std::string& name, Reporter& r) {
    return WriteTemplate(
        s, kPageTemplateMagic, [&](Stream& body) { return WritePageRecord(body, page, r); },
        preview, code::kWritePageTemplate, name, r);
}

bool SavePageTemplate(const std::string& file, const TPageRecord& page, const gfx::Image& preview,
                      Reporter& r) {
    MemoryStream m;
    if (!WritePageTemplate(m, page, preview, file, r))
        return false;
    return SaveTemplateBytes(file, m.Data(), code::kWritePageTemplate, r);
}

bool FindPageTemplateRecord(const uint8_t* data, size_t size, const std::string& name, Reporter& r,
                            size_t& begin, size_t& end) {
    // Data shorter than the header is reported as damaged, not as a wrong format.
    if (!data || size < 8) {
        r.ReportDamagedFile(code::kReadPageTemplate, name);
        return false;
    }
    ViewStream head(data, 8);
    if (head.ReadI32() != kPageTemplateMagic) {
        r.Show(msg::kObjectFileFormat, msg::kErrorCaption, mb::kIconError | mb::kOk);
        return false;
    }
    int32_t p = head.ReadI32();
    // The stored offset is only trusted inside the file and after the
    // header: the record lies in [8, P) and the preview in [P, size).
    if (p <= 8 || static_cast<size_t>(p) > size) {
        r.ReportDamagedFile(code::kReadPageTemplate, name);
        return false;
    }
    begin = 8;
    end = static_cast<size_t>(p);
    return true;
}

bool ReadPageTemplate(const uint8_t* data, size_t size, TPageRecord& page, const std::string& name,
                      Reporter& r) {
    size_t begin = 0, end = 0;
    if (!FindPageTemplateRecord(data, size, name, r, begin, end))
        return false;
    ViewStream body(data + begin, end - begin);
    TPageRecord fresh;
    if (!ReadPageRecord(body, fresh, r))
        return false;
    // Bytes left between the record's end and the preview mean the record and the offset disagree,
    // so the file counts as damaged even though the record itself read.
    if (body.Position() != body.Size()) {
        r.ReportDamagedFile(code::kReadPageTemplate, name);
        return false;
    }
    // The caller's caption is carried into the fresh page before it replaces page.
    fresh.Caption = page.Caption;
    page = std::move(fresh);
    return true;
}

bool LoadPageTemplate(const std::string& file, TPageRecord& page, Reporter& r) {
    std::vector<uint8_t> bytes;
    if (!ReadTemplateFile(file, bytes)) {
        r.ReportFileError(code::kReadPageTemplate, file);
        return false;
    }
    return ReadPageTemplate(bytes.data(), bytes.size(), page, file, r);
}

bool LoadPageTemplateRecord(const std::string& file, std::vector<uint8_t>& record, Reporter& r) {
    std::vector<uint8_t> bytes;
    if (!ReadTemplateFile(file, bytes)) {
        r.ReportFileError(code::kReadPageTemplate, file);
        return false;
    }
    // Read once here so that a damaged record is refused before the window
    // drops the page it holds.
    TPageRecord check;
    // The record is read in full as a check, and then its raw bytes are taken. The second search
    // cannot fail, because the same bytes already passed it inside ReadPageTemplate.
    if (!ReadPageTemplate(bytes.data(), bytes.size(), check, file, r))
        return false;
    size_t begin = 0, end = 0;
    FindPageTemplateRecord(bytes.data(), bytes.size(), file, r, begin, end);
    record.assign(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                  bytes.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

bool ReadPageTemplatePreview(const uint8_t* data, size_t size, gfx::Image& preview) {
    return ReadTemplatePreview(kPageTemplateMagic, data, size, preview);
}

bool LoadPageTemplatePreview(const std::string& file, gfx::Image& preview) {
    std::vector<uint8_t> bytes;
    if (!ReadTemplateFile(file, bytes))
        return false;
    return ReadPageTemplatePreview(bytes.data(), bytes.size(), preview);
}

ThumbnailPlace FitPageThumbnail(int sw, int sh) {
    // Zero or negative sizes are treated as 1, so the divisions below never divide by zero.
    sw = std::max(sw, 1);
    sh = std::max(sh, 1);
    // The target box is 5 pixels smaller than the thumbnail in each direction, which keeps a
    // fitted picture off the outline.
    const int tw = kPagePreviewWidth - 5, th = kPagePreviewHeight - 5;
    // lrint rounds halves to even in the default rounding mode.
    auto scaled = [](int a, int b, int c) {
        return static_cast<int>(std::lrint(static_cast<double>(a) / b * c));
    };
    int w = sw, h = sh;
    // Example: 1000 x 600 fitted by height gives 152 x 91, which is still too wide, so it is
    // fitted by width instead: 123 x 74 (73.8 rounded), placed at left 2, top 11. A picture that
    // already fits keeps its size.
    if (sw > tw && sh > th) {
        w = scaled(th, sh, sw);
        h = th;
        if (w > tw) {
            w = tw;
            h = scaled(tw, sw, sh);
        }
    } else if (sh > th) {
        h = th;
        w = scaled(th, sh, sw);
    } else if (sw > tw) {
        w = tw;
        h = scaled(tw, sw, sh);
    }
    // A very thin picture can round to 0, as 10000 x 1 does in height; at least one pixel is kept.
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(kPagePreviewWidth - w) / 2, (kPagePreviewHeight - h) / 2, w, h};
}

gfx::Image ComposePageThumbnail(const gfx::Image& page) {
    gfx::Image out;
    out.width = kPagePreviewWidth;
    out.height = kPagePreviewHeight;
    const uint32_t white = 0xFFFFFFFFu, outline = 0xFFE6E6E6u;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, white);
    // A one-pixel outline on all four edges; an empty page gives just this frame.
    for (int x = 0; x < out.width; ++x)
        out.At(x, 0) = out.At(x, out.height - 1) = outline;
    for (int y = 0; y < out.height; ++y)
        out.At(0, y) = out.At(out.width - 1, y) = outline;
    if (page.Empty())
        return out;
    ThumbnailPlace at = FitPageThumbnail(page.width, page.height);
    gfx::StretchDraw(out, gfx::Rect{at.left, at.top, at.left + at.width, at.top + at.height}, page,
                     gfx::Rect{0, 0, page.width, page.height}, gfx::StretchFilter::Smooth, false);
    return out;
}

} // namespace orv::model
