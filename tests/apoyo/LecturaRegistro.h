// Reads a results file back and tells whether it holds nothing but whole
// header blocks, dated banners and improvement entries. The fuzzers and the
// robustness tests share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lectura_registro {

enum class Orden {
  kCorridas,   // runs one after another; a run may stop after any entry (killed)
  kMezcladas,  // several runs appending at once: whole entries in any order
};

// Where a run may end with "TERMINO" (kCorridas only).
enum class Termino {
  kFases,          // after phase 3 or 5, as the phases end a run
  kCualquierFase,  // after any phase too, as --hasta and --tiempo end it
};

// One improvement entry as the file shows it.
struct Mejora {
  int iFase = 0;                    // phase of the banner before it (kCorridas only)
  long iIntento = 0;
  std::string sAprox;               // the fitness as printed, six decimals
  std::vector<std::string> aGenes;  // the listing's gene lines, gene 1 first
};

struct Resumen {
  int iEncabezados = 0;
  int iSemillas = 0;                // headers followed by a "Semilla: N" line
  long long iSemilla = -1;          // N of the last of them; -1 for none
  int aBanderas[7] = {};            // 1..5 the phase banners, 6 the "TERMINO" banner
  int iMejoras = 0;
  bool bTerminaConTermino = false;  // the last entry is a "TERMINO" banner
  std::vector<Mejora> aMejoras;     // in the order of the file
};

namespace detalle {

constexpr const char* kEncabezado[] = {
    "TAZEL12. Mejoras. ",
    "Serie Entrada: %s",
    "Serie Salida: %s",
    "",
    "Posibilidades:",
    "1. Tipo de Instrucciones. If Condicional: %d, Asignacion: %d",
    "2. En Instrucciones de If Condicional, el operador de comparacion es:  "
    "'==':%d, '>':%d, '<':%d, '!=':%d",
    "3. Longitud de la expresi\xF3n (n\xFAmero de operadores): %d",
    "",
    "4. Construcci\xF3n de las expresiones, posiblidad de salir X=%d, Parentesis:%d, "
    "N\xFAmeros=%d",
    "5. Variables que se asignaran, compararan o estaran al interior de las expresiones: "
    "W=%d, X=%d, Y=%d, Z=%d",
    "",
    "",
    "N\xFAmero de veces que se crear\xE1 expresi\xF3n simple: %d",
    "N\xFAmero de veces que se mutar\xE1 la expresi\xF3n simple: %d",
    "N\xFAmero de veces que se generar\xE1 algoritmos al azar: %d",
    "N\xFAmero de veces que se mutar\xE1 todo un Gen:          %d",
    "N\xFAmero de veces que se mutar\xE1 parcialmente un Gen:  %d",
    "N\xFAmero de Genes m\xEDnimo: %d",
    "N\xFAmero de Genes m\xE1ximo: %d",
    "N\xFAmero de ciclos CPU: %d",
    "",
};

constexpr const char* kBanderas[] = {
    nullptr,
    "================ SIMPLE EXPRESION ================",
    "================ MUTA SIMPLE ================",
    "================ ALEATORIO ================",
    "================ MUTANDO GENES ================",
    "================ SUTIL ================",
    "================ TERMINO ================",
};

inline bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// "%d" is a signed decimal, "%f" one with six decimals, "%s" the rest of the line.
inline bool Coincide(std::string_view s, std::string_view sPatron) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (j < sPatron.size()) {
    const std::string_view sPieza = sPatron.substr(j, 2);
    if (sPieza == "%s") return true;
    if (sPieza == "%d" || sPieza == "%f") {
      if (i < s.size() && s[i] == '-') ++i;
      const std::size_t iInicio = i;
      while (i < s.size() && EsDigito(s[i])) ++i;
      if (i == iInicio) return false;
      if (sPieza == "%f") {
        if (i >= s.size() || s[i] != '.') return false;
        for (int d = 0; d < 6; ++d)
          if (++i >= s.size() || !EsDigito(s[i])) return false;
        ++i;
      }
      j += 2;
      continue;
    }
    if (i >= s.size() || s[i] != sPatron[j]) return false;
    ++i;
    ++j;
  }
  return i == s.size();
}

// "Www Mmm dd hh:mm:ss yyyy"
inline bool EsFecha(std::string_view s) {
  static const std::string_view kDias = "SunMonTueWedThuFriSat";
  static const std::string_view kMeses = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (s.size() < 24 || s[3] != ' ' || s[7] != ' ' || s[10] != ' ' || s[13] != ':' ||
      s[16] != ':' || s[19] != ' ')
    return false;
  const std::size_t iDia = kDias.find(s.substr(0, 3));
  const std::size_t iMes = kMeses.find(s.substr(4, 3));
  if (iDia == std::string_view::npos || iDia % 3 || iMes == std::string_view::npos || iMes % 3)
    return false;
  for (std::size_t p : {8, 9, 11, 12, 14, 15, 17, 18})
    if (!EsDigito(s[p])) return false;
  if (s[8] == '0' && s[9] == '0') return false;
  for (std::size_t p = 20; p < s.size(); ++p)
    if (!EsDigito(s[p])) return false;
  return true;
}

