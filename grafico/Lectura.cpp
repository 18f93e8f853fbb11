// Reading a results file back: the runs' headers, their banners, their
// improvements and the listings of their programs.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "candidates/Listado.h"
#include "candidates/SerVivo.h"
#include "grafico/Grafico.h"
#include "run/Busqueda.h"
#include "run/Mensaje.h"
#include "run/Registro.h"

namespace grafico {
namespace {

const char kCabecera[] = TAZEL12_LINEA_CABECERA;
const char kEntrada[] = TAZEL12_LINEA_ENTRADA;
const char kSalida[] = TAZEL12_LINEA_SALIDA;
const char kCiclos[] = TAZEL12_LINEA_CICLOS;
const auto& kLongitudes = kLineasLongitud;
const char kFecha[] = TAZEL12_LINEA_FECHA;
const char kIntento[] = TAZEL12_LINEA_INTENTO;
const char kAprox[] = TAZEL12_LINEA_APROX;
// Runs started with a seed of their own say so after the header block.
const char kSemilla[] = TAZEL12_LINEA_SEMILLA;
const char kBandera[] = TAZEL12_INICIO_BANDERA;
// A listing's genes end at its first closing line.
const char* const kFinListado = kPieListado[0];
const char* const kCierreListado = kPieListado[1];
static_assert(std::size(kPieListado) == 2, "a listing ends with two lines");

bool Empieza(const std::string& s, const char* sPrefijo) {
  return s.compare(0, std::strlen(sPrefijo), sPrefijo) == 0;
}

bool EsCabecera(const std::string& l) { return l == kCabecera || l == std::string(kCabecera) + " "; }

// The lines of a results file. A run killed in the middle of a line leaves
// it without its end, and the next run's header follows on the same line:
// the two are split there, so that the cut entry ends its run.
std::vector<std::string> Lineas(const std::string& s) {
  std::vector<std::string> v;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find('\n', i);
    if (j == std::string::npos) j = s.size();
    std::string l = s.substr(i, j - i);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    const std::size_t k = l.rfind(kCabecera);
    if (k != std::string::npos && k > 0 && EsCabecera(l.substr(k))) {
      v.push_back(l.substr(0, k));
      l.erase(0, k);
    }
    v.push_back(std::move(l));
    i = j + 1;
  }
  return v;
}

// "%d" as the header prints it, read back as the unsigned setting it was.
bool Entero(const std::string& s, std::uint32_t& iValor) {
  if (s.empty()) return false;
  char* pFin = nullptr;
  const long long i = std::strtoll(s.c_str(), &pFin, 10);
  if (*pFin != '\0' || pFin == s.c_str()) return false;
  iValor = static_cast<std::uint32_t>(i);
  return true;
}

// An unsigned 32-bit number in plain decimal digits.
bool Natural(const std::string& s, std::uint32_t& iValor) {
  if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long i = std::strtoull(s.c_str(), nullptr, 10);
  if (i > 0xFFFFFFFFull) return false;
  iValor = static_cast<std::uint32_t>(i);
  return true;
}

bool EsVariable(char c) { return c >= 'W' && c <= 'Z'; }
bool EsComparador(char c) { return c != '\0' && std::strchr(kComparadores, c) != nullptr; }
bool EsDeExpresion(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '*' || c == '/' || c == '(' ||
         c == ')';  // ORDER OP
}

std::string Numero(std::uint64_t n) { return std::to_string(n); }
std::string Citar(const std::string& s) { return "\xAB" + s + "\xBB"; }

// The listing that follows the improvement line at aLineas[i]: its gene
// lines, or the reason it is damaged. Returns the line after the listing, or
// i + 1 when it is damaged, so that a damaged listing hides no later entry.
std::size_t LeerListado(const std::vector<std::string>& aLineas, std::size_t i, std::size_t iFin,
                        Mejora& m) {
  const std::string sDonde = "tiene un listado da\xF1" "ado tras la mejora del intento " + Numero(m.iIntento);
  std::size_t j = i + 1;
  for (const char* s : kCabezaListado) {
    if (j >= iFin || aLineas[j] != s) {
      m.sFalla = sDonde + ": falta " + Citar(s);
      return i + 1;
    }
    ++j;
  }
  for (; j < iFin && aLineas[j] != kFinListado; ++j) {
    const std::string& l = aLineas[j];
    if (Empieza(l, kIntento) || Empieza(l, kFecha) || Empieza(l, kBandera) || EsCabecera(l)) break;
    m.aListado.push_back(l);
  }
  if (j + 1 >= iFin || aLineas[j] != kFinListado || aLineas[j + 1] != kCierreListado) {
    m.aListado.clear();
    m.sFalla = sDonde + ": no termina con " + Citar(kFinListado) + " y " + Citar(kCierreListado);
    return i + 1;
  }
  return j + 2;
}

}  // namespace

