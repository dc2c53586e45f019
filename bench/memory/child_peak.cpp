// Peak resident size of a command, in KiB, from the kernel's account of the child
// (wait4's ru_maxrss); the command's standard output goes to /dev/null.
//   bench_child_peak COMMAND [ARGUMENTS...]
// A program of its own and a small one: until the exec, the child is a copy of this process,
// and that copy's resident size counts in the child's peak too.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_child_peak COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) {
        std::perror("bench_child_peak");
        return 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[1], status);
        return 1;
    }
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
