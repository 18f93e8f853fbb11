// A pseudo-terminal for the tests of what the program shows on a terminal:
// the program writes to its near end as to a terminal of a given width, the
// test reads what the terminal got from its far end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace terminal {

struct Pty {
  int iMaestro = -1, iEsclavo = -1;  // the far end, and the one the program gets
  bool bAbierto = false;             // both ends open and the size set

  // bComoSeEscriben: the bytes reach the far end as written, without the
  // output processing (a '\n' stays one byte, not "\r\n").
  explicit Pty(unsigned short iColumnas, unsigned short iFilas = 10, bool bComoSeEscriben = false) {
    iMaestro = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (iMaestro < 0 || ::grantpt(iMaestro) != 0 || ::unlockpt(iMaestro) != 0) return;
    iEsclavo = ::open(::ptsname(iMaestro), O_RDWR | O_NOCTTY);
    if (iEsclavo < 0) return;
    winsize w{};
    w.ws_col = iColumnas;
    w.ws_row = iFilas;
    if (::ioctl(iEsclavo, TIOCSWINSZ, &w) != 0) return;
    if (bComoSeEscriben) {
      termios oModo;
      ::tcgetattr(iEsclavo, &oModo);
      oModo.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      ::tcsetattr(iEsclavo, TCSANOW, &oModo);
    }
    bAbierto = true;
  }
  ~Pty() {
    if (iEsclavo >= 0) ::close(iEsclavo);
    if (iMaestro >= 0) ::close(iMaestro);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // The near end closed here, as a parent does once a child holds it.
  void CerrarEsclavo() {
    if (iEsclavo >= 0) ::close(iEsclavo);
    iEsclavo = -1;
  }

  // What the terminal received, until its near end is closed everywhere, the
  // time is up or sHasta has come.
  std::string Leer(int iMs, const char* sHasta = nullptr) const {
    std::string s;
    const auto t = std::chrono::steady_clock::now() + std::chrono::milliseconds(iMs);
    for (;;) {
      const auto iResto =
          std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now())
              .count();
      if (iResto <= 0) break;
      pollfd p{iMaestro, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(iResto)) <= 0) break;
      char a[1024];
      const ssize_t n = ::read(iMaestro, a, sizeof a);
      if (n <= 0) break;  // EIO once nothing holds the other end open
      s.append(a, static_cast<std::size_t>(n));
      if (sHasta && s.find(sHasta) != std::string::npos) break;
    }
    return s;
  }
};

}  // namespace terminal
