// The small dialogs of the action list editor: the condition of an
// IfThenElse action, the slide-show and copy-file settings, the object
// picker, the colour picker and the text editor.
#include "base/fsys.h"
#include "base/path.h"
#include "base/specialfolders.h"
#include "editor/actions/action_kinds.h"
#include "editor/actions/edit_actions.h"
#include "editor/actions/form_win32.h"
#include "editor/numbers.h"
#include "editor/project_file_win32.h"
#include "model/object.h"
#include "transitions/effects.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/services.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

namespace orv::editor::actions {

namespace {

// A mask of five kind bits, handed to ObjectChoices, that decides which objects the condition
// dialog lists.
constexpr uint64_t kSelectableKinds = (uint64_t{1} << 17) | (uint64_t{1} << 18) |
                                      (uint64_t{1} << 19) | (uint64_t{1} << 30) |
                                      (uint64_t{1} << 31);

// "[Name]" for every special folder that resolves on this machine.
std::vector<std::string> ResolvingTokens() {
    std::vector<std::string> out;
    // Folders whose path comes back empty on this machine are left out.
    for (int i = 0; i < kSpecialFolderCount; ++i)
        if (!win::SpecialFolderPath(i).empty())
            out.push_back(std::string("[") + kSpecialFolders[i].name + "]");
    return out;
}

// Runs a chooser with the dialog as the owner of what it shows.
template <class F> bool Owned(HWND owner, F&& f) {
    // The previous owner is put back after f returns, so later choosers are not owned by this
    // dialog.
    win::Interaction& ui = win::UI();
    void* before = ui.Owner();
    ui.SetOwner(owner);
    bool ok = f();
    ui.SetOwner(before);
    return ok;
}

// ------------------------------------------------------------- condition

class IfForm : public Form {
public:
    // Works on copies of the action's number and parameters; EditCondition copies them back only
    // after OK with modified_ set.
    IfForm(const ActionEditContext& ctx, const TAuAction& a) : Form("If", 0, 0), ctx_(ctx) {
        number_ = a.Number;
        p1_ = a.Param1;
        p2_ = a.Param2;
        p3_ = a.Param3;
        HWND ifLabel = Label("If:");
        cond_ = Combo([this](int code) {
            // filling_ is set while Lay fills the controls, so notifications raised then neither
            // clear the parameters nor mark the dialog modified.
            if (code != CBN_SELCHANGE || filling_)
                return;
            number_ = Selected(cond_);
            // The parameters belong to the previous condition, so a new condition starts empty and
            // Lay rebuilds the rows for it.
            p1_.clear();
            p2_.clear();
            p3_.clear();
            modified_ = true;
            Lay();
        });
        std::vector<std::string> texts;
        for (int i = 0; i < kConditionCount; ++i)
            texts.push_back(ConditionText(i));
        Fill(cond_, texts);
        label2_ = Label("");
        list2_ = Combo([this](int code) {
            if (code != CBN_SELCHANGE || filling_)
                return;
            p1_ = SelectedText(list2_);
            // For the object conditions the item index belongs to the old object, so it is cleared
            // and Lay refills the item list.
            if (number_ >= 9) {
                p2_.clear();
                Lay();
            }
            modified_ = true;
        });
        text2_ = Combo(
            [this](int code) {
                if (filling_ || (code != CBN_EDITCHANGE && code != CBN_SELCHANGE))
                    return;
                // At CBN_SELCHANGE the edit part still holds the old text, so a list choice is
                // read from the list instead.
                p1_ = code == CBN_SELCHANGE ? SelectedText(text2_) : Text(text2_);
                modified_ = true;
            },
            true);
        pick_ = Button("Select...", [this] {
            // PickObject returns cur on cancel and can return -1 with nothing selected; neither
            // case changes the object.
            int cur = Selected(list2_);
            int chosen = PickObject(Handle(), entries2_, cur);
            if (chosen != cur && chosen >= 0) {
                p1_ = entries2_[chosen];
                p2_.clear();
                modified_ = true;
                Lay();
            }
        });
        label3_ = Label("");
        edit3_ = Edit([this](int code) {
            if (code == EN_CHANGE && !filling_) {
                p2_ = Text(edit3_);
                modified_ = true;
            }
        });
        list3_ = Combo([this](int code) {
            if (code == CBN_SELCHANGE && !filling_) {
                int s = Selected(list3_);
                // The item index is stored as its decimal position; no selection stores an empty
                // string.
                p2_ = s >= 0 ? std::to_string(s) : "";
                modified_ = true;
            }
        });
        namespace lo = win::layout;
        // The labels take the room of every caption they show.
        Arrange(lo::Column(
            {lo::Pairs(
                 {{Room(L"STATIC", SS_LEFT,
                        {"Directory:", "File Type:", "Object:", "FileName:", "Sub Folder:",
                         "Item Index:"},
                        ifLabel),
                   lo::Item(cond_).Chars(40).GrowX()},
                  {lo::Item(label2_).GrowX(),
                   lo::Row({lo::Stack({lo::Item(list2_).GrowX(), lo::Item(text2_).GrowX()}).GrowX(),
                            pick_})},
                  {lo::Item(label3_).GrowX(),
                   lo::Stack({lo::Item(edit3_).GrowX(), lo::Item(list3_).GrowX()})}}),
             lo::Gap(2), lo::Buttons(OkCancel())}));
        // Shows the rows for the stored condition.
        Lay();
    }