std::uint64_t Pasada(const std::uint32_t (&aLongitudes)[kNumFases + 1], std::uint32_t iFase,
                     std::uint32_t iIntento) {
  std::uint64_t p = iIntento;
  for (std::uint32_t f = 1; f < iFase && f <= kNumFases; ++f) p += std::uint64_t{aLongitudes[f]} + 1;
  return p;
}

bool Corrida::AcaboSola() const {
  if (!bTerminada) return false;
  const std::uint32_t iFase = iUltimaFase ? iUltimaFase : 1;
  if (aLongitudes[iFase] == UINT32_MAX) return false;  // a phase of -1 never ends by itself
  const bool bUnGen = aMejoras.empty() || aMejoras.back().aListado.size() == 1;
  return iFase == kNumFases || (iFase == 3 && bUnGen);
}

std::uint64_t Corrida::Intentos() const {
  std::uint64_t i = aMejoras.empty() ? 0 : aMejoras.back().iPasada;
  const std::uint32_t iFase = iUltimaFase ? iUltimaFase : 1;
  // A run stopped before its end (--hasta, --tiempo) says nothing of the
  // attempts after its last entry.
  const std::uint64_t iHasta =
      AcaboSola() ? Pasada(aLongitudes, iFase, aLongitudes[iFase]) : Pasada(aLongitudes, iFase, 0);
  return i > iHasta ? i : iHasta;
}

std::string ALatin1(const std::string& s) {
  std::string r;
  bool bAlto = false;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      r += static_cast<char>(c);
      ++i;
      continue;
    }
    bAlto = true;
    int n;
    std::uint32_t u;
    if ((c & 0xE0) == 0xC0) { n = 1; u = c & 0x1Fu; }
    else if ((c & 0xF0) == 0xE0) { n = 2; u = c & 0x0Fu; }
    else if ((c & 0xF8) == 0xF0) { n = 3; u = c & 0x07u; }
    else return s;
    if (i + static_cast<std::size_t>(n) >= s.size()) return s;
    for (int k = 1; k <= n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) return s;
      u = (u << 6) | (d & 0x3Fu);
    }
    // Overlong forms are no UTF-8 either.
    if ((n == 1 && u < 0x80) || (n == 2 && u < 0x800) || (n == 3 && u < 0x10000)) return s;
    r += u <= 0xFF ? static_cast<char>(u) : '?';
    i += static_cast<std::size_t>(n) + 1;
  }
  return bAlto ? r : s;
}

bool LeerTodo(const std::string& sArchivo, std::string& sTexto, int& iErrno) {
  std::FILE* f = std::fopen(sArchivo.c_str(), "rb");
  if (!f) {
    iErrno = errno;
    return false;
  }
  char a[65536];
  std::size_t n;
  while ((n = std::fread(a, 1, sizeof a, f)) > 0) sTexto.append(a, n);
  const bool bBien = !std::ferror(f);
  iErrno = bBien ? 0 : (errno ? errno : EIO);
  std::fclose(f);
  return bBien;
}

std::string ParaTerminal(const std::string& sLatin1) {
  std::string r(sLatin1.size() * 2 + 1, '\0');
  r.resize(mensaje::Convertir(sLatin1.c_str(), r.data(), r.size()));
  return r;
}

