/*
 * Works out what a screen reader is told about the objects of a page. DescribeObject gives each
 * object a role, a name taken from its own text, its Hint or its object name, and a default
 * action, while AccessibleOrder lists the objects parent first and depth first. TextColors and
 * ResolveColor turn stored colours into 0x00RRGGBB pairs whose ContrastRatio drives both
 * CheckAccessibility's warnings and UseSystemTextColors, which rewrites text colours that are too
 * faint in place. WithAccessKeys adds "&" marks to captions that have none, and WarningText turns
 * a warning into one line of text.
 */
#include "model/accessibility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace orv::model {

namespace {

using K = TAuObjectKind;

// The text an object shows of its own, if its kind has one.
const std::string* OwnText(const TAuObject& o) {
    // Only kinds that draw a caption or text of their own return a pointer, and a Panel's caption
    // lives in its Back properties. Any other kind returns null, so it has to be named by its Hint
    // or object name.
    switch (o.Kind()) {
    case K::Panel:
        return &o.As<PanelProps>().Back.Caption;
    case K::Button:
        return &o.As<ButtonProps>().Caption;
    case K::ImageButton:
        return &o.As<ImageButtonProps>().Caption;
    case K::FadeButton:
        return &o.As<FadeButtonProps>().Caption;
    case K::Link:
        return &o.As<LinkProps>().Caption;
    case K::Label:
        return &o.As<LabelProps>().Caption;
    case K::Text:
        return &o.As<TextProps>().Text;
    case K::SimpleText:
        return &o.As<SimpleTextProps>().Text;
    case K::ScrollText:
        return &o.As<ScrollTextProps>().Text;
    case K::Shape:
        return &o.As<ShapeProps>().Text;
    case K::Balloon:
        return &o.As<BalloonProps>().Text;
    case K::Note:
        return &o.As<NoteProps>().Text;
    case K::CheckBox:
        return &o.As<CheckBoxProps>().Caption;
    case K::RadioButton:
        return &o.As<RadioButtonProps>().Caption;
    case K::TabSheet:
        return &o.As<TabSheetProps>().Caption;
    case K::GroupBox:
        return &o.As<GroupBoxProps>().Caption;
    default:
        return nullptr;
    }
}

// Text as it is read out: line breaks and runs of blanks made one space,
// and, for texts drawn with access-key marks, the marks taken out ("&&"
// stays one "&").
std::string Spoken(const std::string& text, bool marks = true) {
    std::string out;
    bool blank = false;
    // Blanks are only remembered and written as one space before the next kept character, so
    // leading and trailing blanks disappear. For example "Save  &As\r\n" becomes "Save As". A lone
    // "&" at the end is dropped.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&' && marks) {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                if (blank)
                    out += ' ';
                blank = false;
                out += '&';
                ++i;
            }
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
            // A blank before any output is not remembered, which is what drops leading blanks.
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Panel captions and hints (tooltips) show an "&" as itself.
bool DrawsKeyMarks(const TAuObject& o) {
    return o.Kind() != K::Panel;
}

bool HasActions(const TAuObject& o) {
    // Any of the object's six event lists that is not empty counts as an action.
    for (int i = 0; i < 6; ++i)
        if (!o.EventList(i).empty())
            return true;
    return false;
}

AccessibleRole RoleOf(K kind) {
    switch (kind) {
    case K::Button:
    case K::ImageButton:
    case K::FadeButton:
        return AccessibleRole::PushButton;
    case K::Link:
        return AccessibleRole::Link;
    case K::Label:
    case K::Text:
    case K::SimpleText:
    case K::ScrollText:
        return AccessibleRole::StaticText;
    case K::Image:
    case K::Shape:
    case K::Balloon:
    case K::Note:
    case K::Bevel:
        return AccessibleRole::Graphic;
    case K::ListBox:
    case K::DropDownList:
        return AccessibleRole::List;
    case K::TreeView:
    case K::ShellTreeView:
        return AccessibleRole::Outline;
    case K::ListView:
    case K::ShellListView:
        return AccessibleRole::Table;
    case K::TextBox:
    case K::RichText:
    case K::Edit:
    case K::UserPassword:
        return AccessibleRole::EditText;
    case K::TabNotebook:
        return AccessibleRole::PageTabList;
    case K::TabSheet:
        return AccessibleRole::PageTab;
    case K::CheckBox:
        return AccessibleRole::CheckButton;
    case K::RadioButton:
        return AccessibleRole::RadioButton;
    case K::GroupBox:
        return AccessibleRole::Grouping;
    case K::MediaPlayer:
    case K::FlashPlayer:
    case K::SlideShow:
        return AccessibleRole::Animation;
    default:
        return AccessibleRole::Pane;
    }
}

bool ShowsPicture(const TAuObject& o) {
    switch (o.Kind()) {
    case K::Image:
        return true;
    case K::ImageButton:
        // An image button is read as a picture only while it has no caption.
        return o.As<ImageButtonProps>().Caption.empty();
    case K::Shape:
        // A shape is a picture when it shows an image and no text.
        return o.As<ShapeProps>().Text.empty() && !o.As<ShapeProps>().Image.Empty();
    default:
        return false;
    }
}

// The nearest colour painted behind an object: a container's background
// colour, or the page's.
uint32_t BackgroundBehind(const TAuObject& o) {
    // The walk climbs to the first Panel, GroupBox or ScrollBox ancestor and ignores any other
    // parent kinds. With none of them, the resolved kBtnFace colour stands for the page.
    for (const TAuObject* p = o.Parent(); p; p = p->Parent()) {
        if (const auto* panel = p->If<PanelProps>())
            return ResolveColor(panel->BackColor);
        if (const auto* group = p->If<GroupBoxProps>())
            return ResolveColor(group->BackColor);
        if (const auto* box = p->If<ScrollBoxProps>())
            return ResolveColor(box->BackColor);
    }
    return ResolveColor(color::kBtnFace);
}

void Collect(const TAuObject& o, bool withHidden, std::vector<const TAuObject*>& out) {
    // This is a pre-order walk: each child comes right after its parent and before its siblings.
    // root itself is not listed, and a hidden child is skipped together with its whole subtree.
    for (const auto& c : o.Children()) {
        if (!withHidden && !c->Visible)
            continue;
        out.push_back(c.get());
        Collect(*c, withHidden, out);
    }
}

double Channel(uint32_t v) {
    // This linearises one sRGB channel taken from the low byte of v. For example 0xFF gives 1.0,
    // and values at or below 0.03928 are scaled linearly instead.
    double c = static_cast<double>(v & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

const char* RoleText(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::PushButton:
        return "push button";
    case AccessibleRole::Link:
        return "link";
    case AccessibleRole::StaticText:
        return "text";
    case AccessibleRole::Graphic:
        return "graphic";
    case AccessibleRole::List:
        return "list";
    case AccessibleRole::Outline:
        return "outline";
    case AccessibleRole::Table:
        return "table";
    case AccessibleRole::EditText:
        return "editable text";
    case AccessibleRole::PageTabList:
        return "page tab list";
    case AccessibleRole::PageTab:
        return "page tab";
    case AccessibleRole::CheckButton:
        return "check box";
    case AccessibleRole::RadioButton:
        return "radio button";
    case AccessibleRole::Grouping:
        return "grouping";
    case AccessibleRole::Animation:
        return "animation";
    // Pane and any role not listed above read as "pane".
    default:
        return "pane";
    }
}

std::string ReadableName(const std::string& name) {
    std::string out;
    auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // For example "btnHTMLPage2" becomes "btn HTML Page 2", and "next_page-1" becomes "next page
    // 1". Separators never give two spaces in a row or a leading space.
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '_' || c == ' ' || c == '-') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
            continue;
        }
        if (i > 0 && !out.empty() && out.back() != ' ') {
            char prev = name[i - 1];
            bool next_lower = i + 1 < name.size() && lower(name[i + 1]);
            // A word starts at a capital after a small letter or a digit,
            // at the last capital of a run followed by a small letter
            // ("HTMLPage"), and at a digit after a letter.
            if ((upper(c) && (lower(prev) || digit(prev))) ||
                (upper(c) && upper(prev) && next_lower) || (digit(c) && !digit(prev)))
                out += ' ';
        }
        out += c;
    }
    // Only a trailing separator can leave a space at the end, and it is trimmed here.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

