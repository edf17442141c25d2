// Event dispatch through the manager's trampolines to the current window.

#include <chrono>
#include <functional>
#include <vector>

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "tests/window/glut_registration_spy.h"
#include "tests/support/glut_test_env.h"
#include "window/window.h"
#include "window/window_manager.h"

namespace {

// One entry of CRecordingWindow::calls. kind is the number of the matching row in Rows(); args
// holds the handler's arguments in order and is empty for display, idle and overlay display.
struct Call {
    int kind;
    std::vector<int> args;
};

// Records every handled event as (kind, arguments), keys as 0..255 ints.
class CRecordingWindow : public CWindow {
public:
    CRecordingWindow() : CWindow("Recording", 100, 200)
    {
        // Each cast turns a pointer to a member of this class into the base's handler type. The
        // call through it is valid only on an object that really is a CRecordingWindow, which
        // holds as the pointers are stored in the object itself. The cast does not convert
        // parameter lists, so a handler put into a slot of another signature does not compile.
        handlers.display = static_cast<HandlerVoid>(&CRecordingWindow::OnDisplay);
        handlers.reshape = static_cast<HandlerInt2>(&CRecordingWindow::OnReshape);
        handlers.keyboard = static_cast<HandlerKey>(&CRecordingWindow::OnKeyboard);
        handlers.mouse = static_cast<HandlerInt4>(&CRecordingWindow::OnMouse);
        handlers.motion = static_cast<HandlerInt2>(&CRecordingWindow::OnMotion);
        handlers.passiveMotion = static_cast<HandlerInt2>(&CRecordingWindow::OnPassiveMotion);
        handlers.entry = static_cast<HandlerInt>(&CRecordingWindow::OnEntry);
        handlers.visibility = static_cast<HandlerInt>(&CRecordingWindow::OnVisibility);
        handlers.idle = static_cast<HandlerVoid>(&CRecordingWindow::OnIdle);
        handlers.menuState = static_cast<HandlerInt>(&CRecordingWindow::OnMenuState);
        handlers.special = static_cast<HandlerInt3>(&CRecordingWindow::OnSpecial);
        handlers.spaceballMotion = static_cast<HandlerInt3>(&CRecordingWindow::OnSpaceballMotion);
        handlers.spaceballRotate = static_cast<HandlerInt3>(&CRecordingWindow::OnSpaceballRotate);
        handlers.spaceballButton = static_cast<HandlerInt2>(&CRecordingWindow::OnSpaceballButton);
        handlers.buttonBox = static_cast<HandlerInt2>(&CRecordingWindow::OnButtonBox);
        handlers.dials = static_cast<HandlerInt2>(&CRecordingWindow::OnDials);
        handlers.tabletMotion = static_cast<HandlerInt2>(&CRecordingWindow::OnTabletMotion);
        handlers.tabletButton = static_cast<HandlerInt4>(&CRecordingWindow::OnTabletButton);
        handlers.menuStatus = static_cast<HandlerInt3>(&CRecordingWindow::OnMenuStatus);
        handlers.overlayDisplay = static_cast<HandlerVoid>(&CRecordingWindow::OnOverlayDisplay);
        handlers.windowStatus = static_cast<HandlerInt>(&CRecordingWindow::OnWindowStatus);
        handlers.keyboardUp = static_cast<HandlerKey>(&CRecordingWindow::OnKeyboardUp);
        handlers.specialUp = static_cast<HandlerInt3>(&CRecordingWindow::OnSpecialUp);
        // All 23 slots are filled but only three bits are set.
        // NewWindowRegistersOnlyTheHandlersItSets relies on that difference; the other handlers
        // are reached by calling their trampolines directly, which needs no registration.
        callbackMask = CB_DISPLAY | CB_RESHAPE | CB_KEYBOARD;
    }
    void Init() override {}

