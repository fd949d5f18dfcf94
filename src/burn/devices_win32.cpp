// The disc drives through IMAPI2's automation interfaces. Every call goes
// by name through IDispatch, so no interface layout has to be declared
// here; the writes and erases create their own objects on the worker
// thread that runs them.
#include "burn/devices.h"

#include "base/ansi.h"

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace orv::burn {
namespace {

// The service's classes, by name and, should the names be unregistered,
// by identifier.
struct ClassName {
    // Create resolves progId first with CLSIDFromProgID, and parses the fixed clsid string only
    // when that lookup fails.
    const wchar_t* progId;
    const wchar_t* clsid;
};
// The master is used only by DiscService::Start to count and list drives; the recorder binds to
// one drive by its id; the data format answers media questions and writes; the erase format
// erases.
constexpr ClassName kMaster{L"IMAPI2.MsftDiscMaster2", L"{2735412E-7F64-5B0F-8F00-5D77AFBE261E}"};
constexpr ClassName kRecorder{L"IMAPI2.MsftDiscRecorder2",
                              L"{2735412D-7F64-5B0F-8F00-5D77AFBE261E}"};
constexpr ClassName kFormatData{L"IMAPI2.MsftDiscFormat2Data",
                                L"{2735412A-7F64-5B0F-8F00-5D77AFBE261E}"};
constexpr ClassName kFormatErase{L"IMAPI2.MsftDiscFormat2Erase",
                                 L"{2735412B-7F64-5B0F-8F00-5D77AFBE261E}"};

// Media state flags of a data format.
constexpr long kStateOverwriteOnly = 0x1;
// RefreshMedia tests these as a bitmask: a disc is writable only with Blank or OverwriteOnly set
// and none of the other four set. For example, status 0x2 is writable, but 0x2 | 0x2000 = 0x2002
// is not.
constexpr long kStateBlank = 0x2;
constexpr long kStateFinalSession = 0x8;
constexpr long kStateWriteProtected = 0x2000;
constexpr long kStateFinalized = 0x4000;
constexpr long kStateUnsupported = 0x8000;

// Physical media types that can be erased or written in place.
bool IsRewritableType(int t) {
    // Feeds only MediaInfo::rewritable; whether this drive can erase the disc is asked separately
    // in RefreshMedia.
    return t == 3 /* CD-RW */ || t == 5 /* DVD-RAM */ || t == 7 /* DVD+RW */ ||
           t == 10 /* DVD-RW */ || t == 13 /* DVD+RW DL */ || t == 19 /* BD-RE */;
}

// Sectors per second of the base speed (1x) of a kind of disc.
double BaseSpeed(int t) {
    // SpeedFactor divides by this. A DVD's 1x is about 676.3 sectors per second, so about 5410
    // sectors per second is 8x. Any type outside both ranges, including 0 (no disc), falls through
    // to the CD's 75, where 600 sectors per second is 8x.
    if (t >= 4 && t <= 13)
        return 1385000.0 / 2048; // DVD
    if (t >= 17 && t <= 19)
        return 4495500.0 / 2048; // BD
    return 75.0;                 // CD
}

// Owns one VARIANT: it starts empty and is cleared on destruction, so a property read into it is
// freed with it. It cannot be copied, because two copies would clear the same contents twice.
class Variant {
public:
    Variant() { VariantInit(&v_); }
    ~Variant() { VariantClear(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    // Overloading & lets Get hand the raw VARIANT* to Invoke as the result slot.
    VARIANT* operator&() { return &v_; }
    const VARIANT& get() const { return v_; }

    bool AsLong(long& out) const {
        VARIANT t;
        VariantInit(&t);
        // Converts into a temporary so the stored value keeps its own type. A value that cannot
        // become a long returns false and leaves out as it was.
        bool ok = SUCCEEDED(VariantChangeType(&t, const_cast<VARIANT*>(&v_), 0, VT_I4));
        if (ok)
            out = t.lVal;
        VariantClear(&t);
        return ok;
    }
    // Only a real VT_BOOL that is true counts. An empty VARIANT left by a failed Get reads as
    // false, so a failed yes/no query answers no.
    bool AsBool() const { return v_.vt == VT_BOOL && v_.boolVal != VARIANT_FALSE; }
    std::wstring AsText() const {
        // Gives an empty string for a non-string value or a null BSTR.
        return v_.vt == VT_BSTR && v_.bstrVal ? std::wstring(v_.bstrVal) : std::wstring();
    }

private:
    VARIANT v_;
};

// These argument builders allocate nothing, so the VARIANTs they return need no clearing; the BSTR
// arguments in PutText and Open are cleared by hand after the call.
VARIANT LongArg(long v) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_I4;
    a.lVal = v;
    return a;
}
VARIANT BoolArg(bool v) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_BOOL;
    a.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return a;
}
// The caller must keep the object alive for the whole call it is passed to.
VARIANT ObjectArg(IDispatch* d) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_DISPATCH;
    a.pdispVal = d; // borrowed: not released with the argument
    return a;
}
VARIANT UnknownArg(IUnknown* u) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_UNKNOWN;
    a.punkVal = u; // borrowed
    return a;
}