AccessibleFacts DescribeObject(const TAuObject& o) {
    AccessibleFacts f;
    f.role = RoleOf(o.Kind());
    f.hasActions = HasActions(o);
    f.pictureOnly = ShowsPicture(o);
    const std::string* text = OwnText(o);
    const std::string spoken = text ? Spoken(*text, DrawsKeyMarks(o)) : std::string();
    const std::string hint = Spoken(o.Hint, false);
    // The name is taken from the object's own text, then from its Hint, then from its object name.
    // A picture-only object skips its text, and the Hint becomes the description only when the
    // text gave the name.
    if (!spoken.empty() && !f.pictureOnly) {
        f.name = spoken;
        f.source = AccessibleFacts::Source::Text;
        f.description = hint;
    } else if (!hint.empty()) {
        f.name = hint;
        f.source = AccessibleFacts::Source::Hint;
    } else {
        f.name = ReadableName(o.Name);
        f.source = AccessibleFacts::Source::ObjectName;
    }
    // A tile, a picture or a text that does something on a click is
    // pressed like a button, and a screen reader has to say so.
    if (!o.OnClick.empty() &&
        (f.role == AccessibleRole::Pane || f.role == AccessibleRole::Graphic ||
         f.role == AccessibleRole::StaticText))
        f.role = AccessibleRole::PushButton;
    // The switch reads the role after the OnClick promotion, so a promoted object gets "Press"
    // here.
    switch (f.role) {
    case AccessibleRole::PushButton:
        f.defaultAction = "Press";
        break;
    case AccessibleRole::Link:
        f.defaultAction = "Jump";
        break;
    case AccessibleRole::CheckButton:
    case AccessibleRole::RadioButton:
        f.defaultAction = "Check";
        break;
    default:
        // Anything else that answers a click is pressed like a button.
        if (!o.OnClick.empty())
            f.defaultAction = "Press";
        break;
    }
    return f;
}