inline bool EsVariable(char c) { return c == 'W' || c == 'X' || c == 'Y' || c == 'Z'; }

// The expression of a listed gene: its "x" already shows as the gene's variable.
inline bool EsExpresion(std::string_view s, bool bSoloX) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool bOperando = EsDigito(c) || c == '.' || (bSoloX ? c == 'X' : EsVariable(c));
    const bool bOtro = c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
    if (!bOperando && !bOtro) return false;
  }
  return true;
}

inline bool EsNumero(std::string_view s) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (!EsDigito(c)) return false;
  return true;
}

// "n: V = E;" or "n: if( V c E ) goto m;"
inline bool EsLineaGen(std::string_view s, unsigned iGen, bool bSimple) {
  const std::string sNumero = std::to_string(iGen) + ": ";
  if (s.substr(0, sNumero.size()) != sNumero) return false;
  s.remove_prefix(sNumero.size());
  if (s.size() < 2 || s.substr(s.size() - 1) != ";") return false;
  s.remove_suffix(1);
  if (s.substr(0, 4) == "if( ") {
    if (bSimple || s.size() < 9 || !EsVariable(s[4]) || s[5] != ' ' || s[7] != ' ') return false;
    const std::string_view sComparadores = "=><!";  // ORDER COMPARADOR
    if (sComparadores.find(s[6]) == std::string_view::npos) return false;
    s.remove_prefix(8);
    const std::size_t iGoto = s.rfind(" ) goto ");
    if (iGoto == std::string_view::npos || !EsNumero(s.substr(iGoto + 8))) return false;
    return EsExpresion(s.substr(0, iGoto), false);
  }
  if (s.size() < 5 || !EsVariable(s[0]) || s.substr(1, 3) != " = ") return false;
  if (bSimple && s[0] != 'Y') return false;
  return EsExpresion(s.substr(4), bSimple);
}

inline std::string Linea(std::size_t i, const char* sQue) {
  return "line " + std::to_string(i + 1) + ": " + sQue;
}

}  // namespace detalle

// The header block a run writes for these series texts and these numbers,
// given in the order the header prints them.
inline std::string Encabezado(std::string_view sEntrada, std::string_view sSalidas,
                              const std::vector<std::uint32_t>& aNumeros) {
  std::string s;
  std::size_t iNumero = 0;
  std::size_t iLinea = 0;
  for (const char* sPatron : detalle::kEncabezado) {
    for (const char* p = sPatron; *p; ++p) {
      if (p[0] == '%' && p[1] == 's') {
        s += iLinea == 1 ? sEntrada : sSalidas;
        ++p;
      } else if (p[0] == '%' && p[1] == 'd') {
        // "%d" of an unsigned field: its bits as a signed number.
        s += iNumero < aNumeros.size()
                 ? std::to_string(static_cast<std::int32_t>(aNumeros[iNumero++]))
                 : std::string("?");
        ++p;
      } else {
        s += *p;
      }
    }
    s += '\n';
    ++iLinea;
  }
  return s;
}

