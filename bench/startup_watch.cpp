// Starts a program on the X display and times, from the start, the first
// painted window of at least a given size; optionally presses a point of it
// and times the next painted change of a region of the same or a larger
// window. Prints the times (ms) and the program's resident memory there, then
// ends the program. Whole-process timers pair it against the floor program
// (startup_floor) as it stands, so both sides pay the same watching.
//
//   startup_watch [--size WxH] [--click X,Y --next-size WxH --region X,Y,W,H] -- PROGRAM [ARG...]
//
// "Painted" is a window whose pixels (or the region's) are no longer all one
// colour: run the display with a black root (Xvfb -br) so an unpainted window
// shows one colour. Only X11 is used: no toolkit of the programs measured.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void SleepMs(double ms) {
    const timespec pause{0, static_cast<long>(ms * 1e6)};
    nanosleep(&pause, nullptr);
}

// True when the box of the window holds more than one colour.
bool Painted(Display* display, Window window, const Box& box) {
    XImage* image = XGetImage(display, window, box.x, box.y, static_cast<unsigned>(box.width),
                              static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < box.height && !varied; y += 2)
        for (int x = 0; x < box.width; x += 2)
            if (XGetPixel(image, x, y) != first) {
                varied = true;
                break;
            }
    XDestroyImage(image);
    return varied;
}

// The first viewable top-level window at least `size` big whose box is painted.
std::optional<Window> PaintedWindow(Display* display, const Box& size, const std::optional<Box>& region) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = count; i-- > 0 && !found;) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (attributes.width < size.width || attributes.height < size.height) continue;
        const Box box = region.value_or(Box{0, 0, attributes.width, attributes.height});
        if (Painted(display, children[i], box)) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

std::optional<Window> WaitForPaint(Display* display, pid_t child, const Box& size, const std::optional<Box>& region,
                                   double limitMs) {
    const double start = NowMs();
    while (NowMs() - start < limitMs) {
        if (waitpid(child, nullptr, WNOHANG) == child) return std::nullopt;
        if (std::optional<Window> window = PaintedWindow(display, size, region)) return window;
        SleepMs(1);
    }
    return std::nullopt;
}

long ResidentKiB(pid_t child) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The press as a person's: the pointer moved there, pressed and let go a tenth of a second later.
void Press(Window window, int x, int y) {
    const std::string command = "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                                std::to_string(y) + " mousedown 1 sleep 0.1 mouseup 1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "startup_watch: the press failed\n");
}

bool ParseBox(const char* text, Box& box, bool withPlace) {
    if (withPlace) return std::sscanf(text, "%d,%d,%d,%d", &box.x, &box.y, &box.width, &box.height) == 4;
    return std::sscanf(text, "%dx%d", &box.width, &box.height) == 2;
}

}  // namespace

int main(int argc, char** argv) {
    Box size{0, 0, 100, 100};
    Box nextSize{0, 0, 100, 100};
    std::optional<Box> region;
    std::optional<Box> click;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        const std::string option = argv[first];
        const char* value = first + 1 < argc ? argv[first + 1] : "";
        bool good = true;
        if (option == "--size") good = ParseBox(value, size, false);
        else if (option == "--next-size") good = ParseBox(value, nextSize, false);
        else if (option == "--region") good = ParseBox(value, region.emplace(), true);
        else if (option == "--click") good = std::sscanf(value, "%d,%d", &click.emplace().x, &click->y) == 2;
        else good = false;
        if (!good) {
            std::fprintf(stderr, "startup_watch: bad option %s %s\n", option.c_str(), value);
            return 2;
        }
        ++first;
    }
    if (first + 1 >= argc) {
        std::fprintf(stderr, "usage: startup_watch [--size WxH] [--click X,Y --next-size WxH --region X,Y,W,H] -- PROGRAM [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_watch: no display\n");
        return 2;
    }
    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first + 1], argv + first + 1);
        _exit(127);
    }
    int status = 0;
    const std::optional<Window> window = WaitForPaint(display, child, size, std::nullopt, 30000);
    if (!window) {
        std::fprintf(stderr, "startup_watch: no window painted\n");
        status = 1;
    } else {
        std::printf("first window painted: %.1f ms, resident %ld KiB\n", NowMs() - start, ResidentKiB(child));
        if (click) {
            Press(*window, click->x, click->y);
            // From the button's release, when the press takes effect.
            const double pressed = NowMs();
            // The next window, or the same one, once its region has changed from one colour.
            SleepMs(1);
            const std::optional<Window> next = WaitForPaint(display, child, nextSize, region, 30000);
            if (!next) {
                std::fprintf(stderr, "startup_watch: nothing painted after the press\n");
                status = 1;
            } else {
                std::printf("after the press: %.1f ms, resident %ld KiB\n", NowMs() - pressed, ResidentKiB(child));
            }
        }
    }
    std::fflush(stdout);
    kill(child, SIGTERM);
    for (int i = 0; i < 200 && waitpid(child, nullptr, WNOHANG) != child; ++i) SleepMs(10);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return status;
}
