// Texts as the tests take them apart: lines, the UTF-8 of Latin-1 text,
// and a results file with the lines that differ between two runs set aside.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace texto {

// The lines of s without their '\n'; a last line without one counts too.
// bSinRetorno: a '\r' before the '\n' goes as well, as in a file saved with
// CRLF line ends.
inline std::vector<std::string> Lineas(const std::string& s, bool bSinRetorno = false) {
  std::vector<std::string> v;
  std::stringstream ss(s);
  for (std::string l; std::getline(ss, l);) {
    if (bSinRetorno && !l.empty() && l.back() == '\r') l.pop_back();
    v.push_back(l);
  }
  return v;
}

// Latin-1 text as the UTF-8 an editor or iconv would save it as. Written here
// again, apart from the program's converter, so that it is not its own judge.
inline std::string Utf8(const std::string& s) {
  std::string r;
  for (const unsigned char c : s) {
    if (c < 0x80) {
      r += static_cast<char>(c);
    } else {
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return r;
}

// Every line but those that begin with sPrefijo.
inline std::string SinLineas(const std::string& s, const std::string& sPrefijo) {
  std::string r;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t iFin = s.find('\n', i);
    iFin = iFin == std::string::npos ? s.size() : iFin + 1;
    if (s.compare(i, sPrefijo.size(), sPrefijo) != 0) r.append(s, i, iFin - i);
    i = iFin;
  }
  return r;
}

// A results file with its dates aside: two runs of one search differ only there.
inline std::string SinFechas(const std::string& s) { return SinLineas(s, "Fecha: "); }
// The same without the seed line, as a run without --semilla writes it.
inline std::string SinSemilla(const std::string& s) { return SinLineas(s, "Semilla: "); }

}  // namespace texto
