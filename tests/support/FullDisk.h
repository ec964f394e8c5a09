#pragma once

#include "timetablefile/LocalFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

// A disk that fills up after `room` more bytes, as write() meets it: short writes up to the
// room, then ENOSPC.
inline timetablefile::WriteChunk diskWithRoomFor(std::size_t room)
{
    return [room](int fd, const char* data, std::size_t size) mutable -> long {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t now = std::min(size, room);
        room -= now;
        return static_cast<long>(::write(fd, data, now));
    };
}
