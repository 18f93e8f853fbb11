// The picture: the program's result over the whole input range beside the
// target series, the fitness of every improvement over the attempts of the
// run, and the listing of the program drawn. Legends and labels stand outside
// the plot areas, so they never cover data; every text is kept inside the
// picture and clear of the others, by an estimate of its width.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <numeric>

#include "candidates/Listado.h"
#include "candidates/SerVivo.h"
#include "grafico/Grafico.h"
#include "run/Registro.h"

namespace grafico {
namespace {

constexpr double kMargen = 16;          // around the whole picture
constexpr double kAnchoPaneles = 660;   // the column of both panels
constexpr double kSeparacion = 28;      // between the panels and the listing
constexpr double kAltoSeries = 230;     // plot area of the upper panel
constexpr double kAltoMejoras = 190;    // plot area of the lower panel
constexpr double kBandaFallos = 14;     // top of the upper plot, for failure marks
constexpr double kBandaCero = 34;       // bottom of a log scale, for the fitness 0
constexpr int kPuntosCurva = 600;       // the program's curve, besides the samples
// Longer listing lines wrap: a wider listing would make the picture too wide
// to read at 800x600.
constexpr std::size_t kColumnasListado = 40;
constexpr double kTamTitulo = 18, kTamResumen = 13, kTamPanel = 14, kTamMarca = 12;
constexpr double kTamLeyenda = 12, kTamFase = 12, kTamEje = 13, kTamListado = 13;
constexpr double kFilaLeyenda = 20, kFilaFase = 16, kFilaListado = 17, kFilaResumen = 18;
constexpr double kHueco = 8;            // least space between two texts

struct Lienzo {
  std::string s;
  void operator()(const char* sFormato, ...) __attribute__((format(printf, 2, 3))) {
    char a[1024];
    va_list v, w;
    va_start(v, sFormato);
    va_copy(w, v);
    const int n = std::vsnprintf(a, sizeof a, sFormato, v);
    va_end(v);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof a) {
      s.append(a, static_cast<std::size_t>(n));
    } else if (n > 0) {
      // A long file name or fitness text: a cut line would be no XML.
      std::string b(static_cast<std::size_t>(n) + 1, '\0');
      std::vsnprintf(b.data(), b.size(), sFormato, w);
      s.append(b.data(), static_cast<std::size_t>(n));
    }
    va_end(w);
  }
};

// Latin-1 text as XML that is plain ASCII: markup characters and every byte
// above 127 become references, control codes (which XML forbids) a "?".
std::string Escapar(const std::string& sTexto) {
  std::string r;
  for (const char ch : sTexto) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '&') r += "&amp;";
    else if (c == '<') r += "&lt;";
    else if (c == '>') r += "&gt;";
    else if (c == '"') r += "&quot;";
    else if (c < 0x20 || c == 0x7F) r += '?';
    else if (c >= 0x80) r += "&#" + std::to_string(c) + ";";
    else r += static_cast<char>(c);
  }
  return r;
}

// A tick label: "%g", but whole numbers from 10000 on in groups of three
// digits, as attempt counts read best.
std::string Numero(double v) {
  char a[32];
  if (std::fabs(v) >= 1e4 && std::fabs(v) < 1e15 && v == std::floor(v)) {
    std::snprintf(a, sizeof a, "%.0f", std::fabs(v));
    std::string s = v < 0 ? "-" : "";
    const std::size_t n = std::strlen(a);
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0 && (n - i) % 3 == 0) s += '\xA0';  // a space that never breaks
      s += a[i];
    }
    return s;
  }
  std::snprintf(a, sizeof a, "%g", std::fabs(v) < 1e-12 ? 0.0 : v);
  return a;
}

// "1 muestra", "5 muestras".
std::string Cuenta(std::uint64_t n, const char* sUna, const char* sVarias) {
  return std::to_string(n) + " " + (n == 1 ? sUna : sVarias);
}

// One axis: data values to pixels, linear or logarithmic.
struct Escala {
  double dMin = 0, dMax = 1;  // data range; exponents of 10 when bLog
  double pMin = 0, pMax = 1;  // pixels of dMin and dMax
  bool bLog = false;
  double pCero = 0;           // under bLog: pixel of the value 0
  double operator()(double v) const {
    if (bLog) {
      if (v <= 0) return pCero;
      v = std::log10(v);
    }
    return pMin + (v - dMin) / (dMax - dMin) * (pMax - pMin);
  }
};

