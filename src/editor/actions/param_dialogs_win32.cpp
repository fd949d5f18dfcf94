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

#include <cstdio>

namespace orv::editor::actions {

namespace {

constexpr uint64_t kSelectableKinds = (uint64_t{1} << 17) | (uint64_t{1} << 18) |
                                      (uint64_t{1} << 19) | (uint64_t{1} << 30) |
                                      (uint64_t{1} << 31);

// "[Name]" for every special folder that resolves on this machine.
std::vector<std::string> ResolvingTokens() {
    std::vector<std::string> out;
    for (int i = 0; i < kSpecialFolderCount; ++i)
        if (!win::SpecialFolderPath(i).empty())
            out.push_back(std::string("[") + kSpecialFolders[i].name + "]");
    return out;
}

// Runs a chooser with the dialog as the owner of what it shows.
template <class F> bool Owned(HWND owner, F&& f) {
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
    IfForm(const ActionEditContext& ctx, const TAuAction& a) : Form("If", 420, 150), ctx_(ctx) {
        number_ = a.Number;
        p1_ = a.Param1;
        p2_ = a.Param2;
        p3_ = a.Param3;
        Label("If:", 8, 14, 90);
        cond_ = Combo(100, 10, 310, 300, [this](int code) {
            if (code != CBN_SELCHANGE || filling_)
                return;
            number_ = Selected(cond_);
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
        label2_ = Label("", 8, 44, 90);
        list2_ = Combo(100, 40, 230, 300, [this](int code) {
            if (code != CBN_SELCHANGE || filling_)
                return;
            p1_ = SelectedText(list2_);
            if (number_ >= 9) {
                p2_.clear();
                Lay();
            }
            modified_ = true;
        });
        text2_ = Combo(
            100, 40, 230, 300,
            [this](int code) {
                if (filling_ || (code != CBN_EDITCHANGE && code != CBN_SELCHANGE))
                    return;
                p1_ = code == CBN_SELCHANGE ? SelectedText(text2_) : Text(text2_);
                modified_ = true;
            },
            true);
        pick_ = Button("Select...", 336, 39, 74, 24, [this] {
            int cur = Selected(list2_);
            int chosen = PickObject(Handle(), entries2_, cur);
            if (chosen != cur && chosen >= 0) {
                p1_ = entries2_[chosen];
                p2_.clear();
                modified_ = true;
                Lay();
            }
        });
        label3_ = Label("", 8, 74, 90);
        edit3_ = Edit(100, 70, 310, 22, [this](int code) {
            if (code == EN_CHANGE && !filling_) {
                p2_ = Text(edit3_);
                modified_ = true;
            }
        });
        list3_ = Combo(100, 70, 310, 300, [this](int code) {
            if (code == CBN_SELCHANGE && !filling_) {
                int s = Selected(list3_);
                p2_ = s >= 0 ? std::to_string(s) : "";
                modified_ = true;
            }
        });
        Button(
            "&OK", 254, 116, 75, 25, [this] { Close(true); }, IDOK);
        Button(
            "&Cancel", 335, 116, 75, 25, [this] { Close(false); }, IDCANCEL);
        Lay();
    }

    bool modified_ = false;
    int32_t number_;
    std::string p1_, p2_, p3_;

private:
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
            const model::TAuObject* obj =
                ctx_.pageRoot && !p1_.empty()
                    ? model::FindObject(const_cast<model::TAuObject&>(*ctx_.pageRoot), p1_)
                    : nullptr;
            auto items = ObjectItemChoices(obj);
            Fill(list3_, items);
            int idx = -1;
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
        : Form("Launch slide show", 420, 300), ctx_(ctx) {
        s_ = ParseSlideShow(text, &reset_);
        Label("Folder:", 8, 14, 90);
        folder_ = Edit(100, 10, 220, 22, [this](int c) { Edited(c); });
        Button("&Select...", 326, 9, 86, 24, [this] {
            std::string v = Text(folder_);
            if (win::ChooseSubfolder(ctx_.projectFolder, v))
                SetText(folder_, v);
        });
        Label("Music:", 8, 44, 90);
        music_ = Edit(100, 40, 220, 22, [this](int c) { Edited(c); });
        Button("S&elect...", 326, 39, 86, 24, [this] {
            std::string v = Text(music_);
            if (PickProjectFile(Handle(), ctx_.projectFolder,
                                "All (*.*)|*.*|wav (*.wav)|*.wav|mid (*.mid)|*.mid|mp3 "
                                "(*.mp3)|*.mp3",
                                v))
                SetText(music_, v);
        });
        Group("Options", 8, 70, 404, 190);
        loop_ = Check("Loop", 20, 90, 100, 20, [this] { modified_ = true; });
        auto changed = [this](int code) {
            if (code == CBN_SELCHANGE)
                modified_ = true;
        };
        Label("Style:", 20, 118, 110);
        style_ = Combo(140, 114, 260, 300, changed);
        std::vector<std::string> styles = {"0 - Random"};
        for (int i = 1; i <= transitions::kEffectCount; ++i)
            styles.push_back(std::to_string(i) + " - " + std::string(transitions::EffectName(i)));
        Fill(style_, styles);
        Label("ImageStyle:", 20, 146, 110);
        image_ = Combo(140, 142, 260, 200, changed);
        Fill(image_, {"Normal", "Center", "Stretch", "ShrinkFit", "EnlargeFit"});
        Label("Step (%):", 20, 174, 110);
        step_ = Edit(
            140, 170, 60, 22, [this](int c) { Edited(c); }, ES_NUMBER);
        Label("StepDelay (ms)", 210, 174, 100);
        delay_ = Edit(
            320, 170, 80, 22, [this](int c) { Edited(c); }, ES_NUMBER);
        Label("Interval", 20, 202, 110);
        interval_ = Edit(
            140, 198, 60, 22, [this](int c) { Edited(c); }, ES_NUMBER);
        Label("Background Color:", 20, 230, 110);
        color_ = Combo(140, 226, 260, 300, changed);
        std::vector<std::string> names;
        for (const NamedColor& c : NamedColors())
            names.push_back(c.name);
        names.push_back("Custom");
        Fill(color_, names);
        Button(
            "&OK", 256, 268, 75, 25, [this] { Close(true); }, IDOK);
        Button(
            "&Cancel", 337, 268, 75, 25, [this] { Close(false); }, IDCANCEL);

        filling_ = true;
        SetText(folder_, s_.folder);
        SetText(music_, s_.music);
        SetChecked(loop_, s_.loop);
        Select(style_, s_.style);
        Select(image_, s_.imageStyle);
        SetText(step_, std::to_string(s_.step));
        SetText(delay_, std::to_string(s_.stepDelay));
        SetText(interval_, std::to_string(s_.interval));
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
        s_.style = std::max(0, Selected(style_));
        s_.imageStyle = std::max(0, Selected(image_));
        auto number = [&](HWND h, int lo, int hi, int& target) {
            if (ParseClamped(Text(h), lo, hi, v))
                target = v;
        };
        number(step_, 1, 99, s_.step);
        number(delay_, 1, 9999, s_.stepDelay);
        number(interval_, 0, 99, s_.interval);
        int ci = Selected(color_);
        if (ci >= 0 && ci < static_cast<int>(NamedColors().size()))
            s_.backColor = NamedColors()[ci].value;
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
        : Form("Copy file or files in a folder", 460, 420), ctx_(ctx) {
        s_ = ParseCopyFile(text);
        auto edited = [this](int code) {
            if (code == EN_CHANGE && !filling_)
                modified_ = true;
        };
        Label("Source File or Files in Folder:", 8, 10, 300);
        source_ = Edit(8, 28, 260, 22, edited);
        Button("&Select File...", 274, 27, 86, 24, [this] {
            std::string v = Text(source_);
            if (PickProjectFile(Handle(), ctx_.projectFolder, "All (*.*)|*.*", v))
                SetText(source_, v);
        });
        Button("Select &Folder...", 364, 27, 88, 24, [this] {
            std::string v = Text(source_);
            if (win::ChooseSubfolder(ctx_.projectFolder, v))
                SetText(source_, v);
        });
        Label("Target Folder:", 8, 60, 100);
        target_ = Combo(
            110, 56, 342, 300,
            [this](int code) {
                if (filling_ || (code != CBN_EDITCHANGE && code != CBN_SELCHANGE))
                    return;
                modified_ = true;
                ShowReference(code == CBN_SELCHANGE ? SelectedText(target_) : Text(target_));
            },
            true);
        Fill(target_, ResolvingTokens());
        overwrite_ = Check("Overwrite if exists", 110, 84, 200, 20, [this] { modified_ = true; });
        Label("Reference on Yours:", 8, 108, 100, 28);
        reference_ = Add(L"STATIC", "", SS_SUNKEN | SS_LEFTNOWORDWRAP, 110, 110, 342, 20);
        Group("Open/Run file in the target folder after copying", 8, 140, 444, 100);
        Label("File Name:", 16, 162, 90);
        Label("[Target Folder] \\", 110, 162, 90);
        file_ = Edit(204, 158, 240, 22, edited);
        Label("Parameter(s):", 16, 188, 90);
        params_ = Edit(204, 184, 240, 22, edited);
        Label("Start Directory:", 16, 214, 90);
        Label("[Target Folder] \\", 110, 214, 90);
        start_ = Edit(204, 210, 240, 22, edited);
        Group("Prompt", 8, 248, 444, 130);
        show_ = Check("Show message", 16, 266, 200, 20, [this] { modified_ = true; });
        Label("Caption:", 16, 294, 90);
        caption_ = Edit(110, 290, 334, 22, edited);
        Label("Message:", 16, 320, 90);
        message_ = Edit(110, 316, 334, 22, edited);
        Label("Message Type:", 16, 348, 90);
        type_ = Combo(110, 344, 120, 200, [this](int code) {
            if (code == CBN_SELCHANGE && !filling_) {
                s_.messageType = Selected(type_) == 0 ? "0" : "1";
                modified_ = true;
            }
        });
        Fill(type_, {"OK", "YES/NO"});
        Button(
            "&OK", 296, 388, 75, 25, [this] { Close(true); }, IDOK);
        Button(
            "&Cancel", 377, 388, 75, 25, [this] { Close(false); }, IDCANCEL);

        filling_ = true;
        SetText(source_, s_.source);
        SetText(target_, s_.target);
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
        : Form("Select Object", 300, 360, true) {
        list_ = Add(
            L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 8, 8, 284,
            310,
            [this](int code) {
                if (code == LBN_DBLCLK)
                    Close(true);
            },
            WS_EX_CLIENTEDGE);
        for (const auto& n : names)
            SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(n).c_str()));
        SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
        ok_ = Button(
            "&OK", 136, 328, 75, 25, [this] { Close(true); }, IDOK);
        cancel_ = Button(
            "&Cancel", 217, 328, 75, 25, [this] { Close(false); }, IDCANCEL);
    }
    int Chosen() const { return static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)); }

private:
    bool HandleOther(UINT msg, WPARAM, LPARAM lp, LRESULT&) override {
        if (msg == WM_SIZE) {
            int w = LOWORD(lp), h = HIWORD(lp);
            MoveWindow(list_, 8, 8, w - 16, h - 50, TRUE);
            MoveWindow(ok_, w - 164, h - 32, 75, 25, TRUE);
            MoveWindow(cancel_, w - 83, h - 32, 75, 25, TRUE);
        }
        return false;
    }
    HWND list_, ok_, cancel_;
};

// ---------------------------------------------------------- colour picker

class SelectColorForm : public Form {
public:
    explicit SelectColorForm(int32_t color) : Form("Select Color", 300, 240), color_(color) {
        combo_ = Combo(8, 10, 284, 300, [this](int code) {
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
        palette_ =
            Add(L"STATIC", "", SS_OWNERDRAW | SS_NOTIFY, 8, 40, kPaletteWidth, kPaletteHeight);
        SetWindowSubclass(palette_, &SelectColorForm::PaletteProc, 1,
                          reinterpret_cast<DWORD_PTR>(this));
        hex_ = Label("", 8, 172, 120);
        Button("Custom...", 200, 168, 92, 24, [this] {
            int32_t c = color_;
            if (Owned(Handle(), [&] { return win::UI().PickColor(c); })) {
                color_ = c;
                Refresh();
            }
        });
        Button(
            "&OK", 136, 208, 75, 25, [this] { Close(true); }, IDOK);
        Button(
            "&Cancel", 217, 208, 75, 25, [this] { Close(false); }, IDCANCEL);
        Refresh();
    }
    int32_t color_;

private:
    bool HandleOther(UINT msg, WPARAM, LPARAM lp, LRESULT& result) override {
        if (msg != WM_DRAWITEM)
            return false;
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        if (d->hwndItem != palette_)
            return false;
        std::vector<uint32_t> px(static_cast<size_t>(kPaletteWidth) * kPaletteHeight);
        for (int y = 0; y < kPaletteHeight; ++y)
            for (int x = 0; x < kPaletteWidth; ++x) {
                uint32_t c = static_cast<uint32_t>(PaletteColor(x, y));
                // 0x00BBGGRR to the DIB's 0x00RRGGBB
                px[static_cast<size_t>(y) * kPaletteWidth + x] =
                    ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
            }
        BITMAPINFO bi = win::TopDownBitmapInfo(kPaletteWidth, kPaletteHeight);
        SetDIBitsToDevice(d->hDC, 0, 0, kPaletteWidth, kPaletteHeight, 0, 0, 0, kPaletteHeight,
                          px.data(), &bi, DIB_RGB_COLORS);
        result = TRUE;
        return true;
    }

    // Clicks on the palette pick the colour under the pointer; a double
    // click also confirms.
    static LRESULT CALLBACK PaletteProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                        DWORD_PTR data) {
        auto* self = reinterpret_cast<SelectColorForm*>(data);
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
            bool picked =
                self->PickAt(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
            if (picked && msg == WM_LBUTTONDBLCLK)
                self->Close(true);
            return 0;
        }
        if (msg == WM_NCDESTROY)
            RemoveWindowSubclass(h, &SelectColorForm::PaletteProc, 1);
        return DefSubclassProc(h, msg, wp, lp);
    }

    // The colour at a point of the palette; false on the frame.
    bool PickAt(int x, int y) {
        int32_t c = PaletteColor(x, y);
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
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(color_));
        SetText(hex_, hex);
    }
    HWND combo_, palette_, hex_;
};

// ------------------------------------------------------------ text editor

class TextEditorForm : public Form {
public:
    explicit TextEditorForm(const std::string& text) : Form("Text Editor", 480, 340, true) {
        edit_ = Edit(
            8, 8, 464, 290,
            [this](int code) {
                if (code == EN_CHANGE && !filling_)
                    modified_ = true;
            },
            ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL |
                ES_AUTOHSCROLL);
        filling_ = true;
        SetText(edit_, ToCrLf(text));
        filling_ = false;
        Button(
            "&OK", 8, 308, 75, 25, [this] { Close(true); }, IDOK);
        Button(
            "&Cancel", 89, 308, 75, 25, [this] { Close(false); }, IDCANCEL);
        Button("Clear", 170, 308, 75, 25, [this] {
            SetText(edit_, "");
            modified_ = true;
        });
        Button("&Load...", 251, 308, 75, 25, [this] {
            std::string path;
            if (!Owned(Handle(), [&] {
                    return win::UI().PickFile(false, "Text file (*.txt)|*.txt", "txt", path);
                }))
                return;
            std::vector<uint8_t> bytes;
            if (fsys::ReadFileBytes(path, 64 << 20, bytes)) {
                SetText(edit_, ToCrLf(std::string(bytes.begin(), bytes.end())));
                modified_ = true;
            }
        });
        Button("&Save As...", 332, 308, 75, 25, [this] {
            std::string path;
            if (!Owned(Handle(), [&] {
                    return win::UI().PickFile(true, "Text file (*.txt)|*.txt", "txt", path);
                }))
                return;
            if (std::FILE* f = fsys::OpenFile(path, "wb")) {
                std::string t = Text(edit_);
                std::fwrite(t.data(), 1, t.size(), f);
                std::fclose(f);
            }
        });
    }
    std::string Result() const { return Text(edit_); }
    bool modified_ = false;

private:
    static std::string ToCrLf(const std::string& t) {
        std::string out;
        for (size_t i = 0; i < t.size(); ++i) {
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
    if (!f.RunModal(owner))
        return current;
    return f.Chosen();
}

bool PickColor(HWND owner, int32_t& color) {
    SelectColorForm f(color);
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