    // The number given to Record must stay equal to the row's kind in Rows(): a slot wired to the
    // wrong handler is found by this number, even where the arguments would look the same, as with
    // display and idle.
    void OnDisplay() { Record(0, {}); }
    void OnReshape(int w, int h) { Record(1, {w, h}); }
    // The key widens from unsigned char to int here, so 200 is stored as 200; through a signed
    // char it would be -56.
    void OnKeyboard(unsigned char key, int x, int y) { Record(2, {key, x, y}); }
    void OnMouse(int b, int s, int x, int y) { Record(3, {b, s, x, y}); }
    void OnMotion(int x, int y) { Record(4, {x, y}); }
    void OnPassiveMotion(int x, int y) { Record(5, {x, y}); }
    void OnEntry(int s) { Record(6, {s}); }
    void OnVisibility(int s) { Record(7, {s}); }
    void OnIdle() { Record(8, {}); }
    void OnMenuState(int s) { Record(9, {s}); }
    void OnSpecial(int k, int x, int y) { Record(10, {k, x, y}); }
    void OnSpaceballMotion(int x, int y, int z) { Record(11, {x, y, z}); }
    void OnSpaceballRotate(int x, int y, int z) { Record(12, {x, y, z}); }
    void OnSpaceballButton(int b, int s) { Record(13, {b, s}); }
    void OnButtonBox(int b, int s) { Record(14, {b, s}); }
    void OnDials(int d, int v) { Record(15, {d, v}); }
    void OnTabletMotion(int x, int y) { Record(16, {x, y}); }
    void OnTabletButton(int b, int s, int x, int y) { Record(17, {b, s, x, y}); }
    void OnMenuStatus(int s, int x, int y) { Record(18, {s, x, y}); }
    void OnOverlayDisplay() { Record(19, {}); }
    void OnWindowStatus(int s) { Record(20, {s}); }
    void OnKeyboardUp(unsigned char key, int x, int y) { Record(21, {key, x, y}); }
    void OnSpecialUp(int k, int x, int y) { Record(22, {k, x, y}); }

