// Arbitrary expression texts, over the compiler's limits and outside its
// language included. The input is one text, or two separated by a NUL; a
// third text comes from the expression generator, seeded from the input.
// Every text is compiled, evaluated at a few x and y, and compiled again into
// a record that held another text, which must then evaluate bit for bit as a
// fresh record does. Each text is also the expression of a one-gene program,
// whose runs must give what the expression's own evaluation gives.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "candidates/Azar.h"
#include "candidates/GeneradorExpresion.h"
#include "candidates/SerVivo.h"
#include "execution/Expresion.h"
#include "fuzz/Comun.h"

namespace {

using fuzz::Fallar;

struct Punto {
  float fX, fY;
};

const Punto kPuntos[] = {
    {0.0f, 0.0f},
    {1.0f, 0.0f},
    {-2.5f, 0.0f},
    {3.0f, 7.0f},
    {-0.0f, -0.0f},
    {1e30f, -1e30f},
    {std::numeric_limits<float>::infinity(), 0.0f},
    {std::numeric_limits<float>::quiet_NaN(), 1.0f},
};

bool MismosBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Valor {
  float f;
  std::uint8_t bError;
};

Valor Evaluar(Expresion& e, const Punto& p) {
  const float f = e.Evaluar(p.fX, p.fY);
  return {f, e.bError};
}

std::vector<char> Copia(const std::string& s) {
  std::vector<char> a(s.begin(), s.end());
  a.push_back('\0');
  return a;
}

// Parenthesised groups that the compiler takes out: a "(" with a ")" after
// it that no group to its right has used.
int Grupos(const char* s) {
  int iGrupos = 0;
  int iCerrados = 0;
  for (std::size_t i = std::strlen(s); i-- > 0;) {
    if (s[i] == ')') ++iCerrados;
    if (s[i] == '(' && iCerrados > 0) {
      --iCerrados;
      ++iGrupos;
    }
  }
  return iGrupos;
}

// Compiles the text into a fresh record and checks what holds for any text.
std::unique_ptr<Expresion> Compilar(const std::string& sTexto, bool bSinFalla) {
  auto pExpr = std::make_unique<Expresion>();
  std::vector<char> aTexto = Copia(sTexto);
  const Punto& p0 = kPuntos[3];
  const float fPrueba = pExpr->Preparar(aTexto.data(), p0.fX, p0.fY);
  if (pExpr->bError) Fallar("Preparar left bError set");

  const std::size_t iLargo = std::strlen(aTexto.data());
  if (iLargo > sTexto.size()) Fallar("normalising made the text longer");
  for (std::size_t i = 0; i < iLargo; ++i) {
    const unsigned char c = static_cast<unsigned char>(aTexto[i]);
    if ((c >= 'A' && c <= 'Z') || c == ' ' || (c >= 1 && c <= 30) || c >= 128)
      Fallar("normalising left the byte %u at %zu", c, i);
  }
  const Valor v0 = Evaluar(*pExpr, p0);
  if (!MismosBits(fPrueba, v0.bError ? 0.0f : v0.f))
    Fallar("Preparar returned %g, its trial evaluation gives %g", double(fPrueba), double(v0.f));

  const bool bFueraDeLimites = iLargo > kMaxTextoLimpio || Grupos(aTexto.data()) > kMaxGrupos;
  for (const Punto& p : kPuntos) {
    const Valor a = Evaluar(*pExpr, p);
    const Valor b = Evaluar(*pExpr, p);
    if (!MismosBits(a.f, b.f) || a.bError != b.bError) Fallar("two evaluations differ");
    if (a.bError && !MismosBits(a.f, 0.0f)) Fallar("a failed evaluation returned %g", double(a.f));
    if (bFueraDeLimites && !a.bError) Fallar("a text beyond the limits evaluated");
    if (bSinFalla && a.bError) Fallar("a generated text without \"/\" failed");
  }
  return pExpr;
}

void CompararConNuevo(Expresion& oUsada, const Expresion& oNueva, const char* sComo) {
  Expresion oCopia = oNueva;  // Evaluar writes the record
  for (const Punto& p : kPuntos) {
    const Valor a = Evaluar(oUsada, p);
    const Valor b = Evaluar(oCopia, p);
    if (!MismosBits(a.f, b.f) || a.bError != b.bError)
      Fallar("%s: a used record gives %g (error %u), a fresh one %g (error %u) at x=%g y=%g", sComo,
             double(a.f), a.bError, double(b.f), b.bError, double(p.fX), double(p.fY));
  }
}

// sAntes compiled first, then sTexto into the same record, by both ways in.
void Reutilizar(const std::string& sAntes, const std::string& sTexto, bool bSinFalla) {
  std::unique_ptr<Expresion> pNueva = Compilar(sTexto, bSinFalla);

  std::unique_ptr<Expresion> pUsada = Compilar(sAntes, false);
  std::vector<char> aTexto = Copia(sTexto);
  pUsada->Preparar(aTexto.data(), 0.0f, 0.0f);
  CompararConNuevo(*pUsada, *pNueva, "Preparar");

  // The interpreter's way: Recompilar, which keeps a record whose text is unchanged.
  auto pRecompilada = std::make_unique<Expresion>();
  std::vector<char> aAntes = Copia(sAntes);
  pRecompilada->Recompilar(aAntes.data());
  std::vector<char> aOtra = Copia(sTexto);
  pRecompilada->Recompilar(aOtra.data());
  if (pRecompilada->bError) Fallar("Recompilar left bError set");
  CompararConNuevo(*pRecompilada, *pNueva, "Recompilar");
  pRecompilada->Recompilar(aOtra.data());  // now normalised: nothing to do
  CompararConNuevo(*pRecompilada, *pNueva, "Recompilar of the same text");
}

// "Y = expression of X", run at every point: the first run evaluates through
// the compiled expression, the second and third through the steps made from it.
void Programa(const std::string& sTexto) {
  if (sTexto.size() >= kTamExpresionGen) return;
  auto pSer = std::make_unique<SerVivo>();
  Gen& g = pSer->aGenes[1];
  g.cTipo = 'S';
  g.cVariable = 'Y';
  g.cComparador = '=';
  g.cVarExpr = 'X';
  std::memcpy(g.sExpresion, sTexto.c_str(), sTexto.size() + 1);
  pSer->iNumGenes = 1;
  pSer->iNumCiclos = 1;
  pSer->Compilar();
  std::vector<char> aTexto = Copia(g.sExpresion);
  auto pRef = std::make_unique<Expresion>();
  pRef->Preparar(aTexto.data(), 0.0f, 0.0f);
  for (const Punto& p : kPuntos) {
    const float f = pRef->Evaluar(p.fX, 0.0f);
    const float fEsperado = pRef->bError || !(std::fabs(f) < kPenalizacion) ? kPenalizacion : f;
    for (int iVez = 0; iVez < 3; ++iVez) {
      const float r = pSer->Ejecutar(p.fX);
      if (!MismosBits(r, fEsperado))
        Fallar("run %d of Y = \"%s\" at x=%g gives %g, the expression %g", iVez, g.sExpresion,
               double(p.fX), double(r), double(fEsperado));
    }
  }
}

std::uint32_t Fnv(const std::uint8_t* p, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// A text of the generator's own grammar with a length limit from 0 to 87.
std::string Generado(std::uint32_t h, std::uint32_t& iLongMax) {
  struct Tabla {
    std::uint32_t iPosibN, iPosibX, iPosibP;
  };
  static const Tabla kTablas[] = {{40, 40, 20}, {30, 20, 50}, {90, 10, 0}, {0, 100, 0}};
  const Tabla& t = kTablas[h % 4];
  auto pGenerador = std::make_unique<GeneradorExpresion>();
  pGenerador->CrearTabla(t.iPosibN, t.iPosibX, t.iPosibP);
  iLongMax = (h >> 2) % (kMaxLongExpr + 1);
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
  const std::string sA = sEntrada.substr(0, iNul);
  std::string sB = "(x+1)*(x-(2/x))";
  if (iNul != std::string::npos) {
    sB = sEntrada.substr(iNul + 1);
    sB.resize(std::strlen(sB.c_str()));
  }
  std::uint32_t iLongMax = 0;
  const std::string sG = Generado(Fnv(pDatos, iTam), iLongMax);
  // Up to a limit of 27 a generated text stays within every limit of the compiler.
  const bool bSinFalla = iLongMax <= 27 && sG.find('/') == std::string::npos;

  Reutilizar(sA, sB, false);
  Reutilizar(sB, sA, false);
  Reutilizar(sA, sG, bSinFalla);
  Programa(sA);
  Programa(sG);
  return 0;
}
