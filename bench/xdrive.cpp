// xdrive [--dialog] SCENARIO FILE -- PROGRAM [ARGUMENT...]
//
// Measures an editor from outside, the way a user meets it, so that any
// editor can be measured alike: through its window title (which names the
// file once it is shown and marks it once it is modified) and key presses
// sent through the X server (XTEST). Prints "milliseconds kilobytes": the
// time of the scenario and the program's peak resident memory.
//
// The file is opened from the program's command line, or with --dialog
// through its Open dialog (Ctrl+O, the path typed untimed by xdotool, then
// Return): the time to show it runs from the process start, or from Return.
//
// Scenarios (each after the file is shown; "idle" waits until the program
// has used no CPU for half a second first):
//   shown        until the title names the file
//   first-char   a character typed right after, until the title is marked
//   end-char     Ctrl+End and a character right after, until marked
//   busy         CPU seconds used after it was shown, until idle (as ms)
//   type-start   idle, then Ctrl+Home, 20 characters and Ctrl+S, until the
//                title is unmarked again
//   type-end     the same at Ctrl+End
//   copy         idle, then Ctrl+A and Ctrl+C, until the program owns the
//                clipboard
//   save         idle, then a character and Ctrl+S, until unmarked
//   unanswered   from the file's choice (the process start, or Return in the
//                dialog) until a second after it is shown: the longest a
//                window-manager ping (_NET_WM_PING, sent again as soon as
//                the last one is answered) waited for its answer

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t *connection;
xcb_screen_t *screen;
xcb_key_symbols_t *symbols;
xcb_atom_t netWmName, utf8String, clipboard;
pid_t child = -1;

[[noreturn]] void die(const char *why)
{
    std::fprintf(stderr, "xdrive: %s\n", why);
    if (child > 0)
        kill(child, SIGKILL);
    std::exit(1);
}

xcb_atom_t atom(const char *name)
{
    auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return result;
}

std::string titleOf(xcb_window_t window)
{
    auto cookie = xcb_get_property(connection, 0, window, netWmName, utf8String, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string title;
    if (reply && xcb_get_property_value_length(reply) > 0)
        title.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                     size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return title;
}

std::vector<xcb_window_t> topLevels()
{
    std::vector<xcb_window_t> windows;
    auto cookie = xcb_query_tree(connection, screen->root);
    xcb_query_tree_reply_t *reply = xcb_query_tree_reply(connection, cookie, nullptr);
    if (!reply)
        return windows;
    const xcb_window_t *children = xcb_query_tree_children(reply);
    for (int i = 0; i < xcb_query_tree_children_length(reply); ++i) {
        auto attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            !attributes->override_redirect)
            windows.push_back(children[i]);
        std::free(attributes);
    }
    std::free(reply);
    return windows;
}

// Polls the visible windows' titles until one satisfies `wanted`; returns it.
// XDRIVE_TIMEOUT_MS bounds every wait (default five minutes).
int timeoutMs()
{
    const char *value = std::getenv("XDRIVE_TIMEOUT_MS");
    return value ? std::atoi(value) : 300000;
}

xcb_window_t waitForTitle(const std::function<bool(const std::string &)> &wanted,
                          std::string *title = nullptr)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs());
    while (Clock::now() < deadline) {
        for (xcb_window_t window : topLevels()) {
            const std::string t = titleOf(window);
            if (wanted(t)) {
                if (title)
                    *title = t;
                return window;
            }
        }
        if (child > 0 && waitpid(child, nullptr, WNOHANG) == child)
            die("the program ended");
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    die("timed out waiting for a window title");
}

void key(xcb_keysym_t symbol, bool press)
{
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, symbol);
    if (!codes || codes[0] == XCB_NO_SYMBOL)
        die("no key for a symbol");
    xcb_test_fake_input(connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, codes[0],
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(codes);
}

void tap(xcb_keysym_t symbol, bool control = false)
{
    if (control)
        key(0xffe3, true); // Control_L
    key(symbol, true);
    key(symbol, false);
    if (control)
        key(0xffe3, false);
    xcb_flush(connection);
}

void focus(xcb_window_t window)
{
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    // A round trip, so that the focus is set before the next key.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

long fromProc(const char *file, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(child) + "/" + file);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    }
    return -1;
}

// User and system CPU time of the program, in clock ticks.
long cpuTicks()
{
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string value;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> value; ++i) {
        if (i == 14)
            utime = std::stol(value);
        if (i == 15) {
            stime = std::stol(value);
            break;
        }
    }
    return utime + stime;
}

void waitUntilIdle()
{
    long last = cpuTicks();
    int quiet = 0;
    while (quiet < 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const long now = cpuTicks();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Pings the program's window the way a window manager does and keeps the
// longest wait for an answer, until `done` holds. The answer goes to the root
// window, where this connection listens for it.
double longestUnanswered(xcb_window_t window, const std::function<bool()> &done)
{
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t ping = atom("_NET_WM_PING");
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    double worst = 0;
    uint32_t serial = 0;
    auto sentAt = Clock::now();
    bool waiting = false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs());
    auto lastCheck = Clock::now() - std::chrono::seconds(1);
    while (Clock::now() < deadline) {
        if (!waiting) {
            xcb_client_message_event_t event = {};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = protocols;
            event.data.data32[0] = ping;
            event.data.data32[1] = ++serial;
            event.data.data32[2] = window;
            xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&event));
            xcb_flush(connection);
            sentAt = Clock::now();
            waiting = true;
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                if (message->data.data32[0] == ping && message->data.data32[1] == serial &&
                    waiting) {
                    worst = std::max(worst, msSince(sentAt));
                    waiting = false;
                }
            }
            std::free(event);
        }
        if (waiting)
            worst = std::max(worst, msSince(sentAt));
        // Titles and CPU time are looked at now and then, between pings.
        if (!waiting && msSince(lastCheck) > 20) {
            if (done())
                return worst;
            lastCheck = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(waiting ? 200 : 2000));
        if (child > 0 && waitpid(child, nullptr, WNOHANG) == child)
            die("the program ended");
    }
    die("timed out waiting for the program to be idle");
}

} // namespace

