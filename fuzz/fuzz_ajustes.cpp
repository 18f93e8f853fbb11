// Arbitrary bytes as the settings file. The reader, both series and the
// settings checks must not crash, must leave every text field terminated
// inside its array, and must agree with a plain model of the format.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Comun.h"
#include "run/Busqueda.h"
#include "run/Parametros.h"
#include "run/Serie.h"
#include "tests/apoyo/ModeloAjustes.h"

namespace {

using fuzz::Fallar;

// The record's integer fields, in the order of the model's keys.
constexpr std::uint32_t Parametros::*kCampos[] = {
    &Parametros::iPosibIf,     &Parametros::iPosibSet,     &Parametros::iPosW,
    &Parametros::iPosX,        &Parametros::iPosY,         &Parametros::iPosZ,
    &Parametros::iPosIg,       &Parametros::iPosMay,       &Parametros::iPosMen,
    &Parametros::iPosDif,      &Parametros::iLongExpr,     &Parametros::iPosibX,
    &Parametros::iPosibP,      &Parametros::iPosibN,       &Parametros::iNumCiclos,
    &Parametros::iNumIntentos, &Parametros::iGeneraSimple, &Parametros::iMutaSimple,
    &Parametros::iGeneraAzar,  &Parametros::iMutaTodoGen,  &Parametros::iMutaParcGen,
    &Parametros::iNumInstMin,  &Parametros::iNumInstMax,
};
// Fields and model keys are paired by position alone: kCampos[k] is compared with aEnteros[k] and
// reported as kEnteros[k]. A missing field stops the build here, but two swapped ones would not.
static_assert(std::size(kCampos) == modelo_ajustes::kNumEnteros);

// The record read back into the model's form.
modelo_ajustes::Ajustes Leidos(const Parametros& p) {
  modelo_ajustes::Ajustes m;
  // Only the integers are copied; the text fields stay as a new Ajustes has them.
  for (std::size_t k = 0; k < modelo_ajustes::kNumEnteros; ++k) m.aEnteros[k] = p.*kCampos[k];
  return m;
}

void CompararSerie(const char* sClave, const char* sTexto) {
  auto pSerie = std::make_unique<Serie>();
  const LecturaSerie e = pSerie->Leer(sTexto);
  std::vector<float> aModelo;
  const modelo_ajustes::Serie eModelo = modelo_ajustes::LeerSerie(sTexto, aModelo);
  // The two enums are separate types, so outcomes are paired by name; any pair but these three
  // counts as a disagreement.
  const bool bIgual = (e == LecturaSerie::kCorrecta && eModelo == modelo_ajustes::Serie::kCorrecta) ||
                      (e == LecturaSerie::kCampoLargo && eModelo == modelo_ajustes::Serie::kCampoLargo) ||
                      (e == LecturaSerie::kDemasiadosValores &&
                       eModelo == modelo_ajustes::Serie::kDemasiadosValores);
  if (!bIgual) Fallar("%s: the series reader answered %d, the model %d", sClave, int(e), int(eModelo));
  // Count and values are compared even when both sides refuse the text, so what a refused series
  // leaves behind must match too.
  if (pSerie->iNumValores != aModelo.size())
    Fallar("%s: %u values, the model has %zu", sClave, pSerie->iNumValores, aModelo.size());
  // Comparing bytes tells 0.0f from -0.0f and lets a NaN equal itself, which == on floats would
  // not.
  if (!aModelo.empty() &&
      std::memcmp(pSerie->aValores, aModelo.data(), aModelo.size() * sizeof(float)) != 0)
    Fallar("%s: the values differ from the model's", sClave);
}

void ComprobarTerminado(const char* sCampo, const char* s, std::size_t iTam) {
  // strnlen stops at iTam, so a missing terminator is found without reading past the field: in 4
  // bytes "abc" gives 3 and passes, "abcd" gives 4 and fails.
  if (::strnlen(s, iTam) == iTam) Fallar("%s is not terminated inside its field", sCampo);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDatos, std::size_t iTam) {
  const std::string sArchivo = fuzz::Carpeta::Una().Ruta() + "/" + kArchivoAjustes;
  fuzz::Escribir(sArchivo.c_str(), pDatos, iTam);

  auto pParametros = std::make_unique<Parametros>();
  Parametros& p = *pParametros;
  const Lectura e = p.Leer(sArchivo.c_str());
  // These checks come before the outcome is looked at, so they hold for a refused file too, and
  // before the code below reads the fields as C strings.
  ComprobarTerminado("sEntrada", p.sEntrada, sizeof p.sEntrada);
  ComprobarTerminado("sSalidas", p.sSalidas, sizeof p.sSalidas);
  ComprobarTerminado("sArchResult", p.sArchResult, sizeof p.sArchResult);

  const modelo_ajustes::Ajustes m =
      modelo_ajustes::Leer({reinterpret_cast<const char*>(pDatos), iTam});
  if (e == Lectura::kSinArchivo) Fallar("the settings file was written but not found");
  if ((e == Lectura::kFueraDeLimite) != m.bFueraDeLimite)
    Fallar("the reader %s the file, the model %s it", e == Lectura::kCorrecta ? "took" : "refused",
           m.bFueraDeLimite ? "refuses" : "takes");
  // After a refusal the fields are not held to the model's, since the two may have stopped at
  // different points.
  if (e == Lectura::kCorrecta) {
    for (std::size_t k = 0; k < modelo_ajustes::kNumEnteros; ++k)
      if (p.*kCampos[k] != m.aEnteros[k])
        Fallar("%s is %u, the model has %u", modelo_ajustes::kEnteros[k], p.*kCampos[k],
               m.aEnteros[k]);
    if (m.sEntrada != p.sEntrada || m.sSalidas != p.sSalidas || m.sArchResult != p.sArchResult)
      Fallar("a text setting differs from the model's");
  }

  // Whatever the reader left, refused or not, the later steps must cope with it.
  CompararSerie("sEntrada", p.sEntrada);
  CompararSerie("sSalidas", p.sSalidas);
  // The model judges the record's own numbers, not those in m: after a refusal the two may differ,
  // and both checks must see the same input.
  if (ValidarAjustes(p) != modelo_ajustes::Validos(Leidos(p)))
    Fallar("ValidarAjustes disagrees with the limits");
  return 0;
}
