// Reading a results file back: the last run's header, its banners, its
// improvements and the listing of its best program.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "candidates/SerVivo.h"
#include "grafico/Grafico.h"
#include "run/Busqueda.h"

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
const char* const kCabezaListado[] = {"float fSerVivo(float X)", "{", "float W=0, Y=0, Z=0;"};

bool Empieza(const std::string& s, const char* sPrefijo) {
  return s.compare(0, std::strlen(sPrefijo), sPrefijo) == 0;
}

std::vector<std::string> Lineas(const std::string& s) {
  std::vector<std::string> v;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find('\n', i);
    if (j == std::string::npos) j = s.size();
    std::string l = s.substr(i, j - i);
    if (!l.empty() && l.back() == '\r') l.pop_back();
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

bool EsVariable(char c) { return c >= 'W' && c <= 'Z'; }
bool EsComparador(char c) { return c != '\0' && std::strchr(kComparadores, c) != nullptr; }
bool EsDeExpresion(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '*' || c == '/' || c == '(' ||
         c == ')';  // ORDER OP
}

std::string Numero(std::uint32_t n) { return std::to_string(n); }

}  // namespace

std::uint64_t Pasada(const std::uint32_t (&aLongitudes)[6], std::uint32_t iFase,
                     std::uint32_t iIntento) {
  std::uint64_t p = iIntento;
  for (std::uint32_t f = 1; f < iFase && f <= 5; ++f) p += std::uint64_t{aLongitudes[f]} + 1;
  return p;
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

bool LeerGen(const std::string& sLinea, std::uint32_t iNumero, Gen& oGen, std::string& sMotivo) {
  const std::string sNumero = Numero(iNumero) + ": ";
  auto Mal = [&](const std::string& sQue) {
    sMotivo = "gene " + Numero(iNumero) + " of the listing " + sQue + ": \"" + sLinea + "\"";
    return false;
  };
  if (sLinea.compare(0, sNumero.size(), sNumero) != 0) return Mal("does not start with its number");
  if (sLinea.size() < sNumero.size() + 2 || sLinea.back() != ';') return Mal("does not end with \";\"");
  const std::string r = sLinea.substr(sNumero.size(), sLinea.size() - sNumero.size() - 1);
  std::string sExpr;
  oGen = Gen{};
  if (r.compare(0, 4, "if( ") == 0) {
    const std::size_t iGoto = r.rfind(" ) goto ");
    if (r.size() < 10 || r[5] != ' ' || r[7] != ' ' || iGoto == std::string::npos || iGoto < 8)
      return Mal("is not \"if( V K E ) goto T\"");
    oGen.cTipo = 'I';
    oGen.cVariable = r[4];
    oGen.cComparador = r[6];
    if (!EsComparador(oGen.cComparador)) return Mal("has no comparator \"=\", \">\", \"<\" or \"!\"");
    sExpr = r.substr(8, iGoto - 8);
    const std::string sSalto = r.substr(iGoto + 8);
    if (sSalto.empty() || sSalto.size() > 10 ||
        sSalto.find_first_not_of("0123456789") != std::string::npos)
      return Mal("has no jump target");
    const unsigned long long iSalto = std::strtoull(sSalto.c_str(), nullptr, 10);
    if (iSalto > 0xFFFFFFFFull) return Mal("has a jump target beyond 4294967295");
    oGen.iSalto = static_cast<std::uint32_t>(iSalto);
  } else {
    if (r.size() < 5 || r.compare(1, 3, " = ") != 0) return Mal("is not \"V = E\"");
    oGen.cTipo = 'S';
    oGen.cVariable = r[0];
    oGen.cComparador = '=';
    sExpr = r.substr(4);
  }
  if (!EsVariable(oGen.cVariable)) return Mal("names no variable W, X, Y or Z");
  if (sExpr.empty()) return Mal("has no expression");
  if (sExpr.size() >= kTamExpresionGen) return Mal("has an expression too long for a gene");
  // The listing shows "x" as the gene's own variable letter, and the search
  // writes no other letter, so a letter is cVarExpr; an expression without
  // one never reads it.
  oGen.cVarExpr = 0;
  for (char& c : sExpr) {
    if (EsVariable(c)) {
      if (oGen.cVarExpr && oGen.cVarExpr != c) return Mal("mixes two variables in its expression");
      oGen.cVarExpr = c;
      c = 'x';
    } else if (!EsDeExpresion(c)) {
      return Mal(std::string("holds the character '") + c + "' in its expression");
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
    sMotivo = "the listing has " + std::to_string(aLineas.size()) + " genes; a program holds at most " +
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

int LeerCorrida(const std::string& sBruto, Corrida& o, std::string& sMotivo) {
  o = Corrida{};
  const auto aLineas = Lineas(ALatin1(sBruto));
  std::size_t iInicio = aLineas.size();
  for (std::size_t i = aLineas.size(); i-- > 0;)
    if (aLineas[i] == kCabecera || aLineas[i] == std::string(kCabecera) + " ") {
      iInicio = i;
      break;
    }
  if (iInicio == aLineas.size()) {
    sMotivo = "is not a tazel12 results file: it has no line \"TAZEL12. Mejoras.\"";
    return kNoEsResultados;
  }

  // The header: both series, then the lines up to the first banner.
  std::size_t i = iInicio + 1;
  if (i + 1 >= aLineas.size() || !Empieza(aLineas[i], kEntrada) ||
      !Empieza(aLineas[i + 1], kSalida)) {
    sMotivo = "has a damaged header: \"Serie Entrada: \" and \"Serie Salida: \" must follow "
              "\"TAZEL12. Mejoras.\"";
    return kNoEsResultados;
  }
  o.sEntrada = aLineas[i].substr(std::strlen(kEntrada));
  o.sSalidas = aLineas[i + 1].substr(std::strlen(kSalida));
  i += 2;
  bool aVistas[7] = {};
  for (; i < aLineas.size() && !Empieza(aLineas[i], kFecha) && !Empieza(aLineas[i], kIntento);
       ++i) {
    const std::string& l = aLineas[i];
    for (int f = 1; f <= 5; ++f)
      if (Empieza(l, kLongitudes[f]))
        aVistas[f] = Entero(l.substr(std::strlen(kLongitudes[f])), o.aLongitudes[f]);
    if (Empieza(l, kCiclos)) aVistas[6] = Entero(l.substr(std::strlen(kCiclos)), o.iNumCiclos);
  }
  for (int f = 1; f <= 6; ++f)
    if (!aVistas[f]) {
      const std::string sLinea = f <= 5 ? kLongitudes[f] : kCiclos;
      sMotivo = "has a damaged header: no line \"" + sLinea.substr(0, sLinea.find_last_not_of(' ') + 1) +
                " N\"";
      return kNoEsResultados;
    }
  if (o.oEntrada.Leer(o.sEntrada.c_str()) != LecturaSerie::kCorrecta ||
      o.oSalidas.Leer(o.sSalidas.c_str()) != LecturaSerie::kCorrecta ||
      o.oSalidas.iNumValores < o.oEntrada.iNumValores) {
    sMotivo = "has series that no run of tazel12 accepts";
    return kNoEsResultados;
  }

  // The entries: banners and improvements.
  std::uint32_t iFase = 0;
  std::size_t iListado = aLineas.size();
  for (; i < aLineas.size(); ++i) {
    const std::string& l = aLineas[i];
    if (Empieza(l, "================ ")) {
      for (std::uint32_t f = 1; f <= 5; ++f)
        if (l == kBanderas[f]) iFase = f;
      if (l == kTermino) o.bTerminada = true;
      continue;
    }
    if (!Empieza(l, kIntento)) continue;
    const std::size_t iMedio = l.find(kAprox);
    std::uint32_t iIntento = 0;
    if (iMedio == std::string::npos || l.back() != ']' ||
        !Entero(l.substr(std::strlen(kIntento), iMedio - std::strlen(kIntento)), iIntento)) {
      sMotivo = "has a damaged improvement line: \"" + l + "\"";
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
      sMotivo = "has a damaged improvement line: \"" + l + "\"";
      return kNoEsResultados;
    }
    o.aMejoras.push_back(m);
    iListado = i + 1;
  }
  o.iUltimaFase = iFase;
  if (o.aMejoras.empty()) {
    sMotivo = "holds no improvement in its last run";
    return kSinMejoras;
  }

  // The listing of the last improvement, line by line as the search wrote it.
  const std::string sDonde =
      "has a damaged listing after the improvement at attempt " + Numero(o.aMejoras.back().iIntento);
  std::size_t j = iListado;
  for (const char* s : kCabezaListado) {
    if (j >= aLineas.size() || aLineas[j] != s) {
      sMotivo = sDonde + ": \"" + s + "\" expected";
      return kNoEsResultados;
    }
    ++j;
  }
  for (; j < aLineas.size() && aLineas[j] != "return Y;"; ++j) o.aListado.push_back(aLineas[j]);
  if (j + 1 >= aLineas.size() || aLineas[j + 1] != "}") {
    sMotivo = sDonde + ": it does not end with \"return Y;\" and \"}\"";
    return kNoEsResultados;
  }
  return kBien;
}

Ejecucion Ejecutar(const std::vector<Gen>& aGenes, std::uint32_t iNumCiclos, const Serie& oEntrada,
                   const Serie& oSalidas) {
  auto p = std::make_unique<SerVivo>();
  const std::uint32_t n = static_cast<std::uint32_t>(aGenes.size());
  for (std::uint32_t g = 1; g <= n && g <= kMaxGenes; ++g) p->aGenes[g] = aGenes[g - 1];
  p->iNumGenes = n;
  p->iNumCiclos = iNumCiclos;
  p->Compilar();
  Ejecucion e;
  float f = 0.0f;
  for (std::uint32_t i = 0; i < oEntrada.iNumValores; ++i) {
    const float r = p->Ejecutar(oEntrada.aValores[i]);
    e.aResultados.push_back(r);
    f = SumarAproximacion(f, r, oSalidas.aValores[i]);  // as the search sums it
  }
  e.fAprox = f;
  return e;
}

}  // namespace grafico