double Paso(double dRango, int iMarcas) {
  const double x = dRango / iMarcas;
  const double e = std::pow(10.0, std::floor(std::log10(x)));
  const double f = x / e;
  return (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * e;
}

// Ticks from a to b about iMarcas apart; whole numbers only when bEnteros.
std::vector<double> Marcas(double a, double b, int iMarcas, bool bEnteros = false) {
  std::vector<double> v;
  const double d = bEnteros ? std::max(1.0, Paso(b - a, iMarcas)) : Paso(b - a, iMarcas);
  for (double x = std::ceil(a / d - 1e-9) * d; x <= b + d * 1e-9; x += d) v.push_back(x);
  return v;
}

// A data range with a margin, never empty.
void Rango(double& a, double& b, double dMargen) {
  if (!(b > a)) {
    const double m = std::max(1.0, std::fabs(a) * 0.1);
    a -= m;
    b += m;
    return;
  }
  const double m = (b - a) * dMargen;
  a -= m;
  b += m;
}

void Texto(Lienzo& l, double x, double y, const char* sAncla, double dTam, const std::string& s,
           const char* sExtra = "") {
  l("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" font-size=\"%g\"%s>%s</text>\n", x, y, sAncla, dTam,
    sExtra, Escapar(s).c_str());
}

// Ticks along x whose labels, centred under them, keep clear of each other:
// fewer of them as long as they would not.
std::vector<double> MarcasX(const Escala& ex, double a, double b, bool bEnteros = false) {
  std::vector<double> v;
  for (const int n : {8, 6, 5, 4, 3, 2}) {
    v = Marcas(a, b, n, bEnteros);
    bool bBien = true;
    for (std::size_t i = 1; i < v.size() && bBien; ++i) {
      const double d = ex(v[i]) - ex(v[i - 1]);
      const double w = (AnchoTexto(Numero(v[i]), kTamMarca) + AnchoTexto(Numero(v[i - 1]), kTamMarca)) / 2;
      bBien = d >= w + kHueco;
    }
    if (bBien) break;
  }
  return v;
}

double AnchoMarcasY(const std::vector<double>& aMarcas) {
  double w = 0;
  for (const double y : aMarcas) w = std::max(w, AnchoTexto(Numero(y), kTamMarca));
  return w;
}

// A legend: its entries side by side in rows as wide as the plot, above it.
struct Entrada {
  std::string sSimbolo;  // SVG drawn around (0, 0)
  std::string sTexto;
};

double AltoLeyenda(const std::vector<Entrada>& a, double dAncho) {
  if (a.empty()) return 0;
  int iFilas = 1;
  double x = 0;
  for (const auto& e : a) {
    const double w = 22 + AnchoTexto(e.sTexto, kTamLeyenda);
    if (x > 0 && x + w > dAncho) {
      ++iFilas;
      x = 0;
    }
    x += w + 18;
  }
  return iFilas * kFilaLeyenda + 6;
}

void Leyenda(Lienzo& l, double x0, double y0, double dAncho, const std::vector<Entrada>& a) {
  if (a.empty()) return;
  l("<g class=\"leyenda\">\n");
  l("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#f7f7f7\" stroke=\"#cccccc\"/>\n", x0,
    y0, dAncho, AltoLeyenda(a, dAncho - 12) - 2);
  double x = 0, y = y0 + 15;
  for (const auto& e : a) {
    const double w = 22 + AnchoTexto(e.sTexto, kTamLeyenda);
    if (x > 0 && x + w > dAncho - 12) {
      x = 0;
      y += kFilaLeyenda;
    }
    l("<g transform=\"translate(%.1f %.1f)\">%s</g>\n", x0 + 6 + x + 8, y - 4, e.sSimbolo.c_str());
    Texto(l, x0 + 6 + x + 22, y, "start", kTamLeyenda, e.sTexto);
    x += w + 18;
  }
  l("</g>\n");
}

// Frame, grid, ticks and labels of one plot area.
struct Area {
  double x0, y0, x1, y1;  // the plot area
  double xLimite;         // right end of what the panel may draw
};

void Ejes(Lienzo& l, const Area& a, const Escala& ex, const Escala& ey, const std::vector<double>& aMarcasX,
          const std::vector<double>& aMarcasY, const std::string& sEjeX, const std::string& sEjeY) {
  l("<g class=\"rejilla\" stroke=\"#dddddd\" stroke-width=\"1\">\n");
  for (double x : aMarcasX) l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", ex(x), a.y0, ex(x), a.y1);
  for (double y : aMarcasY) l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", a.x0, ey(y), a.x1, ey(y));
  l("</g>\n");
  l("<rect class=\"area\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
    "stroke=\"#333333\"/>\n",
    a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
  l("<g class=\"marcas\" stroke=\"#333333\">\n");
  for (double x : aMarcasX) l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", ex(x), a.y1, ex(x), a.y1 + 5);
  for (double y : aMarcasY) l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", a.x0 - 5, ey(y), a.x0, ey(y));
  l("</g>\n");
  for (double x : aMarcasX) {
    // A label at either end moves inward rather than leave the panel.
    const std::string s = Numero(x);
    const double w = AnchoTexto(s, kTamMarca);
    const double xc = std::min(std::max(ex(x), kMargen + w / 2), a.xLimite - w / 2);
    Texto(l, xc, a.y1 + 19, "middle", kTamMarca, s);
  }
  for (double y : aMarcasY) Texto(l, a.x0 - 8, ey(y) + 4, "end", kTamMarca, Numero(y));
  Texto(l, (a.x0 + a.x1) / 2, a.y1 + 40, "middle", kTamEje, sEjeX);
  char sGiro[96];
  const double yCentro = (a.y0 + a.y1) / 2;
  const double xEje = kMargen + kTamEje * 0.8;
  std::snprintf(sGiro, sizeof sGiro, " transform=\"rotate(-90 %.1f %.1f)\"", xEje, yCentro);
  Texto(l, xEje, yCentro, "middle", kTamEje, sEjeY, sGiro);
}
constexpr double kBajoArea = 48;  // below a plot area: tick labels and the axis title

const char kObjetivo[] = "<circle r=\"4.5\" fill=\"#1f77b4\"/>";
const char kPrograma[] =
    "<rect x=\"-4\" y=\"-4\" width=\"8\" height=\"8\" fill=\"none\" stroke=\"#e6550d\" stroke-width=\"2\"/>";
const char kCurva[] = "<line x1=\"-8\" y1=\"0\" x2=\"8\" y2=\"0\" stroke=\"#e6550d\" stroke-width=\"1.5\"/>";
const char kFallo[] = "<path d=\"M0 5 L-5 -4 L5 -4 Z\" fill=\"#d62728\"/>";
const char kMejora[] = "<circle r=\"3.5\" fill=\"#2ca02c\"/>";
const char kFase[] =
    "<line x1=\"0\" y1=\"-7\" x2=\"0\" y2=\"7\" stroke=\"#888888\" stroke-dasharray=\"3 3\"/>";

// ------------------------------------------------ the upper panel

struct Series {
  const Corrida& o;
  const Ejecucion& e;
  std::vector<std::uint32_t> aOrden;  // samples by input value
  bool bHay = false, bFallos = false, bHuecos = false;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  std::vector<float> aCurvaX, aCurvaY;  // the program over the whole axis
  std::vector<double> aMarcasY;
  std::vector<Entrada> aLeyenda;

  Series(const Corrida& oCorrida, const Ejecucion& oEjecucion, const std::vector<Gen>& aGenes)
      : o(oCorrida), e(oEjecucion) {
    const std::uint32_t n = o.oEntrada.iNumValores;
    const float* x = o.oEntrada.aValores;
    aOrden.resize(n);
    std::iota(aOrden.begin(), aOrden.end(), 0u);
    std::stable_sort(aOrden.begin(), aOrden.end(), [&](auto a, auto b) { return x[a] < x[b]; });
    for (std::uint32_t i = 0; i < n; ++i) {
      const double xi = x[i], ti = o.oSalidas.aValores[i];
      if (!bHay) {
        x0 = x1 = xi;
        y0 = y1 = ti;
        bHay = true;
      }
      x0 = std::min(x0, xi);
      x1 = std::max(x1, xi);
      y0 = std::min(y0, ti);
      y1 = std::max(y1, ti);
      if (FueraDeRango(e.aResultados[i])) {
        bFallos = true;
        continue;
      }
      y0 = std::min<double>(y0, e.aResultados[i]);
      y1 = std::max<double>(y1, e.aResultados[i]);
    }
    Rango(x0, x1, 0.05);
    if (bHay) {
      // The curve through the samples and evenly over the axis, each point a
      // run of the program.
      for (int k = 0; k <= kPuntosCurva; ++k)
        aCurvaX.push_back(static_cast<float>(x0 + (x1 - x0) * k / kPuntosCurva));
      aCurvaX.insert(aCurvaX.end(), x, x + n);
      std::sort(aCurvaX.begin(), aCurvaX.end());
      aCurvaX.erase(std::unique(aCurvaX.begin(), aCurvaX.end()), aCurvaX.end());
      aCurvaY = Resultados(aGenes, o.iNumCiclos, aCurvaX);
      // The curve widens the y range, by at most the samples' own span to
      // either side: a pole between two samples must not flatten them.
      const double dSpan = std::max(y1 - y0, std::max(1.0, std::fabs(y0) * 0.1));
      const double a = y0 - dSpan, b = y1 + dSpan;
      for (const float v : aCurvaY) {
        if (FueraDeRango(v)) {
          bHuecos = true;
          continue;
        }
        if (v >= a && v <= b) {
          y0 = std::min<double>(y0, v);
          y1 = std::max<double>(y1, v);
        }
      }
    }
    Rango(y0, y1, 0.08);
    aMarcasY = Marcas(y0, y1, 6);
    // No samples, nothing to explain.
    if (!bHay) return;
    aLeyenda = {{kObjetivo, "Serie Salida (objetivo)"},
                {kPrograma, "Programa en cada muestra"},
                {kCurva, bHuecos ? "Programa para todo X (huecos donde falla)" : "Programa para todo X"}};
    if (bFallos)
      aLeyenda.push_back(
          {kFallo, "Fallo en una muestra (" + TextoPenalizacion() + ")"});
  }

  // The curve as a path: broken where the program fails, cut at the plot area.
  std::string Camino(const Escala& ex, const Escala& ey, double yArriba, double yAbajo) const {
    std::string d;
    char sPunto[64];
    std::string sUltimo;
    for (std::size_t i = 1; i < aCurvaX.size(); ++i) {
      if (FueraDeRango(aCurvaY[i - 1]) || FueraDeRango(aCurvaY[i])) continue;
      double xa = ex(aCurvaX[i - 1]), ya = ey(aCurvaY[i - 1]);
      double xb = ex(aCurvaX[i]), yb = ey(aCurvaY[i]);
      // The part of the segment within yArriba..yAbajo.
      double t0 = 0, t1 = 1;
      const double dy = yb - ya;
      for (const double yLimite : {yArriba, yAbajo}) {
        const bool bArriba = yLimite == yArriba;
        const bool bFueraA = bArriba ? ya < yLimite : ya > yLimite;
        const bool bFueraB = bArriba ? yb < yLimite : yb > yLimite;
        if (bFueraA && bFueraB) t0 = 2;
        else if (bFueraA) t0 = std::max(t0, (yLimite - ya) / dy);
        else if (bFueraB) t1 = std::min(t1, (yLimite - ya) / dy);
      }
      if (t0 > t1) continue;
      const double xs = xa + (xb - xa) * t0, ys = ya + dy * t0;
      const double xe = xa + (xb - xa) * t1, ye = ya + dy * t1;
      std::snprintf(sPunto, sizeof sPunto, "%.1f %.1f", xs, ys);
      if (sUltimo != sPunto) d += std::string("M") + sPunto + " ";
      std::snprintf(sPunto, sizeof sPunto, "%.1f %.1f", xe, ye);
      d += std::string("L") + sPunto + " ";
      sUltimo = sPunto;
    }
    return d;
  }

  double Alto(double dAncho) const { return kTamPanel + 10 + AltoLeyenda(aLeyenda, dAncho - 12) + 8 + kAltoSeries + kBajoArea; }

  // Draws the panel from y = yInicio down; returns its bottom.
  double Dibujar(Lienzo& l, double xIzq, double xDer, double xLimite, double yInicio) const {
    Texto(l, xIzq, yInicio + kTamPanel, "start", kTamPanel, "El programa y la Serie Salida, seg\xFAn X",
          " font-weight=\"bold\"");
    const double yLeyenda = yInicio + kTamPanel + 10;
    Leyenda(l, xIzq, yLeyenda, xDer - xIzq, aLeyenda);
    Area a{xIzq, yLeyenda + AltoLeyenda(aLeyenda, xDer - xIzq - 12) + 8, xDer, 0, xLimite};
    a.y1 = a.y0 + kAltoSeries;
    const Escala ex{x0, x1, a.x0, a.x1};
    const Escala ey{y0, y1, a.y1, a.y0 + kBandaFallos};
    Ejes(l, a, ex, ey, MarcasX(ex, x0, x1), aMarcasY, "X (Serie Entrada)", "Y");
    if (!bHay) {
      Texto(l, (a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2, "middle", kTamPanel, "La Serie Entrada no tiene valores");
      return a.y1 + kBajoArea;
    }
    const std::uint32_t n = o.oEntrada.iNumValores;
    const float* x = o.oEntrada.aValores;
    l("<polyline class=\"linea-objetivo\" fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"1\" "
      "stroke-opacity=\"0.5\" points=\"");
    for (auto i : aOrden) l("%.1f,%.1f ", ex(x[i]), ey(o.oSalidas.aValores[i]));
    l("\"/>\n");
    l("<path class=\"curva-programa\" fill=\"none\" stroke=\"#e6550d\" stroke-width=\"1.5\" d=\"%s\"/>\n",
      Camino(ex, ey, a.y0 + kBandaFallos, a.y1).c_str());
    for (std::uint32_t i = 0; i < n; ++i) {
      char sTitulo[160];
      std::snprintf(sTitulo, sizeof sTitulo, "X=%.9g: Serie Salida %.9g, programa %.9g", double{x[i]},
                    double{o.oSalidas.aValores[i]}, double{e.aResultados[i]});
      l("<g class=\"objetivo\" transform=\"translate(%.1f %.1f)\"><title>%s</title>%s</g>\n", ex(x[i]),
        ey(o.oSalidas.aValores[i]), Escapar(sTitulo).c_str(), kObjetivo);
      if (FueraDeRango(e.aResultados[i]))
        l("<g class=\"fallo\" transform=\"translate(%.1f %.1f)\"><title>%s</title>%s</g>\n", ex(x[i]),
          a.y0 + kBandaFallos / 2 + 1, Escapar(sTitulo).c_str(), kFallo);
      else
        l("<g class=\"programa\" transform=\"translate(%.1f %.1f)\"><title>%s</title>%s</g>\n", ex(x[i]),
          ey(e.aResultados[i]), Escapar(sTitulo).c_str(), kPrograma);
    }
    return a.y1 + kBajoArea;
  }
};

// ------------------------------------------------ the lower panel

struct EtiquetaFase {
  std::uint32_t iFase;
  double x;       // where the phase begins
  double x0, x1;  // the label's extent
  int iFila;      // 0 just above the plot area, upward from there
};

// Phase names in rows above the plot area, each beside the line that marks its
// phase's start, which rises to the name's row. Taken from the last phase to
// the first, each in the lowest row where it meets no other name and crosses
// no line, and no later line crosses it; a new row always offers room.
std::vector<EtiquetaFase> ColocarFases(const std::vector<std::pair<std::uint32_t, double>>& aInicios,
                                       double xMin, double xMax) {
  std::vector<EtiquetaFase> v;
  for (std::size_t k = aInicios.size(); k-- > 0;) {
    const auto [iFase, x] = aInicios[k];
    const double w = AnchoTexto(kNombresFase[iFase], kTamFase);
    EtiquetaFase e{iFase, x, 0, 0, -1};
    for (int iFila = 0; iFila < 12 && e.iFila < 0; ++iFila)
      for (const bool bDerecha : {true, false}) {
        const double a = bDerecha ? x + 4 : x - 4 - w, b = a + w;
        if (a < xMin || b > xMax) continue;
        bool bLibre = true;
        for (const auto& o : v) {
          const bool bMisma = o.iFila == iFila && a < o.x1 + kHueco && o.x0 < b + kHueco;
          const bool bCruzaOtra = iFila <= o.iFila && o.x > a - 2 && o.x < b + 2;
          const bool bLaCruza = o.iFila <= iFila && x > o.x0 - 2 && x < o.x1 + 2;
          if (bMisma || bCruzaOtra || bLaCruza) bLibre = false;
        }
        // Earlier phases, not placed yet, start at or before x: a name on the
        // left side must not cover their lines, which reach at least row 0.
        if (!bDerecha)
          for (std::size_t j = 0; j < k; ++j)
            if (aInicios[j].second > a - 2 && aInicios[j].second < b + 2) bLibre = false;
        if (bLibre) {
          e.x0 = a;
          e.x1 = b;
          e.iFila = iFila;
          break;
        }
      }
    if (e.iFila < 0) {
      // Never seen: a row of its own, the name kept inside the panel.
      e.iFila = 12;
      e.x0 = std::max(xMin, std::min(x + 4, xMax - w));
      e.x1 = e.x0 + w;
    }
    v.push_back(e);
  }
  std::reverse(v.begin(), v.end());
  return v;
}

struct Mejoras {
  const Corrida& o;
  double x1 = 1;
  Escala ey;
  bool bLog = false, bCeros = false;
  std::vector<double> aMarcasY;
  std::vector<std::pair<std::uint32_t, double>> aInicios;  // phase and its first attempt
  std::vector<Entrada> aLeyenda;

  explicit Mejoras(const Corrida& oCorrida) : o(oCorrida) {
    const auto& a = o.aMejoras;
    x1 = std::max(1.0, static_cast<double>(o.Intentos()));
    double dMax = 0, dMinPositivo = 0;
    for (const auto& m : a) {
      dMax = std::max(dMax, m.dAprox);
      if (m.dAprox > 0 && (dMinPositivo == 0 || m.dAprox < dMinPositivo)) dMinPositivo = m.dAprox;
      bCeros |= m.dAprox == 0;
    }
    // A log scale once the fitness spans more than a factor 10; a fitness of 0,
    // which a log scale cannot show, gets a band of its own under it.
    bLog = dMinPositivo > 0 && dMax / dMinPositivo >= 10;
    if (bLog) {
      ey.bLog = true;
      ey.dMin = std::floor(std::log10(dMinPositivo));
      ey.dMax = std::ceil(std::log10(dMax));
      if (ey.dMax <= ey.dMin) ey.dMax = ey.dMin + 1;
      const int iPaso = ey.dMax - ey.dMin > 8 ? 2 : 1;
      for (double k = ey.dMin; k <= ey.dMax; k += iPaso) aMarcasY.push_back(std::pow(10.0, k));
      if (bCeros) aMarcasY.push_back(0);
    } else {
      const double y1 = dMax > 0 ? dMax * 1.08 : 1;
      ey = Escala{0, y1, 0, 1};
      aMarcasY = Marcas(0, y1, 6);
    }
    const std::uint32_t iFase = std::max<std::uint32_t>(1, o.iUltimaFase);
    for (std::uint32_t f = 1; f <= iFase && f <= kNumFases; ++f) {
      const double xf = static_cast<double>(f == 1 ? 0 : Pasada(o.aLongitudes, f, 0));
      if (xf > x1) break;
      aInicios.push_back({f, xf});
    }
    aLeyenda = {{kMejora, "Mejora (mejor programa hasta ah\xED)"}, {kFase, "Comienzo de una fase"}};
  }

  // The rows the phase names take, for a plot area from xIzq to xDer.
  int FilasFase(double xIzq, double xDer, double xLimite) const {
    const Escala ex{0, x1, xIzq, xDer};
    std::vector<std::pair<std::uint32_t, double>> v;
    for (const auto& [f, x] : aInicios) v.push_back({f, ex(x)});
    int n = 0;
    for (const auto& e : ColocarFases(v, kMargen, xLimite)) n = std::max(n, e.iFila + 1);
    return n;
  }

  double Alto(double xIzq, double xDer, double xLimite) const {
    return kTamPanel + 10 + AltoLeyenda(aLeyenda, xDer - xIzq - 12) + FilasFase(xIzq, xDer, xLimite) * kFilaFase +
           8 + kAltoMejoras + kBajoArea;
  }

  double Dibujar(Lienzo& l, double xIzq, double xDer, double xLimite, double yInicio) {
    const auto& a = o.aMejoras;
    Texto(l, xIzq, yInicio + kTamPanel, "start", kTamPanel,
          std::string("Aproximaci\xF3n de cada mejora") + (bLog ? " (escala logar\xEDtmica)" : ""),
          " font-weight=\"bold\"");
    const double yLeyenda = yInicio + kTamPanel + 10;
    Leyenda(l, xIzq, yLeyenda, xDer - xIzq, aLeyenda);
    const int iFilas = FilasFase(xIzq, xDer, xLimite);
    Area r{xIzq, yLeyenda + AltoLeyenda(aLeyenda, xDer - xIzq - 12) + iFilas * kFilaFase + 8, xDer, 0, xLimite};
    r.y1 = r.y0 + kAltoMejoras;
    const Escala ex{0, x1, r.x0, r.x1};
    if (bLog) {
      ey.pMin = bCeros ? r.y1 - kBandaCero : r.y1 - 6;
      ey.pMax = r.y0 + 6;
      ey.pCero = r.y1 - kBandaCero / 2;
    } else {
      ey.pMin = r.y1 - 6;
      ey.pMax = r.y0 + 6;
    }
    Ejes(l, r, ex, ey, MarcasX(ex, 0, x1, true), aMarcasY, "Intento, contado desde el principio de la corrida",
         "Aproximaci\xF3n");
    if (bLog) {
      // Minor ticks between the decades, and the break above the band of 0.
      l("<g stroke=\"#333333\">\n");
      for (double k = ey.dMin; k < ey.dMax; ++k)
        for (int m = 2; m <= 9; ++m) {
          const double y = ey(m * std::pow(10.0, k));
          l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", r.x0 - 3, y, r.x0, y);
        }
      if (bCeros) {
        const double y = r.y1 - kBandaCero + 6;
        l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", r.x0 - 6, y + 3, r.x0 + 6, y - 3);
        l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", r.x0 - 6, y + 8, r.x0 + 6, y + 2);
      }
      l("</g>\n");
    }

    // Where each phase began, and its name.
    std::vector<std::pair<std::uint32_t, double>> v;
    for (const auto& [f, x] : aInicios) v.push_back({f, ex(x)});
    for (const auto& e : ColocarFases(v, kMargen, xLimite)) {
      const double yBase = r.y0 - 6 - e.iFila * kFilaFase;
      l("<line class=\"fase\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888888\" "
        "stroke-dasharray=\"3 3\"/>\n",
        e.x, yBase - kTamFase * 0.8, e.x, r.y1);
      Texto(l, e.x0, yBase, "start", kTamFase, kNombresFase[e.iFase], " class=\"nombre-fase\" fill=\"#555555\"");
    }

    l("<path class=\"escalera\" fill=\"none\" stroke=\"#2ca02c\" stroke-width=\"1.5\" d=\"");
    for (std::size_t i = 0; i < a.size(); ++i) {
      const double xi = ex(static_cast<double>(a[i].iPasada)), yi = ey(a[i].dAprox);
      // Each step starts where the last one's horizontal run ended: only a drop.
      if (i == 0)
        l("M%.1f %.1f ", xi, yi);
      else
        l("V%.1f ", yi);
      const double xs = i + 1 < a.size() ? ex(static_cast<double>(a[i + 1].iPasada)) : ex(x1);
      l("H%.1f ", xs);
    }
    l("\"/>\n");
    for (const auto& m : a) {
      const std::string sTitulo = std::string(kNombresFase[m.iFase]) + ", " TAZEL12_LINEA_INTENTO +
                                  std::to_string(m.iIntento) + TAZEL12_LINEA_APROX + m.sAprox + "]";
      l("<g class=\"mejora\" transform=\"translate(%.1f %.1f)\"><title>%s</title>%s</g>\n",
        ex(static_cast<double>(m.iPasada)), ey(m.dAprox), Escapar(sTitulo).c_str(), kMejora);
    }
    return r.y1 + kBajoArea;
  }
};

// ------------------------------------------------ texts of the whole picture

// The listing as the results file has it, long lines wrapped.
std::vector<std::string> LineasListado(const std::vector<std::string>& aGenes) {
  std::vector<std::string> v(std::begin(kCabezaListado), std::end(kCabezaListado));
  for (const auto& g : aGenes) {
    std::string s = g;
    while (s.size() > kColumnasListado) {
      v.push_back(s.substr(0, kColumnasListado));
      s = "    " + s.substr(kColumnasListado);
    }
    v.push_back(s);
  }
  v.insert(v.end(), std::begin(kPieListado), std::end(kPieListado));
  return v;
}

// A file name too long for the title keeps its end, where its own name is.
std::string Acortar(const std::string& s, double dTam, double dAncho) {
  if (AnchoTexto(s, dTam, false, true) <= dAncho) return s;
  std::size_t i = 0;
  while (i < s.size() && AnchoTexto("..." + s.substr(i), dTam, false, true) > dAncho) ++i;
  return "..." + s.substr(i);
}

// Parts joined by ", " in lines no wider than dAncho.
std::vector<std::string> Partir(const std::vector<std::string>& aPartes, double dTam, double dAncho) {
  std::vector<std::string> v;
  std::string sLinea;
  for (std::size_t i = 0; i < aPartes.size(); ++i) {
    const std::string sMas = aPartes[i] + (i + 1 < aPartes.size() ? "," : "");
    if (!sLinea.empty() && AnchoTexto(sLinea + " " + sMas, dTam) > dAncho) {
      v.push_back(sLinea);
      sLinea.clear();
    }
    sLinea += (sLinea.empty() ? "" : " ") + sMas;
  }
  if (!sLinea.empty()) v.push_back(sLinea);
  return v;
}

}  // namespace

double AnchoTexto(const std::string& s, double dTam, bool bMono, bool bNegrita) {
  if (bMono) return 0.62 * dTam * static_cast<double>(s.size());
  // Advance widths in thousandths of the font size, a little above those of
  // the wider common sans-serif fonts, for " " to "~".
  static const short kAnchos[95] = {
      330, 420, 480, 870, 660, 990, 810, 290, 410, 410, 520, 870, 330, 380, 330, 350,  // " " to "/"
      660, 660, 660, 660, 660, 660, 660, 660, 660, 660, 350, 350, 870, 870, 870, 560,  // "0" to "?"
      1040, 720, 720, 730, 800, 660, 600, 810, 790, 310, 310, 690, 580, 900, 780, 820,  // "@" to "O"
      630, 820, 730, 660, 640, 770, 720, 1030, 720, 640, 720, 410, 350, 410, 870, 520,  // "P" to "_"
      520, 640, 660, 580, 660, 640, 370, 660, 660, 290, 290, 610, 290, 1010, 660, 640,  // "`" to "o"
      660, 660, 430, 550, 410, 660, 620, 850, 620, 620, 550, 660, 350, 660, 870,        // "p" to "~"
  };
  double w = 0;
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    w += c >= 32 && c < 127 ? kAnchos[c - 32] : c == 0xA0 ? kAnchos[0] : 720;
  }
  return w * dTam / 1000 * (bNegrita ? 1.1 : 1.0);
}

std::string Svg(const Corrida& o, std::size_t iMejora, const std::vector<Gen>& aGenes, const Ejecucion& e,
                const std::string& sNombre) {
  const Mejora& m = o.aMejoras.at(iMejora);
  std::vector<std::string> aListado = LineasListado(m.aListado);
  std::size_t iColumnas = 0;
  for (const auto& s : aListado) iColumnas = std::max(iColumnas, s.size());
  const std::string sTituloListado = "Programa de la mejora " + std::to_string(iMejora + 1) + " de " +
                                     std::to_string(o.aMejoras.size());
  const double dAnchoListado = std::max(AnchoTexto(sTituloListado, kTamPanel, false, true),
                                        AnchoTexto(std::string(iColumnas, 'x'), kTamListado, true));
  const double xListado = kMargen + kAnchoPaneles + kSeparacion;
  const double dAncho = xListado + dAnchoListado + kMargen;

  // The head: title and summary.
  Lienzo l;
  const std::string sTitulo = "tazel12: " + ALatin1(sNombre);
  const std::string sTituloVisto =
      "tazel12: " + Acortar(ALatin1(sNombre), kTamTitulo,
                            dAncho - 2 * kMargen - AnchoTexto("tazel12: ", kTamTitulo, false, true));
  char sAprox[48];
  std::snprintf(sAprox, sizeof sAprox, "%f", static_cast<double>(e.fAprox));
  std::vector<std::string> aPartes;
  std::string sCorrida = o.iNumero == o.iCorridas ? "\xDAltima corrida" : "Corrida " + std::to_string(o.iNumero);
  if (o.iCorridas > 1) sCorrida += " (de " + std::to_string(o.iCorridas) + " en el archivo)";
  aPartes.push_back(sCorrida + ": " + Cuenta(o.aMejoras.size(), "mejora", "mejoras"));
  std::string sFinal = "aproximaci\xF3n final " + m.sAprox;
  if (sAprox != m.sAprox) sFinal += std::string(" (el programa da ") + sAprox + ")";
  aPartes.push_back(sFinal);
  aPartes.push_back("programa de " + Cuenta(m.aListado.size(), "gen", "genes"));
  aPartes.push_back(Cuenta(o.oEntrada.iNumValores, "muestra", "muestras"));
  if (o.bSemilla) aPartes.push_back("semilla " + std::to_string(o.iSemilla));
  if (!o.bTerminada) aPartes.push_back("sin TERMINO");
  const auto aResumen = Partir(aPartes, kTamResumen, dAncho - 2 * kMargen);

  // Both panels share the left edge of their plot areas, after the widest
  // label of either y axis.
  const Series oSeries(o, e, aGenes);
  Mejoras oMejoras(o);
  const double xIzq =
      kMargen + kTamEje + 8 + std::max(AnchoMarcasY(oSeries.aMarcasY), AnchoMarcasY(oMejoras.aMarcasY)) + 10;
  const double xLimite = kMargen + kAnchoPaneles + kSeparacion / 2;
  const double xDer = kMargen + kAnchoPaneles - 12;
  const double yPaneles = 40 + static_cast<double>(aResumen.size()) * kFilaResumen + 10;
  const double yFin = yPaneles + oSeries.Alto(xDer - xIzq) + 16 + oMejoras.Alto(xIzq, xDer, xLimite);
  // A listing taller than the plots would shrink the whole picture to keep
  // it: it ends beside them, and says how much is left out. The note is
  // never wider than the listing's head line, so the width stays.
  const double yListado = yPaneles + kTamPanel + 14;
  const auto iCaben = static_cast<std::size_t>(std::max(1.0, std::floor((yFin - yListado) / kFilaListado)));
  if (aListado.size() > iCaben) {
    const std::size_t iQuitadas = aListado.size() - (iCaben - 1);
    aListado.resize(iCaben - 1);
    aListado.push_back("... y " + Cuenta(iQuitadas, "l\xEDnea m\xE1s", "l\xEDneas m\xE1s"));
  }
  const double yFinListado = yListado + static_cast<double>(aListado.size()) * kFilaListado;
  const double dAlto = std::ceil(std::max(yFin, yFinListado) + kMargen);

  l("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  // No size of its own: the picture fills the window it is shown in.
  l("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %.0f %.0f\" "
    "preserveAspectRatio=\"xMidYMid meet\" font-family=\"sans-serif\">\n",
    std::ceil(dAncho), dAlto);
  l("<title>%s</title>\n", Escapar(sTitulo).c_str());
  l("<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
  Texto(l, kMargen, 30, "start", kTamTitulo, sTituloVisto, " font-weight=\"bold\"");
  for (std::size_t i = 0; i < aResumen.size(); ++i)
    Texto(l, kMargen, 40 + static_cast<double>(i + 1) * kFilaResumen - 4, "start", kTamResumen, aResumen[i]);

  const double yMejoras = oSeries.Dibujar(l, xIzq, xDer, xLimite, yPaneles) + 16;
  oMejoras.Dibujar(l, xIzq, xDer, xLimite, yMejoras);

  // The listing of the program drawn, as the results file has it.
  l("<g class=\"listado\">\n");
  Texto(l, xListado, yPaneles + kTamPanel, "start", kTamPanel, sTituloListado, " font-weight=\"bold\"");
  for (std::size_t i = 0; i < aListado.size(); ++i)
    Texto(l, xListado, yPaneles + kTamPanel + 14 + static_cast<double>(i + 1) * kFilaListado - 4, "start", kTamListado, aListado[i],
          " font-family=\"monospace\" xml:space=\"preserve\"");
  l("</g>\n");
  l("</svg>\n");
  return l.s;
}

}  // namespace grafico
