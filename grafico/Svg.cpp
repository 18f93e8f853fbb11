// The picture: the target series and the program's results over the inputs,
// and the fitness of every improvement over the attempts of the run.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numeric>

#include "candidates/SerVivo.h"
#include "grafico/Grafico.h"
#include "run/Registro.h"

namespace grafico {
namespace {

constexpr int kAncho = 900;
constexpr int kAlto = 960;
constexpr double kIzquierda = 95, kDerecha = 870;  // plot area, both panels
constexpr double kArriba1 = 100, kAbajo1 = 440;
constexpr double kArriba2 = 550, kAbajo2 = 890;
constexpr double kBandaCero = 34;  // height kept under a log scale for the fitness 0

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

std::string Numero(double v) {
  char a[32];
  std::snprintf(a, sizeof a, "%g", std::fabs(v) < 1e-12 ? 0.0 : v);
  return a;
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

std::vector<double> Marcas(double a, double b, int iMarcas) {
  std::vector<double> v;
  const double d = Paso(b - a, iMarcas);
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

void Texto(Lienzo& l, double x, double y, const char* sAncla, int iTam, const std::string& s,
           const char* sExtra = "") {
  l("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" font-size=\"%d\"%s>%s</text>\n", x, y, sAncla,
    iTam, sExtra, Escapar(s).c_str());
}

// Frame, grid, ticks and labels of one panel.
void Ejes(Lienzo& l, const Escala& ex, const Escala& ey, const std::vector<double>& aMarcasX,
          const std::vector<double>& aMarcasY, double dArriba, double dAbajo,
          const std::string& sTitulo, const std::string& sEjeX, const std::string& sEjeY) {
  Texto(l, kIzquierda, dArriba - 14, "start", 15, sTitulo, " font-weight=\"bold\"");
  l("<g class=\"rejilla\" stroke=\"#dddddd\" stroke-width=\"1\">\n");
  for (double x : aMarcasX) l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", ex(x), dArriba, ex(x), dAbajo);
  for (double y : aMarcasY)
    l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", kIzquierda, ey(y), kDerecha, ey(y));
  l("</g>\n");
  l("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#333333\"/>\n",
    kIzquierda, dArriba, kDerecha - kIzquierda, dAbajo - dArriba);
  l("<g class=\"marcas\" stroke=\"#333333\">\n");
  for (double x : aMarcasX) l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", ex(x), dAbajo, ex(x), dAbajo + 5);
  for (double y : aMarcasY)
    l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", kIzquierda - 5, ey(y), kIzquierda, ey(y));
  l("</g>\n");
  for (double x : aMarcasX) Texto(l, ex(x), dAbajo + 19, "middle", 12, Numero(x));
  for (double y : aMarcasY) Texto(l, kIzquierda - 8, ey(y) + 4, "end", 12, Numero(y));
  Texto(l, (kIzquierda + kDerecha) / 2, dAbajo + 40, "middle", 13, sEjeX);
  char sGiro[96];
  const double yCentro = (dArriba + dAbajo) / 2;
  std::snprintf(sGiro, sizeof sGiro, " transform=\"rotate(-90 %.1f %.1f)\"", 28.0, yCentro);
  Texto(l, 28, yCentro, "middle", 13, sEjeY, sGiro);
}

// Width of a legend box, from an estimate of 7 pixels per character at size 12.
double AnchoLeyenda(const std::vector<std::string>& aTextos) {
  double dAncho = 0;
  for (const auto& s : aTextos) dAncho = std::max(dAncho, 7.0 * static_cast<double>(s.size()));
  return dAncho + 46;
}

void Leyenda(Lienzo& l, double x, double y, const std::vector<std::pair<std::string, std::string>>& a) {
  l("<g class=\"leyenda\">\n");
  std::vector<std::string> aTextos;
  for (const auto& e : a) aTextos.push_back(e.second);
  l("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"white\" fill-opacity=\"0.85\" "
    "stroke=\"#999999\"/>\n",
    x, y, AnchoLeyenda(aTextos), 20.0 * static_cast<double>(a.size()) + 8);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double yi = y + 16 + 20.0 * static_cast<double>(i);
    l("<g transform=\"translate(%.1f %.1f)\">%s</g>\n", x + 18, yi - 4, a[i].first.c_str());
    Texto(l, x + 34, yi, "start", 12, a[i].second);
  }
  l("</g>\n");
}

const char kObjetivo[] = "<circle r=\"4.5\" fill=\"#1f77b4\"/>";
const char kPrograma[] = "<rect x=\"-4\" y=\"-4\" width=\"8\" height=\"8\" fill=\"none\" stroke=\"#e6550d\" stroke-width=\"2\"/>";
const char kFallo[] = "<path d=\"M0 5 L-5 -4 L5 -4 Z\" fill=\"#d62728\"/>";
const char kMejora[] = "<circle r=\"3.5\" fill=\"#2ca02c\"/>";

void PanelSeries(Lienzo& l, const Corrida& o, const Ejecucion& e) {
  const std::uint32_t n = o.oEntrada.iNumValores;
  std::vector<std::uint32_t> aOrden(n);
  std::iota(aOrden.begin(), aOrden.end(), 0u);
  const float* x = o.oEntrada.aValores;
  std::stable_sort(aOrden.begin(), aOrden.end(), [&](auto a, auto b) { return x[a] < x[b]; });
  auto Fallo = [&](std::uint32_t i) { return !(e.aResultados[i] < kPenalizacion); };

  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool bHay = false, bFallos = false;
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
    if (Fallo(i)) {
      bFallos = true;
      continue;
    }
    y0 = std::min<double>(y0, e.aResultados[i]);
    y1 = std::max<double>(y1, e.aResultados[i]);
  }
  Rango(x0, x1, 0.05);
  Rango(y0, y1, 0.08);
  Escala ex{x0, x1, kIzquierda, kDerecha};
  Escala ey{y0, y1, kAbajo1, kArriba1 + 14};  // room above for the failure marks
  Ejes(l, ex, ey, Marcas(x0, x1, 8), Marcas(y0, y1, 6), kArriba1, kAbajo1,
       "Serie Salida y resultado del programa para cada valor de la Serie Entrada",
       "X (Serie Entrada)", "Y");
  if (!bHay) {
    Texto(l, (kIzquierda + kDerecha) / 2, (kArriba1 + kAbajo1) / 2, "middle", 14,
          "La Serie Entrada no tiene valores");
    return;
  }
  auto Linea = [&](const char* sClase, const char* sColor, const char* sTrazo, auto fValor, auto fUsar) {
    l("<polyline class=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\"%s points=\"", sClase,
      sColor, sTrazo);
    for (auto i : aOrden)
      if (fUsar(i)) l("%.1f,%.1f ", ex(x[i]), ey(fValor(i)));
    l("\"/>\n");
  };
  Linea("linea-objetivo", "#1f77b4", "", [&](auto i) { return double{o.oSalidas.aValores[i]}; },
        [](auto) { return true; });
  Linea("linea-programa", "#e6550d", " stroke-dasharray=\"6 4\"",
        [&](auto i) { return double{e.aResultados[i]}; }, [&](auto i) { return !Fallo(i); });
  for (std::uint32_t i = 0; i < n; ++i) {
    char sTitulo[160];
    std::snprintf(sTitulo, sizeof sTitulo, "X=%g: Serie Salida %g, programa %g", double{x[i]},
                  double{o.oSalidas.aValores[i]}, double{e.aResultados[i]});
    l("<g class=\"objetivo\" transform=\"translate(%.1f %.1f)\"><title>%s</title>%s</g>\n", ex(x[i]),
      ey(o.oSalidas.aValores[i]), Escapar(sTitulo).c_str(), kObjetivo);
    if (Fallo(i))
      l("<g class=\"fallo\" transform=\"translate(%.1f %.1f)\"><title>%s</title>%s</g>\n", ex(x[i]),
        kArriba1 + 8, Escapar(sTitulo).c_str(), kFallo);
    else
      l("<g class=\"programa\" transform=\"translate(%.1f %.1f)\"><title>%s</title>%s</g>\n", ex(x[i]),
        ey(e.aResultados[i]), Escapar(sTitulo).c_str(), kPrograma);
  }
  std::vector<std::pair<std::string, std::string>> aLeyenda = {
      {kObjetivo, "Serie Salida (objetivo)"}, {kPrograma, "Programa"}};
  if (bFallos)
    aLeyenda.push_back({kFallo, "Fallo del programa (" +
                                    std::to_string(static_cast<long>(kPenalizacion)) + ")"});
  Leyenda(l, kIzquierda + 10, kArriba1 + 22, aLeyenda);
}

void PanelMejoras(Lienzo& l, const Corrida& o) {
  const auto& a = o.aMejoras;
  // The x axis runs to the end of the run when it ended, else to the latest
  // thing known of it.
  double dFinal = static_cast<double>(a.back().iPasada);
  const std::uint32_t iFase = std::max<std::uint32_t>(1, o.iUltimaFase);
  if (o.bTerminada)
    dFinal = std::max(dFinal, static_cast<double>(Pasada(o.aLongitudes, iFase, o.aLongitudes[iFase])));
  else
    dFinal = std::max(dFinal, static_cast<double>(Pasada(o.aLongitudes, iFase, 0)));
  double x0 = 0, x1 = std::max(1.0, dFinal);
  Escala ex{x0, x1, kIzquierda, kDerecha};

  double dMax = 0, dMinPositivo = 0;
  bool bCeros = false;
  for (const auto& m : a) {
    dMax = std::max(dMax, m.dAprox);
    if (m.dAprox > 0 && (dMinPositivo == 0 || m.dAprox < dMinPositivo)) dMinPositivo = m.dAprox;
    bCeros |= m.dAprox == 0;
  }
  // A log scale once the fitness spans more than a factor 10; a fitness of 0,
  // which a log scale cannot show, gets a band of its own under it.
  Escala ey;
  std::vector<double> aMarcasY;
  const bool bLog = dMinPositivo > 0 && dMax / dMinPositivo >= 10;
  if (bLog) {
    ey.bLog = true;
    ey.dMin = std::floor(std::log10(dMinPositivo));
    ey.dMax = std::ceil(std::log10(dMax));
    if (ey.dMax <= ey.dMin) ey.dMax = ey.dMin + 1;
    ey.pMin = bCeros ? kAbajo2 - kBandaCero : kAbajo2 - 6;
    ey.pMax = kArriba2 + 6;
    ey.pCero = kAbajo2 - kBandaCero / 2;
    const int iPaso = ey.dMax - ey.dMin > 8 ? 2 : 1;
    for (double k = ey.dMin; k <= ey.dMax; k += iPaso) aMarcasY.push_back(std::pow(10.0, k));
    if (bCeros) aMarcasY.push_back(0);
  } else {
    double y1 = dMax > 0 ? dMax * 1.08 : 1;
    ey = Escala{0, y1, kAbajo2 - 6, kArriba2 + 6};
    aMarcasY = Marcas(0, y1, 6);
  }
  Ejes(l, ex, ey, Marcas(x0, x1, 8), aMarcasY, kArriba2, kAbajo2,
       std::string("Aproximaci\xF3n de cada mejora") + (bLog ? " (escala logar\xEDtmica)" : ""),
       "Intento, contado desde el principio de la corrida", "Aproximaci\xF3n");
  if (bLog) {
    // Minor ticks between the decades, and the break above the band of 0.
    l("<g stroke=\"#333333\">\n");
    for (double k = ey.dMin; k < ey.dMax; ++k)
      for (int m = 2; m <= 9; ++m) {
        const double y = ey(m * std::pow(10.0, k));
        l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", kIzquierda - 3, y, kIzquierda, y);
      }
    if (bCeros) {
      const double y = kAbajo2 - kBandaCero + 6;
      l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", kIzquierda - 6, y + 3, kIzquierda + 6, y - 3);
      l("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", kIzquierda - 6, y + 8, kIzquierda + 6, y + 2);
    }
    l("</g>\n");
  }

  // Where each phase began.
  for (std::uint32_t f = 1; f <= iFase; ++f) {
    const double xf = static_cast<double>(f == 1 ? 0 : Pasada(o.aLongitudes, f, 0));
    if (xf > x1) break;
    l("<line class=\"fase\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888888\" "
      "stroke-dasharray=\"3 3\"/>\n",
      ex(xf), kArriba2, ex(xf), kAbajo2);
    Texto(l, ex(xf) + 4, kArriba2 + 14 + 13.0 * ((f + 1) % 2), "start", 11, kNombresFase[f],
          " fill=\"#555555\"");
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
  const std::string sMejora = "Mejora (mejor programa hasta ah\xED)";
  Leyenda(l, kDerecha - 10 - AnchoLeyenda({sMejora}), kArriba2 + 40, {{kMejora, sMejora}});
}

}  // namespace

std::string Svg(const Corrida& o, const Ejecucion& e, const std::string& sNombre) {
  Lienzo l;
  l("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  l("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
    "font-family=\"sans-serif\">\n",
    kAncho, kAlto, kAncho, kAlto);
  const std::string sTitulo = "tazel12: " + ALatin1(sNombre);
  l("<title>%s</title>\n", Escapar(sTitulo).c_str());
  l("<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
  Texto(l, kIzquierda, 32, "start", 18, sTitulo, " font-weight=\"bold\"");
  char sAprox[48];
  std::snprintf(sAprox, sizeof sAprox, "%f", static_cast<double>(e.fAprox));
  std::string sResumen = "\xDAltima corrida: " + std::to_string(o.aMejoras.size()) +
                         (o.aMejoras.size() == 1 ? " mejora" : " mejoras") +
                         ", aproximaci\xF3n final " + o.aMejoras.back().sAprox;
  if (sAprox != o.aMejoras.back().sAprox) sResumen += std::string(" (el programa da ") + sAprox + ")";
  sResumen += ", programa de " + std::to_string(o.aListado.size()) +
              (o.aListado.size() == 1 ? " gen" : " genes") + ", " +
              std::to_string(o.oEntrada.iNumValores) + " muestras" +
              (o.bTerminada ? "" : ", sin TERMINO");
  Texto(l, kIzquierda, 56, "start", 13, sResumen);
  PanelSeries(l, o, e);
  PanelMejoras(l, o);
  l("</svg>\n");
  return l.s;
}

}  // namespace grafico