    // Read by EditCondition after the dialog closes. p3_ has no control and is changed only by
    // being cleared when the condition changes.
    bool modified_ = false;
    int32_t number_;
    std::string p1_, p2_, p3_;

private:
    // Blanks and disables every parameter control, then enables the ones the current number uses.
    // Numbers outside 0..5, 9 and 10 leave all of them disabled, and a number outside the
    // condition list shows no selection.
    void Lay() {
        filling_ = true;
        Select(cond_, number_ >= 0 && number_ < kConditionCount ? number_ : -1);
        for (HWND h : {label2_, list2_, text2_, pick_, label3_, edit3_, list3_})
            Enable(h, false);
        Show(list2_, true);
        Show(text2_, false);
        Show(edit3_, true);
        Show(list3_, false);
        SetText(label2_, "");
        SetText(label3_, "");
        SetText(edit3_, "");
        Fill(list2_, {});
        entries2_.clear();
        // Numbers 0..3 take a folder token and a name; 0 and 1 label the second field FileName, 2
        // and 3 label it Sub Folder.
        if (number_ >= 0 && number_ <= 3) {
            SetText(label2_, "Directory:");
            entries2_ = ResolvingTokens();
            // A stored token that does not resolve here is kept and shown.
            bool found = false;
            for (const auto& e : entries2_)
                found = found || e == p1_;
            if (!found && !p1_.empty())
                entries2_.push_back(p1_);
            Fill(list2_, entries2_);
            SelectText(list2_, p1_);
            SetText(label3_, number_ <= 1 ? "FileName:" : "Sub Folder:");
            SetText(edit3_, p2_);
            for (HWND h : {label2_, list2_, label3_, edit3_})
                Enable(h, true);
        } else if (number_ == 4 || number_ == 5) {
            SetText(label2_, "File Type:");
            // The file type is free text in an editable combo, and the listed extensions are only
            // suggestions.
            Show(list2_, false);
            Show(text2_, true);
            Fill(text2_, {".avi (Video Clip)", ".doc (Microsoft Word Document)",
                          ".mov (QuickTime Movie)", ".mp3 (MP3 Audio File)", ".mpg (MPEG Video)",
                          ".pdf (Adobe Acrobat Document)", ".pps (Microsoft PowerPoint Slide Show)",
                          ".ppt (Microsoft PowerPoint Presentation)", ".swf (Shockware Flash)",
                          ".xls (Microsoft Excel Worksheet)"});
            SetText(text2_, p1_);
            Enable(label2_, true);
            Enable(text2_, true);
        } else if (number_ == 9 || number_ == 10) {
            SetText(label2_, "Object:");
            entries2_ = ObjectChoices(ctx_.pageRoot, kSelectableKinds, false, 0);
            Fill(list2_, entries2_);
            SelectText(list2_, p1_);
            SetText(label3_, "Item Index:");
            Show(edit3_, false);
            Show(list3_, true);
            // obj is null when there is no page root or no object is named; then no item list is
            // offered.
            const model::TAuObject* obj =
                ctx_.pageRoot && !p1_.empty()
                    ? model::FindObject(const_cast<model::TAuObject&>(*ctx_.pageRoot), p1_)
                    : nullptr;
            auto items = ObjectItemChoices(obj);
            Fill(list3_, items);
            int idx = -1;
            // The stored index is selected only when it parses within 0 and the item count minus
            // one.
            if (ParseIntIn(p2_, 0, static_cast<int>(items.size()) - 1, idx))
                Select(list3_, idx);
            for (HWND h : {label2_, list2_, pick_})
                Enable(h, true);
            Enable(label3_, HasItemList(obj));
            Enable(list3_, HasItemList(obj));
        }
        filling_ = false;
    }

