// Object commands on the model: the clipboard payload of copied objects,
// where pasted objects go and land, the names they take, and object files.
#pragma once

#include "base/report.h"
#include "model/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::editor {

// The clipboard format's registered name.
inline constexpr const char* kClipboardFormatName = "OrvexaObjects";
// Each paste of one copy lands this much further right and down.
inline constexpr int kPasteStep = 8;

// Where an object stands below its page's root: its index among its
// siblings at each level, from the top. Unlike a name path it tells apart
// two siblings of the same name, and it holds for a copy of the page
// written and read back (records keep their order). Empty for the root.
using ObjectPlace = std::vector<size_t>;
ObjectPlace PlaceOf(const model::TAuObject& obj);
// The object at place below root (root itself for an empty place), or null
// when there is none.
model::TAuObject* ObjectAt(model::TAuObject& root, const ObjectPlace& place);

// The objects Copy takes: the selected children of parent in children
// order, TabSheets left out (a sheet lives only inside its notebook).
std::vector<const model::TAuObject*> CopyCandidates(const model::TAuObject& parent);

// The clipboard block: int32 N (the bytes that follow), int32 count, then
// the object records. False after reporting when a record cannot be
// written; out is then left empty.
bool WriteObjectsPayload(const std::vector<const model::TAuObject*>& objects,
                         std::vector<uint8_t>& out, Reporter& r);

// Reads a clipboard block. N and the count are checked against the bytes
// present before anything is read; each record is read into a fresh object
// and appended to out only when read in full (children included). Returns
// false on the first record that fails (reported), or on a damaged header
// (reported as data damage); the records read before it stay in out.
bool ReadObjectsPayload(const uint8_t* data, size_t size, const model::TAuObject* container,
                        std::vector<std::unique_ptr<model::TAuObject>>& out, Reporter& r);

// The container a paste goes into: the object itself when it holds others
// (Panel, TabSheet, GroupBox, ScrollBox), otherwise its parent.
model::TAuObject* PasteContainer(model::TAuObject& selected);

// Places a pasted object offset pixels right of and below where the
// original was (each paste of one copy offsets a step further), so the copy
// shows beside the original and a group keeps its layout; kept inside a
// container of width x height where it fits, and never left of or above 0.
void PlacePasted(model::TAuObject& obj, int32_t offset, int32_t width, int32_t height);

// Where a new object of width x height goes when no point was chosen: the
// first grid point (multiples of gridX and gridY), scanning rows from the
// top and each row from the left, at which it lies inside an area of
// areaWidth x areaHeight and overlaps none of taken (edges may touch); the
// top-left grid point (0, 0) when there is none.
struct Spot {
    int32_t left = 0;
    int32_t top = 0;
};
struct Bounds {
    int32_t left = 0, top = 0, width = 0, height = 0;
};
Spot FreeGridSpot(const std::vector<Bounds>& taken, int32_t width, int32_t height,
                  int32_t areaWidth, int32_t areaHeight, int32_t gridX, int32_t gridY);

// A name an object may have: not empty and free of " - ", which joins the
// names of an object's path in actions.
bool IsUsableObjectName(const std::string& name);

// Gives obj (already among its parent's children) a name no sibling has,
// keeping its own when that is usable and free, else its kind's name and
// the smallest free number; objects below it get the same treatment among
// their own siblings.
void MakeNamesUnique(model::TAuObject& obj);

// Load Object from File into the selected object: the file's object is read
// into a fresh record and replaces obj's content only when read in full;
// obj keeps its name and place, and the names below it are made usable.
bool LoadObjectInto(model::TAuObject& obj, const std::string& file, Reporter& r);

} // namespace orv::editor