bool LeerGen(const std::string& sLinea, std::uint32_t iNumero, Gen& oGen, std::string& sMotivo) {
  const std::string sNumero = Numero(iNumero) + ": ";
  auto Mal = [&](const std::string& sQue) {
    sMotivo = "el gen " + Numero(iNumero) + " del listado " + sQue + ": " + Citar(sLinea);
    return false;
  };
  if (sLinea.compare(0, sNumero.size(), sNumero) != 0) return Mal("no empieza con su n\xFAmero");
  if (sLinea.size() < sNumero.size() + 2 || sLinea.back() != ';') return Mal("no termina con " + Citar(";"));
  const std::string r = sLinea.substr(sNumero.size(), sLinea.size() - sNumero.size() - 1);
  std::string sExpr;
  oGen = Gen{};
  if (r.compare(0, 4, "if( ") == 0) {
    const std::size_t iGoto = r.rfind(" ) goto ");
    if (r.size() < 10 || r[5] != ' ' || r[7] != ' ' || iGoto == std::string::npos || iGoto < 8)
      return Mal("no es " + Citar("if( V K E ) goto T"));
    oGen.cTipo = 'I';
    oGen.cVariable = r[4];
    oGen.cComparador = r[6];
    if (!EsComparador(oGen.cComparador))
      return Mal("no tiene comparaci\xF3n " + Citar("=") + ", " + Citar(">") + ", " + Citar("<") + " o " +
                 Citar("!"));
    sExpr = r.substr(8, iGoto - 8);
    const std::string sSalto = r.substr(iGoto + 8);
    if (sSalto.empty() || sSalto.size() > 10 ||
        sSalto.find_first_not_of("0123456789") != std::string::npos)
      return Mal("no tiene destino de salto");
    if (!Natural(sSalto, oGen.iSalto)) return Mal("salta a un gen mayor que 4294967295");
  } else {
    if (r.size() < 5 || r.compare(1, 3, " = ") != 0) return Mal("no es " + Citar("V = E"));
    oGen.cTipo = 'S';
    oGen.cVariable = r[0];
    oGen.cComparador = '=';
    sExpr = r.substr(4);
  }
  if (!EsVariable(oGen.cVariable)) return Mal("no nombra una variable W, X, Y o Z");
  if (sExpr.empty()) return Mal("no tiene expresi\xF3n");
  if (sExpr.size() >= kTamExpresionGen) return Mal("tiene una expresi\xF3n demasiado larga para un gen");
  // The listing shows "x" as the gene's own variable letter, and the search
  // writes no other letter, so a letter is cVarExpr; an expression without
  // one never reads it.
  oGen.cVarExpr = 0;
  for (char& c : sExpr) {
    if (EsVariable(c)) {
      if (oGen.cVarExpr && oGen.cVarExpr != c) return Mal("mezcla dos variables en su expresi\xF3n");
      oGen.cVarExpr = c;
      c = 'x';
    } else if (!EsDeExpresion(c)) {
      return Mal("tiene el car\xE1" "cter " + Citar(std::string(1, c)) + " en su expresi\xF3n");
    }
  }
  if (!oGen.cVarExpr) oGen.cVarExpr = 'X';
  std::memcpy(oGen.sExpresion, sExpr.c_str(), sExpr.size() + 1);
  return true;
}

bool LeerGenes(const std::vector<std::string>& aLineas, std::vector<Gen>& aGenes,
               std::string& sMotivo) {
  aGenes.clear();
  if (aLineas.size() > kMaxGenes) {
    sMotivo = "el listado tiene " + Numero(aLineas.size()) + " genes; un programa tiene como mucho " +
              Numero(kMaxGenes);
    return false;
  }
  for (std::size_t i = 0; i < aLineas.size(); ++i) {
    Gen g;
    if (!LeerGen(aLineas[i], static_cast<std::uint32_t>(i + 1), g, sMotivo)) return false;
    aGenes.push_back(g);
  }
  return true;
}

int GenesDe(const Corrida& o, std::size_t iMejora, std::vector<Gen>& aGenes, std::string& sMotivo) {
  const Mejora& m = o.aMejoras.at(iMejora);
  if (!m.sFalla.empty()) {
    sMotivo = m.sFalla;
    return kNoEsResultados;
  }
  if (!LeerGenes(m.aListado, aGenes, sMotivo)) {
    sMotivo = "tiene un listado da\xF1" "ado tras la mejora del intento " + Numero(m.iIntento) + ": " + sMotivo;
    return kNoEsResultados;
  }
  return kBien;
}