    const ActionEditContext& ctx_;
    bool filling_ = false;
    HWND cond_, label2_, list2_, text2_, pick_, label3_, edit3_, list3_;
    std::vector<std::string> entries2_;
};

// ----------------------------------------------------------- slide show

class SlideShowForm : public Form {
public:
    SlideShowForm(const ActionEditContext& ctx, const std::string& text)
        : Form("Launch slide show", 0, 0), ctx_(ctx) {
        // reset_ receives the names of the stored fields that could not be read.
        s_ = ParseSlideShow(text, &reset_);
        HWND folderLabel = Label("Folder:");
        folder_ = Edit([this](int c) { Edited(c); });
        HWND folderButton = Button("&Select...", [this] {
            std::string v = Text(folder_);
            // Setting the text from a chooser raises EN_CHANGE while filling_ is clear, which
            // marks the dialog modified.
            if (win::ChooseSubfolder(ctx_.projectFolder, v))
                SetText(folder_, v);
        });
        HWND musicLabel = Label("Music:");
        music_ = Edit([this](int c) { Edited(c); });
        HWND musicButton = Button("S&elect...", [this] {
            std::string v = Text(music_);
            if (PickProjectFile(Handle(), ctx_.projectFolder,
                                "All (*.*)|*.*|wav (*.wav)|*.wav|mid (*.mid)|*.mid|mp3 "
                                "(*.mp3)|*.mp3",
                                v))
                SetText(music_, v);
        });
        HWND options = Group("Options");
        loop_ = Check("Loop", [this] { modified_ = true; });
        auto changed = [this](int code) {
            if (code == CBN_SELCHANGE)
                modified_ = true;
        };
        HWND styleLabel = Label("Style:");
        style_ = Combo(changed);
        // Entry 0 is random and entry i is effect i, so the selection index is the style number
        // stored.
        std::vector<std::string> styles = {"0 - Random"};
        for (int i = 1; i <= transitions::kEffectCount; ++i)
            styles.push_back(std::to_string(i) + " - " + std::string(transitions::EffectName(i)));
        Fill(style_, styles);
        HWND imageLabel = Label("ImageStyle:");
        image_ = Combo(changed);
        Fill(image_, {"Normal", "Center", "Stretch", "ShrinkFit", "EnlargeFit"});
        HWND stepLabel = Label("Step (%):");
        step_ = Edit([this](int c) { Edited(c); }, ES_NUMBER);
        HWND delayLabel = Label("StepDelay (ms)");
        delay_ = Edit([this](int c) { Edited(c); }, ES_NUMBER);
        HWND intervalLabel = Label("Interval");
        interval_ = Edit([this](int c) { Edited(c); }, ES_NUMBER);
        HWND colorLabel = Label("Background Color:");
        color_ = Combo(changed);
        std::vector<std::string> names;
        for (const NamedColor& c : NamedColors())
            names.push_back(c.name);
        names.push_back("Custom");
        Fill(color_, names);
        namespace lo = win::layout;
        Arrange(lo::Column(
            {lo::Pairs({{folderLabel, lo::Row({lo::Item(folder_).Chars(30).GrowX(), folderButton})},
                        {musicLabel, lo::Row({lo::Item(music_).Chars(30).GrowX(), musicButton})}}),
             lo::Group(
                 options,
                 lo::Column({loop_, lo::Pairs({{styleLabel, lo::Item(style_).Chars(30).GrowX()},
                                               {imageLabel, lo::Item(image_).GrowX()},
                                               {stepLabel,
                                                lo::Row({lo::Item(step_).Chars(5), lo::Gap(4),
                                                         delayLabel, lo::Item(delay_).Chars(6)})},
                                               {intervalLabel, lo::Item(interval_).Chars(5)},
                                               {colorLabel, lo::Item(color_).GrowX()}})})),
             lo::Gap(2), lo::Buttons(OkCancel())}));

        filling_ = true;
        SetText(folder_, s_.folder);
        SetText(music_, s_.music);
        SetChecked(loop_, s_.loop);
        Select(style_, s_.style);
        Select(image_, s_.imageStyle);
        SetText(step_, std::to_string(s_.step));
        SetText(delay_, std::to_string(s_.stepDelay));
        SetText(interval_, std::to_string(s_.interval));
        // A colour that matches no named colour selects the trailing Custom entry; if several
        // names match, the last one wins.
        int ci = static_cast<int>(NamedColors().size());
        for (size_t i = 0; i < NamedColors().size(); ++i)
            if (NamedColors()[i].value == s_.backColor)
                ci = static_cast<int>(i);
        Select(color_, ci);
        filling_ = false;
        // Fields that had to fall back to their defaults are written anew.
        modified_ = !reset_.empty();
    }

