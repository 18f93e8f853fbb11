// Arbitrary expression texts, over the compiler's limits and outside its
// language included, and programs of several genes made from them, judged by
// the independent model in tests/apoyo/Modelo.h.
//
// The input is a text, optionally a NUL and a second text, optionally a NUL
// and bytes that describe programs; a third text comes from the expression
// generator, seeded from the input. Each text is compiled and evaluated at
// many x and y (zeros of both signs, tiny and huge values, infinities, NaN,
// the values that zero a divisor of the text, bits taken from the input),
// with a fresh compile for every point: Preparar's trial value, then two
// evaluations. Each text is also the expression of "Y = f(X)" in a fresh
// program at every point, run three times so that a gene's first, second
// and later visits all meet the point. Then programs of several genes over
// W, X, Y and Z, with jumps by every comparator and cycle limits from 0 to
// 4000, must give the model's results and executed flags, both in a fresh
// program and in one that ran other programs before. Only the public
// operations are used: Expresion::Preparar and Evaluar, SerVivo::Compilar,
// Ejecutar and AproximarEnCarriles. The points are also run side by side,
// as the lanes of the search's later phases run them.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "candidates/Azar.h"
#include "candidates/GeneradorExpresion.h"
#include "candidates/SerVivo.h"
#include "execution/Expresion.h"
#include "fuzz/Comun.h"
#include "tests/apoyo/Modelo.h"

