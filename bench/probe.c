// SPDX-License-Identifier: MIT

/*
 * probe: measures a window program from outside, as an X client.
 *
 * It starts the program, waits for its top-level window to be mapped
 * (MapNotify on the root, seen through SubstructureNotify) and then reads the
 * window's pixels back until the expected content is on screen.  Nothing in
 * the measured program needs a hook or reads a setting: everything is judged
 * by what the X server shows.
 *
 * Usage: probe [options] -- command [argument...]
 *
 *   --mode paint     first paint of the fortune window (title picture inside
 *                    the aqua frame, captioned button); then the program is
 *                    ended with SIGTERM.  This is the default.
 *   --mode session   first paint, idle CPU, one press of the button and its
 *                    draw latency, idle CPU again, a second press that must
 *                    end the program.
 *   --mode any       first paint of any window: its area holds dark pixels
 *                    (for context programs such as xeyes on a white root).
 *   --title FILE     the title picture as raw 280x200 RGB (24 bits a pixel)
 *   --fortune FILE   a picture that a press may show (raw RGB as above);
 *                    repeat for each picture
 *   --idle SECONDS   length of each idle window in session mode (10)
 *   --settle MS      pause after a paint before reading memory or CPU (500)
 *   --poll-us US     pause between two reads of the pixels (250)
 *   --timeout S      give up after this many seconds in any wait (30)
 *   --term-wait S    after SIGTERM, how long to wait for the program (5)
 *   --verbose        describe each read of the pixels on standard error
 *   --before-press CMD, --after-draw CMD
 *                    in session mode, shell commands run just before the
 *                    drawing press and once the fortune shows, with the
 *                    program's process id in $PROBE_PID (to start and stop
 *                    a profiler's collection around the draw)
 *
 * The results go to standard output as key=value lines; times are in
 * milliseconds, memory in KiB.  Exit status 0 when every wait succeeded.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* Layout of the window under test, in client-area pixels at 96 dots per
 * inch; --scale multiplies every one of them for a high-density screen,
 * where the pictures are that many times larger too. */
/* clang-format off */
static int WIN_W = 300, WIN_H = 331,
    PANEL_X = 5, PANEL_Y = 5, PANEL_W = 290, PANEL_H = 210,
    PIC_X = 10, PIC_Y = 10, PIC_W = 280, PIC_H = 200,
    BUTTON_X = 104, BUTTON_Y = 304, BUTTON_W = 95, BUTTON_H = 25,
    LABEL_X = 16, LABEL_Y = 229, LABEL_W = 270, LABEL_H = 66,
    EDGE = 2; /* the panel's edge and its shading, left out of the border */
/* clang-format on */
enum { MAX_FORTUNES = 16 };

static void scale_layout(int n)
{
    int *lengths[] = {
        &WIN_W,    &WIN_H,    &PANEL_X,  &PANEL_Y,  &PANEL_W, &PANEL_H, &PIC_X,   &PIC_Y,   &PIC_W, &PIC_H,
        &BUTTON_X, &BUTTON_Y, &BUTTON_W, &BUTTON_H, &LABEL_X, &LABEL_Y, &LABEL_W, &LABEL_H, &EDGE,
    };
    for (size_t i = 0; i < sizeof lengths / sizeof *lengths; i++)
        *lengths[i] *= n;
}

/* A picture may differ from its decoded form by this much per channel
 * (JPEG decoders need not agree to the last bit) and in this many pixels
 * per thousand. */
enum { PIXEL_TOLERANCE = 6, PICTURE_MISMATCH_PERMILLE = 5 };

struct rgb
{
    unsigned char r, g, b;
};

static struct options
{
    const char *mode;
    const char *title;
    const char *fortunes[MAX_FORTUNES];
    int fortune_count;
    int verbose;
    const char *before_press, *after_draw;
    double idle_s, settle_ms, timeout_s, term_wait_s;
    long poll_us;
    char **command;
} opt = {"paint", NULL, {NULL}, 0, 0, NULL, NULL, 10.0, 500.0, 30.0, 5.0, 250, NULL};