    std::vector<Call> calls;

private:
    void Record(int kind, std::vector<int> args) { calls.push_back({kind, args}); }
};

// Keeps every default handler but counts, per kind, the calls that land
// on the (overridden) Disable virtuals before letting the base unregister.
class CDefaultWindow : public CWindow {
public:
    // The handlers and the mask stay as the CWindow constructor left them, which is the state the
    // default-slot tests are about.
    CDefaultWindow() : CWindow("Defaults") {}
    void Init() override {}
// Each use overrides one Disable virtual. It counts first and then calls the base by its qualified
// name, which bypasses virtual dispatch and so cannot come back here. params and args are passed
// with their parentheses, because the commas inside would otherwise split them into several macro
// arguments.
#define COUNT_AND_DISABLE(k, name, params, args) \
    void Disable##name params override           \
    {                                            \
        ++disabled[k];                           \
        CWindow::Disable##name args;             \
    }
    // The numbers index disabled and must match the kinds in Rows(). A wrong name or parameter
    // list is caught by the compiler through override, but a wrong number shows only when
    // DefaultSlotsCallTheirOwnDisableVirtual runs.
    COUNT_AND_DISABLE(0, Display, (), ())
    COUNT_AND_DISABLE(1, Reshape, (int a, int b), (a, b))
    COUNT_AND_DISABLE(2, Keyboard, (unsigned char k, int a, int b), (k, a, b))
    COUNT_AND_DISABLE(3, Mouse, (int a, int b, int c, int d), (a, b, c, d))
    COUNT_AND_DISABLE(4, Motion, (int a, int b), (a, b))
    COUNT_AND_DISABLE(5, PassiveMotion, (int a, int b), (a, b))
    COUNT_AND_DISABLE(6, Entry, (int a), (a))
    COUNT_AND_DISABLE(7, Visibility, (int a), (a))
    COUNT_AND_DISABLE(8, Idle, (), ())
    COUNT_AND_DISABLE(9, MenuState, (int a), (a))
    COUNT_AND_DISABLE(10, Special, (int a, int b, int c), (a, b, c))
    COUNT_AND_DISABLE(11, SpaceballMotion, (int a, int b, int c), (a, b, c))
    COUNT_AND_DISABLE(12, SpaceballRotate, (int a, int b, int c), (a, b, c))
    COUNT_AND_DISABLE(13, SpaceballButton, (int a, int b), (a, b))
    COUNT_AND_DISABLE(14, ButtonBox, (int a, int b), (a, b))
    COUNT_AND_DISABLE(15, Dials, (int a, int b), (a, b))
    COUNT_AND_DISABLE(16, TabletMotion, (int a, int b), (a, b))
    COUNT_AND_DISABLE(17, TabletButton, (int a, int b, int c, int d), (a, b, c, d))
    COUNT_AND_DISABLE(18, MenuStatus, (int a, int b, int c), (a, b, c))
    COUNT_AND_DISABLE(19, OverlayDisplay, (), ())
    COUNT_AND_DISABLE(20, WindowStatus, (int a), (a))
    COUNT_AND_DISABLE(21, KeyboardUp, (unsigned char k, int a, int b), (k, a, b))
    COUNT_AND_DISABLE(22, SpecialUp, (int a, int b, int c), (a, b, c))
#undef COUNT_AND_DISABLE
    int disabled[CALLBACK_KINDS] = {};
};

typedef CWindowManager M;

// Row k: the trampoline called with distinct arguments, and what slot k
// must receive. Keys above 127 must arrive as 128..255.
struct Row {
    // Equal to the row's position in the table, and to the index into TrampolineOf and
    // CDefaultWindow::disabled.
    int kind;
    // Captures nothing: the trampolines are static and find their window through the manager, so
    // one table serves the tests with whichever window is current.
    std::function<void()> invoke;
    std::vector<int> args;
};
const std::vector<Row>& Rows()
{
    // Built on the first call and kept for the rest of the run. The arguments within a row all
    // differ, so that two swapped ones are noticed. The key rows use 200 and 255, which a signed
    // char would turn into -56 and -1, and rows 11, 12 and 15 carry a negative value to show that
    // the sign survives.
    static const std::vector<Row> rows = {
        {0, [] { M::DispatchDisplay(); }, {}},
        {1, [] { M::DispatchReshape(311, 222); }, {311, 222}},
        {2, [] { M::DispatchKeyboard(200, 3, 4); }, {200, 3, 4}},
        {3, [] { M::DispatchMouse(2, 1, 30, 40); }, {2, 1, 30, 40}},
        {4, [] { M::DispatchMotion(5, 6); }, {5, 6}},
        {5, [] { M::DispatchPassiveMotion(7, 8); }, {7, 8}},
        {6, [] { M::DispatchEntry(1); }, {1}},
        {7, [] { M::DispatchVisibility(9); }, {9}},
        {8, [] { M::DispatchIdle(); }, {}},
        {9, [] { M::DispatchMenuState(10); }, {10}},
        {10, [] { M::DispatchSpecial(11, 12, 13); }, {11, 12, 13}},
        {11, [] { M::DispatchSpaceballMotion(-14, 15, 16); }, {-14, 15, 16}},
        {12, [] { M::DispatchSpaceballRotate(17, -18, 19); }, {17, -18, 19}},
        {13, [] { M::DispatchSpaceballButton(20, 21); }, {20, 21}},
        {14, [] { M::DispatchButtonBox(22, 23); }, {22, 23}},
        {15, [] { M::DispatchDials(24, -25); }, {24, -25}},
        {16, [] { M::DispatchTabletMotion(26, 27); }, {26, 27}},
        {17, [] { M::DispatchTabletButton(28, 29, 30, 31); }, {28, 29, 30, 31}},
        {18, [] { M::DispatchMenuStatus(32, 33, 34); }, {32, 33, 34}},
        {19, [] { M::DispatchOverlayDisplay(); }, {}},
        {20, [] { M::DispatchWindowStatus(35); }, {35}},
        {21, [] { M::DispatchKeyboardUp(255, 36, 37); }, {255, 36, 37}},
        {22, [] { M::DispatchSpecialUp(38, 39, 40); }, {38, 39, 40}},
    };
    return rows;
}

// The trampoline of each row, as RegisterCallbacks must hand it to GLUT.
const void* TrampolineOf(int kind)
{
    // In the order of the kinds, so the position of an entry is its kind; kind is not
    // range-checked and must be below CALLBACK_KINDS. The casts to const void* let trampolines of
    // different signatures share one table and be compared with the callbacks that the
    // registration spy notes in the same form.
    static const void* const trampolines[CALLBACK_KINDS] = {
        reinterpret_cast<const void*>(&M::DispatchDisplay),
        reinterpret_cast<const void*>(&M::DispatchReshape),
        reinterpret_cast<const void*>(&M::DispatchKeyboard),
        reinterpret_cast<const void*>(&M::DispatchMouse),
        reinterpret_cast<const void*>(&M::DispatchMotion),
        reinterpret_cast<const void*>(&M::DispatchPassiveMotion),
        reinterpret_cast<const void*>(&M::DispatchEntry),
        reinterpret_cast<const void*>(&M::DispatchVisibility),
        reinterpret_cast<const void*>(&M::DispatchIdle),
        reinterpret_cast<const void*>(&M::DispatchMenuState),
        reinterpret_cast<const void*>(&M::DispatchSpecial),
        reinterpret_cast<const void*>(&M::DispatchSpaceballMotion),
        reinterpret_cast<const void*>(&M::DispatchSpaceballRotate),
        reinterpret_cast<const void*>(&M::DispatchSpaceballButton),
        reinterpret_cast<const void*>(&M::DispatchButtonBox),
        reinterpret_cast<const void*>(&M::DispatchDials),
        reinterpret_cast<const void*>(&M::DispatchTabletMotion),
        reinterpret_cast<const void*>(&M::DispatchTabletButton),
        reinterpret_cast<const void*>(&M::DispatchMenuStatus),
        reinterpret_cast<const void*>(&M::DispatchOverlayDisplay),
        reinterpret_cast<const void*>(&M::DispatchWindowStatus),
        reinterpret_cast<const void*>(&M::DispatchKeyboardUp),
        reinterpret_cast<const void*>(&M::DispatchSpecialUp),
    };
    return trampolines[kind];
}

// The tests make windows that are locals of the test body current, so the fixture has to put a
// longer-lived one in their place when the body has ended.
class DispatchTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Leave a window with a display callback current for the next test.
        windowManager->SetCurrentWindow(&CGlutEnvironment::plain);
        // Runs what the switch left pending while the plain window is current, so that it does not
        // spill into the next test.
        PumpEvents();
    }
};