int LeerCorrida(const std::string& sBruto, Corrida& o, std::string& sMotivo, std::int64_t iCorrida) {
  o = Corrida{};
  const auto aLineas = Lineas(ALatin1(sBruto));
  std::vector<std::size_t> aInicios;
  for (std::size_t i = 0; i < aLineas.size(); ++i)
    if (EsCabecera(aLineas[i])) aInicios.push_back(i);
  if (aInicios.empty()) {
    sMotivo = "no es un archivo de resultados de tazel12: no tiene la l\xEDnea " + Citar(kCabecera);
    return kNoEsResultados;
  }
  const auto iCorridas = static_cast<std::int64_t>(aInicios.size());
  o.iCorridas = static_cast<std::uint32_t>(iCorridas);
  const std::int64_t iElegida = iCorrida < 0 ? iCorridas + iCorrida + 1 : iCorrida;
  if (iElegida < 1 || iElegida > iCorridas) {
    sMotivo = "tiene " + Numero(aInicios.size()) + (iCorridas == 1 ? " corrida" : " corridas") +
              "; no hay corrida " + std::to_string(iCorrida);
    return kSinMejoras;
  }
  o.iNumero = static_cast<std::uint32_t>(iElegida);
  const std::size_t iInicio = aInicios[static_cast<std::size_t>(iElegida - 1)];
  const std::size_t iFin =
      iElegida < iCorridas ? aInicios[static_cast<std::size_t>(iElegida)] : aLineas.size();
  const std::string sCual = iElegida == iCorridas ? "su \xFAltima corrida" : "su corrida " + Numero(o.iNumero);

  // The header: both series, then the lines up to the first banner.
  std::size_t i = iInicio + 1;
  if (i + 1 >= iFin || !Empieza(aLineas[i], kEntrada) || !Empieza(aLineas[i + 1], kSalida)) {
    sMotivo = "tiene un encabezado da\xF1" "ado en " + sCual + ": " + Citar(kEntrada) + " y " +
              Citar(kSalida) + " deben seguir a " + Citar(kCabecera);
    return kNoEsResultados;
  }
  o.sEntrada = aLineas[i].substr(std::strlen(kEntrada));
  o.sSalidas = aLineas[i + 1].substr(std::strlen(kSalida));
  i += 2;
  // Which of the phase lengths (1..kNumFases) and the cycle limit were seen.
  constexpr std::uint32_t kVistaCiclos = kNumFases + 1;
  bool aVistas[kVistaCiclos + 1] = {};
  for (; i < iFin && !Empieza(aLineas[i], kFecha) && !Empieza(aLineas[i], kIntento); ++i) {
    const std::string& l = aLineas[i];
    for (std::uint32_t f = 1; f <= kNumFases; ++f)
      if (Empieza(l, kLongitudes[f]))
        aVistas[f] = Entero(l.substr(std::strlen(kLongitudes[f])), o.aLongitudes[f]);
    if (Empieza(l, kCiclos)) aVistas[kVistaCiclos] = Entero(l.substr(std::strlen(kCiclos)), o.iNumCiclos);
    if (Empieza(l, kSemilla)) {
      o.bSemilla = Natural(l.substr(std::strlen(kSemilla)), o.iSemilla);
      if (!o.bSemilla) {
        sMotivo = "tiene un encabezado da\xF1" "ado en " + sCual + ": " + Citar(l) +
                  " no da una semilla de 0 a 4294967295";
        return kNoEsResultados;
      }
    }
  }
  for (std::uint32_t f = 1; f <= kVistaCiclos; ++f)
    if (!aVistas[f]) {
      const std::string sLinea = f <= kNumFases ? kLongitudes[f] : kCiclos;
      sMotivo = "tiene un encabezado da\xF1" "ado en " + sCual + ": falta la l\xEDnea " +
                Citar(sLinea.substr(0, sLinea.find_last_not_of(' ') + 1) + " N");
      return kNoEsResultados;
    }
  if (o.oEntrada.Leer(o.sEntrada.c_str()) != LecturaSerie::kCorrecta ||
      o.oSalidas.Leer(o.sSalidas.c_str()) != LecturaSerie::kCorrecta ||
      o.oSalidas.iNumValores < o.oEntrada.iNumValores) {
    sMotivo = "tiene en " + sCual + " series que ninguna corrida de tazel12 acepta";
    return kNoEsResultados;
  }

  // The entries: banners and improvements, each with its listing. A run's
  // phases only go forward, nothing follows its end, and its fitness never
  // rises: where they do, two runs appended to the file at once, and their
  // entries cannot be told apart.
  auto Mezcla = [&](const std::string& l, const char* sQue) {
    sMotivo = "mezcla en " + sCual + " las entradas de dos corridas que escribieron a la vez: " +
              Citar(l) + " " + sQue + "; d\xE9 a cada corrida su propio archivo";
    return kNoEsResultados;
  };
  std::uint32_t iFase = 0;
  while (i < iFin) {
    const std::string& l = aLineas[i];
    if (Empieza(l, kBandera)) {
      if (o.bTerminada) return Mezcla(l, "sigue al fin de la corrida");
      for (std::uint32_t f = 1; f <= kNumFases; ++f)
        if (l == kBanderas[f]) {
          if (f <= iFase) return Mezcla(l, "vuelve a una fase ya empezada");
          iFase = f;
        }
      if (l == kTermino) o.bTerminada = true;
      ++i;
      continue;
    }
    if (!Empieza(l, kIntento)) {
      ++i;
      continue;
    }
    const std::size_t iMedio = l.find(kAprox);
    std::uint32_t iIntento = 0;
    if (iMedio == std::string::npos || l.back() != ']' ||
        !Entero(l.substr(std::strlen(kIntento), iMedio - std::strlen(kIntento)), iIntento)) {
      sMotivo = "tiene una l\xEDnea de mejora da\xF1" "ada: " + Citar(l);
      return kNoEsResultados;
    }
    Mejora m;
    m.iFase = iFase ? iFase : 1;
    m.iIntento = iIntento;
    m.iPasada = Pasada(o.aLongitudes, m.iFase, iIntento);
    m.sAprox = l.substr(iMedio + std::strlen(kAprox), l.size() - iMedio - std::strlen(kAprox) - 1);
    char* pFin = nullptr;
    m.dAprox = std::strtod(m.sAprox.c_str(), &pFin);
    if (m.sAprox.empty() || *pFin != '\0' || !std::isfinite(m.dAprox) || m.dAprox < 0) {
      sMotivo = "tiene una l\xEDnea de mejora da\xF1" "ada: " + Citar(l);
      return kNoEsResultados;
    }
    if (o.bTerminada) return Mezcla(l, "sigue al fin de la corrida");
    if (!o.aMejoras.empty() && m.dAprox > o.aMejoras.back().dAprox)
      return Mezcla(l, "es peor que la mejora anterior");
    i = LeerListado(aLineas, i, iFin, m);
    o.aMejoras.push_back(std::move(m));
  }
  o.iUltimaFase = iFase;
  if (o.aMejoras.empty()) {
    sMotivo = "no tiene ninguna mejora en " + sCual;
    return kSinMejoras;
  }
  return kBien;
}

