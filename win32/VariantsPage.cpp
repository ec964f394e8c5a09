#include "VariantsPage.h"

#include "Accessibility.h"
#include "Win32Cells.h"
#include "Win32Clipboard.h"

#include "windowlogic/PlannerSheet.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace win32 {

namespace {

const wchar_t* const PageClass = L"VariantsPage";

// A worker's answer, posted to the page: its lParam a std::function<void()> to run and delete.
constexpr UINT WorkAnswer = WM_APP + 18;
// Posted by the page to itself as it is shown, to run once it is on the screen.
constexpr UINT PageShown = WM_APP + 19;

enum ControlId : int { VariantsId = 1, ChosenId, PricesId, RulesId, ClearRulesId, CrewsChartId, RestChartId };

// Layout at 96 DPI.
constexpr int Margin = 6;
constexpr int LineHeight = 16;
constexpr int SummaryHeight = 32;
constexpr int CheckHeight = 20;
constexpr int RulesHeight = 52;
constexpr int ButtonWidth = 140;
constexpr int ButtonHeight = 24;
constexpr int HintHeight = 32;
constexpr int ChartHeight = 200;

void fill(HWND list, const std::vector<std::string>& lines)
{
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(line).c_str()));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The curve's title, axis and picture name without its values: what a chart shows while the
// figures are worked out.
windowlogic::CurveData withoutValues(windowlogic::CurveData curve)
{
    curve.points.clear();
    curve.marked.reset();
    return curve;
}

} // namespace

VariantsPage::VariantsPage(Window window)
    : window_(std::move(window)),
      work_({[this](std::function<void()> call) {
                 auto* posted = new std::function<void()>(std::move(call));
                 if (!PostMessageW(page_, WorkAnswer, 0, reinterpret_cast<LPARAM>(posted)))
                     delete posted; // the page is gone: the answer is of no use
             },
             [] { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }})
{
}