// The trampolines are called directly, without a GLUT event. Clearing the list before each row
// means that a call that is missing, doubled or sent to another slot is reported against the row
// that caused it.
TEST_F(DispatchTest, EverySlotGetsItsRowsArguments)
{
    CRecordingWindow window;
    windowManager->SetCurrentWindow(&window);
    for (const Row& row : Rows()) {
        window.calls.clear();
        row.invoke();
        // An ASSERT and not an EXPECT: with an empty list the test must stop here, before calls[0]
        // is read.
        ASSERT_EQ(window.calls.size(), 1u) << "kind " << row.kind;
        EXPECT_EQ(window.calls[0].kind, row.kind);
        EXPECT_EQ(window.calls[0].args, row.args) << "kind " << row.kind;
    }
}

TEST_F(DispatchTest, KeysAbove127ArriveUnsigned)
{
    CRecordingWindow window;
    windowManager->SetCurrentWindow(&window);
    // 127 is the last value that a signed and an unsigned char share. Passed through a signed
    // char, 128 would arrive as -128, 200 as -56 and 255 as -1.
    for (int key : {127, 128, 200, 255}) {
        window.calls.clear();
        M::DispatchKeyboard((unsigned char)key, 0, 0);
        // Both trampolines run before the check, so calls[0] is the press and calls[1] the
        // release.
        M::DispatchKeyboardUp((unsigned char)key, 0, 0);
        ASSERT_EQ(window.calls.size(), 2u);
        EXPECT_EQ(window.calls[0].args[0], key);
        EXPECT_EQ(window.calls[1].args[0], key);
    }
}