static Display *dpy;
static Window root;
static pid_t child = -1;
static int child_status = -1; /* wait status once reaped */
static int x_error;           /* set by the error handler */

static struct rgb *title_pic;
static struct rgb *fortune_pics[MAX_FORTUNES];

static void die(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    fputs("probe: ", stderr);
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
    if (child > 0 && child_status < 0)
        kill(child, SIGKILL);
    exit(1);
}

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void sleep_ms(double ms)
{
    struct timespec ts = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {}
}

/* Reaps the child if it has ended; true while it still runs. */
static int child_running(void)
{
    if (child_status >= 0)
        return 0;
    int status;
    pid_t r = waitpid(child, &status, WNOHANG);
    if (r == child) {
        child_status = status;
        return 0;
    }
    return 1;
}

static int ignore_x_error(Display *d, XErrorEvent *e)
{
    (void)d;
    x_error = e->error_code;
    return 0;
}

static struct rgb *load_picture(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        die("cannot open %s: %s", path, strerror(errno));
    struct rgb *pic = malloc(sizeof *pic * PIC_W * PIC_H);
    size_t n = fread(pic, sizeof *pic, PIC_W * PIC_H, f);
    int extra = fgetc(f);
    fclose(f);
    if (n != (size_t)PIC_W * PIC_H || extra != EOF)
        die("%s is not a raw %dx%d RGB picture", path, PIC_W, PIC_H);
    return pic;
}

/* ---- the program's process ---------------------------------------------- */

static long proc_status_kb(const char *key)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    long value = -1;
    size_t len = strlen(key);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, key, len) == 0 && line[len] == ':') {
            value = strtol(line + len + 1, NULL, 10);
            break;
        }
    fclose(f);
    return value;
}

/* utime + stime of the program, in milliseconds. */
static double proc_cpu_ms(void)
{
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)child);
    FILE *f = fopen(path, "r");
    if (!f)
        die("program ended unexpectedly");
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    /* Fields after the command name, which is in parentheses and may hold
     * blanks: state is field 3, utime 14, stime 15. */
    char *p = strrchr(buf, ')');
    if (!p)
        die("cannot parse %s", path);
    unsigned long utime = 0, stime = 0;
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        die("cannot parse %s", path);
    return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

/* Over all the program's threads: time on a CPU (ns, from schedstat) and
 * context switches, each of which is one wake-up or preemption. */
struct activity
{
    double cpu_ns;
    long switches;
};

static struct activity proc_activity(void)
{
    struct activity a = {0, 0};
    char path[320], line[256];
    snprintf(path, sizeof path, "/proc/%d/task", (int)child);
    DIR *d = opendir(path);
    if (!d)
        die("program ended unexpectedly");
    struct dirent *e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.')
            continue;
        snprintf(path, sizeof path, "/proc/%d/task/%s/schedstat", (int)child, e->d_name);
        FILE *f = fopen(path, "r");
        if (f) {
            double ns;
            if (fscanf(f, "%lf", &ns) == 1)
                a.cpu_ns += ns;
            fclose(f);
        }
        snprintf(path, sizeof path, "/proc/%d/task/%s/status", (int)child, e->d_name);
        f = fopen(path, "r");
        if (f) {
            while (fgets(line, sizeof line, f))
                if (strstr(line, "ctxt_switches:"))
                    a.switches += strtol(strchr(line, ':') + 1, NULL, 10);
            fclose(f);
        }
    }
    closedir(d);
    return a;
}

static void start_child(void)
{
    child = fork();
    if (child < 0)
        die("fork: %s", strerror(errno));
    if (child == 0) {
        close(ConnectionNumber(dpy));
        execvp(opt.command[0], opt.command);
        fprintf(stderr, "probe: cannot run %s: %s\n", opt.command[0], strerror(errno));
        _exit(127);
    }
}