Interprete::Interprete(const std::vector<Gen>& aGenes, std::uint32_t iNumCiclos)
    : pSerVivo(std::make_unique<SerVivo>()) {
  const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(aGenes.size(), kMaxGenes));
  for (std::uint32_t g = 1; g <= n; ++g) pSerVivo->aGenes[g] = aGenes[g - 1];
  pSerVivo->iNumGenes = n;
  pSerVivo->iNumCiclos = iNumCiclos;
  pSerVivo->Compilar();
}

Interprete::~Interprete() = default;

float Interprete::Ejecutar(float fX) { return pSerVivo->Ejecutar(fX); }

std::vector<float> Resultados(const std::vector<Gen>& aGenes, std::uint32_t iNumCiclos,
                              const std::vector<float>& aEntradas) {
  Interprete oPrograma(aGenes, iNumCiclos);
  std::vector<float> v;
  v.reserve(aEntradas.size());
  for (const float x : aEntradas) v.push_back(oPrograma.Ejecutar(x));
  return v;
}

float Aproximacion(const std::vector<float>& aResultados, const Serie& oSalidas) {
  float f = 0.0f;
  for (std::size_t i = 0; i < aResultados.size() && i < oSalidas.iNumValores; ++i)
    f = SumarAproximacion(f, aResultados[i], oSalidas.aValores[i]);  // as the search sums it
  return f;
}

Ejecucion Ejecutar(const std::vector<Gen>& aGenes, std::uint32_t iNumCiclos, const Serie& oEntrada,
                   const Serie& oSalidas) {
  Ejecucion e;
  e.aResultados = Resultados(aGenes, iNumCiclos,
                             std::vector<float>(oEntrada.aValores, oEntrada.aValores + oEntrada.iNumValores));
  e.fAprox = Aproximacion(e.aResultados, oSalidas);
  return e;
}

}  // namespace grafico