std::vector<const TAuObject*> AccessibleOrder(const TAuObject& root, bool withHidden) {
    std::vector<const TAuObject*> out;
    Collect(root, withHidden, out);
    return out;
}

uint32_t ResolveColor(int32_t stored) {
    const auto v = static_cast<uint32_t>(stored);
    // A clear high byte marks a direct colour stored as 0x00BBGGRR, and the red and blue bytes are
    // swapped. For example 0x000000FF gives 0xFF0000.
    if ((v & 0xFF000000u) == 0) // 0x00BBGGRR
        return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    // The system's colours at their usual values (0x00RRGGBB).
    switch (v & 0xFF) {
    case 5:  // window
    case 14: // highlight text
    case 20: // button highlight
        return 0xFFFFFF;
    case 8:  // window text
    case 18: // button text
    case 7:  // menu text
    case 9:  // caption text
        return 0x000000;
    case 15: // button face
    case 4:  // menu
        return 0xF0F0F0;
    case 16: // button shadow
        return 0xA0A0A0;
    case 17: // grey text
        return 0x6D6D6D;
    case 13: // highlight
        return 0x0078D7;
    case 1: // desktop
        return 0x000000;
    default:
        // Any system colour index not listed gives mid grey.
        return 0xC0C0C0;
    }
}

double RelativeLuminance(uint32_t rgb) {
    // For example white 0xFFFFFF gives 1.0 and black gives 0.
    return 0.2126 * Channel(rgb >> 16) + 0.7152 * Channel(rgb >> 8) + 0.0722 * Channel(rgb);
}

double ContrastRatio(uint32_t a, uint32_t b) {
    double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    if (la < lb)
        std::swap(la, lb);
    // The lighter luminance is always the numerator, so the ratio runs from 1 for equal colours to
    // 21 for black on white, which is (1 + 0.05) / (0 + 0.05).
    return (la + 0.05) / (lb + 0.05);
}