/* Ends the program with SIGTERM (SIGKILL if it lingers); returns its status. */
static void stop_child(void)
{
    if (!child_running())
        return;
    kill(child, SIGTERM);
    double until = now_ms() + opt.term_wait_s * 1000;
    while (child_running() && now_ms() < until)
        sleep_ms(5);
    if (child_running()) {
        kill(child, SIGKILL);
        waitpid(child, &child_status, 0);
    }
}

/* ---- finding the window ----------------------------------------------- */

static int has_wm_state(Window w)
{
    static Atom wm_state;
    if (!wm_state)
        wm_state = XInternAtom(dpy, "WM_STATE", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *data = NULL;
    x_error = 0;
    int rc = XGetWindowProperty(dpy, w, wm_state, 0, 2, False, AnyPropertyType, &type, &format, &items, &after, &data);
    if (data)
        XFree(data);
    return rc == Success && !x_error && type != None;
}

/* The client window inside a mapped top-level: the top-level itself when no
 * window manager reparents, otherwise the descendant that carries WM_STATE. */
static Window client_of(Window w, int depth)
{
    if (has_wm_state(w))
        return w;
    if (depth > 3)
        return None;
    Window r, parent, *children = NULL;
    unsigned int count = 0;
    x_error = 0;
    if (!XQueryTree(dpy, w, &r, &parent, &children, &count) || x_error)
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; i++)
        found = client_of(children[i], depth + 1);
    if (children)
        XFree(children);
    return found;
}

/* Whether a client window is the started program's: its _NET_WM_PID, where
 * it has one (xeyes has none), names the child.  A window manager may map a
 * frame it keeps for another client meanwhile. */
static int owned_by_child(Window w)
{
    static Atom net_wm_pid;
    if (!net_wm_pid)
        net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *data = NULL;
    x_error = 0;
    int rc = XGetWindowProperty(dpy, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data);
    int owned = 1;
    if (rc == Success && !x_error && data && type == XA_CARDINAL && format == 32 && items == 1)
        owned = (pid_t) * (unsigned long *)data == child;
    if (data)
        XFree(data);
    return owned;
}

#define MAX_TOPLEVELS 32
static Window toplevels[MAX_TOPLEVELS];
static int toplevel_count;

/* Top-level windows created since the probe began to watch: the started
 * program's client is one of them, a frame the window manager keeps from an
 * earlier client is not. */
#define MAX_CREATED 256
static Window created[MAX_CREATED];
static int created_count;

static int created_here(Window w)
{
    for (int i = 0; i < created_count; i++)
        if (created[i] == w)
            return 1;
    return 0;
}

static void drain_events(void)
{
    while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == CreateNotify && ev.xcreatewindow.parent == root && created_count < MAX_CREATED)
            created[created_count++] = ev.xcreatewindow.window;
        /* Frames count whether or not they are override-redirect (fluxbox's are):
         * only one holding a client with WM_STATE is taken. */
        if (ev.type == MapNotify && ev.xmap.event == root && toplevel_count < MAX_TOPLEVELS)
            toplevels[toplevel_count++] = ev.xmap.window;
    }
}

/* Waits for a managed top-level to be mapped and returns its client window. */
static Window wait_for_window(double deadline)
{
    for (;;) {
        drain_events();
        for (int i = 0; i < toplevel_count; i++) {
            Window c = client_of(toplevels[i], 0);
            if (c != None && created_here(c) && owned_by_child(c))
                return c;
        }
        if (!child_running())
            die("program ended before it showed a window");
        if (now_ms() > deadline)
            die("no window within %.0f s", opt.timeout_s);
        struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&pfd, 1, toplevel_count ? 1 : 20);
    }
}

/* ---- reading pixels --------------------------------------------------- */

struct shot
{
    XImage *img;
    int w, h;
    double t; /* when the server had sent the pixels */
};