// Every default slot reaches the most derived Disable virtual of its own
// row, whose base unregisters that row's GLUT callback and no other; the
// unregistering (display included) does not end the process.
TEST_F(DispatchTest, DefaultSlotsCallTheirOwnDisableVirtual)
{
    CDefaultWindow window;
    // Sets only the pointer that the trampolines follow. SetCurrentWindow would also set the
    // title, run Init and post a redisplay, none of which this test needs.
    windowManager->current = &window;
    for (const Row& row : Rows()) {
        int before[CALLBACK_KINDS];
        // The counters keep growing over the rows, so each event is judged by its difference:
        // after row 5, disabled[5] must be one higher and the other counters as they were.
        std::copy(window.disabled, window.disabled + CALLBACK_KINDS, before);
        // The calls are handed on, so that GLUT really loses each callback; only then does the
        // test show that the process survives it.
        StartRecordingRegistrations(true);
        row.invoke();
        // For row 5 the list must be exactly {5, null}. A second entry would mean that the default
        // handler touched another callback too.
        EXPECT_EQ(StopRecordingRegistrations(), std::vector<Registration>({{row.kind, nullptr}}))
            << "event " << row.kind;
        for (int k = 0; k < CALLBACK_KINDS; ++k)
            EXPECT_EQ(window.disabled[k], before[k] + (k == row.kind ? 1 : 0))
                << "event " << row.kind << " touched kind " << k;
    }
    // GLUT goes on running without a display callback.
    glutPostRedisplay();
    // Posting only marks the window; the request is acted on when the loop runs, so the events
    // must be pumped for the check to mean anything.
    PumpEvents();
}

// Each set bit k hands row k's trampoline to row k's GLUT function, in
// ascending order; clear bits (and bits above 22) register and unregister
// nothing. GLUT itself is left alone here.
TEST_F(DispatchTest, RegisterCallbacksRegistersTheTrampolineOfEachSetBit)
{
    // Grows by one entry per kind while the single bits are tested, and ends as the full list in
    // ascending order, from which the expected lists of the masks below are taken.
    std::vector<Registration> all;
    for (int k = 0; k < CALLBACK_KINDS; ++k) {
        all.emplace_back(k, TrampolineOf(k));
        StartRecordingRegistrations(false);
        windowManager->RegisterCallbacks(1u << k);
        EXPECT_EQ(StopRecordingRegistrations(), std::vector<Registration>({{k, TrampolineOf(k)}}))
            << "bit " << k;
    }
    // 0x7FFFFF has bits 0 to 22 set, one for each kind, and 0xFF800000 has the remaining nine,
    // bits 23 to 31. So 0xFFFFFFFF must give the same list as 0x7FFFFF. The last mask names its
    // bits out of order, yet 0, 3, 22 is expected, since the order comes from the bit positions.
    const struct {
        unsigned int mask;
        std::vector<Registration> expected;
    } cases[] = {
        {0, {}},
        {0xFF800000u, {}},
        {0x7FFFFFu, all},
        {0xFFFFFFFFu, all},
        {CB_MOUSE | CB_SPECIAL_UP | CB_DISPLAY, {all[0], all[3], all[22]}},
    };
    for (const auto& c : cases) {
        StartRecordingRegistrations(false);
        windowManager->RegisterCallbacks(c.mask);
        EXPECT_EQ(StopRecordingRegistrations(), c.expected) << std::hex << "mask 0x" << c.mask;
    }
}

TEST_F(DispatchTest, ReshapeUpdatesManagerSizeEvenWithDefaultHandler)
{
    CDefaultWindow window;
    windowManager->current = &window;
    // This window has no reshape handler of its own, so the new size can only have been stored on
    // the manager's side. disabled[1], the reshape counter, shows that the event still went on to
    // the default slot.
    M::DispatchReshape(321, 123);
    EXPECT_EQ(windowManager->width, 321);
    EXPECT_EQ(windowManager->height, 123);
    EXPECT_EQ(window.disabled[1], 1);
}

// Counts reshape events in a window that handles them.
class CReshapeWindow : public CPlainWindow {
public:
    CReshapeWindow() : CPlainWindow("Reshape")
    {
        handlers.reshape = static_cast<HandlerInt2>(&CReshapeWindow::OnReshape);
        // Adds the bit to those that CPlainWindow has set; a plain assignment would drop them.
        callbackMask |= CB_RESHAPE;
    }
    void OnReshape(int, int) { ++reshapeCount; }
    int reshapeCount = 0;
};