    bool OnOk() override {
        int v = 0;
        s_.folder = Text(folder_);
        s_.music = Text(music_);
        s_.loop = Checked(loop_);
        // No selection gives -1, which is stored as 0.
        s_.style = std::max(0, Selected(style_));
        s_.imageStyle = std::max(0, Selected(image_));
        // A field that does not parse keeps its previous value; all three calls share v.
        auto number = [&](HWND h, int lo, int hi, int& target) {
            if (ParseClamped(Text(h), lo, hi, v))
                target = v;
        };
        number(step_, 1, 99, s_.step);
        number(delay_, 1, 9999, s_.stepDelay);
        number(interval_, 0, 99, s_.interval);
        int ci = Selected(color_);
        // Custom, the entry after the named colours, leaves backColor as it was.
        if (ci >= 0 && ci < static_cast<int>(NamedColors().size()))
            s_.backColor = NamedColors()[ci].value;
        // The notice is shown on OK and owned by this dialog; OK still succeeds.
        if (!reset_.empty()) {
            std::string names;
            for (const auto& n : reset_)
                names += (names.empty() ? "" : ", ") + n;
            Owned(Handle(), [&] {
                win::UI().Show("These stored settings could not be read and were set to their "
                               "defaults: " +
                                   names + ".",
                               "Launch slide show", MB_OK | MB_ICONINFORMATION);
                return true;
            });
        }
        return true;
    }