static int grab(Window w, struct shot *s)
{
    XWindowAttributes wa;
    x_error = 0;
    if (!XGetWindowAttributes(dpy, w, &wa) || x_error || wa.map_state != IsViewable)
        return 0;
    s->img = XGetImage(dpy, w, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
    s->t = now_ms();
    XSync(dpy, False);
    if (!s->img || x_error) {
        if (s->img)
            XDestroyImage(s->img);
        return 0;
    }
    s->w = wa.width;
    s->h = wa.height;
    return 1;
}

static struct rgb pixel(const struct shot *s, int x, int y)
{
    unsigned long p;
    /* The usual 24-bit TrueColor visual: read the word itself, as XGetPixel
     * per pixel would make each check slower than the draws it times. */
    if (s->img->bits_per_pixel == 32 && s->img->byte_order == LSBFirst)
        p = *(const unsigned int *)(s->img->data + y * s->img->bytes_per_line + x * 4);
    else
        p = XGetPixel(s->img, x, y);
    struct rgb c = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
    return c;
}

static int near(struct rgb a, struct rgb b, int tol)
{
    return abs(a.r - b.r) <= tol && abs(a.g - b.g) <= tol && abs(a.b - b.b) <= tol;
}

/* Pixels of the picture area that differ from pic, per thousand; counting
 * stops once the count passes limit. */
static int picture_mismatch_upto(const struct shot *s, const struct rgb *pic, int limit)
{
    long bad = 0, stop = (long)limit * PIC_W * PIC_H / 1000;
    for (int y = 0; y < PIC_H; y++)
        for (int x = 0; x < PIC_W; x++)
            if (!near(pixel(s, PIC_X + x, PIC_Y + y), pic[y * PIC_W + x], PIXEL_TOLERANCE) && ++bad > stop)
                return limit + 1;
    return (int)(bad * 1000 / (PIC_W * PIC_H));
}

static int picture_mismatch(const struct shot *s, const struct rgb *pic)
{
    return picture_mismatch_upto(s, pic, 1000);
}

/* True when the panel's border around the picture is all of colour c: the
 * ring between the panel's one-pixel edge and the picture, less one pixel
 * on each side for the edge's shading. */
static int frame_is(const struct shot *s, struct rgb c)
{
    for (int y = PANEL_Y + EDGE; y < PANEL_Y + PANEL_H - EDGE; y++)
        for (int x = PANEL_X + EDGE; x < PANEL_X + PANEL_W - EDGE; x++) {
            if (x >= PIC_X && x < PIC_X + PIC_W && y >= PIC_Y && y < PIC_Y + PIC_H)
                continue;
            if (!near(pixel(s, x, y), c, 0))
                return 0;
        }
    return 1;
}

/* Dark pixels (lettering) in a rectangle. */
static int dark_pixels(const struct shot *s, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h && y < s->h; y++)
        for (int x = x0; x < x0 + w && x < s->w; x++) {
            struct rgb c = pixel(s, x, y);
            if (c.r < 96 && c.g < 96 && c.b < 96)
                n++;
        }
    return n;
}

static const struct rgb AQUA = {0, 255, 255}, YELLOW = {255, 255, 0};

/* The first state: title picture, aqua frame, captioned button. */
static int shows_ready(const struct shot *s)
{
    if (s->w < WIN_W || s->h < WIN_H)
        return 0;
    return dark_pixels(s, BUTTON_X + 6, BUTTON_Y + 5, BUTTON_W - 12, BUTTON_H - 10) >= 15 && frame_is(s, AQUA)
        && picture_mismatch_upto(s, title_pic, PICTURE_MISMATCH_PERMILLE) <= PICTURE_MISMATCH_PERMILLE;
}

/* After a draw: title gone, yellow frame, a fortune picture and its text.
 * Returns the number (1-based) of the fortune picture shown, 0 if none yet. */