namespace {

using fuzz::Fallar;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool MismosBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The same value: the same bits, or both not a number. Which NaN an operation
// on two NaNs gives depends on the order of its operands, which is no rule of
// the language.
bool MismoValor(float a, float b) { return MismosBits(a, b) || (std::isnan(a) && std::isnan(b)); }

std::uint32_t Fnv(const std::uint8_t* p, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// Draws for what the input does not spell out; its own state, so that the
// program's random source is left alone.
struct Sorteo {
  std::uint32_t s;
  std::uint32_t Tirar() {
    s = s * 1103515245u + 12345u;
    return s >> 8;
  }
};

const float kFijos[] = {0.0f,    -0.0f,    1.0f,      -1.0f,     2.0f,   3.0f,        -2.5f,
                        0.5f,    1e-45f,   -1e-45f,   1.1754944e-38f, 3.4e38f, -3.4e38f, 1e30f,
                        9999998.0f, 9999999.0f, kInf, -kInf,  kNaN};

// The points of one text: the fixed ones, each digit of the text and its
// negative (they zero divisors such as x-2), and two taken from the input's bits.
std::vector<float> Puntos(const std::string& sTexto, Sorteo& oSorteo, const std::uint8_t* pDatos,
                          std::size_t iTam) {
  std::vector<float> a(std::begin(kFijos), std::end(kFijos));
  bool aDigito[10] = {};
  for (const char c : sTexto)
    if (c >= '0' && c <= '9') aDigito[c - '0'] = true;
  for (int d = 1; d <= 9; ++d)
    if (aDigito[d]) {
      a.push_back(static_cast<float>(d));
      a.push_back(static_cast<float>(-d));
    }
  for (int k = 0; k < 2; ++k) {
    std::uint32_t iBits = oSorteo.Tirar();
    if (iTam >= 4) std::memcpy(&iBits, pDatos + oSorteo.Tirar() % (iTam - 3), 4);
    a.push_back(std::bit_cast<float>(iBits));
  }
  return a;
}

float YDe(Sorteo& oSorteo, float fX) {
  switch (oSorteo.Tirar() % 4) {
    case 0: return 0.0f;
    case 1: return fX;
    case 2: return kFijos[oSorteo.Tirar() % std::size(kFijos)];
    default: return -1.5f;
  }
}

// A fresh record, all zero as in the search's static storage, placed anew
// in the same memory each time: no allocation, no page to map.
template <typename T>
T& Nuevo() {
  static_assert(std::is_trivially_destructible_v<T>);
  alignas(T) static unsigned char aMemoria[sizeof(T)];
  return *new (aMemoria) T();
}

void PonerGen(SerVivo& oSer, std::uint32_t j, const modelo::Gen& g) {
  Gen& o = oSer.aGenes[j];
  o.bEjecutado = 0;
  o.cTipo = g.cTipo;
  o.cVariable = g.cVariable;
  o.cComparador = g.cComparador;
  o.cVarExpr = g.cVarExpr;
  std::memcpy(o.sExpresion, g.sExpresion.c_str(), g.sExpresion.size() + 1);
  o.iSalto = g.iSalto;
}

// The text through the compiler and the evaluator, point by point.
void Expresiones(const std::string& sTexto, const std::vector<float>& aPuntos, Sorteo& oSorteo) {
  const modelo::Compilada oModelo = modelo::Compilar(sTexto);
  const std::string sLimpio = modelo::Normalizar(sTexto);
  static Expresion oUsada;  // holds every text of every input in turn
  for (const float fX : aPuntos) {
    const float fY = YDe(oSorteo, fX);
    const modelo::Valor v = modelo::Evaluar(oModelo, fX, fY);
    Expresion* pExpr = &Nuevo<Expresion>();
    std::vector<char> aTexto(sTexto.begin(), sTexto.end());
    aTexto.push_back('\0');
    const float fPrueba = pExpr->Preparar(aTexto.data(), fX, fY);
    if (!MismoValor(fPrueba, v.f))
      Fallar("Preparar(\"%s\", x=%g, y=%g) returned %.9g, the model %.9g%s", sTexto.c_str(),
             double(fX), double(fY), double(fPrueba), double(v.f), v.bFalla ? " (a failure)" : "");
    if (pExpr->bError) Fallar("Preparar(\"%s\") left bError set", sTexto.c_str());
    if (sLimpio != aTexto.data())
      Fallar("\"%s\" normalised to \"%s\", the model \"%s\"", sTexto.c_str(), aTexto.data(),
             sLimpio.c_str());
    for (int iVez = 0; iVez < 2; ++iVez) {
      const float f = pExpr->Evaluar(fX, fY);
      if (!MismoValor(f, v.f) || (pExpr->bError != 0) != v.bFalla)
        Fallar("evaluation %d of \"%s\" at x=%g y=%g gives %.9g (error %u), the model %.9g (error %d)",
               iVez, sTexto.c_str(), double(fX), double(fY), double(f), unsigned{pExpr->bError}, double(v.f),
               v.bFalla);
    }
  }
  // A record that held another text evaluates as a fresh one.
  std::vector<char> aTexto(sTexto.begin(), sTexto.end());
  aTexto.push_back('\0');
  oUsada.Preparar(aTexto.data(), 0.0f, 0.0f);
  for (const float fX : aPuntos) {
    const modelo::Valor v = modelo::Evaluar(oModelo, fX, 0.0f);
    const float f = oUsada.Evaluar(fX, 0.0f);
    if (!MismoValor(f, v.f) || (oUsada.bError != 0) != v.bFalla)
      Fallar("a used record gives %.9g (error %u) for \"%s\" at x=%g, the model %.9g (error %d)",
             double(f), unsigned{oUsada.bError}, sTexto.c_str(), double(fX), double(v.f), v.bFalla);
  }
}

// "Y = f(X)" as a program of one gene, compiled afresh at every point and
// run three times there.
void UnGen(const std::string& sTexto, const std::vector<float>& aPuntos) {
  if (sTexto.size() >= kTamExpresionGen) return;  // no gene holds it
  modelo::Programa oModelo;
  oModelo.iNumCiclos = 1;
  oModelo.aGenes.push_back(modelo::Gen{'S', 'Y', '=', 'X', sTexto, 0});
  const std::vector<modelo::Compilada> aCompiladas = modelo::CompilarGenes(oModelo);
  for (const float fX : aPuntos) {
    std::vector<std::uint8_t> aEjecutados;
    const float fEsperado = modelo::Ejecutar(oModelo, aCompiladas, fX, aEjecutados);
    SerVivo& oSer = Nuevo<SerVivo>();
    PonerGen(oSer, 1, oModelo.aGenes[0]);
    oSer.iNumGenes = 1;
    oSer.iNumCiclos = 1;
    oSer.Compilar();
    for (int iVez = 0; iVez < 3; ++iVez) {
      const float r = oSer.Ejecutar(fX);
      if (!MismosBits(r, fEsperado) || oSer.aGenes[1].bEjecutado != 1)
        Fallar("run %d of Y = \"%s\" at X=%g gives %.9g, the model %.9g", iVez, sTexto.c_str(),
               double(fX), double(r), double(fEsperado));
    }
  }
}

// Programs described by the input's last bytes, or drawn when it has none:
// a gene count, a cycle limit, then four bytes a gene (kind and comparator,
// the two variables, the jump, the expression).
modelo::Programa ProgramaDe(const std::uint8_t* p, std::size_t n, Sorteo& oSorteo,
                            const std::vector<std::string>& aTextos) {
  static const std::uint32_t kCiclos[] = {0, 1, 2, 3, 5, 8, 13, 40, 100, 500, 1000, 2000, 3000, 4000};
  static const char* const kCortos[] = {
      "x",   "x+1",     "x-1",     "x*2",   "x/2",  "1",     "0",         "-x",
      "x*x", "x/(x-1)", "(x-3)*x", "1/x",   "x-x",  ".",     "(-x)+9/x",  "9*9*9*9*9*9*9*9",
  };
  std::size_t i = 0;
  auto Byte = [&]() -> std::uint32_t { return i < n ? p[i++] : oSorteo.Tirar() & 0xFF; };
  modelo::Programa oP;
  const std::uint32_t b0 = Byte();
  const std::uint32_t iGenes = b0 >= 250 ? kMaxGenes : 1 + b0 % 8;
  oP.iNumCiclos = kCiclos[Byte() % std::size(kCiclos)];
  const char* const kVariables = "WXYZ";
  const char* const kComparadores = "=!<>";
  for (std::uint32_t j = 1; j <= iGenes; ++j) {
    const std::uint32_t g0 = Byte(), g1 = Byte(), g2 = Byte(), g3 = Byte();
    modelo::Gen g;
    g.cTipo = (g0 & 1) ? 'I' : 'S';
    g.cComparador = kComparadores[(g0 >> 1) & 3];
    g.cVariable = kVariables[g1 & 3];
    g.cVarExpr = kVariables[(g1 >> 2) & 3];
    g.iSalto = g2 >= 250 ? 4294967295u - (g2 - 250) : g2 % (iGenes + 2);
    const std::uint32_t iTexto = g3 % (std::size(kCortos) + aTextos.size());
    g.sExpresion = iTexto < std::size(kCortos) ? kCortos[iTexto] : aTextos[iTexto - std::size(kCortos)];
    if (g.sExpresion.size() >= kTamExpresionGen) g.sExpresion = "x";
    oP.aGenes.push_back(g);
  }
  return oP;
}

void CompararCorrida(SerVivo& oSer, const modelo::Programa& oModelo,
                     const std::vector<modelo::Compilada>& aCompiladas, float fX,
                     std::vector<std::uint8_t>& aEjecutados, const char* sComo) {
  const float fEsperado = modelo::Ejecutar(oModelo, aCompiladas, fX, aEjecutados);
  const float r = oSer.Ejecutar(fX);
  if (!MismosBits(r, fEsperado))
    Fallar("%s program of %zu genes, cycle limit %u, at X=%g gives %.9g, the model %.9g", sComo,
           oModelo.aGenes.size(), oModelo.iNumCiclos, double(fX), double(r), double(fEsperado));
  for (std::uint32_t j = 1; j <= oSer.iNumGenes; ++j)
    if (oSer.aGenes[j].bEjecutado != aEjecutados[j - 1])
      Fallar("%s program, cycle limit %u, at X=%g: gene %u is %sexecuted, the model says %s", sComo,
             oModelo.iNumCiclos, double(fX), j, oSer.aGenes[j].bEjecutado ? "" : "not ",
             aEjecutados[j - 1] ? "it is" : "it is not");
}

void Programas(const std::uint8_t* p, std::size_t n, Sorteo& oSorteo,
               const std::vector<std::string>& aTextos, const std::vector<float>& aPuntos) {
  static auto pUsado = std::make_unique<SerVivo>();  // runs every program of every input in turn
  for (int iPrograma = 0; iPrograma < 2; ++iPrograma) {
    const std::size_t iInicio = iPrograma == 0 ? 0 : n / 2;
    const modelo::Programa oModelo =
        ProgramaDe(p + iInicio, iPrograma == 0 ? n / 2 : n - n / 2, oSorteo, aTextos);
    const std::vector<modelo::Compilada> aCompiladas = modelo::CompilarGenes(oModelo);
    const auto iGenes = static_cast<std::uint32_t>(oModelo.aGenes.size());

    // Fresh, a point at a time, twice at each.
    SerVivo& oSer = Nuevo<SerVivo>();
    for (std::uint32_t j = 1; j <= iGenes; ++j) PonerGen(oSer, j, oModelo.aGenes[j - 1]);
    oSer.iNumGenes = iGenes;
    oSer.iNumCiclos = oModelo.iNumCiclos;
    oSer.Compilar();
    std::vector<std::uint8_t> aEjecutados;
    for (std::size_t k = 0; k < aPuntos.size(); k += 2)
      for (int iVez = 0; iVez < 2; ++iVez)
        CompararCorrida(oSer, oModelo, aCompiladas, aPuntos[k], aEjecutados, "a fresh");

    // The same genes in a record that held other programs.
    SerVivo& oUsado = *pUsado;
    for (std::uint32_t j = 1; j <= iGenes; ++j) PonerGen(oUsado, j, oModelo.aGenes[j - 1]);
    oUsado.iNumGenes = iGenes;
    oUsado.iNumCiclos = oModelo.iNumCiclos;
    oUsado.Compilar();
    aEjecutados.clear();
    for (std::size_t k = 1; k < aPuntos.size(); k += 2)
      CompararCorrida(oUsado, oModelo, aCompiladas, aPuntos[k], aEjecutados, "a used");

    // Every point side by side, as the search's later phases run a
    // candidate's samples, with every third point left out or none: against
    // targets that are the model's results (and its results given for the
    // points left out), any run that differs makes the sum above 0; the
    // flags are those of the runs of the points not left out.
    const auto iPuntos = static_cast<std::uint32_t>(aPuntos.size());
    std::vector<float> aObjetivos(iPuntos);
    std::vector<std::uint8_t> aOmitir(iPuntos);
    for (const bool bOmitir : {false, true}) {
      std::vector<std::uint8_t> aDeLasCorridas;
      for (std::uint32_t k = 0; k < iPuntos; ++k) {
        aOmitir[k] = bOmitir && k % 3 == 1;
        std::vector<std::uint8_t>& a = aOmitir[k] ? aEjecutados : aDeLasCorridas;
        aObjetivos[k] = modelo::Ejecutar(oModelo, aCompiladas, aPuntos[k], a);
      }
      aDeLasCorridas.resize(iGenes, 0);
      SerVivo& oJuntas = Nuevo<SerVivo>();
      for (std::uint32_t j = 1; j <= iGenes; ++j) PonerGen(oJuntas, j, oModelo.aGenes[j - 1]);
      oJuntas.iNumGenes = iGenes;
      oJuntas.iNumCiclos = oModelo.iNumCiclos;
      oJuntas.Compilar();
      const float fSuma =
          oJuntas.AproximarEnCarriles(aPuntos.data(), aObjetivos.data(), iPuntos,
                                      std::numeric_limits<float>::infinity(),
                                      bOmitir ? aOmitir.data() : nullptr, aObjetivos.data());
      if (!MismosBits(fSuma, 0.0f))
        Fallar("%u points side by side%s, program of %u genes, cycle limit %u: their sum against "
               "the model's results is %.9g",
               iPuntos, bOmitir ? " (some left out)" : "", iGenes, oModelo.iNumCiclos,
               double(fSuma));
      for (std::uint32_t j = 1; j <= iGenes; ++j)
        if (oJuntas.aGenes[j].bEjecutado != aDeLasCorridas[j - 1])
          Fallar("points side by side%s, cycle limit %u: gene %u is %sexecuted, the model says %s",
                 bOmitir ? " (some left out)" : "", oModelo.iNumCiclos, j,
                 oJuntas.aGenes[j].bEjecutado ? "" : "not ", aDeLasCorridas[j - 1] ? "it is" : "it is not");
    }
  }
}

// A text of the generator's own grammar with a length limit from 0 to 87.
std::string Generado(std::uint32_t h) {
  struct Tabla {
    std::uint32_t iPosibN, iPosibX, iPosibP;
  };
  static const Tabla kTablas[] = {{40, 40, 20}, {30, 20, 50}, {90, 10, 0}, {0, 100, 0}};
  const Tabla& t = kTablas[h % 4];
  auto pGenerador = std::make_unique<GeneradorExpresion>();
  pGenerador->CrearTabla(t.iPosibN, t.iPosibX, t.iPosibP);
  const std::uint32_t iLongMax = (h >> 2) % (kMaxLongExpr + 1);
  const std::uint32_t iEstado = azar::g_iEstado;
  azar::Sembrar(h);
  pGenerador->Generar(iLongMax, t.iPosibX, t.iPosibP, t.iPosibN);
  azar::Sembrar(iEstado);
  return pGenerador->sTemporal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDatos, std::size_t iTam) {
  const std::string sEntrada(reinterpret_cast<const char*>(pDatos), iTam);
  const std::size_t iNul = sEntrada.find('\0');
  std::vector<std::string> aTextos = {sEntrada.substr(0, iNul), "(x+1)*(x-(2/x))"};
  std::size_t iPrograma = iTam;  // where the description of programs starts
  if (iNul != std::string::npos) {
    const std::size_t iNul2 = sEntrada.find('\0', iNul + 1);
    aTextos[1] = sEntrada.substr(iNul + 1, iNul2 == std::string::npos ? iNul2 : iNul2 - iNul - 1);
    if (iNul2 != std::string::npos) iPrograma = iNul2 + 1;
  }
  const std::uint32_t h = Fnv(pDatos, iTam);
  aTextos.push_back(Generado(h));
  Sorteo oSorteo{h};

  std::vector<float> aTodos;
  for (const std::string& sTexto : aTextos) {
    const std::vector<float> aPuntos = Puntos(sTexto, oSorteo, pDatos, iTam);
    Expresiones(sTexto, aPuntos, oSorteo);
    UnGen(sTexto, aPuntos);
    aTodos.insert(aTodos.end(), aPuntos.begin() + std::size(kFijos), aPuntos.end());
  }
  // The programs' inputs: a few fixed ones, and some of the texts' own points.
  std::vector<float> aPuntos = {0.0f, 1.0f, -1.0f, 2.5f, 3.0f, 5.0f, 1e30f, kNaN, -kInf, 9999998.0f};
  for (std::size_t k = 0; k < 6 && !aTodos.empty(); ++k)
    aPuntos.push_back(aTodos[oSorteo.Tirar() % aTodos.size()]);
  Programas(pDatos + iPrograma, iTam - iPrograma, oSorteo, aTextos, aPuntos);
  return 0;
}