bool TextColors(const TAuObject& o, uint32_t& text, uint32_t& back) {
    // For a transparent object the back colour comes from the nearest painted ancestor, otherwise
    // from its own colour.
    auto own = [&](const TFont& font, bool transparent, int32_t backColor) {
        text = ResolveColor(font.Color);
        back = transparent ? BackgroundBehind(o) : ResolveColor(backColor);
        return true;
    };
    switch (o.Kind()) {
    case K::SimpleText: {
        const auto& p = o.As<SimpleTextProps>();
        // Every case returns false when the text is empty, so an object without text is never
        // checked or recoloured.
        return !p.Text.empty() && own(p.Font, p.Transparent, p.BackColor);
    }
    case K::Label: {
        const auto& p = o.As<LabelProps>();
        // A label is always treated as transparent, so its own back colour is never used.
        return !p.Caption.empty() && own(p.Font, true, 0);
    }
    case K::Text: {
        const auto& p = o.As<TextProps>();
        return !p.Text.empty() && own(p.Font, p.Transparent, p.BackColor);
    }
    case K::Link: {
        const auto& p = o.As<LinkProps>();
        return !p.Caption.empty() && own(p.Font, p.Transparent, p.BackColor);
    }
    case K::ScrollText: {
        const auto& p = o.As<ScrollTextProps>();
        // A scroll text with a back image takes the colour behind it instead of its own BackColor.
        return !p.Text.empty() && own(p.Font, !p.BackImage.Empty(), p.BackColor);
    }
    case K::Balloon: {
        const auto& p = o.As<BalloonProps>();
        return !p.Text.empty() && own(p.Font, false, p.BackColor);
    }
    case K::Note: {
        const auto& p = o.As<NoteProps>();
        return !p.Text.empty() && own(p.Font, false, p.BackColor);
    }
    case K::Shape: {
        const auto& p = o.As<ShapeProps>();
        // A BrushStyle of 1001 takes the colour behind the shape instead of its BrushColor.
        return !p.Text.empty() && own(p.Font, p.BrushStyle == 1001, p.BrushColor);
    }
    default:
        return false;
    }
}