static int shows_drawn(const struct shot *s)
{
    if (s->w < WIN_W || s->h < WIN_H || !frame_is(s, YELLOW) || dark_pixels(s, LABEL_X, LABEL_Y, LABEL_W, LABEL_H) < 15
        || picture_mismatch(s, title_pic) < 500)
        return 0;
    if (opt.fortune_count == 0)
        return -1;
    for (int i = 0; i < opt.fortune_count; i++)
        if (picture_mismatch_upto(s, fortune_pics[i], PICTURE_MISMATCH_PERMILLE) <= PICTURE_MISMATCH_PERMILLE)
            return i + 1;
    return 0;
}

static int shows_anything(const struct shot *s)
{
    return dark_pixels(s, 0, 0, s->w, s->h) >= 10;
}

static long reads;       /* reads of the pixels in the last wait */
static double t_origin;  /* when the program was started */
static double last_miss; /* when the last read that did not pass was made */

/* Reads the window until check() accepts it; returns the time it did. */
/* Reads one pixel of the panel's border: true when it has colour c.  A
 * read of the whole window costs the X server a copy of 400 kB, and the
 * server is shared with the program being timed; the full check runs only
 * once this cheap one passes. */
static int gate_open(Window w, const struct rgb *c, double *t)
{
    x_error = 0;
    XImage *img = XGetImage(dpy, w, PANEL_X + EDGE, PANEL_Y + PANEL_H / 2, 1, 1, AllPlanes, ZPixmap);
    *t = now_ms();
    XSync(dpy, False);
    if (!img)
        return 0;
    unsigned long p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    struct rgb got = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
    return !x_error && near(got, *c, 0);
}

static double wait_for_pixels(Window w, int (*check)(const struct shot *), const struct rgb *gate, int *result,
                              const char *what)
{
    double deadline = now_ms() + opt.timeout_s * 1000;
    reads = 0;
    last_miss = now_ms();
    for (;;) {
        struct shot s;
        double t_gate;
        if (gate && !gate_open(w, gate, &t_gate))
            last_miss = t_gate;
        else if (grab(w, &s)) {
            int r = check(&s);
            double t = s.t;
            if (opt.verbose && s.w >= WIN_W && s.h >= WIN_H)
                fprintf(stderr,
                        "probe: %.2f ms: %s title-mismatch=%d/1000 aqua=%d yellow=%d button-dark=%d label-dark=%d\n",
                        t - t_origin, r ? "pass" : "fail", picture_mismatch(&s, title_pic), frame_is(&s, AQUA),
                        frame_is(&s, YELLOW), dark_pixels(&s, BUTTON_X + 6, BUTTON_Y + 5, BUTTON_W - 12, BUTTON_H - 10),
                        dark_pixels(&s, LABEL_X, LABEL_Y, LABEL_W, LABEL_H));
            else if (opt.verbose)
                fprintf(stderr, "probe: %.2f ms: window is %dx%d\n", t - t_origin, s.w, s.h);
            XDestroyImage(s.img);
            reads++;
            if (r) {
                if (result)
                    *result = r;
                return t;
            }
            last_miss = t;
        }
        if (!child_running())
            die("program ended while waiting for %s", what);
        if (now_ms() > deadline) {
            if (grab(w, &s)) {
                fprintf(stderr,
                        "probe: last frame: ready=%d title-mismatch=%d/1000 aqua=%d yellow=%d button-dark=%d "
                        "label-dark=%d\n",
                        s.w >= WIN_W && s.h >= WIN_H ? shows_ready(&s) : -1,
                        s.w >= WIN_W && s.h >= WIN_H ? picture_mismatch(&s, title_pic) : -1, frame_is(&s, AQUA),
                        frame_is(&s, YELLOW), dark_pixels(&s, BUTTON_X + 6, BUTTON_Y + 5, BUTTON_W - 12, BUTTON_H - 10),
                        dark_pixels(&s, LABEL_X, LABEL_Y, LABEL_W, LABEL_H));
                XDestroyImage(s.img);
            }
            die("no %s within %.0f s", what, opt.timeout_s);
        }
        drain_events();
        sleep_ms(opt.poll_us / 1000.0);
    }
}

