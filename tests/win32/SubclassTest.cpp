// The chain of procedures in front of a window's own: their order, passing on, taking one out
// while a message runs, a message sent from within the chain, and the window's end.

#include "Subclass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT Asked = WM_APP + 1;
constexpr UINT AskedAgain = WM_APP + 2;

std::string heard; // who heard each message, in order

LRESULT CALLBACK ownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == Asked || message == AskedAgain) {
        heard += message == Asked ? "own " : "own-again ";
        return 7;
    }
    if (message == WM_NCDESTROY)
        heard += "own-end ";
    return DefWindowProcW(window, message, wParam, lParam);
}

// Hears a message and passes it on; `data` is its name. On AskedAgain, the link named "out"
// takes itself out first and the one named "nest" asks the window once more from within.
LRESULT CALLBACK linkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data)
{
    const std::string name = reinterpret_cast<const char*>(data);
    if (message == Asked || message == AskedAgain)
        heard += name + " ";
    if (message == WM_NCDESTROY)
        heard += name + "-end ";
    if (message == AskedAgain && name == "out")
        win32::unsubclass(window, &linkProc, id);
    if (message == AskedAgain && name == "nest" && wParam == 0)
        SendMessageW(window, Asked, 0, 0);
    if (message == Asked && name == "answer")
        return 42; // answered here: the rest of the chain never hears it
    return win32::passOn(window, message, wParam, lParam);
}

class Subclass : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW kind{};
        kind.lpfnWndProc = ownProc;
        kind.hInstance = GetModuleHandleW(nullptr);
        kind.lpszClassName = L"SubclassTestWindow";
        RegisterClassW(&kind);
        window_ = CreateWindowExW(0, L"SubclassTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, kind.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        heard.clear();
    }
    void TearDown() override
    {
        if (IsWindow(window_))
            DestroyWindow(window_);
    }
    void link(const char* name, UINT_PTR id = 1)
    {
        win32::subclass(window_, &linkProc, id, reinterpret_cast<DWORD_PTR>(name));
    }
    HWND window_ = nullptr;
};

TEST_F(Subclass, LastAddedHearsFirstAndEachPassesOnToTheWindowsOwn)
{
    link("first", 1);
    link("second", 2);
    EXPECT_EQ(SendMessageW(window_, Asked, 0, 0), 7);
    EXPECT_EQ(heard, "second first own ");

    heard.clear();
    link("answer", 3);
    EXPECT_EQ(SendMessageW(window_, Asked, 0, 0), 42);
    EXPECT_EQ(heard, "answer ");
}

TEST_F(Subclass, TakenOutWhileItsMessageRunsTheMessageGoesOnAndTheNextSkipsIt)
{
    link("first", 1);
    link("out", 2);
    link("last", 3);
    EXPECT_EQ(SendMessageW(window_, AskedAgain, 0, 0), 7);
    EXPECT_EQ(heard, "last out first own-again ");

    heard.clear();
    EXPECT_EQ(SendMessageW(window_, Asked, 0, 0), 7);
    EXPECT_EQ(heard, "last first own ");

    heard.clear();
    win32::unsubclass(window_, &linkProc, 3); // out of a chain at rest
    EXPECT_EQ(SendMessageW(window_, Asked, 0, 0), 7);
    EXPECT_EQ(heard, "first own ");
}

TEST_F(Subclass, AMessageSentFromWithinGoesThroughTheWholeChainAndTheOuterGoesOnBelowItsLink)
{
    link("first", 1);
    link("nest", 2);
    link("last", 3);
    EXPECT_EQ(SendMessageW(window_, AskedAgain, 0, 0), 7);
    // The nested message from "nest" goes round in full; then the outer one goes on to "first".
    EXPECT_EQ(heard, "last nest last nest first own first own-again ");
}

TEST_F(Subclass, TheChainHearsTheWindowsEndAndIsForgottenWithIt)
{
    link("first", 1);
    DestroyWindow(window_);
    EXPECT_EQ(heard, "first-end own-end ");

    // A window made now, whatever its handle, has no chain but its own.
    SetUp();
    link("fresh", 1);
    EXPECT_EQ(SendMessageW(window_, Asked, 0, 0), 7);
    EXPECT_EQ(heard, "fresh own ");
}

} // namespace