namespace {

// With every effect off, the text is drawn in its flat colour, which is the colour the contrast
// was measured for.
void Plain(TFxEffect& e) {
    e.Gradual.Enabled = false;
    e.Texture.Enabled = false;
    e.Shadow.Enabled = false;
    e.Noise = 0;
    e.Spray = 0;
    e.Blur = 0;
}

int32_t Stored(uint32_t rgb) {
    // This is the inverse of the direct-colour swap in ResolveColor. For example 0x0078D7 is
    // stored as 0xD77800 with a clear high byte.
    return static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// The font and effect of the object's text, where it has them.
TFont* FontOf(TAuObject& o, TFxEffect*& effect) {
    // The effect stays null for SimpleText, Balloon and Shape, which have no effect to strip.
    effect = nullptr;
    switch (o.Kind()) {
    case K::SimpleText:
        return &o.As<SimpleTextProps>().Font;
    case K::Label:
        effect = &o.As<LabelProps>().Effect;
        return &o.As<LabelProps>().Font;
    case K::Text:
        effect = &o.As<TextProps>().Effect;
        return &o.As<TextProps>().Font;
    case K::Link:
        effect = &o.As<LinkProps>().Effect;
        return &o.As<LinkProps>().Font;
    case K::ScrollText:
        effect = &o.As<ScrollTextProps>().Effect;
        return &o.As<ScrollTextProps>().Font;
    case K::Balloon:
        return &o.As<BalloonProps>().Font;
    case K::Note:
        effect = &o.As<NoteProps>().Effect;
        return &o.As<NoteProps>().Font;
    case K::Shape:
        return &o.As<ShapeProps>().Font;
    default:
        return nullptr;
    }
}

} // namespace

int UseSystemTextColors(TAuObject& root, uint32_t systemText, uint32_t systemWindow) {
    int changed = 0;
    // Hidden objects are included, so they are already readable when they are shown later.
    std::vector<const TAuObject*> all = AccessibleOrder(root, true);
    for (const TAuObject* c : all) {
        auto& o = const_cast<TAuObject&>(*c); // the order lists objects of root
        uint32_t text = 0, back = 0;
        // Objects without text colours, and objects already at kMinimumTextContrast or above, are
        // left untouched.
        if (!TextColors(o, text, back) || ContrastRatio(text, back) >= kMinimumTextContrast)
            continue;
        TFxEffect* effect = nullptr;
        TFont* font = FontOf(o, effect);
        if (!font)
            continue;
        // The replacement is whichever of the two system colours contrasts more with the existing
        // background. A tie picks systemText, and the background itself is never changed.
        const uint32_t best = ContrastRatio(systemText, back) >= ContrastRatio(systemWindow, back)
                                  ? systemText
                                  : systemWindow;
        font->Color = Stored(best);
        if (effect)
            Plain(*effect);
        // A link's hot colour and its effects get the same treatment, so hovering does not bring
        // the low contrast back.
        if (auto* link = o.If<LinkProps>()) {
            link->HotLink.Color = Stored(best);
            Plain(link->HotLink.FontEffect);
        }
        ++changed;
    }
    return changed;
}

namespace {

// The lower-case key a caption marks with "&", or 0.
char MarkedKey(const std::string& caption) {
    // The scan stops one character short of the end, so a trailing "&" marks nothing. "&&" is
    // skipped as a literal "&", so in "Tom && &Jerry" the key is 'j'.
    for (size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
        }
    return 0;
}

} // namespace

std::vector<std::string> WithAccessKeys(const std::vector<std::string>& captions) {
    std::vector<std::string> out = captions;
    std::string used;
    // Keys that are already marked are collected from all captions first, so an added key never
    // takes a letter that a later caption already claims.
    for (const std::string& c : captions)
        if (char k = MarkedKey(c))
            used += k;
    for (std::string& c : out) {
        // Separators ("-") and captions that already carry a mark are left as they are.
        if (c == "-" || MarkedKey(c))
            continue;
        for (size_t i = 0; i < c.size(); ++i) {
            const auto ch = static_cast<unsigned char>(c[i]);
            if (c[i] == '&') { // a plain "&", written "&&"
                ++i;
                continue;
            }
            const char k = static_cast<char>(std::tolower(ch));
            // The first ASCII letter or digit whose lower-case form is still free gets the mark.
            // For example, with "&Open" present, "Options" becomes "O&ptions" and "Exit" becomes
            // "&Exit". A caption with no free character stays unmarked.
            if (ch < 0x80 && std::isalnum(ch) && used.find(k) == std::string::npos) {
                used += k;
                c.insert(i, 1, '&');
                break;
            }
        }
    }
    return out;
}

std::vector<AccessibilityWarning> CheckAccessibility(const TAuObject& root) {
    std::vector<AccessibilityWarning> out;
    // Only the objects AccessibleOrder lists with its default for hidden objects are checked, and
    // one object can add up to three warnings.
    for (const TAuObject* o : AccessibleOrder(root)) {
        AccessibleFacts f = DescribeObject(*o);
        if (f.hasActions && f.source == AccessibleFacts::Source::ObjectName)
            out.push_back({o, AccessibilityWarning::Kind::NoName, 0});
        // A picture-only object needs a Hint even when DescribeObject found a name, because its
        // own text is never used as its name.
        if (f.pictureOnly && Spoken(o->Hint, false).empty())
            out.push_back({o, AccessibilityWarning::Kind::PictureWithoutHint, 0});
        uint32_t text = 0, back = 0;
        if (TextColors(*o, text, back)) {
            double ratio = ContrastRatio(text, back);
            if (ratio < kMinimumTextContrast)
                out.push_back({o, AccessibilityWarning::Kind::LowContrast, ratio});
        }
    }
    return out;
}

std::string WarningText(const AccessibilityWarning& w) {
    const std::string name = w.object ? w.object->Name : std::string();
    switch (w.kind) {
    case AccessibilityWarning::Kind::NoName:
        return name + ": has actions but no text or Hint to be read out";
    case AccessibilityWarning::Kind::PictureWithoutHint:
        return name + ": a picture without a Hint";
    // LowContrast and any other kind take this branch, with the ratio rounded to one decimal. A
    // null object gives an empty name.
    default: {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.1f", w.contrast);
        return name + ": text contrast " + ratio + ":1 is below 4.5:1";
    }
    }
}

} // namespace orv::model
