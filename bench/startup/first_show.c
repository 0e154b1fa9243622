/* Starts a program and times it to its first window on screen: the wall time from the start, and the
 * CPU time the program (all its threads) had used when the X server mapped a top-level window; then to
 * "ready", the end of the work that follows (drawing, filling lists): the last moment the program used CPU
 * before it stayed idle for a while. Prints "wall_ms cpu_ms ready_wall_ms ready_cpu_ms" and ends the
 * program. Usage: first_show PROGRAM [ARGS...] */
#define _GNU_SOURCE
#include <xcb/xcb.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The process's CPU clock: every thread's time on a CPU, those already ended included. */
static double cpuMs(pid_t pid)
{
    clockid_t clock;
    struct timespec t;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return -1;
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: first_show PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(x)) {
        fprintf(stderr, "first_show: no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double wall = -1, cpu = -1;
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(x))) {
        const int type = event->response_type & ~0x80;
        free(event);
        if (type == XCB_MAP_NOTIFY) {
            cpu = cpuMs(child);
            wall = nowMs() - start;
            break;
        }
    }
    /* Idle: less than a tenth of a millisecond of CPU in 300 ms (a text cursor's blink costs less). */
    double readyWall = wall, readyCpu = cpu;
    if (wall >= 0) {
        double quietSince = nowMs();
        const struct timespec pause = {0, 2000000};
        while (nowMs() - quietSince < 300 && nowMs() - start < 20000) {
            nanosleep(&pause, NULL);
            const double used = cpuMs(child);
            if (used < 0)
                break;
            if (used - readyCpu > 0.1) {
                readyCpu = used;
                readyWall = nowMs() - start;
                quietSince = nowMs();
            }
        }
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    xcb_disconnect(x);
    if (wall < 0)
        return 1;
    printf("%.2f %.2f %.2f %.2f\n", wall, cpu, readyWall, readyCpu);
    return 0;
}
