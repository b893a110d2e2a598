// The floor of a conversion to standard output: the image read whole into a
// buffer of its own, as any program that permutes address lines must hold
// it (the first byte out may be the last one in), and written out whole. No
// computing at all.
#include "remap/image/image_buffer.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const int fd = argc == 2 ? ::open(argv[1], O_RDONLY) : -1;
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        std::fprintf(stderr, "usage: whole_image_copy IMAGE > OUT\n");
        return 2;
    }
    ravelpin::ImageBuffer image(static_cast<size_t>(info.st_size));
    const auto bytes = image.Bytes();
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            return 1;
        done += static_cast<size_t>(got);
    }
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (put <= 0)
            return 1;
        done += static_cast<size_t>(put);
    }
    return 0;
}
