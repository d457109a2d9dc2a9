#pragma once

// Owner of one POSIX file descriptor.

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/output_calls.h"

namespace platform {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Close(); }

    int Get() const noexcept { return m_fd; }
    // Gives the descriptor up to a new owner (fdopendir, for one); this object then holds none.
    int Release() noexcept { return std::exchange(m_fd, -1); }
    bool Valid() const noexcept { return m_fd >= 0; }

    // Closes the descriptor; false when the kernel reports an error (for example a write-back
    // that failed). On Linux the descriptor is gone even then, so it is never closed twice.
    bool Close() noexcept {
        if (m_fd < 0) {
            return false;
        }
        const int result = sys::close(std::exchange(m_fd, -1));
        return result == 0 || errno == EINTR;
    }

  private:
    int m_fd = -1;
};

}  // namespace platform