// An automation object of the service.
class Auto {
public:
    Auto() = default;
    // Takes over a reference the caller already holds; it does not AddRef.
    explicit Auto(IDispatch* d) : d_(d) {}
    ~Auto() {
        if (d_)
            d_->Release();
    }
    Auto(Auto&& o) noexcept : d_(std::exchange(o.d_, nullptr)) {}
    Auto& operator=(Auto&& o) noexcept {
        // Move assignment swaps, so the old pointer passes to o and is released when o is
        // destroyed.
        std::swap(d_, o.d_);
        return *this;
    }

    static Auto Create(const ClassName& name) {
        CLSID clsid;
        // Both a failed lookup and a failed creation yield an empty Auto, which callers test
        // through operator bool.
        if (FAILED(CLSIDFromProgID(name.progId, &clsid)) &&
            FAILED(CLSIDFromString(const_cast<LPOLESTR>(name.clsid), &clsid)))
            return {};
        IDispatch* d = nullptr;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch,
                                    reinterpret_cast<void**>(&d))))
            return {};
        return Auto(d);
    }

    explicit operator bool() const { return d_ != nullptr; }
    IDispatch* get() const { return d_; }

    // Calls a method or property by name; args in their written order
    // (BSTR arguments are freed by the caller).
    HRESULT Invoke(const wchar_t* name, WORD flags, std::vector<VARIANT> args,
                   VARIANT* result = nullptr, std::wstring* description = nullptr) {
        // A call on an empty Auto returns E_POINTER, so reads on an object that failed to create
        // simply fail.
        if (!d_)
            return E_POINTER;
        DISPID id;
        LPOLESTR n = const_cast<LPOLESTR>(name);
        HRESULT hr = d_->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(hr))
            return hr;
        // IDispatch takes arguments last-first in rgvarg. SetWriteSpeed(speed, false), written in
        // that order, is therefore passed as [false, speed].
        std::reverse(args.begin(), args.end());
        DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr,
                          static_cast<UINT>(args.size()), 0};
        DISPID put = DISPID_PROPERTYPUT;
        // Automation requires the value of a property put to be the named argument
        // DISPID_PROPERTYPUT.
        if (flags & DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        EXCEPINFO info{};
        UINT badArg = 0;
        // When the caller wants no result, the returned value still lands here and is cleared by
        // Variant's destructor.
        Variant ignored;
        hr = d_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                        result ? result : &ignored, &info, &badArg);
        // For an exception raised by the object, the deferred fill-in completes info, and its
        // scode replaces DISP_E_EXCEPTION so callers see the service's own code. A zero scode
        // becomes E_FAIL so the call still counts as failed.
        if (hr == DISP_E_EXCEPTION) {
            if (info.pfnDeferredFillIn)
                info.pfnDeferredFillIn(&info);
            hr = info.scode ? info.scode : E_FAIL;
            if (description && info.bstrDescription)
                *description = info.bstrDescription;
        }
        // These run on every path; SysFreeString ignores null, so fields left at zero need no
        // checks.
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
        return hr;
    }
    HRESULT Get(const wchar_t* name, Variant& out) {
        return Invoke(name, DISPATCH_PROPERTYGET, {}, &out);
    }
    HRESULT Put(const wchar_t* name, VARIANT value) {
        // The value is passed as given and its ownership stays with the caller, as PutText shows
        // by clearing its BSTR after the put.
        return Invoke(name, DISPATCH_PROPERTYPUT, {value});
    }
    HRESULT Call(const wchar_t* name, std::vector<VARIANT> args = {}, VARIANT* result = nullptr,
                 std::wstring* description = nullptr) {
        return Invoke(name, DISPATCH_METHOD, std::move(args), result, description);
    }

