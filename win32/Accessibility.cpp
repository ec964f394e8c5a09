/*
 * Makes a control readable to screen readers by subclassing it and answering WM_GETOBJECT with a
 * wrapper around the system's accessible object. nameControl allocates one Named record and
 * attaches it to the window twice, as the subclass data for accessibleProc and as a property that
 * renameControl looks up. For a client-object request, accessibleProc builds a NamedObject holding
 * a copy of the record's text; it answers name, description, role and blank value itself and
 * forwards the rest. Texts of children are fetched through a message to the control, so they are
 * computed on its own thread. The record is freed when the window gets WM_NCDESTROY.
 */
#include "Accessibility.h"

#include "Subclass.h"
#include "SystemLibrary.h"

#include <commctrl.h>
#include <oleacc.h>

#include <utility>

namespace win32 {
namespace {

// subclass and unsubclass must be given the same id together with accessibleProc. Cell keys use 1
// and cell tips use 3.
constexpr UINT_PTR AccessibilityId = 2;
// What the control keeps (Named), found again by renameControl.
constexpr const wchar_t* TextProperty = L"MexicoAccessibleText";

std::wstring windowText(HWND control)
{
    // The extra character is room for the terminating null that GetWindowTextW writes. For "7.5"
    // the length is 3, the buffer 4, and the copy returns 3, so the resize drops the null again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A new BSTR of `text`, or nullptr (with the caller answering S_FALSE) for none.
BSTR allocated(const std::wstring& text)
{
    // Looked up once, on the first call. An empty text, a missing function and a failed allocation
    // all give nullptr.
    static const auto allocate = systemFunction<decltype(SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
    return allocate && !text.empty() ? allocate(text.data(), static_cast<UINT>(text.size())) : nullptr;
}

HRESULT answer(const std::wstring& text, BSTR* out)
{
    // On S_OK the caller owns the string and must free it; on S_FALSE the out pointer has been set
    // to null.
    if (!out)
        return E_INVALIDARG;
    *out = allocated(text);
    return *out ? S_OK : S_FALSE;
}

bool isSelf(const VARIANT& child)
{
    // CHILDID_SELF is 0, so the children of a control count from 1.
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Asks a control on its own thread how a child reads: a reader's calls may come on another
// thread, and the texts belong to what the control's thread shows.
const UINT ChildTextMessage = RegisterWindowMessageW(L"MexicoAccessibleChildText");
// Lives on the asking thread's stack while SendMessageW waits. If nobody answers, both texts stay
// empty and the system's are used.
struct ChildTextQuestion {
    long child = 0;
    ChildText answer;
};

// The system's object for the control, with the control's own name and description.
class NamedObject final : public IAccessible {
public:
    // Takes over the caller's reference to `standard`. The text is copied, so an object already
    // handed out keeps its wording after renameControl; the next request gets the new one.
    NamedObject(HWND control, IAccessible* standard, const AccessibleText& text, bool ownChildren)
        : control_(control), standard_(standard), text_(text), ownChildren_(ownChildren)
    {
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        // These three must lead to the wrapper: a client handed the standard object here would
        // read the system's name instead of ours.
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, AccessibleInterface)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The children's enumeration and the window behind the object are the system's.
        return standard_->QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the member is gone after `delete this`.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override
    {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible: the name, the description (the children's too, when given), the role and a
    // blank value are ours, the rest the system's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!isSelf(child)) {
            const std::wstring own = childText(child).name;
            return own.empty() ? standard_->get_accName(child, name) : answer(own, name);
        }
        // Own text is read afresh at each call, so a status bar gives its current message; while
        // it is empty, the fixed name stands in.
        const std::wstring own = text_.nameIsOwnText ? windowText(control_) : std::wstring();
        return answer(own.empty() ? text_.name : own, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!isSelf(child)) {
            const std::wstring own = childText(child).description;
            return own.empty() ? standard_->get_accDescription(child, description) : answer(own, description);
        }
        if (text_.description.empty())
            return standard_->get_accDescription(child, description);
        return answer(text_.description, description);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        // Only a text of exactly one space counts as blank: " " gives S_FALSE and no string, while
        // "7.5" goes on to the system's object.
        if (isSelf(child) && text_.blankIsEmpty && windowText(control_) == L" ") {
            if (!value)
                return E_INVALIDARG;
            *value = nullptr;
            return S_FALSE;
        }
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!isSelf(child) || text_.role == 0)
            return standard_->get_accRole(child, role);
        if (!role)
            return E_INVALIDARG;
        // The caller's VARIANT may hold anything, so it is initialised before its type and value
        // are set.
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = text_.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return standard_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override
    {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that the object can only be destroyed through Release.
    ~NamedObject() = default;

    ChildText childText(const VARIANT& child) const
    {
        // An empty answer makes the callers fall back on the system's text. Checking ownChildren_
        // first saves a message to the control's thread when it has nothing to tell.
        if (!ownChildren_ || child.vt != VT_I4 || child.lVal <= 0)
            return {};
        ChildTextQuestion question{child.lVal, {}};
        SendMessageW(control_, ChildTextMessage, 0, reinterpret_cast<LPARAM>(&question));
        return question.answer;
    }

    // The first reference belongs to the creator, accessibleProc, which releases it once the
    // answer is made.
    LONG references_ = 1;
    HWND control_;
    IAccessible* standard_; // owned: one reference
    AccessibleText text_;
    bool ownChildren_; // the control tells how its children read
};

// What a named control's subclass keeps.
struct Named {
    AccessibleText text;
    ChildTexts children;
};

LRESULT CALLBACK accessibleProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* kept = reinterpret_cast<Named*>(data);
    // Calling an empty std::function would throw, hence the test of `children`.
    if (message == ChildTextMessage && kept->children) {
        auto* question = reinterpret_cast<ChildTextQuestion*>(lParam);
        question->answer = kept->children(question->child);
        return 0;
    }
    switch (message) {
    case WM_GETOBJECT:
        // Object ids are 32-bit negative numbers (OBJID_CLIENT is -4), so the upper half of a
        // 64-bit lParam must not take part in the comparison.
        if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
            static const auto standardObject =
                systemFunction<decltype(CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
            static const auto result = systemFunction<decltype(LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
            IAccessible* standard = nullptr;
            // If a function is missing or the standard object cannot be made, the request falls
            // through to passOn and the control answers as if unnamed.
            if (standardObject && result &&
                SUCCEEDED(standardObject(control, OBJID_CLIENT, AccessibleInterface, reinterpret_cast<void**>(&standard))) &&
                standard) {
                auto* named = new NamedObject(control, standard, kept->text, static_cast<bool>(kept->children));
                const LRESULT answered = result(AccessibleInterface, wParam, named);
                // LresultFromObject holds its own reference for the reader. If it failed, this
                // release is the last and frees the wrapper and the standard object.
                named->Release();
                return answered;
            }
        }
        break;
    case WM_NCDESTROY:
        // The record is detached from both places before it is deleted; passOn below then runs
        // without touching it.
        unsubclass(control, &accessibleProc, AccessibilityId);
        RemovePropW(control, TextProperty);
        delete kept;
        break;
    }
    return passOn(control, message, wParam, lParam);
}

} // namespace

void nameControl(HWND control, AccessibleText text, ChildTexts children)
{
    // Owned by the window from here on and deleted in accessibleProc.
    auto* kept = new Named{std::move(text), std::move(children)};
    SetPropW(control, TextProperty, kept);
    subclass(control, &accessibleProc, AccessibilityId, reinterpret_cast<DWORD_PTR>(kept));
}

void renameControl(HWND control, AccessibleText text)
{
    auto* kept = static_cast<Named*>(GetPropW(control, TextProperty));
    if (!kept)
        return;
    // Replaced before the events go out, so a reader that asks in response gets the new text. The
    // children's function stays as it was.
    kept->text = std::move(text);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void nameChanged(HWND control, long child)
{
    // Nothing is stored here: the reader asks again, and the name is then worked out from the
    // current text or the children's function.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, child);
}

} // namespace win32
