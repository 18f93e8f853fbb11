// The program as the text of a small C-like function.
#include <cstring>

#include "candidates/SerVivo.h"

namespace {

// Appends to a buffer of fixed size; what does not fit is dropped, and the
// text always ends with its NUL inside the buffer.
struct Escritor {
  char* sDestino;
  std::size_t iTam;
  std::size_t iUsado = 0;

  void Caracter(char c) {
    if (iUsado + 1 < iTam) sDestino[iUsado++] = c;
  }
  void Texto(const char* s) {
    while (*s) Caracter(*s++);
  }
  void Numero(std::uint32_t n) {
    char sCifras[10];
    int i = 0;
    do {
      sCifras[i++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n);
    while (i) Caracter(sCifras[--i]);
  }
  void Cerrar() {
    if (iTam) sDestino[iUsado] = '\0';
  }
};

}  // namespace

void SerVivo::Listar(char* sListado, std::size_t iTam) const {
  Escritor e{sListado, iTam};
  for (const char* s : kCabezaListado) {
    e.Texto(s);
    e.Caracter('\n');
  }
  for (std::uint32_t n = 1; n <= iNumGenes && n <= kMaxGenes; ++n) {
    const Gen& oGen = aGenes[n];
    e.Numero(n);
    e.Texto(": ");
    if (oGen.cTipo == 'I') {
      e.Texto("if( ");
      e.Caracter(oGen.cVariable);
      e.Caracter(' ');
      e.Caracter(oGen.cComparador);  // "=" and "!" as stored: equal and not equal
      e.Caracter(' ');
    } else {
      e.Caracter(oGen.cVariable);
      e.Texto(" = ");
    }
    for (const char* p = oGen.sExpresion; *p; ++p) e.Caracter(*p == 'x' || *p == 'X' ? oGen.cVarExpr : *p);
    if (oGen.cTipo == 'I') {
      e.Texto(" ) goto ");
      e.Numero(oGen.iSalto);
    }
    e.Texto(";\n");
  }
  for (const char* s : kPieListado) {
    e.Texto(s);
    e.Caracter('\n');
  }
  e.Cerrar();
}