// Displays, but leaves reshape at its default, counting the unregistering.
class CNoReshapeWindow : public CPlainWindow {
public:
    CNoReshapeWindow() : CPlainWindow("No reshape") {}
    // The call to the base has to stay: it is what takes the callback away from GLUT. Without it,
    // later resizes would keep arriving and LazyUnregistrationAfterSwitch would count more than
    // one.
    void DisableReshape(int w, int h) override
    {
        ++disableReshapeCount;
        CWindow::DisableReshape(w, h);
    }
    int disableReshapeCount = 0;
};

// Resizes the GLUT window and runs events until the X server has done it.
void ResizeAndWait(int w, int h)
{
    // This only requests the size. The change comes later, through the X server, which is why the
    // loop below keeps running events.
    glutReshapeWindow(w, h);
    // Bounds the wait in case the size is never granted. The function then returns without an
    // error, and the caller's own checks on the size fail instead of the test hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while ((glutGet(GLUT_WINDOW_WIDTH) != w || glutGet(GLUT_WINDOW_HEIGHT) != h)
           && std::chrono::steady_clock::now() < deadline)
        glutMainLoopEvent();
    // The window can already report the new size while its reshape event is still queued; this
    // delivers what is left before the caller looks at the counters.
    PumpEvents();
}

// Real X reshape events: after a switch to a window without a reshape
// handler the callback stays registered until its first event, which
// still updates the manager's size and whose default handler unregisters
// it; the next reshape reaches nobody; switching back registers it again.
TEST_F(DispatchTest, LazyUnregistrationAfterSwitch)
{
    CReshapeWindow handles;
    CNoReshapeWindow ignores;
    windowManager->SetCurrentWindow(&handles);
    // The sizes used in this test, 420 by 380, 410 by 390 and 430 by 370, differ from one another,
    // so every call is a real change and has an event to send.
    ResizeAndWait(420, 380);
    // Only a lower bound, since one resize may bring more than one reshape event.
    EXPECT_GT(handles.reshapeCount, 0);
    EXPECT_EQ(windowManager->width, 420);
    EXPECT_EQ(windowManager->height, 380);

    windowManager->SetCurrentWindow(&ignores);
    ResizeAndWait(410, 390);
    EXPECT_EQ(ignores.disableReshapeCount, 1);
    EXPECT_EQ(windowManager->width, 410);
    EXPECT_EQ(windowManager->height, 390);
    // The window itself becomes 430 by 370, but the manager keeps 410 by 390 from the last event
    // that reached it.
    ResizeAndWait(430, 370);
    EXPECT_EQ(ignores.disableReshapeCount, 1);
    EXPECT_EQ(windowManager->width, 410);  // no callback any more

    // Read before the switch, so that a reshape arriving at any time after it counts as proof that
    // the callback is back.
    int before = handles.reshapeCount;
    windowManager->SetCurrentWindow(&handles);
    // Also gives the shared window its usual size back for the tests that follow.
    ResizeAndWait(WINDOW_SIDE, WINDOW_SIDE);
    EXPECT_GT(handles.reshapeCount, before);
    EXPECT_EQ(windowManager->width, WINDOW_SIDE);
    EXPECT_EQ(ignores.disableReshapeCount, 1);
}

// Records what SetCurrentWindow has done by the time Init runs.
class COrderWindow : public CPlainWindow {
public:
    explicit COrderWindow(const std::string& windowTitle) : CPlainWindow(windowTitle) {}
    // Copies the state in the middle of the switch; once SetCurrentWindow has returned, only its
    // end state can be seen.
    void Init() override
    {
        ++initCount;
        currentAtInit = windowManager->current;
        titleAtInit = FetchWindowTitle();
        managerWidthAtInit = windowManager->width;
    }
    int initCount = 0;
    // The starting values here and below differ from what the test expects, so an Init that was
    // not called cannot pass for one that saw the right state.
    CWindow* currentAtInit = nullptr;
    std::string titleAtInit;
    int managerWidthAtInit = 0;
};