// sEncabezado, when not empty, is the exact header block every run must
// have written. False, with sMotivo naming the line, at the first fault.
inline bool Leer(std::string_view sTexto, Orden eOrden, Resumen& oResumen, std::string& sMotivo,
                 std::string_view sEncabezado = {}, Termino eTermino = Termino::kFases) {
  using namespace detalle;
  oResumen = Resumen{};
  if (!sTexto.empty() && sTexto.back() != '\n') {
    sMotivo = "the file does not end with a line end";
    return false;
  }
  std::vector<std::string_view> aLineas;
  for (std::size_t i = 0; i < sTexto.size();) {
    const std::size_t iFin = sTexto.find('\n', i);
    aLineas.push_back(sTexto.substr(i, iFin - i));
    i = iFin + 1;
  }
  // State of the current run (kCorridas only): 0 none, -1 header without a
  // banner yet, 1..5 the phase, 6 ended.
  int iFase = 0;
  double fUltima = 0.0;
  bool bHayMejora = false;
  long iUltimoIntento = 0;
  const bool bOrden = eOrden == Orden::kCorridas;

  std::size_t i = 0;
  while (i < aLineas.size()) {
    const std::string_view sPrimera = aLineas[i];
    if (sPrimera == kEncabezado[0]) {
      constexpr std::size_t kLineas = sizeof kEncabezado / sizeof kEncabezado[0];
      std::size_t iBytes = 0;
      for (std::size_t k = 0; k < kLineas; ++k) {
        if (i + k >= aLineas.size() || !Coincide(aLineas[i + k], kEncabezado[k])) {
          sMotivo = Linea(i + k, "a header line is missing or cut");
          return false;
        }
        iBytes += aLineas[i + k].size() + 1;
      }
      if (!sEncabezado.empty() &&
          sTexto.substr(static_cast<std::size_t>(aLineas[i].data() - sTexto.data()), iBytes) !=
              sEncabezado) {
        sMotivo = Linea(i, "the header differs from the settings");
        return false;
      }
      i += kLineas;
      ++oResumen.iEncabezados;
      // A run with a seed of its own names it in the header's own write.
      if (i < aLineas.size() && aLineas[i].substr(0, 9) == "Semilla: ") {
        const std::string_view sSemilla = aLineas[i].substr(9);
        if (!EsNumero(sSemilla) || (sSemilla.size() > 1 && sSemilla[0] == '0') ||
            std::stoull(std::string(sSemilla)) > 0xFFFFFFFFull) {
          sMotivo = Linea(i, "a seed line that is not a seed");
          return false;
        }
        ++oResumen.iSemillas;
        oResumen.iSemilla = std::stoll(std::string(sSemilla));
        ++i;
      }
      oResumen.bTerminaConTermino = false;
      iFase = -1;
      bHayMejora = false;
      continue;
    }
    if (bOrden && (iFase == 0 || iFase == 6)) {
      sMotivo = Linea(i, "an entry outside a run (no header before it, or after TERMINO)");
      return false;
    }
    if (sPrimera.substr(0, 7) == "Fecha: ") {
      if (!EsFecha(sPrimera.substr(7)) || i + 1 >= aLineas.size()) {
        sMotivo = Linea(i, "a date line is cut");
        return false;
      }
      int iBandera = 0;
      for (int b = 1; b <= 6; ++b)
        if (aLineas[i + 1] == kBanderas[b]) iBandera = b;
      if (!iBandera) {
        sMotivo = Linea(i + 1, "a date line is not followed by a banner");
        return false;
      }
      if (bOrden) {
        const bool bSigue = (iFase == -1 && iBandera == 1) ||
                            (iFase >= 1 && iFase <= 4 && iBandera == iFase + 1) ||
                            (iBandera == 6 && (iFase == 3 || iFase == 5)) ||
                            (iBandera == 6 && iFase >= 1 && eTermino == Termino::kCualquierFase);
        if (!bSigue) {
          sMotivo = Linea(i + 1, "a banner out of the order of the phases");
          return false;
        }
        iFase = iBandera;
        // Phase 1 numbers its attempts from 1, the later phases from 0.
        iUltimoIntento = iBandera == 1 ? 0 : -1;
      }
      ++oResumen.aBanderas[iBandera];
      oResumen.bTerminaConTermino = iBandera == 6;
      i += 2;
      continue;
    }
    if (sPrimera.substr(0, 10) == "Intento: [") {
      if (!Coincide(sPrimera, "Intento: [%d]  Aproximaci\xF3n: [%f]")) {
        sMotivo = Linea(i, "an improvement line is cut");
        return false;
      }
      const long iIntento = std::strtol(sPrimera.data() + 10, nullptr, 10);
      const std::size_t iAprox = sPrimera.find("n: [") + 4;
      const double fAprox = std::strtod(sPrimera.data() + iAprox, nullptr);
      Mejora oMejora;
      oMejora.iFase = bOrden ? iFase : 0;
      oMejora.iIntento = iIntento;
      oMejora.sAprox = sPrimera.substr(iAprox, sPrimera.size() - iAprox - 1);
      if (bOrden) {
        if (iFase < 1 || iIntento <= iUltimoIntento || fAprox < 0.0 || fAprox >= 999999.0 ||
            (bHayMejora && fAprox > fUltima)) {
          sMotivo = Linea(i, "an improvement out of place: attempt or fitness");
          return false;
        }
        iUltimoIntento = iIntento;
        fUltima = fAprox;
        bHayMejora = true;
      }
      // Phases 1 and 2 list the single-expression program.
      const bool bSimple = bOrden && iFase <= 2;
      std::size_t k = i + 1;
      const char* const kCabeza[] = {"float fSerVivo(float X)", "{", "float W=0, Y=0, Z=0;"};
      for (const char* sCabeza : kCabeza) {
        if (k >= aLineas.size() || aLineas[k] != sCabeza) {
          sMotivo = Linea(k, "the head of a listing is missing or cut");
          return false;
        }
        ++k;
      }
      unsigned iGen = 1;
      while (k < aLineas.size() && aLineas[k] != "return Y;") {
        if (iGen > 66 || !EsLineaGen(aLineas[k], iGen, bSimple)) {
          sMotivo = Linea(k, "a gene line is cut or malformed");
          return false;
        }
        oMejora.aGenes.emplace_back(aLineas[k]);
        ++iGen;
        ++k;
      }
      if (bSimple && iGen != 2) {
        sMotivo = Linea(k, "a single-expression listing without exactly one gene");
        return false;
      }
      if (k + 2 >= aLineas.size() || aLineas[k] != "return Y;" || aLineas[k + 1] != "}" ||
          !aLineas[k + 2].empty()) {
        sMotivo = Linea(k, "the end of a listing is missing or cut");
        return false;
      }
      ++oResumen.iMejoras;
      oResumen.aMejoras.push_back(std::move(oMejora));
      oResumen.bTerminaConTermino = false;
      i = k + 3;
      continue;
    }
    sMotivo = Linea(i, "a line that begins no entry");
    return false;
  }
  return true;
}

}  // namespace lectura_registro