    SlideShowSettings s_;
    bool modified_ = false;

private:
    void Edited(int code) {
        if (code == EN_CHANGE && !filling_)
            modified_ = true;
    }
    const ActionEditContext& ctx_;
    std::vector<std::string> reset_;
    bool filling_ = false;
    HWND folder_, music_, loop_, style_, image_, step_, delay_, interval_, color_;
};

// ------------------------------------------------------------- copy file

class CopyFileForm : public Form {
public:
    CopyFileForm(const ActionEditContext& ctx, const std::string& text)
        : Form("Copy file or files in a folder", 0, 0), ctx_(ctx) {
        // messageType stays in s_ and changes only through the Message Type combo; OnOk reads the
        // other fields from their controls.
        s_ = ParseCopyFile(text);
        auto edited = [this](int code) {
            if (code == EN_CHANGE && !filling_)
                modified_ = true;
        };
        HWND sourceLabel = Label("Source File or Files in Folder:");
        source_ = Edit(edited);
        HWND selectFile = Button("&Select File...", [this] {
            std::string v = Text(source_);
            if (PickProjectFile(Handle(), ctx_.projectFolder, "All (*.*)|*.*", v))
                SetText(source_, v);
        });
        HWND selectFolder = Button("Select &Folder...", [this] {
            std::string v = Text(source_);
            if (win::ChooseSubfolder(ctx_.projectFolder, v))
                SetText(source_, v);
        });
        HWND targetLabel = Label("Target Folder:");
        target_ = Combo(
            [this](int code) {
                // As in the condition dialog, a list choice is read from the list, since the edit
                // text is not yet updated.
                if (filling_ || (code != CBN_EDITCHANGE && code != CBN_SELCHANGE))
                    return;
                modified_ = true;
                ShowReference(code == CBN_SELCHANGE ? SelectedText(target_) : Text(target_));
            },
            true);
        // Only folder tokens that resolve here are offered; any other folder can still be typed.
        Fill(target_, ResolvingTokens());
        overwrite_ = Check("Overwrite if exists", [this] { modified_ = true; });
        HWND referenceLabel = Label("Reference on Yours:");
        reference_ =
            Add(L"STATIC", "", SS_SUNKEN | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE);
        HWND open = Group("Open/Run file in the target folder after copying");
        HWND fileLabel = Label("File Name:");
        HWND fileIn = Label("[Target Folder] \\");
        file_ = Edit(edited);
        HWND paramsLabel = Label("Parameter(s):");
        params_ = Edit(edited);
        HWND startLabel = Label("Start Directory:");
        HWND startIn = Label("[Target Folder] \\");
        start_ = Edit(edited);
        HWND prompt = Group("Prompt");
        show_ = Check("Show message", [this] { modified_ = true; });
        HWND captionLabel = Label("Caption:");
        caption_ = Edit(edited);
        HWND messageLabel = Label("Message:");
        message_ = Edit(edited);
        HWND typeLabel = Label("Message Type:");
        type_ = Combo([this](int code) {
            if (code == CBN_SELCHANGE && !filling_) {
                // The first entry, OK, is stored as "0"; the other as "1".
                s_.messageType = Selected(type_) == 0 ? "0" : "1";
                modified_ = true;
            }
        });
        Fill(type_, {"OK", "YES/NO"});
        namespace lo = win::layout;
        Arrange(lo::Column(
            {lo::Column({sourceLabel,
                         lo::Row({lo::Item(source_).Chars(30).GrowX(), selectFile, selectFolder})},
                        2),
             lo::Pairs({{targetLabel, lo::Item(target_).Chars(40).GrowX()},
                        {lo::Item(), overwrite_},
                        // The folder shown as high as the fields around it.
                        {referenceLabel, lo::Item(reference_).GrowX().MinDlu(0, 12)}}),
             lo::Group(
                 open,
                 lo::Pairs({{fileLabel, lo::Row({fileIn, lo::Item(file_).GrowX()})},
                            // The parameters line up with the names after
                            // the folder.
                            {paramsLabel, lo::Row({Room(L"STATIC", SS_LEFT, {"[Target Folder] \\"}),
                                                   lo::Item(params_).GrowX()})},
                            {startLabel, lo::Row({startIn, lo::Item(start_).GrowX()})}})),
             lo::Group(prompt,
                       lo::Column({show_, lo::Pairs({{captionLabel, lo::Item(caption_).GrowX()},
                                                     {messageLabel, lo::Item(message_).GrowX()},
                                                     {typeLabel, type_}})})),
             lo::Gap(2), lo::Buttons(OkCancel())}));

        filling_ = true;
        SetText(source_, s_.source);
        SetText(target_, s_.target);
        // The reference line is filled here because the combo handler does nothing while filling_
        // is set.
        ShowReference(s_.target);
        SetChecked(overwrite_, s_.overwrite);
        SetText(file_, s_.fileToOpen);
        SetText(params_, s_.parameters);
        SetText(start_, s_.startDirectory);
        SetChecked(show_, s_.showMessage);
        SetText(caption_, s_.caption);
        SetText(message_, s_.message);
        // A stored type that names neither entry stays as stored until the
        // user picks one.
        Select(type_, MessageTypeEntry(s_.messageType));
        filling_ = false;
    }

