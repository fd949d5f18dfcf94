// The Button, ImageButton, Image, SimpleText and Bevel kinds: the family's
// entry in the factory and the pictures they draw.
#include "objects/buttons.h"

namespace orv::objects {

// Each of the five kinds' rows, indexed by the kind's integer value, gets that kind's factory;
// anything already in those rows is replaced.
void AddButtonKinds(KindRows& rows) {
    using K = model::TAuObjectKind;
    rows[static_cast<int>(K::Button)] = {&MakeKind<TAuStandardButton>};
    rows[static_cast<int>(K::ImageButton)] = {&MakeKind<TAuImageButton>};
    rows[static_cast<int>(K::Image)] = {&MakeKind<TAuImage>};
    rows[static_cast<int>(K::SimpleText)] = {&MakeKind<TAuSimpleText>};
    rows[static_cast<int>(K::Bevel)] = {&MakeKind<TAuBevel>};
}

// -------------------------------------------------------------- KindPicture

bool KindPicture::Update(const model::TPicture& source, bool transparent) {
    // Keying applies only to bitmaps, so for any other class a call with transparent true matches
    // one with false.
    const bool keyed = transparent && source.Class == model::PictureClass::Bitmap;
    const int cls = static_cast<int>(source.Class);
    const uint64_t hash = win::PictureFingerprint(source.Bytes);
    // The bytes' address, size and fingerprint must all match, so a buffer rewritten in place with
    // new content is decoded again.
    if (cls == cls_ && source.Bytes.data() == data_ && source.Bytes.size() == size_ &&
        hash == hash_ && keyed == keyed_)
        return !Empty();
    // The new identity is recorded even when decoding fails, so the same failing picture is not
    // decoded again on the next call.
    Reset();
    cls_ = cls;
    data_ = source.Bytes.data();
    size_ = source.Bytes.size();
    hash_ = hash;
    keyed_ = keyed;
    if (!picture_.Assign(source) || !keyed)
        return !Empty();
    gfx::Image pixels = picture_.Pixels();
    // The bottom-left pixel's colour is keyed out of a copy of the pixels, and that copy replaces
    // the decoded picture.
    gfx::KeyOutBottomLeft(pixels);
    picture_.AssignImage(pixels);
    return !Empty();
}

void KindPicture::Reset() {
    picture_.Clear();
    cls_ = -1;
    data_ = nullptr;
    size_ = 0;
    hash_ = 0;
    keyed_ = false;
}

} // namespace orv::objects