TEST_F(DispatchTest, SetCurrentWindowOrder)
{
    COrderWindow first("First window");
    COrderWindow second("Second window");
    windowManager->SetCurrentWindow(&first);
    PumpEvents();
    // The first window has been drawn by now. Clearing its count makes the zero expected further
    // down speak only of the time after the second switch.
    first.displayCount = 0;
    // A width that no window has. Finding it in Init proves that the manager had not yet read the
    // size, and the later comparison with glutGet proves that it did so afterwards.
    windowManager->width = -7;

    windowManager->SetCurrentWindow(&second);
    EXPECT_EQ(second.initCount, 1);
    EXPECT_EQ(second.currentAtInit, &first);         // current changes last
    EXPECT_EQ(second.titleAtInit, "Second window");  // title set before Init
    EXPECT_EQ(second.managerWidthAtInit, -7);        // size read after Init
    EXPECT_EQ(windowManager->current, &second);
    EXPECT_EQ(windowManager->width, glutGet(GLUT_WINDOW_WIDTH));
    EXPECT_EQ(windowManager->height, glutGet(GLUT_WINDOW_HEIGHT));
    // Drawing happens only when events run, so the posted redisplay has to be waited for. The
    // check on the first window comes after this wait, when a display event sent to the wrong
    // window would have been counted.
    EXPECT_TRUE(PumpUntil([&] { return second.displayCount >= 1; }));  // a redisplay was posted
    EXPECT_EQ(first.displayCount, 0);
    EXPECT_EQ(FetchWindowTitle(), "Second window");
}

TEST(WindowManagerTest, TitleIsManagersUntilFirstSwitch)
{
    EXPECT_EQ(CGlutEnvironment::initialTitle, TEST_MANAGER_TITLE);
}

TEST(WindowManagerTest, WindowOriginArithmetic)
{
    // Half the screen less half of the 500 pixel window: 1024 / 2 - 250 = 262, and 768 / 2 - 250 =
    // 134.
    EXPECT_EQ(CenteredWindowOrigin(1024), 262);
    EXPECT_EQ(CenteredWindowOrigin(768), 134);
    // The odd sizes fix the rounding. 499 / 2 - 250 is 249 - 250 = -1, whereas (499 - 500) / 2
    // would truncate to 0; 501 / 2 - 250 is 250 - 250 = 0. A screen smaller than the window gives
    // a negative origin and is not clamped.
    EXPECT_EQ(CenteredWindowOrigin(499), -1);
    EXPECT_EQ(CenteredWindowOrigin(500), 0);
    EXPECT_EQ(CenteredWindowOrigin(501), 0);
    EXPECT_EQ(CenteredWindowOrigin(0), -250);
}

// The real window is 500 by 500 and centred on the X screen.
TEST(WindowManagerTest, WindowIsCentred)
{
    // The screen size is asked for at run time, so the test does not assume a particular display.
    EXPECT_EQ(glutGet(GLUT_WINDOW_X), CenteredWindowOrigin(glutGet(GLUT_SCREEN_WIDTH)));
    EXPECT_EQ(glutGet(GLUT_WINDOW_Y), CenteredWindowOrigin(glutGet(GLUT_SCREEN_HEIGHT)));
}

// A window that sets no handler asks GLUT for no callback when it becomes
// current; one that sets some registers exactly those.
TEST_F(DispatchTest, NewWindowRegistersOnlyTheHandlersItSets)
{
    CDefaultWindow defaults;
    // Started after the window has been constructed, so that only registrations made by the switch
    // are noted.
    StartRecordingRegistrations(true);
    windowManager->SetCurrentWindow(&defaults);
    // An empty list also means that the switch does not unregister what the window before it had
    // registered. That is left to the first event of each kind, as LazyUnregistrationAfterSwitch
    // shows.
    EXPECT_EQ(StopRecordingRegistrations(), std::vector<Registration>());

    CRecordingWindow recording;
    StartRecordingRegistrations(true);
    windowManager->SetCurrentWindow(&recording);
    // Every slot of this window holds a handler, yet only kinds 0, 1 and 2 are expected: the bits
    // of its callbackMask decide, not the filled slots.
    EXPECT_EQ(StopRecordingRegistrations(),
              std::vector<Registration>(
                  {{0, TrampolineOf(0)}, {1, TrampolineOf(1)}, {2, TrampolineOf(2)}}));
}

}  // namespace