    bool OnOk() override {
        s_.source = Text(source_);
        s_.target = Text(target_);
        s_.overwrite = Checked(overwrite_);
        s_.fileToOpen = Text(file_);
        s_.parameters = Text(params_);
        s_.startDirectory = Text(start_);
        s_.showMessage = Checked(show_);
        s_.caption = Text(caption_);
        s_.message = Text(message_);
        return true;
    }

    CopyFileSettings s_;
    bool modified_ = false;

private:
    void ShowReference(const std::string& target) {
        // The text is trimmed before it is resolved; text that resolves to nothing is shown as
        // typed.
        std::string resolved = win::ResolveFolderToken(Trim(target));
        std::string shown = resolved.empty() ? target : resolved;
        SetText(reference_, shown);
    }
    const ActionEditContext& ctx_;
    bool filling_ = false;
    HWND source_, target_, overwrite_, reference_, file_, params_, start_, show_, caption_,
        message_, type_;
};

// --------------------------------------------------------- object picker

class SelectObjectForm : public Form {
public:
    SelectObjectForm(const std::vector<std::string>& names, int current)
        : Form("Select Object", 0, 0, true) {
        // A double click confirms the dialog with the clicked entry selected.
        list_ = Add(
            L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
            [this](int code) {
                if (code == LBN_DBLCLK)
                    Close(true);
            },
            WS_EX_CLIENTEDGE);
        for (const auto& n : names)
            SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(n).c_str()));
        // A current of -1 leaves nothing selected.
        SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
        namespace lo = win::layout;
        Arrange(lo::Column({lo::Item(list_).Chars(36).Lines(18).Grow(), lo::Buttons(OkCancel())}));
    }
    // LB_ERR, -1, when nothing is selected.
    int Chosen() const { return static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)); }

private:
    HWND list_;
};

// ---------------------------------------------------------- colour picker