/* ---- input ------------------------------------------------------------ */

static void pointer_to(Window w, int x, int y)
{
    int rx, ry;
    Window dummy;
    XTranslateCoordinates(dpy, w, root, x, y, &rx, &ry, &dummy);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
    XSync(dpy, False);
}

/* Presses and releases the first mouse button where the pointer is; returns
 * the time at which the server has both events. */
static double click(void)
{
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    return now_ms();
}

/* Runs a hook command with the program's pid in $PROBE_PID. */
static void run_hook(const char *command)
{
    if (!command)
        return;
    char pid[32];
    snprintf(pid, sizeof pid, "%d", (int)child);
    setenv("PROBE_PID", pid, 1);
    int status = system(command);
    if (status != 0)
        die("hook failed (status %d): %s", status, command);
}

/* ---- main ------------------------------------------------------------- */

static void usage(void)
{
    fputs("usage: probe [--mode paint|session|any] [--scale N] [--title FILE] [--fortune FILE]...\n"
          "             [--idle S] [--settle MS] [--poll-us US] [--timeout S] [--term-wait S]\n"
          "             [--verbose] [--before-press CMD] [--after-draw CMD] -- command...\n",
          stderr);
    exit(2);
}

static void parse(int argc, char **argv)
{
    int i;
    for (i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (strcmp(a, "--") == 0) {
            i++;
            break;
        }
        if (strcmp(a, "--verbose") == 0) {
            opt.verbose = 1;
            continue;
        }
        if (i + 1 >= argc)
            usage();
        const char *v = argv[++i];
        if (strcmp(a, "--mode") == 0)
            opt.mode = v;
        else if (strcmp(a, "--title") == 0)
            opt.title = v;
        else if (strcmp(a, "--scale") == 0 && atoi(v) >= 1)
            scale_layout(atoi(v));
        else if (strcmp(a, "--fortune") == 0 && opt.fortune_count < MAX_FORTUNES)
            opt.fortunes[opt.fortune_count++] = v;
        else if (strcmp(a, "--idle") == 0)
            opt.idle_s = atof(v);
        else if (strcmp(a, "--settle") == 0)
            opt.settle_ms = atof(v);
        else if (strcmp(a, "--poll-us") == 0)
            opt.poll_us = atol(v);
        else if (strcmp(a, "--timeout") == 0)
            opt.timeout_s = atof(v);
        else if (strcmp(a, "--term-wait") == 0)
            opt.term_wait_s = atof(v);
        else if (strcmp(a, "--before-press") == 0)
            opt.before_press = v;
        else if (strcmp(a, "--after-draw") == 0)
            opt.after_draw = v;
        else
            usage();
    }
    if (i >= argc)
        usage();
    opt.command = argv + i;
    int fortune_window = strcmp(opt.mode, "any") != 0;
    if (strcmp(opt.mode, "paint") && strcmp(opt.mode, "session") && fortune_window)
        usage();
    if (fortune_window && !opt.title)
        die("--mode %s needs --title", opt.mode);
}

