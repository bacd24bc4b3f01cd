/* The floor of a daily swap: the file work a run cannot do without, and nothing else. For
 * each of the 20 targets it reads the screen and its graphic flavour, writes the screen with a
 * clear-screen code in front and the graphic as it is into new files beside the display
 * files, flushes them, renames them into place, flushes the folder once and removes the
 * third flavour, which the screen does not have; then it writes the swap list and the date
 * file the same way. Usage: floor BOARD (the board laid out by swapper_floor_bench.sh). */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char buffer[1 << 16];

static void replace(int dirfd, const char* name, const char* prefix, const char* from) {
    char temp[64];
    snprintf(temp, sizeof temp, ".floor-%s", name);
    int out = openat(dirfd, temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) return;
    if (prefix) (void)!write(out, prefix, strlen(prefix));
    int in = open(from, O_RDONLY | O_CLOEXEC);
    ssize_t n;
    while (in >= 0 && (n = read(in, buffer, sizeof buffer)) > 0) (void)!write(out, buffer, (size_t)n);
    if (in >= 0) close(in);
    fsync(out);
    close(out);
    renameat(dirfd, temp, dirfd, name);
}

int main(int argc, char** argv) {
    if (argc < 2 || chdir(argv[1]) != 0) return 2;
    int display = open("DISPLAY", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int data = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int t = 1; t <= 20; ++t) {
        char name[32], source[64], other[32];
        snprintf(name, sizeof name, "TARGET%d.SCR", t);
        snprintf(source, sizeof source, "SCREENS/T%dS1.SCR", t);
        replace(display, name, "\033[2J\033[0;1m", source);
        snprintf(name, sizeof name, "TARGET%d.RIP", t);
        snprintf(source, sizeof source, "SCREENS/T%dS1.RIP", t);
        replace(display, name, NULL, source);
        fsync(display);
        snprintf(other, sizeof other, "TARGET%d.BBS", t);
        unlinkat(display, other, 0);
    }
    replace(data, "JUBILO.SWP", NULL, "JUBILO.SWP");
    fsync(data);
    replace(data, "JUBILO.RUN", "2026-12-31\n", "/dev/null");
    fsync(data);
    return 0;
}
