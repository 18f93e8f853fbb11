// A second, independent reading of the settings file and the series texts,
// with the limits past which the program refuses them: what the fuzz targets
// expect of the settings reader, the series reader and a whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace modelo_ajustes {

inline constexpr std::size_t kMaxLinea = 296;       // characters before the line end
inline constexpr std::size_t kMaxClaveValor = 199;  // characters of a key or a value
inline constexpr std::size_t kMaxSerie = 199;       // characters of sEntrada and sSalidas
inline constexpr std::size_t kMaxArchivo = 51;      // characters of sArchResult
inline constexpr std::size_t kMaxCampo = 31;        // characters of one series field
inline constexpr std::size_t kMaxValores = 50;      // values of one series
inline constexpr std::uint32_t kMaxLongExpr = 87;
inline constexpr std::uint32_t kMaxInstMax = 67;

// The integer keys, in the order of the settings record.
inline constexpr const char* kEnteros[] = {
    "iPosibIf",     "iPosibSet",     "iPosW",       "iPosX",       "iPosY",        "iPosZ",
    "iPosIg",       "iPosMay",       "iPosMen",     "iPosDif",     "iLongExpr",    "iPosibX",
    "iPosibP",      "iPosibN",       "iNumCiclos",  "iNumIntentos", "iGeneraSimple", "iMutaSimple",
    "iGeneraAzar",  "iMutaTodoGen",  "iMutaParcGen", "iNumInstMin", "iNumInstMax",
};
inline constexpr std::size_t kNumEnteros = sizeof kEnteros / sizeof kEnteros[0];

struct Ajustes {
  std::uint32_t aEnteros[kNumEnteros] = {};  // 0 for a key the file does not name
  std::string sEntrada, sSalidas, sArchResult;
  bool bFueraDeLimite = false;  // a line, key or value past its limit: the file is refused

  std::uint32_t Entero(std::string_view sClave) const {
    for (std::size_t k = 0; k < kNumEnteros; ++k)
      if (sClave == kEnteros[k]) return aEnteros[k];
    std::abort();  // a key this model does not know: a mistake in the caller
  }
};

// One physical line at a time: everything after its last ";" goes, then every
// space; key "=" value ";"; a key given twice keeps its last value. "\r\n" is
// a line end too, and text after a NUL is not read.
inline Ajustes Leer(std::string_view sArchivo) {
  Ajustes m;
  for (std::size_t i = 0; i < sArchivo.size();) {
    std::size_t iFin = sArchivo.find('\n', i);
    if (iFin == std::string_view::npos) iFin = sArchivo.size();
    const std::string_view sFisica = sArchivo.substr(i, iFin - i);
    i = iFin + 1;
    std::size_t iLargo = sFisica.size();
    if (iLargo && sFisica.back() == '\r') --iLargo;
    if (iLargo > kMaxLinea) {
      m.bFueraDeLimite = true;
      return m;
    }
    std::string s(sFisica.substr(0, sFisica.find('\0')));
    const std::size_t iPuntoYComa = s.rfind(';');
    if (iPuntoYComa == std::string::npos) continue;
    s.resize(iPuntoYComa + 1);
    std::erase(s, ' ');
    const std::size_t iIgual = s.find('=');
    if (iIgual == std::string::npos) continue;
    const std::string sClave = s.substr(0, iIgual);
    const std::string sValor = s.substr(iIgual + 1, s.size() - iIgual - 2);
    std::string* pTexto = sClave == "sEntrada"      ? &m.sEntrada
                          : sClave == "sSalidas"    ? &m.sSalidas
                          : sClave == "sArchResult" ? &m.sArchResult
                                                    : nullptr;
    const std::size_t iMaxTexto = pTexto == &m.sArchResult ? kMaxArchivo : kMaxSerie;
    if (sClave.size() > kMaxClaveValor || sValor.size() > kMaxClaveValor ||
        (pTexto && sValor.size() > iMaxTexto)) {
      m.bFueraDeLimite = true;
      return m;
    }
    if (pTexto) *pTexto = sValor;
    for (std::size_t k = 0; k < kNumEnteros; ++k)
      if (sClave == kEnteros[k]) m.aEnteros[k] = static_cast<std::uint32_t>(std::atoi(sValor.c_str()));
  }
  return m;
}

enum class Serie { kCorrecta, kDemasiadosValores, kCampoLargo };

// <serie> = {<campo> ","}: every field that a "," ends, read as by atof;
// empty fields add nothing, and the text after the last "," is no field,
// whatever its length. A 51st value, or a field over 31 characters, refuses it.
inline Serie LeerSerie(std::string_view sTexto, std::vector<float>& aValores) {
  aValores.clear();
  std::string sCampo;
  for (const char c : sTexto) {
    if (c == '\0') break;
    if (c != ',') {
      sCampo += c;
      continue;
    }
    if (sCampo.empty()) continue;
    if (sCampo.size() > kMaxCampo) return Serie::kCampoLargo;
    if (aValores.size() == kMaxValores) return Serie::kDemasiadosValores;
    aValores.push_back(static_cast<float>(std::atof(sCampo.c_str())));
    sCampo.clear();
  }
  return Serie::kCorrecta;
}

// The settings that would make the search crash, hang or read undefined data.
inline bool Validos(const Ajustes& m) {
  const std::uint64_t iSuma =
      std::uint64_t{m.Entero("iPosibX")} + m.Entero("iPosibP") + m.Entero("iPosibN");
  return iSuma == 100 && m.Entero("iPosibX") + m.Entero("iPosibN") >= 1 &&
         m.Entero("iLongExpr") <= kMaxLongExpr && m.Entero("iNumInstMax") > m.Entero("iNumInstMin") &&
         m.Entero("iNumInstMax") <= kMaxInstMax;
}

// Whether a run refuses these settings (with status 2, before writing
// anything), and the two series when it does not.
inline bool Rechazados(const Ajustes& m, std::vector<float>& aEntrada, std::vector<float>& aSalidas) {
  return m.bFueraDeLimite || !Validos(m) || LeerSerie(m.sEntrada, aEntrada) != Serie::kCorrecta ||
         LeerSerie(m.sSalidas, aSalidas) != Serie::kCorrecta || aSalidas.size() < aEntrada.size();
}

// The numbers of the results file's header, in the order it prints them.
inline std::vector<std::uint32_t> NumerosDelEncabezado(const Ajustes& m) {
  std::vector<std::uint32_t> a;
  for (const char* s : {"iPosibIf", "iPosibSet", "iPosIg", "iPosMay", "iPosMen", "iPosDif",
                        "iLongExpr", "iPosibX", "iPosibP", "iPosibN", "iPosW", "iPosX", "iPosY",
                        "iPosZ", "iGeneraSimple", "iMutaSimple", "iGeneraAzar", "iMutaTodoGen",
                        "iMutaParcGen", "iNumInstMin", "iNumInstMax", "iNumCiclos"})
    a.push_back(m.Entero(s));
  return a;
}

}  // namespace modelo_ajustes