HWND VariantsPage::create(HWND parent, const RECT& area, HFONT font)
{
    font_ = font;
    dpi_ = GetDpiForWindow(parent);
    WNDCLASSEXW pageClass{};
    pageClass.cbSize = sizeof pageClass;
    pageClass.lpfnWndProc = &VariantsPage::pageProc;
    pageClass.hInstance = window_.instance;
    pageClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    pageClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    pageClass.lpszClassName = PageClass;
    RegisterClassExW(&pageClass); // a second page finds the class made
    // WS_EX_CONTROLPARENT: Tab goes on into the page's controls.
    page_ = CreateWindowExW(WS_EX_CONTROLPARENT, PageClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, area.left, area.top,
                            area.right - area.left, area.bottom - area.top, parent, nullptr, window_.instance, this);
    summary_ = make(L"STATIC", "", SS_LEFT | SS_NOPREFIX);
    variantsCaption_ = make(L"STATIC", windowlogic::VariantsCaption, SS_LEFT);
    // LBS_WANTKEYBOARDINPUT: the page sees the keys (Ctrl+C, Delete) as WM_VKEYTOITEM.
    const DWORD list = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;
    variants_ = make(L"LISTBOX", "", list, VariantsId);
    chosenCaption_ = make(L"STATIC", windowlogic::ChosenCaption, SS_LEFT);
    chosen_ = make(L"LISTBOX", "", (list & ~static_cast<DWORD>(LBS_WANTKEYBOARDINPUT)) | WS_HSCROLL, ChosenId);
    prices_ = make(L"BUTTON", windowlogic::PricesCaption, WS_TABSTOP | BS_AUTOCHECKBOX, PricesId);
    rulesCaption_ = make(L"STATIC", windowlogic::RulesCaption, SS_LEFT);
    rules_ = make(L"LISTBOX", "", list, RulesId);
    clearRules_ = make(L"BUTTON", windowlogic::ClearRulesCaption, WS_TABSTOP | BS_PUSHBUTTON, ClearRulesId);
    hint_ = make(L"STATIC", windowlogic::MatrixKeysHint, SS_LEFT | SS_NOPREFIX);
    // Made last, so Tab reaches them after the rules.
    crewsChart_ = std::make_unique<ChartView>(page_, CrewsChartId);
    restChart_ = std::make_unique<ChartView>(page_, RestChartId);
    for (ChartView* chart : {crewsChart_.get(), restChart_.get()}) {
        SendMessageW(chart->handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        chart->setTimetableFile(window_.timetableFile);
    }
    layOutCurves(curvesOf(nullptr)); // their titles name them for screen readers at once
    SendMessageW(chosen_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(MulDiv(900, static_cast<int>(dpi_), 96)), 0);
    nameControl(variants_, {wide(windowlogic::VariantsName), {}, false, false});
    nameControl(chosen_, {wide(windowlogic::ChosenName), {}, false, false});
    nameControl(rules_, {wide(windowlogic::RulesName), {}, false, false});
    show(windowlogic::ChoicesSheet{});
    layOut();
    return page_;
}

HWND VariantsPage::make(const wchar_t* kind, const char* text, DWORD style, int id)
{
    const HWND control = CreateWindowExW(0, kind, wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, page_,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), window_.instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

void VariantsPage::place(const RECT& area, UINT dpi)
{
    dpi_ = dpi;
    MoveWindow(page_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    layOut();
}

void VariantsPage::layOut()
{
    if (!restChart_)
        return; // the page is being made: its controls come after
    RECT client{};
    GetClientRect(page_, &client);
    const auto px = [this](int pixels) { return MulDiv(pixels, static_cast<int>(dpi_), 96); };
    const int width = client.right - px(2 * Margin);
    const int left = px(Margin);
    int top = px(Margin);
    const auto put = [&](HWND control, int x, int w, int h) { MoveWindow(control, x, top, w, h, TRUE); };
    put(summary_, left, width, px(SummaryHeight));
    top += px(SummaryHeight);
    // The list one part, the chosen variant three, as on Linux, and the list no narrower than
    // its caption: in a narrow pane the chosen variant gives way (its lines scroll sideways).
    const int listWidth = std::max<int>((width - px(Margin)) / 4, controlTextSize(variantsCaption_, font_).cx + px(Margin));
    const int chosenLeft = left + listWidth + px(Margin);
    put(variantsCaption_, left, listWidth, px(LineHeight));
    put(chosenCaption_, chosenLeft, width - listWidth - px(Margin), px(LineHeight));
    top += px(LineHeight);
    // The lists and the charts share what the rest leaves, the charts first up to their full
    // height: below the planner's results the page is short, and a chart cut short is unread.
    const int between = px(CheckHeight + LineHeight + RulesHeight + HintHeight + 4 * Margin);
    const int shared = std::max(0, static_cast<int>(client.bottom) - top - between - px(Margin));
    const int chartHeight = std::max(px(6 * LineHeight), std::min(px(ChartHeight), shared - px(4 * LineHeight)));
    const int listsHeight = std::max(px(4 * LineHeight), shared - chartHeight);
    put(variants_, left, listWidth, listsHeight);
    put(chosen_, chosenLeft, width - listWidth - px(Margin), listsHeight);
    top += listsHeight + px(Margin);
    put(prices_, left, width, px(CheckHeight));
    top += px(CheckHeight + Margin);
    put(rulesCaption_, left, width, px(LineHeight));
    top += px(LineHeight);
    // The button beside the rules it lifts.
    put(rules_, left, width - px(ButtonWidth + Margin), px(RulesHeight));
    put(clearRules_, left + width - px(ButtonWidth), px(ButtonWidth), px(ButtonHeight));
    top += px(RulesHeight + Margin);
    put(hint_, left, width, px(HintHeight));
    top += px(HintHeight + Margin);
    // The two curves side by side, as on Linux.
    const int chartWidth = (width - px(Margin)) / 2;
    put(crewsChart_->handle(), left, chartWidth, chartHeight);
    put(restChart_->handle(), left + chartWidth + px(Margin), width - chartWidth - px(Margin), chartHeight);
}

void VariantsPage::refresh()
{
    work_.changed();
    const pairing::TypedTimetable typed = window_.timetable();
    const auto read = windowlogic::plannerDepartures(typed, window_.decimalSeparator());
    if (const auto* unreadable = std::get_if<std::string>(&read)) {
        show(windowlogic::waitingSheet(typed, *unreadable));
        showCurves(nullptr);
        return;
    }
    show(windowlogic::waitingSheet(typed, windowlogic::CatchingUpText));
    showCurves(nullptr);
    work_.compute([this, departures = std::get<planner::Departures>(read), typed](const windowlogic::BackgroundWork::Job& job) {
        job.answer([this, departures, typed, figures = windowlogic::choiceFigures(departures, typed)] {
            show(windowlogic::choicesSheet(departures, typed, figures));
            showCurves(&figures);
        });
    });
}

void VariantsPage::show(windowlogic::ChoicesSheet sheet)
{
    const bool variantWasChosen = page_ && chosenNumber() > 0;
    sheet_ = std::move(sheet);
    listsBehind_ = !IsWindowVisible(page_);
    if (listsBehind_) {
        // Behind the tab Сдвиги every edit brings a new sheet: its lists are filled when the
        // page is shown. Start's results are chosen now, as a new sheet chooses them.
        SendMessageW(variants_, LB_SETCURSEL, 0, 0);
        if (variantWasChosen)
            window_.choiceChanged();
        return;
    }
    setControlText(summary_, sheet_.summary);
    fill(variants_, sheet_.variantEntries);
    SendMessageW(variants_, LB_SETCURSEL, 0, 0);
    std::vector<std::string> rules;
    for (const windowlogic::RuleEntry& rule : sheet_.rules)
        rules.push_back(rule.text);
    fill(rules_, rules.empty() ? std::vector<std::string>{windowlogic::NoRulesEntry} : rules);
    EnableWindow(clearRules_, !sheet_.rules.empty());
    showChosen();
    if (variantWasChosen)
        window_.choiceChanged();
}

VariantsPage::Curves VariantsPage::curvesOf(const windowlogic::ChoiceFigures* figures)
{
    return {figures ? windowlogic::crewsPerBaseCurve(figures->crews)
                    : withoutValues(windowlogic::crewsPerBaseCurve({{std::nullopt}, std::nullopt})),
            figures ? windowlogic::restCurve(figures->rest) : withoutValues(windowlogic::restCurve({}))};
}

void VariantsPage::showCurves(const windowlogic::ChoiceFigures* figures)
{
    if (IsWindowVisible(page_))
        layOutCurves(curvesOf(figures));
    else
        curvesBehind_ = curvesOf(figures); // laid out when the page is shown
}

void VariantsPage::layOutCurves(Curves curves)
{
    curvesBehind_.reset();
    crewsChart_->showCurve(std::move(curves.crews));
    restChart_->showCurve(std::move(curves.rest));
}

void VariantsPage::setStartTotal(std::optional<std::int64_t> total)
{
    if (total == startTotal_)
        return;
    startTotal_ = total;
    showChosen();
}

int VariantsPage::chosenNumber() const
{
    const LRESULT row = SendMessageW(variants_, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? 0 : static_cast<int>(row);
}

bool VariantsPage::pricesShown() const
{
    return SendMessageW(prices_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void VariantsPage::showStartResults()
{
    if (chosenNumber() == 0)
        return;
    SendMessageW(variants_, LB_SETCURSEL, 0, 0);
    showChosen();
    window_.choiceChanged();
}

void VariantsPage::showChosen()
{
    fill(chosen_, windowlogic::chosenLines(sheet_, chosenNumber(), startTotal_));
}

void VariantsPage::liftChosenRule()
{
    const LRESULT row = SendMessageW(rules_, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR)
        return;
    if (const auto lifted = windowlogic::liftedRule(sheet_, static_cast<int>(row)))
        window_.rulesEdited(*lifted);
}

LRESULT CALLBACK VariantsPage::pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* page = static_cast<VariantsPage*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        page->page_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page));
    }
    auto* page = reinterpret_cast<VariantsPage*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return page ? page->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT VariantsPage::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case VariantsId:
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                showChosen();
                window_.choiceChanged();
            }
            return 0;
        case PricesId:
            if (HIWORD(wParam) == BN_CLICKED)
                window_.choiceChanged();
            return 0;
        case ClearRulesId:
            if (HIWORD(wParam) == BN_CLICKED)
                window_.rulesEdited(windowlogic::allRulesLifted());
            return 0;
        }
        break;
    case WM_VKEYTOITEM: {
        // -1: the list box moves its selection as always; -2: the key is taken.
        const HWND list = reinterpret_cast<HWND>(lParam);
        if (list == variants_ && LOWORD(wParam) == 'C' && (GetKeyState(VK_CONTROL) & 0x8000)) {
            setClipboardText(page_, windowlogic::variantsCopyText(sheet_, "\r\n"));
            return -2;
        }
        if (list == rules_ && LOWORD(wParam) == VK_DELETE) {
            liftChosenRule();
            return -2;
        }
        return -1;
    }
    case WM_SIZE:
        layOut();
        return 0;
    case WM_SHOWWINDOW:
        if (wParam)
            PostMessageW(page_, PageShown, 0, 0);
        break;
    case PageShown:
        if (listsBehind_)
            show(windowlogic::ChoicesSheet(sheet_));
        if (curvesBehind_)
            layOutCurves(*std::move(curvesBehind_));
        return 0;
    case WorkAnswer: {
        const std::unique_ptr<std::function<void()>> answer(reinterpret_cast<std::function<void()>*>(lParam));
        (*answer)();
        return 0;
    }
    }
    return DefWindowProcW(page_, message, wParam, lParam);
}

} // namespace win32
