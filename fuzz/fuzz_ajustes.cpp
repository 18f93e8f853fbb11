// Arbitrary bytes as the settings file. The reader, both series and the
// settings checks must not crash, must leave every text field terminated
// inside its array, and must agree with a plain model of the format.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Comun.h"
#include "run/Busqueda.h"
#include "run/Parametros.h"
#include "run/Serie.h"

namespace {

using fuzz::Fallar;

struct ClaveEntera {
  const char* sNombre;
  std::uint32_t Parametros::*pCampo;
};

const ClaveEntera kEnteras[] = {
    {"iPosibIf", &Parametros::iPosibIf},         {"iPosibSet", &Parametros::iPosibSet},
    {"iPosW", &Parametros::iPosW},               {"iPosX", &Parametros::iPosX},
    {"iPosY", &Parametros::iPosY},               {"iPosZ", &Parametros::iPosZ},
    {"iPosIg", &Parametros::iPosIg},             {"iPosMay", &Parametros::iPosMay},
    {"iPosMen", &Parametros::iPosMen},           {"iPosDif", &Parametros::iPosDif},
    {"iLongExpr", &Parametros::iLongExpr},       {"iPosibX", &Parametros::iPosibX},
    {"iPosibP", &Parametros::iPosibP},           {"iPosibN", &Parametros::iPosibN},
    {"iNumCiclos", &Parametros::iNumCiclos},     {"iNumIntentos", &Parametros::iNumIntentos},
    {"iGeneraSimple", &Parametros::iGeneraSimple}, {"iMutaSimple", &Parametros::iMutaSimple},
    {"iGeneraAzar", &Parametros::iGeneraAzar},   {"iMutaTodoGen", &Parametros::iMutaTodoGen},
    {"iMutaParcGen", &Parametros::iMutaParcGen}, {"iNumInstMin", &Parametros::iNumInstMin},
    {"iNumInstMax", &Parametros::iNumInstMax},
};

// The settings as the format describes them, one physical line at a time.
struct Modelo {
  std::uint32_t aEnteros[sizeof kEnteras / sizeof kEnteras[0]] = {};
  std::string sEntrada, sSalidas, sArchResult;
  bool bRechazado = false;
};

Modelo LeerModelo(std::string_view sArchivo) {
  Modelo m;
  for (std::size_t i = 0; i < sArchivo.size();) {
    std::size_t iFin = sArchivo.find('\n', i);
    if (iFin == std::string_view::npos) iFin = sArchivo.size();
    const std::string_view sFisica = sArchivo.substr(i, iFin - i);
    i = iFin + 1;
    std::size_t iLargo = sFisica.size();
    if (iLargo && sFisica.back() == '\r') --iLargo;  // "\r\n" is a line end too
    if (iLargo > kMaxLinea) {
      m.bRechazado = true;
      return m;
    }
    // Text after a NUL is not read, as with any C string.
    std::string s(sFisica.substr(0, sFisica.find('\0')));
    const std::size_t iPuntoYComa = s.rfind(';');
    if (iPuntoYComa == std::string::npos) continue;
    s.resize(iPuntoYComa + 1);
    std::erase(s, ' ');
    const std::size_t iIgual = s.find('=');
    if (iIgual == std::string::npos) continue;
    const std::string sClave = s.substr(0, iIgual);
    const std::string sValor = s.substr(iIgual + 1, s.size() - iIgual - 2);
    std::string* pTexto = sClave == "sEntrada"  ? &m.sEntrada
                          : sClave == "sSalidas" ? &m.sSalidas
                          : sClave == "sArchResult" ? &m.sArchResult
                                                    : nullptr;
    const std::size_t iMaxTexto = pTexto == &m.sArchResult ? kTamArchResult - 1 : kTamSerieTexto - 1;
    if (sClave.size() > kMaxClaveValor || sValor.size() > kMaxClaveValor ||
        (pTexto && sValor.size() > iMaxTexto)) {
      m.bRechazado = true;
      return m;
    }
    if (pTexto) *pTexto = sValor;
    for (std::size_t k = 0; k < sizeof kEnteras / sizeof kEnteras[0]; ++k)
      if (sClave == kEnteras[k].sNombre)
        m.aEnteros[k] = static_cast<std::uint32_t>(std::atoi(sValor.c_str()));
  }
  return m;
}

// <serie> = {<campo> ","}, fields of at most 31 characters, at most 50 values;
// the text after the last "," is no field, whatever its length.
LecturaSerie LeerSerieModelo(const char* sTexto, std::vector<float>& aValores) {
  std::string sCampo;
  for (const char* p = sTexto; *p; ++p) {
    if (*p != ',') {
      sCampo += *p;
      continue;
    }
    if (sCampo.empty()) continue;
    if (sCampo.size() > kMaxCampo) return LecturaSerie::kCampoLargo;
    if (aValores.size() == kMaxValores) return LecturaSerie::kDemasiadosValores;
    aValores.push_back(static_cast<float>(std::atof(sCampo.c_str())));
    sCampo.clear();
  }
  return LecturaSerie::kCorrecta;
}

void CompararSerie(const char* sClave, const char* sTexto) {
  auto pSerie = std::make_unique<Serie>();
  const LecturaSerie e = pSerie->Leer(sTexto);
  std::vector<float> aModelo;
  const LecturaSerie eModelo = LeerSerieModelo(sTexto, aModelo);
  if (e != eModelo) Fallar("%s: the series reader answered %d, the model %d", sClave, int(e), int(eModelo));
  if (pSerie->iNumValores != aModelo.size())
    Fallar("%s: %u values, the model has %zu", sClave, pSerie->iNumValores, aModelo.size());
  if (!aModelo.empty() &&
      std::memcmp(pSerie->aValores, aModelo.data(), aModelo.size() * sizeof(float)) != 0)
    Fallar("%s: the values differ from the model's", sClave);
}

bool ValidarModelo(const Parametros& p) {
  return std::uint64_t{p.iPosibX} + p.iPosibP + p.iPosibN == 100 && p.iPosibX + p.iPosibN >= 1 &&
         p.iLongExpr <= kMaxLongExpr && p.iNumInstMax > p.iNumInstMin &&
         p.iNumInstMax <= kMaxGenes + 1;
}

void ComprobarTerminado(const char* sCampo, const char* s, std::size_t iTam) {
  if (::strnlen(s, iTam) == iTam) Fallar("%s is not terminated inside its field", sCampo);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDatos, std::size_t iTam) {
  const std::string sArchivo = fuzz::Carpeta::Una().Ruta() + "/" + kArchivoAjustes;
  fuzz::Escribir(sArchivo.c_str(), pDatos, iTam);

  auto pParametros = std::make_unique<Parametros>();
  Parametros& p = *pParametros;
  const Lectura e = p.Leer(sArchivo.c_str());
  ComprobarTerminado("sEntrada", p.sEntrada, sizeof p.sEntrada);
  ComprobarTerminado("sSalidas", p.sSalidas, sizeof p.sSalidas);
  ComprobarTerminado("sArchResult", p.sArchResult, sizeof p.sArchResult);

  const Modelo m = LeerModelo({reinterpret_cast<const char*>(pDatos), iTam});
  if (e == Lectura::kSinArchivo) Fallar("the settings file was written but not found");
  if ((e == Lectura::kFueraDeLimite) != m.bRechazado)
    Fallar("the reader %s the file, the model %s it", e == Lectura::kCorrecta ? "took" : "refused",
           m.bRechazado ? "refuses" : "takes");
  if (e == Lectura::kCorrecta) {
    for (std::size_t k = 0; k < sizeof kEnteras / sizeof kEnteras[0]; ++k)
      if (p.*(kEnteras[k].pCampo) != m.aEnteros[k])
        Fallar("%s is %u, the model has %u", kEnteras[k].sNombre, p.*(kEnteras[k].pCampo),
               m.aEnteros[k]);
    if (m.sEntrada != p.sEntrada || m.sSalidas != p.sSalidas || m.sArchResult != p.sArchResult)
      Fallar("a text setting differs from the model's");
  }

  // Whatever the reader left, refused or not, the later steps must cope with it.
  CompararSerie("sEntrada", p.sEntrada);
  CompararSerie("sSalidas", p.sSalidas);
  if (ValidarAjustes(p) != ValidarModelo(p)) Fallar("ValidarAjustes disagrees with the limits");
  return 0;
}
