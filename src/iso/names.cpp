#include "iso/names.h"

#ifdef _WIN32
#include "base/ansi.h"
#endif

#include "base/text.h"
#include "iso/udf.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <type_traits>

namespace orv::iso {
namespace {

constexpr size_t kPrimaryBase = 8;
constexpr size_t kPrimaryExt = 3;

bool IsDChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string ToDChars(const std::u16string& s, size_t max) {
    std::string out;
    for (char16_t u : s) {
        if (out.size() == max)
            break;
        char c = u < 0x80 ? static_cast<char>(u) : '_';
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out += IsDChar(c) ? c : '_';
    }
    return out;
}

// Splits an identifier into the part before the extension, the extension
// (with its dot, empty for none) and the version suffix (";1" or empty).
template <class S> struct Parts { S base, ext, version; };

template <class S> Parts<S> Split(const S& id, bool dir) {
    Parts<S> p;
    S rest = id;
    if (!dir && rest.size() >= 2 && rest[rest.size() - 2] == ';') {
        p.version = rest.substr(rest.size() - 2);
        rest.resize(rest.size() - 2);
    }
    size_t dot = dir ? S::npos : rest.rfind(static_cast<typename S::value_type>('.'));
    if (dot == S::npos) {
        p.base = rest;
    } else {
        p.base = rest.substr(0, dot);
        p.ext = rest.substr(dot);
    }
    return p;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// The length of the first n units of s that does not split a pair of
// surrogates.
template <class S> size_t CutAt(const S& s, size_t n) {
    if constexpr (std::is_same_v<S, std::u16string>) {
        if (n > 0 && n < s.size() && IsHighSurrogate(s[n - 1]))
            --n;
    }
    return std::min(n, s.size());
}

std::string Folded(const std::string& s) {
    std::string out = s;
    for (auto& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}
std::u16string Folded(const std::u16string& s) {
    return FoldCase(s);
}

template <class S> S Suffix(char mark, int n) {
    std::string t = mark + std::to_string(n);
    return S(t.begin(), t.end());
}

// Gives every clashing name but the first a mark and a number before its
// extension; a name as it came keeps it, so a generated name never takes
// one that a later entry holds already. Names for which keep is false
// come last, so a name as it came is never numbered for their sake.
// maxBase limits the part before the extension (primary names); maxTotal
// gives the limit of the whole identifier for a name (Joliet and UDF).
template <class S, class MaxTotal>
void MakeUnique(std::vector<S>& names, const std::vector<bool>& dirs, const std::vector<bool>& keep,
                char mark, size_t maxBase, MaxTotal maxTotal) {
    std::set<S> taken;
    for (const S& n : names)
        taken.insert(Folded(n));
    std::vector<size_t> order;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < names.size(); ++i)
            if ((i < keep.size() && !keep[i]) == (pass == 1))
                order.push_back(i);
    std::set<S> kept;
    // The next number to try for each clashing name, so that many names
    // clashing on one stem take linear time.
    std::map<S, int> next;
    for (size_t i : order) {
        S key = Folded(names[i]);
        if (kept.insert(key).second)
            continue;
        Parts<S> p = Split(names[i], dirs[i]);
        const size_t total = maxTotal(p.base + p.ext);
        int& n = next.try_emplace(key, 1).first->second;
        for (;; ++n) {
            S suffix = Suffix<S>(mark, n);
            size_t room =
                std::min(maxBase, total - std::min(total, p.ext.size() + p.version.size()));
            if (suffix.size() > room)
                break; // cannot happen with the limits in use
            S candidate =
                p.base.substr(0, CutAt(p.base, room - suffix.size())) + suffix + p.ext + p.version;
            if (taken.insert(Folded(candidate)).second) {
                kept.insert(Folded(candidate));
                names[i] = candidate;
                break;
            }
        }
    }
}

// Shortens a name to max units keeping its extension (the part after the
// last dot, when it is short: a long "extension" is part of the name).
std::u16string Shortened(const std::u16string& u, bool dir, size_t max, size_t maxExt) {
    if (u.size() <= max)
        return u;
    size_t dot = dir ? std::u16string::npos : u.rfind(u'.');
    std::u16string ext = dot == std::u16string::npos ? u"" : u.substr(dot);
    if (ext.size() > maxExt)
        ext.clear();
    return u.substr(0, CutAt(u, max - ext.size())) + ext;
}

} // namespace

std::u16string NameToUtf16(const std::string& name) {
    std::u16string out;
#ifdef _WIN32
    // The name's bytes are the ANSI code page's: the platform converts them.
    std::wstring w = Widen(name);
    for (size_t i = 0; i < w.size(); ++i) {
        char16_t c = static_cast<char16_t>(w[i]);
        if (IsHighSurrogate(c) && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            out += c;
            out += static_cast<char16_t>(w[++i]);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            c = u'_';
        out += c;
    }
#else
    const auto* s = reinterpret_cast<const unsigned char*>(name.data());
    size_t n = name.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = s[i];
        size_t len = b < 0x80             ? 1
                     : (b & 0xE0) == 0xC0 ? 2
                     : (b & 0xF0) == 0xE0 ? 3
                     : (b & 0xF8) == 0xF0 ? 4
                                          : 0;
        char32_t cp = 0;
        bool valid = len != 0 && i + len <= n;
        if (valid) {
            cp = len == 1 ? b : b & (0x7F >> len);
            for (size_t k = 1; k < len; ++k) {
                if ((s[i + k] & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
            // Overlong forms and surrogates are not characters.
            static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (valid && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
                valid = false;
        }
        if (!valid) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        if (cp > 0xFFFF) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
#endif
    return out;
}

std::u16string NameToUcs2(const std::string& name) {
    std::u16string u = NameToUtf16(name), out;
    for (size_t i = 0; i < u.size(); ++i) {
        out += IsHighSurrogate(u[i]) || (u[i] >= 0xDC00 && u[i] <= 0xDFFF) ? u'_' : u[i];
        if (IsHighSurrogate(u[i]))
            ++i; // the pair is one character
    }
    return out;
}

std::string PrimaryName(const std::string& name, bool dir) {
    // Character by character, so that a letter of another script becomes
    // one "_" however many bytes it takes.
    std::u16string u = NameToUcs2(name);
    size_t dot = dir ? std::u16string::npos : u.rfind(u'.');
    std::string base = ToDChars(dot == std::u16string::npos ? u : u.substr(0, dot), kPrimaryBase);
    if (dir)
        return base.empty() ? "_" : base;
    std::string ext = dot == std::u16string::npos ? "" : ToDChars(u.substr(dot + 1), kPrimaryExt);
    if (base.empty() && ext.empty())
        base = "_";
    return base + "." + ext + ";1";
}

std::u16string JolietName(const std::string& name, bool dir) {
    std::u16string u = NameToUcs2(name);
    for (auto& c : u)
        if (c < 0x20 || c == u'*' || c == u'/' || c == u':' || c == u';' || c == u'?' || c == u'\\')
            c = u'_';
    if (u.empty())
        u = u"_";
    return Shortened(u, dir, kJolietMaxChars, kJolietMaxChars / 2);
}

std::u16string UdfName(const std::string& name, bool dir) {
    std::u16string u = NameToUtf16(name);
    for (auto& c : u)
        if (c == 0 || c == u'/')
            c = u'_';
    if (u.empty())
        u = u"_";
    return Shortened(u, dir, udf::MaxNameChars(u), 16);
}

std::string PrimaryLabel(const std::string& label) {
    return ToDChars(NameToUcs2(label), 32);
}

std::u16string JolietLabel(const std::string& label) {
    std::u16string u = NameToUcs2(label).substr(0, 16);
    for (auto& c : u)
        if (c < 0x20)
            c = u'_';
    return u;
}

void MakePrimaryNamesUnique(std::vector<std::string>& names, const std::vector<bool>& dirs) {
    // "~" is no d-character: plain names number their clashes with "_".
    MakeUnique(names, dirs, {}, '_', kPrimaryBase,
               [](const std::string&) { return kPrimaryBase + 1 + kPrimaryExt + 2; });
}

void MakeJolietNamesUnique(std::vector<std::u16string>& names, const std::vector<bool>& dirs) {
    MakeUnique(names, dirs, {}, '~', kJolietMaxChars,
               [](const std::u16string&) { return kJolietMaxChars; });
}

void MakeUdfNamesUnique(std::vector<std::u16string>& names, const std::vector<bool>& dirs,
                        const std::vector<bool>& keep) {
    MakeUnique(names, dirs, keep, '~', std::u16string::npos,
               [](const std::u16string& s) { return udf::MaxNameChars(s); });
}

} // namespace orv::iso