int main(int argc, char **argv)
{
    int at = 1;
    const bool dialog = argc > at && std::strcmp(argv[at], "--dialog") == 0;
    at += dialog ? 1 : 0;
    if (argc < at + 4 || std::strcmp(argv[at + 2], "--") != 0) {
        std::fprintf(stderr, "usage: xdrive [--dialog] SCENARIO FILE -- PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::string scenario = argv[at];
    const std::string file = argv[at + 1];
    const std::string name = file.substr(file.rfind('/') + 1);
    char **program = argv + at + 3;

    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        die("cannot connect to the X display");
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    symbols = xcb_key_symbols_alloc(connection);
    netWmName = atom("_NET_WM_NAME");
    utf8String = atom("UTF8_STRING");
    clipboard = atom("CLIPBOARD");

    auto start = Clock::now();
    child = fork();
    if (child == 0) {
        execvp(program[0], program);
        std::perror("xdrive: exec");
        _exit(127);
    }

    auto names = [&name](const std::string &t) { return t.find(name) != std::string::npos; };
    std::string shownTitle;
    xcb_window_t window;
    if (dialog) {
        window = waitForTitle(
            [](const std::string &t) { return t.find("untitled") != std::string::npos; });
        focus(window);
        tap('o', true);
        const xcb_window_t open = waitForTitle([](const std::string &t) { return t == "Open"; });
        focus(open);
        const std::string type = "xdotool type --delay 0 '" + file + "'";
        if (std::system(type.c_str()) != 0)
            die("xdotool failed");
        start = Clock::now();
        tap(0xff0d); // Return
    }
    if (scenario == "unanswered") {
        // From the file's choice on: the first window that is mapped (or the
        // one with the dialog gone) is pinged until the file is shown and
        // the program idle.
        // A program that reads the file before its window appears did not
        // answer for all that time.
        double beforeWindow = 0;
        if (!dialog) {
            std::string first;
            window = waitForTitle([](const std::string &t) { return !t.empty(); }, &first);
            if (names(first))
                beforeWindow = msSince(start);
        }
        // Answering the pings is work too, so the program is never idle
        // while they come: a second after the file is shown is enough for
        // what a load does once the file is named.
        bool shownYet = false;
        auto shownAt = Clock::now();
        const double pinged = longestUnanswered(window, [&] {
            if (!shownYet) {
                for (xcb_window_t w : topLevels())
                    shownYet = shownYet || names(titleOf(w));
                shownAt = Clock::now();
                return false;
            }
            return msSince(shownAt) > 1000;
        });
        const double worst = std::max(pinged, beforeWindow);
        std::printf("%.2f %ld\n", worst, fromProc("status", "VmHWM:"));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 0;
    }
    window = waitForTitle(names, &shownTitle);
    const double shown = msSince(start);
    const long ticksAtShown = cpuTicks();
    focus(window);

    auto changed = [&shownTitle](const std::string &t) { return !t.empty() && t != shownTitle; };
    auto unchanged = [&shownTitle](const std::string &t) { return t == shownTitle; };
    double result = shown;
    if (scenario == "first-char" || scenario == "end-char") {
        start = Clock::now();
        if (scenario == "end-char")
            tap(0xff57, true); // Ctrl+End
        tap('x');
        waitForTitle(changed);
        result = msSince(start);
    } else if (scenario == "busy") {
        waitUntilIdle();
        result = double(cpuTicks() - ticksAtShown) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    } else if (scenario == "type-start" || scenario == "type-end" || scenario == "save") {
        waitUntilIdle();
        start = Clock::now();
        if (scenario != "save")
            tap(scenario == "type-start" ? 0xff50 : 0xff57, true); // Ctrl+Home, Ctrl+End
        for (int i = 0; i < (scenario == "save" ? 1 : 20); ++i)
            tap('a' + i % 26);
        tap('s', true);
        waitForTitle(changed, nullptr);
        waitForTitle(unchanged);
        result = msSince(start);
    } else if (scenario == "copy") {
        waitUntilIdle();
        start = Clock::now();
        tap('a', true);
        tap('c', true);
        for (;;) {
            auto reply = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, clipboard), nullptr);
            const bool owned = reply && reply->owner != XCB_NONE;
            std::free(reply);
            if (owned)
                break;
            if (msSince(start) > timeoutMs())
                die("the clipboard was never taken");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        result = msSince(start);
    } else if (scenario != "shown") {
        die("unknown scenario");
    }
    std::printf("%.2f %ld\n", result, fromProc("status", "VmHWM:"));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    xcb_key_symbols_free(symbols);
    xcb_disconnect(connection);
    return 0;
}
