#include "execution/Maquina.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

#include "candidates/Gen.h"

#if TAZEL12_MAQUINA
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

std::uint64_t Maquina::iUmbral = 256;

std::uint64_t Maquina::NuevoSello() {
  static std::atomic<std::uint64_t> iUltimo{0};
  return iUltimo.fetch_add(1, std::memory_order_relaxed) + 1;
}

#if !TAZEL12_MAQUINA

FuncionMaquina Maquina::Generar(std::uint64_t, const Codigo*, std::uint32_t, std::size_t) {
  return nullptr;
}

#else

namespace {

constexpr std::size_t kTamZona = 256 * 1024;
// The constants of the steps come first, then the code.
constexpr std::size_t kTamConstantes = 16 * 1024;
// More than the code of any one gene: a visit, 47 steps, the final step.
constexpr std::size_t kMaxBytesGen = 2048;

// The code is written through one mapping and run through another of the same
// memory, so that no page is ever writable and executable at once. The
// mappings are shared, so a child process must not inherit them: it would
// write its code where its parent runs.
struct Zona {
  std::uint8_t* pEscribir = nullptr;
  std::uint8_t* pEjecutar = nullptr;
  bool bProbada = false;

  bool Lista();
  // No code from now on in this thread: it ends, or it is a child's copy.
  void Olvidar() {
    pEscribir = nullptr;
    pEjecutar = nullptr;
    bProbada = true;
  }
};

// Trivially destructible, so that it is still there, empty, for a run after
// the thread's exit handlers have unmapped it.
thread_local Zona tZona;

// Unmaps the zone when its thread ends.
struct Liberador {
  ~Liberador() {
    if (tZona.pEscribir == nullptr) return;
    munmap(tZona.pEscribir, kTamZona);
    munmap(tZona.pEjecutar, kTamZona);
    tZona.Olvidar();
    Maquina::Olvidar();
  }
};
thread_local Liberador tLiberador;

// The only thread of a child is a copy of the one that forked; the child maps
// a zone of its own when it needs one.
void EnElHijo() {
  tZona = Zona{};
  Maquina::Olvidar();
}

bool g_bAvisoHijo = false;
void Avisar() { g_bAvisoHijo = pthread_atfork(nullptr, nullptr, EnElHijo) == 0; }

bool Zona::Lista() {
  if (bProbada) return pEscribir != nullptr;
  bProbada = true;
  // pthread_once, unlike a local static, leaves no lock held in a child
  // forked by another thread meanwhile.
  static pthread_once_t oUnaVez = PTHREAD_ONCE_INIT;
  pthread_once(&oUnaVez, Avisar);
  if (!g_bAvisoHijo) return false;
  const int fd = memfd_create("tazel12", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, kTamZona) == 0) {
    void* w = mmap(nullptr, kTamZona, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    void* x = mmap(nullptr, kTamZona, PROT_READ | PROT_EXEC, MAP_SHARED, fd, 0);
    if (w != MAP_FAILED && x != MAP_FAILED && madvise(w, kTamZona, MADV_DONTFORK) == 0 &&
        madvise(x, kTamZona, MADV_DONTFORK) == 0) {
      pEscribir = static_cast<std::uint8_t*>(w);
      pEjecutar = static_cast<std::uint8_t*>(x);
      (void)&tLiberador;  // its destructor runs at the thread's end
    } else {
      if (w != MAP_FAILED) munmap(w, kTamZona);
      if (x != MAP_FAILED) munmap(x, kTamZona);
    }
  }
  close(fd);
  return pEscribir != nullptr;
}

// Registers. The four variables live in xmm12..xmm15 for the whole run; rsi
// counts down the visits left, r8 keeps the limit.
enum : int {
  kCadena = 1,    // the "/" chain being formed
  kProducto = 2,  // the product of the term's earlier chains
  kSuma = 3,      // the terms so far of a row of several, a double
  kPrimero = 4,   // the first term of a row of two
  kF = 5,         // the value of a row
  kU = 7,         // a term, or a product
  kCero = 9,
  kVariables = 12,
};
// Condition codes of Jcc.
enum : std::uint8_t { kJb = 0x2, kJae = 0x3, kJe = 0x4, kJne = 0x5, kJa = 0x7, kJp = 0xA };

constexpr std::uint32_t kBitsPenalizacion = 0x4B18967Fu;  // 9999999.0f
static_assert(std::bit_cast<float>(kBitsPenalizacion) == 9999999.0f);

// The groups live below the stack pointer: the code calls nothing, and the
// 128 bytes there are its own.
static_assert(kMaxFilas * 4 <= 128);

// An operand: a register, a constant or a group.
struct Op {
  enum Modo { kRegistro, kConstante, kGrupo } eModo;
  int r;
  float k;
};

class Emisor {
 public:
  explicit Emisor(std::uint8_t* pZona) : p(pZona) {}
  std::size_t n = kTamConstantes;  // where the next instruction goes
  std::size_t iConstantes = 0;     // where the next constant goes