int main(int argc, char **argv)
{
    parse(argc, argv);
    if (opt.title)
        title_pic = load_picture(opt.title);
    for (int i = 0; i < opt.fortune_count; i++)
        fortune_pics[i] = load_picture(opt.fortunes[i]);

    dpy = XOpenDisplay(NULL);
    if (!dpy)
        die("cannot open display %s", getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
    XSetErrorHandler(ignore_x_error);
    root = DefaultRootWindow(dpy);
    int ev, err, major, minor;
    if (strcmp(opt.mode, "session") == 0 && !XTestQueryExtension(dpy, &ev, &err, &major, &minor))
        die("the X server lacks the XTEST extension");
    XSelectInput(dpy, root, SubstructureNotifyMask);
    /* Keep the pointer off the window so that no tooltip or hover effect
     * changes what the first paint shows. */
    XWarpPointer(dpy, None, root, 0, 0, 0, 0, 0, 0);
    XSync(dpy, True);

    double t_start = t_origin = now_ms();
    start_child();
    double deadline = t_start + opt.timeout_s * 1000;
    Window w = wait_for_window(deadline);
    double t_mapped = now_ms();

    int (*ready)(const struct shot *) = strcmp(opt.mode, "any") == 0 ? shows_anything : shows_ready;
    double t_paint = wait_for_pixels(w, ready, ready == shows_ready ? &AQUA : NULL, NULL, "first paint");
    struct activity at_paint = proc_activity();
    printf("window=0x%lx\n", (unsigned long)w);
    printf("mapped_ms=%.2f\n", t_mapped - t_start);
    printf("first_paint_ms=%.2f\n", t_paint - t_start);
    printf("first_paint_reads=%ld\n", reads);
    /* CPU the program used up to its first paint; the rest of the wall time
     * it waited (X server, window manager, disk). */
    printf("first_paint_cpu_ms=%.2f\n", at_paint.cpu_ns / 1e6);

    sleep_ms(opt.settle_ms);
    if (!child_running())
        die("program ended after its first paint");
    printf("hwm_kb=%ld\n", proc_status_kb("VmHWM"));
    printf("rss_kb=%ld\n", proc_status_kb("VmRSS"));
    fflush(stdout);

    if (strcmp(opt.mode, "session") == 0) {
        double c0 = proc_cpu_ms();
        struct activity a0 = proc_activity();
        sleep_ms(opt.idle_s * 1000);
        struct activity a1 = proc_activity();
        printf("idle_before_cpu_ms=%.0f\n", proc_cpu_ms() - c0);
        printf("idle_before_cpu_us=%.0f\n", (a1.cpu_ns - a0.cpu_ns) / 1000);
        printf("idle_before_wakeups=%ld\n", a1.switches - a0.switches);

        /* Rest the pointer on the button first, so that its hover repaint
         * is over before the press is timed. */
        pointer_to(w, BUTTON_X + BUTTON_W / 2, BUTTON_Y + BUTTON_H / 2);
        sleep_ms(opt.settle_ms > 300 ? opt.settle_ms : 300);
        run_hook(opt.before_press);
        int fortune = 0;
        double t_press = click();
        double t_drawn = wait_for_pixels(w, shows_drawn, &YELLOW, &fortune, "drawn fortune");
        run_hook(opt.after_draw);
        printf("draw_ms=%.2f\n", t_drawn - t_press);
        printf("draw_reads=%ld\n", reads);
        /* The fortune appeared between the last read without it and the first
         * read with it: draw_ms is the upper bound, this the lower. */
        printf("draw_min_ms=%.2f\n", last_miss - t_press);
        printf("fortune_picture=%d\n", fortune);
        fflush(stdout);

        sleep_ms(opt.settle_ms);
        double c2 = proc_cpu_ms();
        struct activity a2 = proc_activity();
        sleep_ms(opt.idle_s * 1000);
        struct activity a3 = proc_activity();
        printf("idle_after_cpu_ms=%.0f\n", proc_cpu_ms() - c2);
        printf("idle_after_cpu_us=%.0f\n", (a3.cpu_ns - a2.cpu_ns) / 1000);
        printf("idle_after_wakeups=%ld\n", a3.switches - a2.switches);
        printf("hwm_after_draw_kb=%ld\n", proc_status_kb("VmHWM"));

        /* The second press ends the program. */
        double t_close = click();
        double until = t_close + opt.term_wait_s * 1000;
        while (child_running() && now_ms() < until)
            sleep_ms(2);
        if (child_running())
            die("program still runs %.0f s after the closing press", opt.term_wait_s);
        printf("close_ms=%.2f\n", now_ms() - t_close);
        printf("exit_code=%d\n", WIFEXITED(child_status) ? WEXITSTATUS(child_status) : -1);
    } else {
        stop_child();
    }
    XCloseDisplay(dpy);
    return 0;
}