private:
    IDispatch* d_ = nullptr;
};

// The BSTR exists only for this call and is freed by VariantClear whatever the put returns.
HRESULT PutText(Auto& a, const wchar_t* name, const std::wstring& text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text.c_str());
    HRESULT hr = a.Put(name, v);
    VariantClear(&v);
    return hr;
}

// The image as a read-only stream for the drive; reading it reports
// progress, and a cancel ends the next read. COM objects are freed through
// Release, never through a pointer to IStream, whose destructor is not
// virtual.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
// Starts with one reference, the one owned by whoever calls new; Write drops it with Release once
// the results are read.
class ImageStream final : public IStream {
public:
    ImageStream(iso::Image& image, const iso::ProgressFn& progress)
        : image_(image), progress_(progress), size_(image.Size()) {}

    // Public so Write can read them after the service's Write returns. cancelled is set only when
    // progress returns false; failure keeps the image's own read error.
    bool cancelled = false;
    iso::WriteResult failure;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&refs_));
    }
    // The service may hold the stream (through a proxy) a little longer
    // than the write: the last release frees it.
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // Once cancelled, every later read returns E_ABORT without touching the image.
    HRESULT STDMETHODCALLTYPE Read(void* buf, ULONG n, ULONG* done) override {
        if (done)
            *done = 0;
        if (cancelled)
            return E_ABORT;
        // Clamps the read to the bytes left. With size 10000, pos 8192 and n 4096, k is 1808; at
        // or past the end k is 0, and S_OK with *done = 0 marks the end of the stream.
        ULONG k = static_cast<ULONG>(std::min<int64_t>(n, std::max<int64_t>(0, size_ - pos_)));
        iso::WriteResult r = image_.ReadAt(pos_, buf, k);
        if (!r.ok()) {
            // Kept so Write can return the source's error rather than a device error.
            failure = r;
            return STG_E_READFAULT;
        }
        pos_ += k;
        if (done)
            *done = k;
        // Progress is reported after pos_ advances, so done counts the bytes handed over so far. A
        // false answer fails this read even though its data were already delivered.
        if (progress_ && !progress_(pos_, size_)) {
            cancelled = true;
            return E_ABORT;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override {
        return STG_E_ACCESSDENIED;
    }
    // Any origin other than SET or CUR is taken as END. A position past the end is accepted, and a
    // later Read then returns zero bytes.
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now) override {
        int64_t base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? pos_ : size_;
        int64_t to = base + move.QuadPart;
        if (to < 0)
            return STG_E_INVALIDFUNCTION;
        pos_ = to;
        if (now)
            now->QuadPart = static_cast<ULONGLONG>(pos_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    // Nothing is ever written to the stream, so there is nothing to commit.
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    // Fills only the type and size, which is how the service learns the image length; pwcsName
    // stays null whatever the flag asks.
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* st, DWORD) override {
        *st = STATSTG{};
        st->type = STGTY_STREAM;
        st->cbSize.QuadPart = static_cast<ULONGLONG>(size_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    iso::Image& image_;
    iso::ProgressFn progress_;
    int64_t size_;
    int64_t pos_ = 0;
    LONG refs_ = 1;
};

// The data format's read-back check after writing. It has no automation
// property, only an interface of its own: a setter and a getter of the
// level (0: none, 1: quick, 2: full).
struct BurnVerification : IUnknown {
    // The declared order fixes the vtable slots after IUnknown's three, and calls reach the
    // object's methods by that position.
    virtual HRESULT STDMETHODCALLTYPE PutLevel(int level) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLevel(int* level) = 0;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
// The interface identifier that VerifiesWrites queries for.
constexpr IID kBurnVerificationId = {
    0xD2FFD834, 0x958B, 0x426D, {0x84, 0x70, 0x2A, 0x13, 0x87, 0x9C, 0x6A, 0x91}};

// Whether a write through this data format was read back: the service's
// default checks every write unless the level was set to none.
bool VerifiesWrites(const Auto& format) {
    // Asked of the format object that did the write. A format without this interface counts as
    // unverified.
    void* v = nullptr;
    if (FAILED(format.get()->QueryInterface(kBurnVerificationId, &v)) || !v)
        return false;
    auto* check = static_cast<BurnVerification*>(v);
    int level = 0;
    // A failing GetLevel also counts as no read-back.
    bool on = SUCCEEDED(check->GetLevel(&level)) && level != 0;
    check->Release();
    return on;
}

// E_ABORT, for example, becomes "0x80004004"; 16 bytes hold "0x", eight digits and the terminator.
std::string HexCode(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// COM on a worker thread, for as long as the object lives.
class WorkerApartment {
public:
    // Joins the multithreaded apartment for the object's lifetime.
    WorkerApartment() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    // False when the thread has no apartment (another model is fine).
    bool ok() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }
    HRESULT result() const { return hr_; }
    // Undoes only its own successful initialisation; RPC_E_CHANGED_MODE added no reference, so
    // there is nothing to undo.
    ~WorkerApartment() {
        if (SUCCEEDED(hr_))
            CoUninitialize();
    }
    WorkerApartment(const WorkerApartment&) = delete;
    WorkerApartment& operator=(const WorkerApartment&) = delete;

private:
    HRESULT hr_;
};

// The recorder_, data_ and erase_ objects come from DiscService::Start and serve the queries,
// while Write and QuickErase build fresh objects from id_ on their worker thread. RefreshMedia
// must run before SpeedFactor and Write for mediaType_ and inPlace_ to describe the loaded disc.
class DiscDevice final : public Device {
public:
    DiscDevice(std::wstring id, Auto recorder, Auto data, Auto erase)
        : id_(std::move(id)), recorder_(std::move(recorder)), data_(std::move(data)),
          erase_(std::move(erase)) {}

    // Asks the data format whether it can write data through this drive's recorder.
    bool IsWriter() override {
        Variant r;
        return SUCCEEDED(data_.Call(L"IsRecorderSupported", {ObjectArg(recorder_.get())}, &r)) &&
               r.AsBool();
    }

    std::string Name() override {
        // Caches the first non-empty name; an empty read is tried again on the next call.
        if (name_.empty())
            name_ = ReadName();
        return name_;
    }

    std::string ReadName() {
        Variant vendor, product, paths;
        recorder_.Get(L"VendorId", vendor);
        recorder_.Get(L"ProductId", product);
        std::wstring name;
        // Only the first volume path is used as a prefix; a drive without one gets no prefix.
        if (SUCCEEDED(recorder_.Get(L"VolumePathNames", paths)) && (paths.get().vt & VT_ARRAY) &&
            paths.get().parray) {
            SAFEARRAY* a = paths.get().parray;
            LONG lo = 0, hi = -1;
            SafeArrayGetLBound(a, 1, &lo);
            SafeArrayGetUBound(a, 1, &hi);
            if (hi >= lo) {
                VARIANT v;
                VariantInit(&v);
                if (SUCCEEDED(SafeArrayGetElement(a, &lo, &v)) && v.vt == VT_BSTR && v.bstrVal)
                    name = std::wstring(v.bstrVal) + L" ";
                VariantClear(&v);
            }
        }
        std::wstring v = vendor.AsText(), p = product.AsText();
        auto trim = [](std::wstring s) {
            while (!s.empty() && s.back() == L' ')
                s.pop_back();
            return s;
        };
        name += trim(v) + (v.empty() ? L"" : L" ") + trim(p);
        return Narrow(name);
    }

    std::vector<int32_t> WriteSpeeds() override {
        std::vector<int32_t> out;
        Variant speeds;
        // Empty when the property fails or is not an array, as with no disc loaded.
        if (FAILED(data_.Get(L"SupportedWriteSpeeds", speeds)) || !(speeds.get().vt & VT_ARRAY) ||
            !speeds.get().parray)
            return out;
        SAFEARRAY* a = speeds.get().parray;
        LONG lo = 0, hi = -1;
        SafeArrayGetLBound(a, 1, &lo);
        SafeArrayGetUBound(a, 1, &hi);
        for (LONG i = lo; i <= hi; ++i) {
            VARIANT v;
            VariantInit(&v);
            // Each element is converted in place to a long; elements that will not convert, and
            // values of zero or below, are dropped.
            if (SUCCEEDED(SafeArrayGetElement(a, &i, &v)) &&
                SUCCEEDED(VariantChangeType(&v, &v, 0, VT_I4)) && v.lVal > 0)
                out.push_back(static_cast<int32_t>(v.lVal));
            VariantClear(&v);
        }
        return out;
    }

    double SpeedFactor(int32_t sectorsPerSecond) override {
        // Uses the type from the last RefreshMedia; before any refresh it is 0, so the CD base
        // applies.
        return sectorsPerSecond / BaseSpeed(mediaType_);
    }

    MediaInfo RefreshMedia() override {
        MediaInfo m;
        Variant type, state, free, supported, erasable;
        long t = 0, s = 0, f = 0;
        // A failed read counts as no disc and returns with every other field at its default.
        // mediaType_ is still updated, so SpeedFactor falls back to the CD base.
        if (FAILED(data_.Get(L"CurrentPhysicalMediaType", type)) || !type.AsLong(t))
            t = 0;
        m.type = static_cast<int>(t);
        mediaType_ = m.type;
        if (m.type == 0)
            return m;
        // A status that cannot be read becomes 0, which makes writable false.
        if (FAILED(data_.Get(L"CurrentMediaStatus", state)) || !state.AsLong(s))
            s = 0;
        bool ok = SUCCEEDED(data_.Call(L"IsCurrentMediaSupported", {ObjectArg(recorder_.get())},
                                       &supported)) &&
                  supported.AsBool();
        // The image starts at the disc's first sector: only an empty disc
        // or one written in place takes it.
        m.writable = ok && (s & (kStateBlank | kStateOverwriteOnly)) &&
                     !(s & (kStateWriteProtected | kStateUnsupported | kStateFinalized |
                            kStateFinalSession));
        // freeBlocks stays 0 when the count cannot be read.
        if (SUCCEEDED(data_.Get(L"FreeSectorsOnMedia", free)) && free.AsLong(f))
            m.freeBlocks = f;
        // Kept for the next Write, which picks its stages from it.
        inPlace_ = (s & kStateOverwriteOnly) != 0;
        m.rewritable = IsRewritableType(m.type);
        // Erasability is asked of the erase format, not the data format.
        m.canErase = SUCCEEDED(erase_.Call(L"IsCurrentMediaSupported", {ObjectArg(recorder_.get())},
                                           &erasable)) &&
                     erasable.AsBool();
        return m;
    }

    bool Eject() override { return SUCCEEDED(recorder_.Call(L"EjectMedia")); }
    bool CloseTray() override { return SUCCEEDED(recorder_.Call(L"CloseTray")); }

    iso::WriteResult Write(iso::Image& image, int32_t speed, const iso::ProgressFn& progress,
                           const StageFn& stage, DeviceError& error) override {
        // Reset first, so a failed or cancelled write never reports an earlier write's read-back.
        verified_ = false;
        // Declared before every COM object here, so it is destroyed last and CoUninitialize comes
        // after they are all released.
        WorkerApartment apartment;
        const std::string& name = name_; // read on the window's thread
        // Fills error and returns an OutputFile result that carries the HRESULT. The service's
        // description, when there is one, replaces the fixed message in error only.
        auto fail = [&](HRESULT hr, const std::string& what, const std::wstring& description,
                        DeviceError::Kind kind = DeviceError::Kind::Device) {
            error = {kind, static_cast<long>(hr), description.empty() ? what : Narrow(description),
                     name, HexCode(hr)};
            return iso::WriteResult{iso::WriteError::OutputFile, static_cast<int>(hr), what};
        };
        if (!apartment.ok())
            return fail(apartment.result(), "The writing thread cannot use the disc service", L"",
                        DeviceError::Kind::System);
        // Fresh objects are made because the ones made in Start belong to another thread.
        Auto format = Auto::Create(kFormatData);
        if (!format)
            return fail(E_FAIL, "The disc service's objects cannot be created", L"",
                        DeviceError::Kind::System);
        Auto recorder = Open(kRecorder);
        if (!recorder)
            return fail(E_FAIL, "The drive cannot be opened", L"");
        // The settings apply in order and the first failure skips the rest. Any of them failing is
        // reported before any stage or byte.
        HRESULT hr = format.Put(L"Recorder", ObjectArg(recorder.get()));
        if (SUCCEEDED(hr))
            hr = PutText(format, L"ClientName", L"Orvexa");
        if (SUCCEEDED(hr))
            hr = format.Put(L"ForceMediaToBeClosed", BoolArg(true));
        // Speed 0 makes no SetWriteSpeed call, so the drive's fastest speed applies.
        if (SUCCEEDED(hr) && speed > 0)
            hr = format.Call(L"SetWriteSpeed", {LongArg(speed), BoolArg(false)});
        if (FAILED(hr))
            return fail(hr, "The drive refuses the write settings", L"");
        // The drive finishes the disc once it has taken the last byte: a
        // disc written in place gets its volume updated, any other its
        // track closed and the lead-out.
        const bool inPlace = inPlace_;
        // Forwards progress and, the first time done reaches total while not cancelled, reports
        // the closing stages once; the mutable ended flag keeps them from repeating. For a
        // 4096-byte image read in two 2048-byte reads, only the second call, (4096, 4096), fires
        // ClosingTrack then LeadOut.
        auto watched = [progress, stage, inPlace, ended = false](int64_t done,
                                                                 int64_t total) mutable {
            bool go = !progress || progress(done, total);
            if (go && !ended && done >= total) {
                ended = true;
                if (inPlace) {
                    stage(WriteStage::UpdatingVolume);
                } else {
                    stage(WriteStage::ClosingTrack);
                    stage(WriteStage::LeadOut);
                }
            }
            return go;
        };
        // Held until the results are read, then released.
        auto* stream = new ImageStream(image, watched);
        std::wstring description;
        // Reported before the blocking call, since a disc not written in place begins with its
        // lead-in.
        if (!inPlace)
            stage(WriteStage::LeadIn);
        // Blocks until the data are written, fail or are aborted by the stream.
        hr = format.Call(L"Write", {UnknownArg(stream)}, nullptr, &description);
        // Read while this function's own reference still keeps the stream alive; after the Release
        // the service may hold the last one.
        bool cancelled = stream->cancelled;
        iso::WriteResult failure = stream->failure;
        stream->Release();
        // Checks run in order: cancel, then the source's error, then the drive's. The first two
        // return without touching error.
        if (cancelled)
            return {iso::WriteError::Cancelled, 0, "Cancelled"};
        if (!failure.ok())
            return failure;
        if (FAILED(hr))
            return fail(hr, "Writing to the disc failed", description);
        // Read-back is asked only after a successful write.
        verified_ = VerifiesWrites(format);
        return {};
    }

    bool Verified() override { return verified_; }

    EraseResult QuickErase(const std::function<void()>& started, DeviceError& error) override {
        WorkerApartment apartment;
        Auto recorder, erase;
        // Each step runs only if the one before succeeded. Any failure before EraseMedia returns
        // NotStarted without calling started or filling error.
        HRESULT hr = apartment.ok() ? S_OK : apartment.result();
        if (SUCCEEDED(hr)) {
            recorder = Open(kRecorder);
            erase = Auto::Create(kFormatErase);
            hr = recorder && erase ? S_OK : E_FAIL;
        }
        if (SUCCEEDED(hr))
            hr = erase.Put(L"Recorder", ObjectArg(recorder.get()));
        if (SUCCEEDED(hr))
            hr = PutText(erase, L"ClientName", L"Orvexa");
        if (SUCCEEDED(hr))
            hr = erase.Put(L"FullErase", BoolArg(false));
        if (FAILED(hr))
            return EraseResult::NotStarted;
        // Called on this worker thread just before the blocking erase.
        started();
        std::wstring description;
        hr = erase.Call(L"EraseMedia", {}, nullptr, &description);
        if (SUCCEEDED(hr))
            return EraseResult::Done;
        // The drive name is the cached name_, and the service's description replaces the fixed
        // message when it is given.
        error = {DeviceError::Kind::Device, static_cast<long>(hr),
                 description.empty() ? "Erasing the disc failed" : Narrow(description), name_,
                 HexCode(hr)};
        return EraseResult::Failed;
    }

private:
    // A recorder object of this drive for the calling thread.
    Auto Open(const ClassName& cls) {
        // Creates an object of cls and binds it to this drive by id_; if either step fails it
        // returns an empty Auto.
        Auto r = Auto::Create(cls);
        if (!r)
            return r;
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_BSTR;
        // The BSTR is cleared after the call whatever InitializeDiscRecorder returns.
        id.bstrVal = SysAllocString(id_.c_str());
        HRESULT hr = r.Call(L"InitializeDiscRecorder", {id});
        VariantClear(&id);
        return SUCCEEDED(hr) ? std::move(r) : Auto();
    }

    // The drive's id string from the master's Item, used to open the drive again on other threads.
    std::wstring id_;
    std::string name_;
    Auto recorder_, data_, erase_;
    // Set by every RefreshMedia, including to 0 when no disc is found.
    int mediaType_ = 0;
    bool inPlace_ = false; // the loaded disc is written in place
    bool verified_ = false;
};

class DiscService final : public DeviceService {
public:
    StartResult Start() override {
        // Rebuilds the list from nothing, destroying the devices of any earlier Start.
        devices_.clear();
        Auto master = Auto::Create(kMaster);
        if (!master)
            return StartResult::Missing;
        Variant supported, count;
        // Only an explicit false stops here; a failed query carries on to the count.
        if (SUCCEEDED(master.Get(L"IsSupportedEnvironment", supported)) && !supported.AsBool())
            return StartResult::NoDevices;
        long n = 0;
        if (FAILED(master.Get(L"Count", count)) || !count.AsLong(n))
            return StartResult::NoDevices;
        for (long i = 0; i < n; ++i) {
            Variant id;
            // Item is invoked as either a property get or a method. A drive whose id cannot be
            // read is skipped.
            if (FAILED(master.Invoke(L"Item", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {LongArg(i)},
                                     &id)))
                continue;
            std::wstring uid = id.AsText();
            Auto recorder = Auto::Create(kRecorder);
            Auto data = Auto::Create(kFormatData), erase = Auto::Create(kFormatErase);
            // A drive is skipped when any object cannot be created or its recorder cannot be
            // bound. Ready is returned even when no drive is left.
            if (!recorder || !data || !erase)
                continue;
            VARIANT arg;
            VariantInit(&arg);
            arg.vt = VT_BSTR;
            arg.bstrVal = SysAllocString(uid.c_str());
            HRESULT hr = recorder.Call(L"InitializeDiscRecorder", {arg});
            VariantClear(&arg);
            if (FAILED(hr))
                continue;
            // The data format answers media questions about its recorder.
            data.Put(L"Recorder", ObjectArg(recorder.get()));
            // The results of both puts are ignored, and the drive is listed either way.
            erase.Put(L"Recorder", ObjectArg(recorder.get()));
            devices_.push_back(std::make_unique<DiscDevice>(uid, std::move(recorder),
                                                            std::move(data), std::move(erase)));
        }
        return StartResult::Ready;
    }
    int Count() override { return static_cast<int>(devices_.size()); }
    // An index out of range gives null.
    Device* At(int index) override {
        return index >= 0 && index < Count() ? devices_[static_cast<size_t>(index)].get() : nullptr;
    }

private:
    // Owns the devices, so a pointer from At lasts until the next Start or until the service is
    // destroyed.
    std::vector<std::unique_ptr<DiscDevice>> devices_;
};

} // namespace

// Returns the service unstarted: Count is 0 until Start has run on a thread with COM initialised.
std::unique_ptr<DeviceService> MakeDiscService() {
    return std::make_unique<DiscService>();
}

} // namespace orv::burn
