/*
 * Works on a page's object tree. PlaceOf and ObjectAt turn an object into its chain of child
 * indexes and back. The payload pair writes copied objects into one length-prefixed block and
 * reads them back. The paste helpers pick a container and a position for what was read, and
 * objects are renamed so no two siblings share a name, down through their children.
 */
#include "editor/objects.h"

#include "base/stream.h"
#include "base/text.h"
#include "model/codes.h"

#include <algorithm>
#include <limits>

namespace orv::editor {

using model::TAuObject;
using model::TAuObjectKind;

ObjectPlace PlaceOf(const TAuObject& obj) {
    ObjectPlace place;
    // Each step records the object's index in its parent; the walk runs bottom-up, so reversing
    // gives top-down order: child 2 of the root's child 0 becomes {0, 2}.
    for (const TAuObject* o = &obj; o->Parent(); o = o->Parent())
        place.push_back(static_cast<size_t>(o->Parent()->IndexOf(o)));
    std::reverse(place.begin(), place.end());
    return place;
}

TAuObject* ObjectAt(TAuObject& root, const ObjectPlace& place) {
    TAuObject* o = &root;
    for (size_t i : place) {
        // An index past the children ends the walk with null rather than reading out of range.
        if (i >= o->ChildCount())
            return nullptr;
        o = &o->Child(i);
    }
    return o;
}

std::vector<const TAuObject*> CopyCandidates(const TAuObject& parent) {
    std::vector<const TAuObject*> out;
    for (const auto& c : parent.Children())
        if (c->Selected && c->Kind() != TAuObjectKind::TabSheet)
            out.push_back(c.get());
    return out;
}

bool WriteObjectsPayload(const std::vector<const TAuObject*>& objects, std::vector<uint8_t>& out,
                         Reporter& r) {
    out.clear();
    MemoryStream m;
    m.WriteI32(0); // N, filled in below
    m.WriteI32(static_cast<int32_t>(objects.size()));
    for (const TAuObject* o : objects)
        if (!model::WriteObjectRecord(m, *o, r))
            return false;
    // N counts everything after its own four bytes: the count field and all the records.
    int64_t n = m.Size() - 4;
    if (n > std::numeric_limits<int32_t>::max())
        return false;
    m.Seek(0);
    m.WriteI32(static_cast<int32_t>(n));
    out = std::move(m.Data());
    return true;
}

bool ReadObjectsPayload(const uint8_t* data, size_t size, const TAuObject* container,
                        std::vector<std::unique_ptr<TAuObject>>& out, Reporter& r) {
    // At most eight bytes are given to the header stream, so a block shorter than that fails in
    // the reads below and is reported as damage.
    MemoryStream head(data, std::min<size_t>(size, 8));
    int32_t n = 0, count = 0;
    try {
        n = head.ReadI32();
        count = head.ReadI32();
    } catch (const std::exception&) {
        r.ReportDataVersionError();
        return false;
    }
    // N counts the bytes after itself; every record takes at least one byte.
    if (n < 4 || static_cast<uint64_t>(n) > size - 4 || count < 0 || count > n - 4) {
        r.ReportDataVersionError();
        return false;
    }
    MemoryStream body(data + 8, static_cast<size_t>(n) - 4);
    for (int32_t i = 0; i < count; ++i) {
        auto obj = std::make_unique<TAuObject>();
        if (!model::ReadObjectRecord(body, *obj, container, r))
            return false;
        out.push_back(std::move(obj));
    }
    return true;
}

TAuObject* PasteContainer(TAuObject& selected) {
    switch (selected.Kind()) {
    case TAuObjectKind::Panel:
    case TAuObjectKind::TabSheet:
    case TAuObjectKind::GroupBox:
    case TAuObjectKind::ScrollBox:
        return &selected;
    default:
        return selected.Parent() ? selected.Parent() : &selected;
    }
}

void PlacePasted(TAuObject& obj, int32_t offset, int32_t width, int32_t height) {
    // In 64 bits: stored positions may be anywhere in the int32 range.
    int64_t left = int64_t{obj.Left} + offset;
    int64_t top = int64_t{obj.Top} + offset;
    // Example: Left 100, offset 8, Width 50 in a container 120 wide gives 108, pulled back to 70;
    // an object wider than its container goes negative here and is clamped to 0 below.
    if (left + obj.Width > width)
        left = int64_t{width} - obj.Width;
    if (top + obj.Height > height)
        top = int64_t{height} - obj.Height;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    obj.Left = static_cast<int32_t>(std::clamp<int64_t>(left, 0, kMax));
    obj.Top = static_cast<int32_t>(std::clamp<int64_t>(top, 0, kMax));
}

Spot FreeGridSpot(const std::vector<Bounds>& taken, int32_t width, int32_t height,
                  int32_t areaWidth, int32_t areaHeight, int32_t gridX, int32_t gridY) {
    // Steps and sizes below 1 count as 1, so the scan always advances.
    const int64_t gx = std::max(gridX, 1), gy = std::max(gridY, 1);
    const int64_t w = std::max(width, 1), h = std::max(height, 1);
    auto overlaps = [&](int64_t x, int64_t y) {
        for (const Bounds& b : taken) {
            if (b.width <= 0 || b.height <= 0)
                continue; // covers no pixel
            // Intervals are half-open: a box ending at x = 20 and a candidate starting at 20 only
            // touch.
            if (x < int64_t{b.left} + b.width && b.left < x + w && y < int64_t{b.top} + b.height &&
                b.top < y + h)
                return true;
        }
        return false;
    };
    // Example: with taken {0, 0, 20, 20}, a 10-wide object and gridX 8, x = 0, 8 and 16 overlap,
    // so (24, 0) is returned.
    for (int64_t y = 0; y + h <= areaHeight; y += gy)
        for (int64_t x = 0; x + w <= areaWidth; x += gx)
            if (!overlaps(x, y))
                return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return {};
}

bool IsUsableObjectName(const std::string& name) {
    return !name.empty() && name.find(" - ") == std::string::npos;
}

namespace {

bool NameTaken(const TAuObject* parent, const TAuObject& self, const std::string& name) {
    if (!parent)
        return false;
    for (const auto& c : parent->Children())
        if (c.get() != &self && SameTextAscii(c->Name, name))
            return true;
    return false;
}

// The stem a name is numbered from: the name without the number it ends
// in ("BlueButton" of "BlueButton2"), or the kind's name when nothing else
// is left or the name cannot be used.
std::string NameStem(const TAuObject& obj) {
    std::string stem = obj.Name;
    // Trailing digits only: "Button12" gives "Button", while "123" leaves nothing and the kind's
    // name is used.
    while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9')
        stem.pop_back();
    if (!IsUsableObjectName(obj.Name) || !IsUsableObjectName(stem))
        return model::KindName(obj.Kind());
    return stem;
}

} // namespace

void MakeNamesUnique(TAuObject& obj) {
    const TAuObject* parent = obj.Parent();
    if (!IsUsableObjectName(obj.Name) || NameTaken(parent, obj, obj.Name)) {
        std::string base = NameStem(obj);
        // Numbers count up from 1: with siblings Button1 and Button2, a second Button1 becomes
        // Button3.
        for (int n = 1;; ++n) {
            std::string name = base + IntToStr(n);
            if (!NameTaken(parent, obj, name)) {
                obj.Name = name;
                break;
            }
        }
    }
    for (const auto& c : obj.Children())
        MakeNamesUnique(*c);
}

bool LoadObjectInto(TAuObject& obj, const std::string& file, Reporter& r) {
    if (!model::LoadObjectFile(obj, file, r))
        return false;
    // MakeNamesUnique runs on obj's children only, not on obj itself.
    for (const auto& c : obj.Children())
        MakeNamesUnique(*c);
    return true;
}

} // namespace orv::editor