class SelectColorForm : public Form {
public:
    explicit SelectColorForm(int32_t color) : Form("Select Color", 0, 0), color_(color) {
        // Choosing Custom, the entry after the named colours, keeps color_; Refresh then selects
        // the entry that matches color_.
        combo_ = Combo([this](int code) {
            if (code != CBN_SELCHANGE)
                return;
            int i = Selected(combo_);
            if (i >= 0 && i < static_cast<int>(NamedColors().size()))
                color_ = NamedColors()[i].value;
            Refresh();
        });
        std::vector<std::string> names;
        for (const NamedColor& c : NamedColors())
            names.push_back(c.name);
        names.push_back("Custom");
        Fill(combo_, names);
        palette_ = Add(L"STATIC", "", SS_OWNERDRAW | SS_NOTIFY);
        // The palette control's own messages go to PaletteProc, with this form passed as the
        // reference data.
        SetWindowSubclass(palette_, &SelectColorForm::PaletteProc, 1,
                          reinterpret_cast<DWORD_PTR>(this));
        hex_ = Label("");
        HWND custom = Button("Custom...", [this] {
            int32_t c = color_;
            // c is a copy, so cancelling the chooser leaves color_ unchanged.
            if (Owned(Handle(), [&] { return win::UI().PickColor(c); })) {
                color_ = c;
                Refresh();
            }
        });
        Refresh();
        namespace lo = win::layout;
        // The palette is drawn at the form's scale: its picture of a
        // 96-DPI display, each point of it as many pixels as that takes.
        Arrange(lo::Column(
            {lo::Item(combo_).GrowX(), lo::Item(palette_).Px(kPaletteWidth, kPaletteHeight),
             lo::Row({lo::Item(hex_).GrowX(), custom}), lo::Gap(2), lo::Buttons(OkCancel())}));
        // From here on Refresh also relays the form; the first Refresh ran before Arrange.
        arranged_ = true;
    }
    int32_t color_;

private:
    // Paints the owner-drawn palette. Each control pixel is mapped to a palette point and takes
    // its colour, then the whole block is copied in one SetDIBitsToDevice call from a top-down
    // bitmap.
    bool HandleOther(UINT msg, WPARAM, LPARAM lp, LRESULT& result) override {
        if (msg != WM_DRAWITEM)
            return false;
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        if (d->hwndItem != palette_)
            return false;
        const int w = d->rcItem.right - d->rcItem.left, h = d->rcItem.bottom - d->rcItem.top;
        if (w <= 0 || h <= 0)
            return false;
        // Every pixel shows the palette's colour at the point a click there
        // picks (see PickAt).
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                POINT at = PalettePoint(x, y);
                // Read as unsigned so the shifts below move plain bits; for example red,
                // 0x000000FF, is written as 0x00FF0000.
                uint32_t c = static_cast<uint32_t>(PaletteColor(at.x, at.y));
                // 0x00BBGGRR to the DIB's 0x00RRGGBB
                px[static_cast<size_t>(y) * w + x] =
                    ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
            }
        BITMAPINFO bi = win::TopDownBitmapInfo(w, h);
        SetDIBitsToDevice(d->hDC, d->rcItem.left, d->rcItem.top, static_cast<DWORD>(w),
                          static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h), px.data(), &bi,
                          DIB_RGB_COLORS);
        // TRUE tells the system the item was drawn.
        result = TRUE;
        return true;
    }

    // Clicks on the palette pick the colour under the pointer; a double
    // click also confirms.
    static LRESULT CALLBACK PaletteProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                        DWORD_PTR data) {
        auto* self = reinterpret_cast<SelectColorForm*>(data);
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
            // Client coordinates are read from lp as signed 16-bit values.
            bool picked =
                self->PickAt(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
            if (picked && msg == WM_LBUTTONDBLCLK)
                self->Close(true);
            // Returning 0 keeps the clicks from the static control's default handling.
            return 0;
        }
        if (msg == WM_NCDESTROY)
            RemoveWindowSubclass(h, &SelectColorForm::PaletteProc, 1);
        return DefSubclassProc(h, msg, wp, lp);
    }

    // The point of the palette's picture under a pixel of the control.
    POINT PalettePoint(int x, int y) const {
        RECT r{};
        GetClientRect(palette_, &r);
        // A width and height of at least 1 keep MulDiv from dividing by zero. Example: on a
        // control twice the palette's width, pixel 10 maps to point 5; results are clamped inside
        // the palette.
        const int w = std::max<int>(1, r.right), h = std::max<int>(1, r.bottom);
        return POINT{std::clamp(MulDiv(x, kPaletteWidth, w), 0, kPaletteWidth - 1),
                     std::clamp(MulDiv(y, kPaletteHeight, h), 0, kPaletteHeight - 1)};
    }

    // The colour at a pixel of the palette control; false on the frame.
    bool PickAt(int x, int y) {
        POINT at = PalettePoint(x, y);
        int32_t c = PaletteColor(at.x, at.y);
        // A click on the frame picks nothing, so a double click there does not close the dialog.
        if (IsPaletteFrame(c))
            return false;
        color_ = c;
        Refresh();
        return true;
    }

    void Refresh() {
        int ci = static_cast<int>(NamedColors().size());
        for (size_t i = 0; i < NamedColors().size(); ++i)
            if (NamedColors()[i].value == color_)
                ci = static_cast<int>(i);
        Select(combo_, ci);
        char hex[16];
        // Eight uppercase hex digits of the raw value; 255 shows as 000000FF.
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(color_));
        SetText(hex_, hex);
        // The number is as wide as its digits.
        if (arranged_)
            Relayout();
    }
    HWND combo_, palette_, hex_;
    bool arranged_ = false;
};

// ------------------------------------------------------------ text editor