  void B(std::uint8_t b) { p[n++] = b; }
  void D(std::uint32_t v) {
    std::memcpy(p + n, &v, 4);
    n += 4;
  }
  // op reg, operand; the SSE instructions of the steps.
  void Sse(std::uint8_t iPrefijo, std::uint8_t iOp, int r, const Op& o) {
    if (iPrefijo) B(iPrefijo);
    const bool bB = o.eModo == Op::kRegistro && o.r >= 8;
    if (r >= 8 || bB) B(static_cast<std::uint8_t>(0x40 | (r >= 8 ? 4 : 0) | (bB ? 1 : 0)));
    B(0x0F);
    B(iOp);
    const auto iReg = static_cast<std::uint8_t>((r & 7) << 3);
    switch (o.eModo) {
      case Op::kRegistro:
        B(static_cast<std::uint8_t>(0xC0 | iReg | (o.r & 7)));
        break;
      case Op::kGrupo:  // [rsp - 128 + 4 * group]
        B(static_cast<std::uint8_t>(0x44 | iReg));
        B(0x24);
        B(static_cast<std::uint8_t>(-128 + 4 * o.r));
        break;
      case Op::kConstante: {  // [rip + to the constant]
        std::memcpy(p + iConstantes, &o.k, 4);
        B(static_cast<std::uint8_t>(0x05 | iReg));
        D(static_cast<std::uint32_t>(static_cast<std::int64_t>(iConstantes) -
                                     static_cast<std::int64_t>(n + 4)));
        iConstantes += 4;
        break;
      }
    }
  }
  void Sse(std::uint8_t iPrefijo, std::uint8_t iOp, int r, int m) {
    Sse(iPrefijo, iOp, r, Op{Op::kRegistro, m, 0.0f});
  }
  // d := o. movss zeroes the rest of the register; nothing reads it.
  void Mover(int d, const Op& o) {
    if (o.eModo != Op::kRegistro) {
      Sse(0xF3, 0x10, d, o);
    } else if (d != o.r) {
      Sse(0, 0x28, d, o);  // movaps
    }
  }
  void Movaps(int d, int s) { Mover(d, Op{Op::kRegistro, s, 0.0f}); }
  // movss [rdx + d], xmm r
  void GuardarSalida(int r, std::size_t d) {
    B(0xF3);
    if (r >= 8) B(0x44);
    B(0x0F);
    B(0x11);
    B(static_cast<std::uint8_t>(0x42 | (r & 7) << 3));
    B(static_cast<std::uint8_t>(d));
  }
  // movss [rsp - 128 + 4 * a], xmm r
  void GuardarGrupo(int r, int a) { Sse(0xF3, 0x11, r, Op{Op::kGrupo, a, 0.0f}); }
  void MovEax(std::uint32_t v) {
    B(0xB8);
    D(v);
  }
  // The place of the rel32 to fill in.
  std::size_t Jcc(std::uint8_t cc) {
    B(0x0F);
    B(static_cast<std::uint8_t>(0x80 | cc));
    D(0);
    return n - 4;
  }
  std::size_t Jmp() {
    B(0xE9);
    D(0);
    return n - 4;
  }
  void Enlazar(std::size_t iHueco, std::size_t iDestino) {
    const auto iRel = static_cast<std::int32_t>(static_cast<std::int64_t>(iDestino) -
                                                static_cast<std::int64_t>(iHueco + 4));
    std::memcpy(p + iHueco, &iRel, 4);
  }

 private:
  std::uint8_t* p;
};

// SSE opcodes, with their prefix.
constexpr std::uint8_t kSs = 0xF3, kSd = 0xF2;
constexpr std::uint8_t kAdd = 0x58, kMul = 0x59, kCvt = 0x5A, kSub = 0x5C, kDiv = 0x5E;
constexpr std::uint8_t kUcomiss = 0x2E;

class Generador {
 public:
  Generador(std::uint8_t* pZona, const Codigo* aCodigosGen, std::uint32_t iGenes, std::size_t iPaso)
      : e(pZona), aCodigos(aCodigosGen), iNumGenes(iGenes), iPasoBandera(iPaso) {}

