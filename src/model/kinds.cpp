/*
 * Builds each kind's default property block and moves whole blocks between a stream and memory.
 * One layout template is instantiated for the reader, writer and dumper. The free functions wrap a
 * walker around the stream and turn a failure into false.
 */
#include "model/kinds.h"

#include "model/codes.h"
#include "model/io.h"
#include "model/kind_layout.h"

#include <utility>

namespace orv::model {

using detail::Dumper;
using detail::Nest;
using detail::Reader;
using detail::Writer;
namespace minsize = detail::minsize;

TFxEffect KindTextEffect(const TFont& font) {
    TFxEffect e;
    e.Shadow.Enabled = true;
    e.Texture.Enabled = true;
    e.Gradual.StartColor = font.Color;
    e.Gradual.EndColor = color::kWhite;
    return e;
}

TFadeSettings FadeButtonFade() {
    TFadeSettings f;
    f.Alpha = 10;
    f.MouseAlphaEnabled = true;
    f.MouseOverAlpha = 50;
    f.MouseDownAlpha = 30;
    return f;
}

namespace {

template <size_t... I> TKindProps MakeProps(size_t k, std::index_sequence<I...>) {
    TKindProps out;
    ((k == I ? (out.emplace<I>(), 0) : 0), ...);
    return out;
}

} // namespace

TKindProps MakeKindProps(TAuObjectKind kind) {
    return MakeProps(static_cast<size_t>(kind), std::make_index_sequence<kKindCount>{});
}

int KindWriteCode(TAuObjectKind kind) {
    return FactsOf(kind).writeCode;
}
int KindReadCode(TAuObjectKind kind) {
    // For example, Panel writes 5477 and reads 5478.
    return FactsOf(kind).writeCode + 1;
}

namespace detail {

void KindBlock(Reader& io, TKindProps& props) {
    AnyBlock(io, props);
}
void KindBlock(Writer& io, TKindProps& props) {
    AnyBlock(io, props);
}
void KindBlock(Dumper& io, TKindProps& props) {
    AnyBlock(io, props);
}

} // namespace detail

bool WriteKindBlock(Stream& s, const TKindProps& props, Reporter& r, TextForm form) {
    Writer io(s, r, form);
    // The shared layout takes a non-const block; Run yields false once the failure has been
    // reported.
    return io.Run([&] { detail::KindBlock(io, const_cast<TKindProps&>(props)); });
}

bool ReadKindBlock(Stream& s, TAuObjectKind kind, TKindProps& props, Reporter& r) {
    Reader io(s, r);
    // Reading into a copy of the kind's defaults leaves props unchanged when the read fails.
    TKindProps tmp = MakeKindProps(kind);
    if (!io.Run([&] { detail::KindBlock(io, tmp); }))
        return false;
    props = std::move(tmp);
    return true;
}

} // namespace orv::model