class TextEditorForm : public Form {
public:
    explicit TextEditorForm(const std::string& text) : Form("Text Editor", 0, 0, true) {
        edit_ = Edit(
            [this](int code) {
                if (code == EN_CHANGE && !filling_)
                    modified_ = true;
            },
            ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL |
                ES_AUTOHSCROLL);
        filling_ = true;
        // Lone line feeds become CR LF, which a multiline edit control needs in order to break
        // lines; filling_ keeps this from counting as an edit.
        SetText(edit_, ToCrLf(text));
        filling_ = false;
        const std::vector<HWND> okCancel = OkCancel();
        HWND clear = Button("Clear", [this] {
            SetText(edit_, "");
            modified_ = true;
        });
        HWND load = Button("&Load...", [this] {
            std::string path;
            if (!Owned(Handle(), [&] {
                    return win::UI().PickFile(false, "Text file (*.txt)|*.txt", "txt", path);
                }))
                return;
            std::vector<uint8_t> bytes;
            // The read is limited to 64 << 20 bytes (64 MiB); on failure the text stays as it was.
            if (fsys::ReadFileBytes(path, 64 << 20, bytes)) {
                SetText(edit_, ToCrLf(std::string(bytes.begin(), bytes.end())));
                modified_ = true;
            }
        });
        HWND save = Button("&Save As...", [this] {
            std::string path;
            if (!Owned(Handle(), [&] {
                    return win::UI().PickFile(true, "Text file (*.txt)|*.txt", "txt", path);
                }))
                return;
            // Writes the edit's text in binary mode, with line endings as the control holds them;
            // saving does not set modified_.
            if (std::FILE* f = fsys::OpenFile(path, "wb")) {
                std::string t = Text(edit_);
                std::fwrite(t.data(), 1, t.size(), f);
                std::fclose(f);
            }
        });
        namespace lo = win::layout;
        Arrange(
            lo::Column({lo::Item(edit_).Chars(76).Lines(18).Grow(),
                        lo::Row({okCancel[0], okCancel[1], clear, load, save, lo::Stretch()})}));
    }
    std::string Result() const { return Text(edit_); }
    bool modified_ = false;

private:
    static std::string ToCrLf(const std::string& t) {
        std::string out;
        for (size_t i = 0; i < t.size(); ++i) {
            // Example: "a\nb\r\nc" becomes "a\r\nb\r\nc"; a line feed that already follows a
            // carriage return is kept as it is.
            if (t[i] == '\n' && (i == 0 || t[i - 1] != '\r'))
                out += '\r';
            out += t[i];
        }
        return out;
    }
    HWND edit_;
    bool filling_ = false;
};

} // namespace

bool EditCondition(HWND owner, const ActionEditContext& ctx, TAuAction& action) {
    IfForm f(ctx, action);
    // Cancel, or OK without changes, leaves the action untouched and returns false.
    if (!f.RunModal(owner) || !f.modified_)
        return false;
    action.Number = f.number_;
    action.Param1 = f.p1_;
    action.Param2 = f.p2_;
    action.Param3 = f.p3_;
    return true;
}

bool EditSlideShowSettings(HWND owner, const ActionEditContext& ctx, std::string& settings) {
    SlideShowForm f(ctx, settings);
    if (!f.RunModal(owner) || !f.modified_)
        return false;
    // The settings are reformatted from every field, including any that were reset to defaults.
    settings = FormatSlideShow(f.s_);
    return true;
}

bool EditCopyFileSettings(HWND owner, const ActionEditContext& ctx, std::string& settings) {
    CopyFileForm f(ctx, settings);
    if (!f.RunModal(owner) || !f.modified_)
        return false;
    settings = FormatCopyFile(f.s_);
    return true;
}

int PickObject(HWND owner, const std::vector<std::string>& names, int current) {
    SelectObjectForm f(names, current);
    // Cancel returns current; OK can return -1 when nothing is selected.
    if (!f.RunModal(owner))
        return current;
    return f.Chosen();
}

bool PickColor(HWND owner, int32_t& color) {
    SelectColorForm f(color);
    // OK with the starting colour counts as no change.
    if (!f.RunModal(owner) || f.color_ == color)
        return false;
    color = f.color_;
    return true;
}

bool EditText(HWND owner, std::string& text) {
    TextEditorForm f(text);
    if (!f.RunModal(owner) || !f.modified_)
        return false;
    std::string t = f.Result();
    text = t;
    return true;
}

} // namespace orv::editor::actions