  bool Generar();

 private:
  Emisor e;
  const Codigo* aCodigos;
  std::uint32_t iNumGenes;
  std::size_t iPasoBandera;
  std::size_t iFin = 0, iPenal = 0, iSalir = 0;
  // Written as the code is made, each before it is read.
  std::size_t aInicio[kMaxGenes + 1];  // start of each gene's code
  struct Salto {
    std::size_t iHueco;
    std::uint8_t iGen;
  };
  Salto aSaltos[3 * kMaxGenes + 1];
  std::size_t iNumSaltos = 0;
  int x = kVariables;  // the gene's input

  void Penalizar(std::uint8_t cc) { e.Enlazar(e.Jcc(cc), iPenal); }
  // Jumps to gene g, or to the end of the run for 0.
  void SaltarA(std::size_t iHueco, std::uint8_t g) {
    if (g == 0) {
      e.Enlazar(iHueco, iFin);
    } else {
      aSaltos[iNumSaltos++] = {iHueco, g};
    }
  }
  void Seguir(std::uint8_t g, std::uint32_t j) {
    if (g != 0 && g == j + 1) return;  // its code comes next
    SaltarA(e.Jmp(), g);
  }
  // The operand of kind s (0 X, 1 K, 2 R), R being group iFila.
  Op Operando(int s, const PasoCodigo& q, std::uint8_t iFila) const {
    if (s == 0) return Op{Op::kRegistro, x, 0.0f};
    if (s == 1) return Op{Op::kConstante, 0, q.fValor};
    return Op{Op::kGrupo, iFila, 0.0f};
  }
  Op Registro(int r) const { return Op{Op::kRegistro, r, 0.0f}; }
  // A zero of either sign, or a NaN, fails the run.
  void Comprobar(const Op& o) {
    e.Sse(0, kUcomiss, kCero, o);
    Penalizar(kJe);
  }
  // kU := p * c.
  void ProductoU() {
    e.Movaps(kU, kProducto);
    e.Sse(kSs, kMul, kU, kCadena);
  }
  // f := float(s + v) or float(s - v).
  void Cerrar(bool bSuma, const Op& v) {
    e.Sse(kSs, kCvt, kU, v);
    e.Movaps(kF, kSuma);
    e.Sse(kSd, bSuma ? kAdd : kSub, kF, kU);
    e.Sse(kSd, kCvt, kF, kF);
  }
  // f := fs + v or fs - v.
  void CerrarF(bool bSuma, const Op& v) {
    e.Movaps(kF, kPrimero);
    e.Sse(kSs, bSuma ? kAdd : kSub, kF, v);
  }
  bool Paso(const PasoCodigo& q);
  bool Final(const PasoCodigo& q, const Op& f, std::uint32_t j);
};

// Operand kind within a family of three that starts with its X step.
int Fuente(::Paso e, ::Paso eFamilia) { return static_cast<int>(e) - static_cast<int>(eFamilia); }

bool Generador::Paso(const PasoCodigo& q) {
  using P = ::Paso;
  const P t = q.eTipo;
  switch (t) {
    case P::CargaX: case P::CargaK: case P::CargaR:
      e.Mover(kCadena, Operando(Fuente(t, P::CargaX), q, q.a));
      return true;
    case P::DivX: case P::DivK: case P::DivR: {
      const Op v = Operando(Fuente(t, P::DivX), q, q.a);
      if (t != P::DivK) Comprobar(v);  // a constant divisor is never zero: that gene fails as a whole
      e.Sse(kSs, kDiv, kCadena, v);
      return true;
    }
    case P::Mul1X: case P::Mul1K: case P::Mul1R:
      e.Movaps(kProducto, kCadena);
      e.Mover(kCadena, Operando(Fuente(t, P::Mul1X), q, q.a));
      return true;
    case P::MulX: case P::MulK: case P::MulR:
      e.Sse(kSs, kMul, kProducto, kCadena);
      e.Mover(kCadena, Operando(Fuente(t, P::MulX), q, q.a));
      return true;
    case P::ComprobarX:
      Comprobar(Registro(x));
      return true;
    case P::ComprobarR:
      Comprobar(Operando(2, q, q.a));
      return true;
    case P::Termino:
      e.Movaps(kF, kCadena);
      return true;
    case P::TerminoM:
      e.Movaps(kF, kProducto);
      e.Sse(kSs, kMul, kF, kCadena);
      return true;
    case P::Primero:
      e.Sse(kSs, kCvt, kSuma, kCadena);
      return true;
    case P::PrimeroM:
      ProductoU();
      e.Sse(kSs, kCvt, kSuma, kU);
      return true;
    case P::Suma: case P::Resta:
      e.Sse(kSs, kCvt, kU, kCadena);
      e.Sse(kSd, t == P::Suma ? kAdd : kSub, kSuma, kU);
      return true;
    case P::SumaM: case P::RestaM:
      ProductoU();
      e.Sse(kSs, kCvt, kU, kU);
      e.Sse(kSd, t == P::SumaM ? kAdd : kSub, kSuma, kU);
      return true;
    case P::Redondeo:
      e.Sse(kSd, kCvt, kF, kSuma);
      return true;
    case P::ProductoXX: case P::ProductoXK: case P::ProductoXR: case P::ProductoKX:
    case P::ProductoKR: case P::ProductoRX: case P::ProductoRK: case P::ProductoRR: {
      static constexpr int kFuentes[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                             {1, 2}, {2, 0}, {2, 1}, {2, 2}};
      const int* f = kFuentes[Fuente(t, P::ProductoXX)];
      // A first group is in a, a second one in b.
      e.Mover(kProducto, Operando(f[0], q, q.a));
      e.Mover(kCadena, Operando(f[1], q, q.b));
      return true;
    }
    case P::PrimeroX: case P::PrimeroK: case P::PrimeroR:
      e.Sse(kSs, kCvt, kSuma, Operando(Fuente(t, P::PrimeroX), q, q.a));
      return true;
    case P::SumaX: case P::SumaK: case P::SumaR:
    case P::RestaX: case P::RestaK: case P::RestaR: {
      const bool bSuma = t <= P::SumaR;
      e.Sse(kSs, kCvt, kU, Operando(Fuente(t, bSuma ? P::SumaX : P::RestaX), q, q.a));
      e.Sse(kSd, bSuma ? kAdd : kSub, kSuma, kU);
      return true;
    }
    case P::SumaFinX: case P::SumaFinK: case P::SumaFinR:
      Cerrar(true, Operando(Fuente(t, P::SumaFinX), q, q.a));
      return true;
    case P::RestaFinX: case P::RestaFinK: case P::RestaFinR:
      Cerrar(false, Operando(Fuente(t, P::RestaFinX), q, q.a));
      return true;
    case P::SumaFinM: case P::RestaFinM:
      ProductoU();
      Cerrar(t == P::SumaFinM, Registro(kU));
      return true;
    case P::SumaFin: case P::RestaFin:
      Cerrar(t == P::SumaFin, Registro(kCadena));
      return true;
    case P::PrimeroF:
      e.Movaps(kPrimero, kCadena);
      return true;
    case P::PrimeroFM:
      e.Movaps(kPrimero, kProducto);
      e.Sse(kSs, kMul, kPrimero, kCadena);
      return true;
    case P::PrimeroFX: case P::PrimeroFK: case P::PrimeroFR:
      e.Mover(kPrimero, Operando(Fuente(t, P::PrimeroFX), q, q.a));
      return true;
    case P::SumaFinF: case P::RestaFinF:
      CerrarF(t == P::SumaFinF, Registro(kCadena));
      return true;
    case P::SumaFinFM: case P::RestaFinFM:
      ProductoU();
      CerrarF(t == P::SumaFinFM, Registro(kU));
      return true;
    case P::SumaFinFX: case P::SumaFinFK: case P::SumaFinFR:
      CerrarF(true, Operando(Fuente(t, P::SumaFinFX), q, q.a));
      return true;
    case P::RestaFinFX: case P::RestaFinFK: case P::RestaFinFR:
      CerrarF(false, Operando(Fuente(t, P::RestaFinFX), q, q.a));
      return true;
    case P::PrimeroFXX: case P::PrimeroFXK: case P::PrimeroFKX:
    case P::SumaFinFXX: case P::SumaFinFXK: case P::SumaFinFKX:
    case P::RestaFinFXX: case P::RestaFinFXK: case P::RestaFinFKX: {
      const int i = static_cast<int>(t) - static_cast<int>(P::PrimeroFXX);
      static constexpr int kFuentes[][2] = {{0, 0}, {0, 1}, {1, 0}};
      const int* f = kFuentes[i % 3];
      // The product of the two, in this order.
      e.Mover(kU, Operando(f[0], q, 0));
      e.Sse(kSs, kMul, kU, Operando(f[1], q, 0));
      if (i < 3) {
        e.Movaps(kPrimero, kU);
      } else {
        CerrarF(i < 6, Registro(kU));
      }
      return true;
    }
    case P::Guardar:
      e.GuardarGrupo(kF, q.a);
      return true;
    case P::Resultado:
      e.Mover(kF, Operando(1, q, 0));
      return true;
    case P::SoloX:
      e.Movaps(kF, x);
      return true;
    case P::SumaXK: case P::RestaXK: case P::MulXK: case P::DivXK: {
      static constexpr std::uint8_t kOps[] = {kAdd, kSub, kSub, kMul, kDiv};
      e.Movaps(kF, x);
      e.Sse(kSs, kOps[Fuente(t, P::SumaXK)], kF, Operando(1, q, 0));
      return true;
    }
    case P::RestaKX:
      e.Mover(kF, Operando(1, q, 0));
      e.Sse(kSs, kSub, kF, x);
      return true;
    case P::DivKX:
      Comprobar(Registro(x));
      e.Mover(kF, Operando(1, q, 0));
      e.Sse(kSs, kDiv, kF, x);
      return true;
    case P::SumaXX: case P::RestaXX: case P::MulXX: case P::DivXX: {
      static constexpr std::uint8_t kOps[] = {kAdd, kSub, kMul, kDiv};
      if (t == P::DivXX) Comprobar(Registro(x));
      e.Movaps(kF, x);
      e.Sse(kSs, kOps[Fuente(t, P::SumaXX)], kF, x);
      return true;
    }
    default:
      return false;  // a step that belongs elsewhere: no code for this program
  }
}

// f is kF, or the constant that the whole expression comes to.
bool Generador::Final(const PasoCodigo& q, const Op& f, std::uint32_t j) {
  using P = ::Paso;
  if (f.eModo == Op::kConstante) {
    if (!(std::fabs(f.k) < 9999999.0f)) {
      e.Enlazar(e.Jmp(), iPenal);
      return true;
    }
  } else {
    // |f| < 9999999, on the bits: a NaN's and an infinity's are larger too.
    e.B(0x66);
    if (f.r >= 8) e.B(0x44);
    e.B(0x0F);
    e.B(0x7E);
    e.B(static_cast<std::uint8_t>(0xC0 | (f.r & 7) << 3));  // movd eax, xmm f
    e.B(0x25);
    e.D(0x7FFFFFFFu);  // and eax, every bit but the sign
    e.B(0x3D);
    e.D(kBitsPenalizacion);  // cmp eax, 9999999
    Penalizar(kJae);
  }
  const int v = kVariables + q.a;
  switch (q.eTipo) {
    case P::Asignar:
    case P::AsignarSigue:
      e.Mover(v, f);
      break;
    // f is a number here; the variable may be an input that is not.
    case P::SiIgual: {
      e.Sse(0, kUcomiss, v, f);
      const std::size_t iHueco = e.Jcc(kJp);  // over the next jump
      e.Enlazar(iHueco, iHueco + 4 + 6);
      SaltarA(e.Jcc(kJe), q.c);
      break;
    }
    case P::SiDistinto:
      e.Sse(0, kUcomiss, v, f);
      SaltarA(e.Jcc(kJp), q.c);
      SaltarA(e.Jcc(kJne), q.c);
      break;
    case P::SiMenor:  // v < f when f > v
      e.Mover(kF, f);
      e.Sse(0, kUcomiss, kF, v);
      SaltarA(e.Jcc(kJa), q.c);
      break;
    case P::SiMayor:
      e.Sse(0, kUcomiss, v, f);
      SaltarA(e.Jcc(kJa), q.c);
      break;
    case P::SiNunca:
      break;
    default:
      return false;
  }
  Seguir(q.b, j);
  return true;
}

bool Generador::Generar() {
  if (iNumGenes == 0 || iNumGenes > kMaxGenes) return false;
  // Entry: the visits left, the variables, zero.
  e.B(0x4C);
  e.B(0x8B);
  e.B(0xC6);  // mov r8, rsi
  e.Sse(0, 0x57, kVariables + 0, kVariables + 0);  // xorps
  e.Movaps(kVariables + 1, 0);
  e.Sse(0, 0x57, kVariables + 2, kVariables + 2);
  e.Sse(0, 0x57, kVariables + 3, kVariables + 3);
  e.Sse(0, 0x57, kCero, kCero);
  SaltarA(e.Jmp(), 1);
  // The run ended: Y is the result.
  iFin = e.n;
  e.GuardarSalida(kVariables + 2, offsetof(SalidaMaquina, fResultado));
  e.B(0x31);
  e.B(0xC0);  // xor eax, eax
  e.B(0xC3);
  iPenal = e.n;
  e.B(0xC7);
  e.B(0x42);
  e.B(offsetof(SalidaMaquina, fResultado));
  e.D(kBitsPenalizacion);  // mov dword [rdx + fResultado], 9999999
  e.B(0x31);
  e.B(0xC0);
  e.B(0xC3);
  // The interpreter goes on at the gene in eax, with the variables and visits.
  iSalir = e.n;
  for (int v = 0; v < 4; ++v)
    e.GuardarSalida(kVariables + v, offsetof(SalidaMaquina, aVariables) + 4 * v);
  e.B(0x4C);
  e.B(0x89);
  e.B(0xC1);  // mov rcx, r8
  e.B(0x48);
  e.B(0x29);
  e.B(0xF1);  // sub rcx, rsi
  e.B(0x48);
  e.B(0x89);
  e.B(0x4A);
  e.B(offsetof(SalidaMaquina, iVisitas));  // mov [rdx + iVisitas], rcx
  e.B(0xC3);

  for (std::uint32_t j = 1; j <= iNumGenes; ++j) {
    // A step takes at most one constant, and so does the final step.
    if (e.n + kMaxBytesGen > kTamZona || e.iConstantes + 4 * (kMaxPasos + 1) > kTamConstantes)
      return false;
    aInicio[j] = e.n;
    const Codigo& c = aCodigos[j];
    const ::Paso e0 = c.aPasos[0].eTipo;
    if (e0 == ::Paso::Compilar || e0 == ::Paso::Traducir || e0 == ::Paso::Generico) {
      e.MovEax(j);
      e.Enlazar(e.Jmp(), iSalir);
      continue;
    }
    // The visit: the flag, then the limit.
    e.B(0xC6);
    e.B(0x87);
    e.D(static_cast<std::uint32_t>(j * iPasoBandera));
    e.B(1);  // mov byte [rdi + j * iPasoBandera], 1
    e.B(0x48);
    e.B(0x83);
    e.B(0xEE);
    e.B(0x01);  // sub rsi, 1
    Penalizar(kJb);
    if (e0 == ::Paso::Falla) {
      e.Enlazar(e.Jmp(), iPenal);
      continue;
    }
    x = kVariables + c.iRanuraX;
    if (c.iFin < 1 || c.iFin > kMaxPasos) return false;
    // An expression that comes to a constant is decided here.
    if (c.iFin == 1 && c.aPasos[0].eTipo == ::Paso::Resultado) {
      if (!Final(c.aPasos[1], Op{Op::kConstante, 0, c.aPasos[0].fValor}, j)) return false;
      continue;
    }
    for (int i = 0; i < c.iFin; ++i)
      if (!Paso(c.aPasos[i])) return false;
    if (!Final(c.aPasos[c.iFin], Registro(kF), j)) return false;
  }
  // Falling through the last gene ends the run.
  e.Enlazar(e.Jmp(), iFin);
  for (std::size_t i = 0; i < iNumSaltos; ++i) {
    const Salto& s = aSaltos[i];
    e.Enlazar(s.iHueco, s.iGen <= iNumGenes ? aInicio[s.iGen] : iFin);
  }
  return true;
}

}  // namespace

FuncionMaquina Maquina::Generar(std::uint64_t iSello, const Codigo* aCodigos,
                                std::uint32_t iNumGenes, std::size_t iPasoBandera) {
  if (iSello == 0 || iNumGenes == 0 || iNumGenes > kMaxGenes || !tZona.Lista()) return nullptr;
  iSelloActual = 0;
  Generador oGenerador(tZona.pEscribir, aCodigos, iNumGenes, iPasoBandera);
  if (!oGenerador.Generar()) return nullptr;
  iSelloActual = iSello;
  pFuncionActual = reinterpret_cast<FuncionMaquina>(tZona.pEjecutar + kTamConstantes);
  return pFuncionActual;
}

#endif
