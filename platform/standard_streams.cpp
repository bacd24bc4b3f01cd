// OpenClosedStandardStreams of platform/runtime.h, in a file of its own: a program that needs
// nothing else of the runtime (pkunzip) links neither the exit actions nor, through them, the
// terminal backend and its libtinfo.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dosfile.h"
#include "platform/runtime.h"

namespace platform {

void OpenClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lower descriptors are open by now, so the new one is Fd itself.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened < 0) _exit(DosErrorFromErrno(errno));
        if (opened != fd) {
            if (dup2(opened, fd) < 0) _exit(DosErrorFromErrno(errno));
            close(opened);
        }
    }
}

}  // namespace platform
