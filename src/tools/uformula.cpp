/*
 * Compiles the text of a formula into postfix code, kept with its constants and texts in the
 * caller's TCodigoFormula. Compila pulls tokens from LeToken and checks each against Estado;
 * operands are emitted at once, while operators, parentheses and block markers wait on Pilha until
 * a later token releases them. Jump targets come from positions remembered on that stack. After
 * the last token VerificaPilha walks the code to check its stack depth. Errors found on the way
 * throw TFalha, which CompilaFormula turns into an error code and a source position.
 */
#include "uformula.h"
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// The formula compiler: a token reader and a one-pass operator-precedence compiler that
// writes postfix code.

namespace {

// Tokens besides operators (1-14), sign change (20), intrinsics (21-43), constants
// (50-99), functions (100-9999), system variables (10000-29999) and variables (30000+).
constexpr int tkFim = 0;
constexpr int tkFechaPar = -1;
constexpr int tkAbrePar = -2;
constexpr int tkSe = -3;
constexpr int tkEntao = -4;
constexpr int tkSenao = -5;
constexpr int tkRepita = -6;
constexpr int tkAte = -7;
constexpr int tkDecl = -8;
constexpr int tkFimSe = -9;
constexpr int tkVirgula = -10;
constexpr int tkPontoVirgula = -11;

constexpr int tkNao = 28;
constexpr int tkSetVar = 43;

// Markers of the operator stack besides "(" and ",".
constexpr int mkSe = -100;
constexpr int mkDesvio = -101;  // after ENTAO: remembers the branch slot
constexpr int mkSenao = -102;  // after SENAO: remembers the end-jump slot
constexpr int mkRepita = -103;  // remembers the loop start
constexpr int mkAte = -104;

struct TPalavra {
  const char* Palavra;
  int Argumentos;
  int Token;
};

// Searched before the caller's tables, so these words win over a system variable or function of
// the same name. PI, VERDADE and FALSO are plain constant tokens: 50, 51 and 52 stand for the
// slots 0, 1 and 2 that Compila fills before reading.
const TPalavra PalavrasReservadas[] = {
    {"SE", 0, tkSe},     {"ENTAO", 0, tkEntao}, {"SENAO", 0, tkSenao}, {"REPITA", 0, tkRepita}, {"ATE", 0, tkAte},
    {"DECL", 0, tkDecl}, {"FIMSE", 0, tkFimSe}, {"E", 0, 13},          {"OU", 0, 14},           {"PI", 0, 50},
    {"VERDADE", 0, 51},  {"FALSO", 0, 52},      {"ABS", 1, 21},        {"ATAN", 1, 22},         {"COS", 1, 23},
    {"EXP", 1, 24},      {"INT", 1, 25},        {"LOG", 1, 26},        {"LN", 1, 27},           {"NAO", 0, 28},
    {"SEN", 1, 29},      {"RAIZ", 1, 30},       {"TAN", 1, 31},        {"ASEN", 1, 32},         {"ACOS", 1, 33},
    {"SINH", 1, 34},     {"COSH", 1, 35},       {"TANH", 1, 36},       {"COTAN", 1, 37},        {"TETO", 1, 38},
    {"ARRED", 1, 39},    {"MAX", 2, 40},        {"MIN", 2, 41},        {"FRAC", 1, 42},         {"SETVAR", 2, 43},
};

int ArgumentosIntrinseca(int Token)
{
  for (const TPalavra& p : PalavrasReservadas)
    if (p.Token == Token)
      return p.Argumentos;
  return 0;
}

bool EhOperando(int t) { return (t >= 50 && t <= 99) || t >= 10000; }
bool EhFuncao(int t) { return (t >= 21 && t <= 49) || (t >= 100 && t <= 9999); }
bool EhOperador(int t) { return (t >= 1 && t <= 14) || t == cfTrocaSinal || EhFuncao(t); }

// Rank on the operator stack, higher binding tighter. OU ranks above E, so "A = 1 E B = 2 OU C =
// 3" groups as A = 1 E (B = 2 OU C = 3). The sign change ranks with multiplication and below the
// power, so -2^2 is -(2^2).
int Classe(int t)
{
  if (EhFuncao(t))
    return 7;
  if (t == 6)
    return 6;
  if ((t >= 3 && t <= 5) || t == cfTrocaSinal)
    return 5;
  if (t == 1 || t == 2)
    return 4;
  if (t >= 7 && t <= 12)
    return 3;
  if (t == 14)
    return 2;
  if (t == 13)
    return 1;
  if (t == tkVirgula)
    return -1;
  return 0;
}

bool EhLetra(quint8 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool EhDigito(quint8 c) { return c >= '0' && c <= '9'; }
quint8 Maiuscula(quint8 c) { return c >= 'a' && c <= 'z' ? quint8(c - 32) : c; }

// Names compare on their first 15 characters, without regard to case.
bool MesmoNome(const char* Nome, int Tamanho, const QByteArray& Outro)
{
  const int n = int(qMin<qsizetype>(Outro.size(), TamanhoNomeFormula));
  if (n != Tamanho)
    return false;
  for (int i = 0; i < n; ++i)
    if (quint8(Nome[i]) != Maiuscula(quint8(Outro[i])))
      return false;
  return true;
}

struct TFalha {
  int Codigo;
};

struct TItem {
  int T;
  int P;
};

struct TLugar {
  int Inicio;
  int Linha;
  int InicioLinha;
  int Fim;
};

// Keeps pointers and references to the text, the tables and the code, not copies, so they have to
// outlive it. One object compiles one text, since nothing resets its counters and stacks.
class TCompilador {
public:
  TCompilador(const QByteArray& Texto, TCodigoFormula& Codigo, const TEntradaVariavelSistema* Variaveis,
              const TEntradaFuncao* Funcoes)
      : S(reinterpret_cast<const quint8*>(Texto.constData())), N(int(qMin<qsizetype>(Texto.size(), 1 << 30))),
        C(Codigo), TabVariaveis(Variaveis), TabFuncoes(Funcoes)
  {}

  int Compila();
  const TLugar& UltimoLugar() const { return Token; }

private:
  // Reader
  const quint8* S;
  int N;
  int Pos = 0;
  int Linha = 1;
  int InicioLinha = 0;
  TLugar Token{0, 1, 0, 0};
  // Starts as "(" so that a "-" at the very beginning counts as a sign.
  int Anterior = tkAbrePar;

  TCodigoFormula& C;
  const TEntradaVariavelSistema* TabVariaveis;
  const TEntradaFuncao* TabFuncoes;

  int NumConstantes = 3;
  int PosTexto = 1;
  int NumCodigo = 0;
  TItem Pilha[50];
  int Topo = 0;
  char NomesVariaveis[MaxVariaveisFormula][TamanhoNomeFormula];
  quint8 TamanhosVariaveis[MaxVariaveisFormula];
  int NumVariaveis = 0;
  // Source place of each code unit, so that VerificaPilha can still point into the text when
  // reading is over.
  TLugar LugarCodigo[TamanhoCodigoFormula];

  // Compiler state
  int Estado = 1;
  bool Primeiro = true;
  bool EmCondicaoSe = false;
  bool EmCondicaoAte = false;
  // True once a comparison was read since the condition began or since the last E or OU. It keeps
  // "A < B < C" out and makes E, OU and ENTAO wait for a comparison.
  bool ComparacaoPendente = false;
  bool Declarando = false;
  int SetVar = 0;  // 1 "(" expected, 2 the variable, 3 "," expected
  int SeAbertos = 0;
  int RepitaAbertos = 0;

  [[noreturn]] void Falha(int Codigo, int Fim = -1)
  {
    if (Fim >= 0)
      Token.Fim = Fim;
    throw TFalha{Codigo};
  }
  // Every move over the text goes through here, so line numbers hold inside comments and quoted
  // texts too. "\n" alone counts, which makes "\r\n" one line.
  void Avanca()
  {
    if (S[Pos] == '\n') {
      ++Linha;
      InicioLinha = Pos + 1;
    }
    ++Pos;
  }
  int LeToken();
  int LeNome();
  int LeNumero();
  int LeTexto();
  int NovaConstante(const TValorFormula& Valor);

  void Emite(qint32 Unidade)
  {
    if (NumCodigo >= TamanhoCodigoFormula)
      Falha(4);
    LugarCodigo[NumCodigo] = Token;
    C.Codigo[NumCodigo++] = Unidade;
  }
  void Empilha(int T, int P = 0)
  {
    if (Topo >= 50)
      Falha(4);
    Pilha[Topo++] = {T, P};
  }
  // Releases waiting operators of the same or a higher rank, so equal ranks group from the left:
  // 2^3^2 is (2^3)^2. In 1 + 2 * 3 the "+" stays below the "*", giving 51 53 54 3 2.
  void Precedencia(int T)
  {
    while (Topo > 0 && EhOperador(Pilha[Topo - 1].T) && Classe(Pilha[Topo - 1].T) >= Classe(T))
      Emite(Pilha[--Topo].T);
    Empilha(T);
  }
  // Emits the operators down to the marker Ate; "(" on the way is error 1, any other
  // marker error 2.
  TItem DesempilhaAte(int Ate)
  {
    while (Topo > 0) {
      const TItem it = Pilha[Topo - 1];
      if (it.T == Ate) {
        --Topo;
        return it;
      }
      if (!EhOperador(it.T))
        Falha(it.T == tkAbrePar || it.T == tkVirgula ? 1 : 2);
      Emite(it.T);
      --Topo;
    }
    Falha(2);
  }
  void FechaAte();
  void FechaParenteses();
  void Virgula();
  void PontoVirgula();
  void Fim();
  void VerificaPilha();
};

int TCompilador::LeToken()
{
  for (;;) {
    while (Pos < N && (S[Pos] == 9 || S[Pos] == 10 || S[Pos] == 13 || S[Pos] == 32))
      Avanca();
    Token = {Pos, Linha, InicioLinha, Pos};
    if (Pos >= N)
      return tkFim;
    const quint8 c = S[Pos];
    if (c == '/' && Pos + 1 < N && S[Pos + 1] == '*') {
      Avanca();
      Avanca();
      while (Pos < N && !(S[Pos] == '*' && Pos + 1 < N && S[Pos + 1] == '/'))
        Avanca();
      if (Pos >= N)
        Falha(17, N);
      Avanca();
      Avanca();
      continue;
    }
    if (EhLetra(c))
      return LeNome();
    if (EhDigito(c) || c == '.' || c == '@')
      return LeNumero();
    if (c == '\'' || c == '"')
      return LeTexto();
    Avanca();
    Token.Fim = Pos;
    const quint8 d = Pos < N ? S[Pos] : 0;
    switch (c) {
    case '+': return 2;
    case '*': return 3;
    case '/': return 4;
    case '%': return 5;
    case '^': return 6;
    case '=': return 9;
    case '(': return tkAbrePar;
    case ')': return tkFechaPar;
    case ',': return tkVirgula;
    case ';': return tkPontoVirgula;
    case '<':
      if (d == '=' || d == '>') {
        Avanca();
        Token.Fim = Pos;
        return d == '=' ? 10 : 12;
      }
      return 7;
    case '>':
      if (d == '=') {
        Avanca();
        Token.Fim = Pos;
        return 11;
      }
      return 8;
    // After ")" or an operand this subtracts, elsewhere it changes the sign. After an arithmetic
    // operator it also counts as subtraction, which Compila refuses with error 2: "2 * (-3)" is
    // accepted, "2 * -3" is not.
    case '-': {
      const int a = Anterior;
      const bool subtracao = a == tkFechaPar || EhOperando(a) || (a >= 1 && a <= 6);
      return subtracao ? 1 : cfTrocaSinal;
    }
    default: Falha(12);
    }
  }
}

// Reads the whole run of letters and digits but keeps just the leading characters that fit, so
// long names differing later are one name. Declared variables are looked up last, after the
// caller's two tables.
int TCompilador::LeNome()
{
  char nome[TamanhoNomeFormula];
  int n = 0;
  while (Pos < N && (EhLetra(S[Pos]) || EhDigito(S[Pos]))) {
    if (n < TamanhoNomeFormula)
      nome[n++] = char(Maiuscula(S[Pos]));
    Avanca();
  }
  Token.Fim = Pos;
  for (const TPalavra& p : PalavrasReservadas)
    if (int(std::strlen(p.Palavra)) == n && std::memcmp(p.Palavra, nome, size_t(n)) == 0)
      return p.Token;
  int encontrado = 0;
  // Both tables end at an entry with an empty name. The index becomes part of the token, and the
  // limits 20000 and 9900 keep it inside the token range of its kind.
  if (TabVariaveis)
    for (int i = 0; !TabVariaveis[i].Nome.isEmpty(); ++i)
      if (MesmoNome(nome, n, TabVariaveis[i].Nome)) {
        if (i >= 20000)
          break;
        encontrado = 10000 + i;
        break;
      }
  if (!encontrado && TabFuncoes)
    for (int i = 0; !TabFuncoes[i].Nome.isEmpty(); ++i)
      if (MesmoNome(nome, n, TabFuncoes[i].Nome)) {
        if (i >= 9900)
          break;
        encontrado = 100 + i;
        break;
      }
  int declarada = -1;
  for (int i = 0; i < NumVariaveis && declarada < 0; ++i)
    if (TamanhosVariaveis[i] == n && std::memcmp(NomesVariaveis[i], nome, size_t(n)) == 0)
      declarada = i;
  // In a DECL the name must be new: one from the tables gives error 16, a repeated one error 15.
  // Reserved words have returned above and are refused by Compila.
  if (Declarando) {
    if (encontrado)
      Falha(16);
    if (declarada >= 0)
      Falha(15);
    if (NumVariaveis >= MaxVariaveisFormula)
      Falha(4);
    std::memcpy(NomesVariaveis[NumVariaveis], nome, size_t(n));
    TamanhosVariaveis[NumVariaveis] = quint8(n);
    return 30000 + NumVariaveis++;
  }
  if (encontrado)
    return encontrado;
  if (declarada >= 0)
    return 30000 + declarada;
  Falha(9);
}

// Collects the characters first, then rewrites them for from_chars: "2.5@-3" becomes "2.5E-3", and
// "@3" becomes "1.E3", which is 1000.
int TCompilador::LeNumero()
{
  // "@" is the exponent mark, optionally followed by "-".
  QByteArray bruto;
  int pontos = 0, arrobas = 0;
  for (;;) {
    const quint8 c = S[Pos];
    bruto += char(c);
    Avanca();
    if (c == '.' && ++pontos > 1)
      Falha(10, Pos);
    if (c == '@') {
      if (++arrobas > 1)
        Falha(8, Pos);
      if (Pos < N && S[Pos] == '-') {
        bruto += '-';
        Avanca();
      }
    }
    if (bruto.size() > 31)
      Falha(11, Pos);
    if (Pos >= N || !(EhDigito(S[Pos]) || S[Pos] == '.' || S[Pos] == '@'))
      break;
  }
  Token.Fim = Pos;
  if (bruto.startsWith('@'))
    bruto.prepend('1');
  const qsizetype e = bruto.indexOf('@');
  QByteArray mantissa = e < 0 ? bruto : bruto.left(e);
  QByteArray expoente = e < 0 ? QByteArray() : bruto.mid(e + 1);
  if (!mantissa.contains('.'))
    mantissa += '.';
  if (mantissa.size() < 2)
    Falha(10);
  if (e >= 0) {
    const QByteArray digitos = expoente.startsWith('-') ? expoente.mid(1) : expoente;
    if (digitos.isEmpty() || digitos.contains('.'))
      Falha(8);
  }
  const QByteArray texto = e < 0 ? mantissa : mantissa + 'E' + expoente;
  double valor = 0.0;
  const auto [fim, erro] = std::from_chars(texto.constData(), texto.constData() + texto.size(), valor);
  if (erro == std::errc::result_out_of_range && expoente.startsWith('-'))
    valor = 0.0;  // too small: zero
  else if (erro != std::errc() || fim != texto.constData() + texto.size() || !std::isfinite(valor))
    Falha(11);
  // An equal number reuses its slot; the text "1" therefore yields token 51, the same as VERDADE.
  for (int i = 0; i < NumConstantes; ++i)
    if (C.Constantes[i].Tipo == tvfNumero && C.Constantes[i].Numero == valor)
      return 50 + i;
  return NovaConstante(ValorNumero(valor));
}

// The quote that opens must also close, so the other kind may stand inside; there is no escape.
// The limit of 255 characters comes from the length being stored in one byte.
int TCompilador::LeTexto()
{
  const quint8 aspa = S[Pos];
  Avanca();
  const int inicio = Pos;
  while (Pos < N && S[Pos] != aspa) {
    if (S[Pos] == 0)
      Falha(12, Pos + 1);
    Avanca();
  }
  if (Pos >= N)
    Falha(13, N);
  const int tamanho = Pos - inicio;
  Avanca();
  Token.Fim = Pos;
  if (tamanho > 255)
    Falha(11);
  const quint8* p = S + inicio;
  // A text that reads as a short date becomes a date constant; a zero date stays a text.
  if (tamanho > 0) {
    TDataPacked data = 0;
    const QString t = QString::fromLatin1(reinterpret_cast<const char*>(p), tamanho);
    if (ParseDataShortFormat(t, data) == 0 && data != 0) {
      for (int i = 0; i < NumConstantes; ++i)
        if (C.Constantes[i].Tipo == tvfData && C.Constantes[i].Data == data)
          return 50 + i;
      return NovaConstante(ValorData(data));
    }
  }
  for (int i = 0; i < NumConstantes; ++i) {
    const TValorFormula& k = C.Constantes[i];
    if (k.Tipo == tvfTexto && C.Textos[k.PosicaoTexto] == tamanho &&
        std::memcmp(&C.Textos[k.PosicaoTexto + 1], p, size_t(tamanho)) == 0)
      return 50 + i;
  }
  // A text takes one length byte plus its characters: "ABC" as the first one puts 3 at position 1,
  // the letters at 2 to 4 and moves PosTexto to 5. Both limits are tested before anything is
  // written.
  if (PosTexto + 1 + tamanho > TamanhoTextosFormula)
    Falha(11);
  if (NumConstantes >= MaxConstantesFormula)
    Falha(14);
  TValorFormula v;
  v.Tipo = tvfTexto;
  v.PosicaoTexto = PosTexto;
  C.Textos[PosTexto] = quint8(tamanho);
  std::memcpy(&C.Textos[PosTexto + 1], p, size_t(tamanho));
  PosTexto += 1 + tamanho;
  return NovaConstante(v);
}

int TCompilador::NovaConstante(const TValorFormula& Valor)
{
  // Constant tokens stop at 99, where the function tokens begin.
  if (NumConstantes >= MaxConstantesFormula)
    Falha(14);
  C.Constantes[NumConstantes] = Valor;
  return 50 + NumConstantes++;
}

// Ends the condition of an ATE, which has no closing word of its own: a ";", the end of the text,
// SENAO, FIMSE or another ATE does it. The conditional jump back is stored as -(start + 1), so a
// loop starting at unit 4 gives -5. Without an open ATE condition nothing happens.
void TCompilador::FechaAte()
{
  if (!EmCondicaoAte)
    return;
  --RepitaAbertos;
  DesempilhaAte(mkAte);
  if (Topo == 0 || Pilha[Topo - 1].T != mkRepita)
    Falha(2);
  const int inicio = Pilha[--Topo].P;
  Emite(-(inicio + 1));
  EmCondicaoAte = false;
  ComparacaoPendente = false;
}

// Arguments are the commas passed plus one. A function below the "(" has that number checked but
// stays on the stack until a later token releases it, so MAX(1, 2) becomes 51 53 40. Commas in
// parentheses without a function are error 6.
void TCompilador::FechaParenteses()
{
  int virgulas = 0;
  for (;;) {
    if (Topo == 0)
      Falha(3);
    const int t = Pilha[Topo - 1].T;
    if (t == tkAbrePar)
      break;
    if (t == tkVirgula)
      ++virgulas;
    else if (EhOperador(t))
      Emite(t);
    else
      Falha(t == mkSe || t == mkAte ? 3 : 2);
    --Topo;
  }
  --Topo;
  const int argumentos = virgulas + 1;
  const int f = Topo > 0 ? Pilha[Topo - 1].T : 0;
  if (f >= 21 && f <= 49) {
    if (argumentos != ArgumentosIntrinseca(f))
      Falha(5);
  } else if (f >= 100 && f <= 9999) {
    if (argumentos != TabFuncoes[f - 100].NumParametros)
      Falha(5);
  } else if (argumentos > 1) {
    Falha(6);
  }
}

// The comma stays on the stack as a marker for FechaParenteses to count. Outside parentheses it is
// error 2; in a DECL it merely separates names.
void TCompilador::Virgula()
{
  if (Declarando)
    return;
  for (;;) {
    if (Topo == 0)
      Falha(2);
    const int t = Pilha[Topo - 1].T;
    if (t == tkAbrePar || t == tkVirgula)
      break;
    if (!EhOperador(t))
      Falha(2);
    Emite(t);
    --Topo;
  }
  Empilha(tkVirgula);
}

// Markers of open SE and REPITA blocks may remain on the stack, since a branch or loop body can
// hold several commands.
void TCompilador::PontoVirgula()
{
  FechaAte();
  while (Topo > 0 && EhOperador(Pilha[Topo - 1].T))
    Emite(Pilha[--Topo].T);
  if (Topo > 0) {
    const int t = Pilha[Topo - 1].T;
    if (t == tkAbrePar || t == tkVirgula)
      Falha(1);
    if (t == mkSe || t == mkAte)
      Falha(2);
  }
  // A DECL at the very start has emitted nothing, so there is no value to discard.
  if (NumCodigo > 0)
    Emite(cfDescarta);
  Declarando = false;
}

void TCompilador::Fim()
{
  FechaAte();
  if (RepitaAbertos > 0)
    Falha(2);
  while (Topo > 0) {
    const int t = Pilha[Topo - 1].T;
    if (t == tkAbrePar || t == tkVirgula)
      Falha(1);
    if (!EhOperador(t))
      Falha(2);
    Emite(t);
    --Topo;
  }
  Emite(cfFim);
}

// Follows every path of the code with the lowest and highest stack depth it can have,
// so that no run can take more values than the stack holds or fewer than it has.
void TCompilador::VerificaPilha()
{
  std::vector<qint16> baixo(size_t(NumCodigo), -1), alto(size_t(NumCodigo), -1);
  std::vector<int> fila;
  fila.reserve(size_t(NumCodigo));
  // Queues a unit when it is first reached or when its depth range widens. The range can only
  // grow, within the bounds checked below, so the walk ends even with loops. A target outside the
  // code is error 4.
  auto chega = [&](int u, int lo, int hi) {
    if (u < 0 || u >= NumCodigo) {
      Falha(4);
    }
    if (baixo[size_t(u)] < 0) {
      baixo[size_t(u)] = qint16(lo);
      alto[size_t(u)] = qint16(hi);
    } else if (lo < baixo[size_t(u)] || hi > alto[size_t(u)]) {
      baixo[size_t(u)] = qint16(qMin<int>(lo, baixo[size_t(u)]));
      alto[size_t(u)] = qint16(qMax<int>(hi, alto[size_t(u)]));
    } else {
      return;
    }
    fila.push_back(u);
  };
  chega(0, 0, 0);
  while (!fila.empty()) {
    const int u = fila.back();
    fila.pop_back();
    const qint32 v = C.Codigo[u];
    int lo = baixo[size_t(u)], hi = alto[size_t(u)];
    Token = LugarCodigo[u];
    int retira = 0, poe = 0;
    if (v == cfFim)
      continue;
    // Units from -1 to -19999 jump on a condition and take one value; those from -20000 to -29999
    // jump without one, so -20008 leads to unit 8. From -30000 down they push the variable that
    // SETVAR writes.
    if (v <= -20000 && v > -30000) {
      chega(-v - 20000, lo, hi);
      continue;
    }
    if (v < 0 && v > -20000) {
      if (lo < 1)
        Falha(4);
      chega(u + 1, lo - 1, hi - 1);
      chega(-v - 1, lo - 1, hi - 1);
      continue;
    }
    if (v == cfDescarta) {
      // Discarding from an empty stack is allowed: it happens after a loop, whose final jump has
      // taken the last value.
      chega(u + 1, qMax(lo - 1, 0), qMax(hi - 1, 0));
      continue;
    }
    if (v == cfResultado) {
      chega(u + 1, lo, hi);
      continue;
    }
    if (v <= -30000 || (v >= 50 && v <= 99) || v >= 10000)
      poe = 1;
    else if (v >= 1 && v <= 14)
      retira = 2, poe = 1;
    else if (v == 40 || v == 41 || v == tkSetVar)
      retira = 2, poe = 1;
    else if (v >= 20 && v <= 42)
      retira = 1, poe = 1;
    else if (v >= 100 && v <= 9999)
      retira = TabFuncoes[v - 100].NumParametros, poe = 1;
    else
      Falha(4);
    // The lowest depth must supply the operands and the highest must still fit. An SE without
    // SENAO leaves one value or none, which is why the two depths can differ.
    if (lo < retira || hi - retira + poe > TamanhoPilhaFormula)
      Falha(4);
    chega(u + 1, lo - retira + poe, hi - retira + poe);
  }
}

int TCompilador::Compila()
{
  C.Constantes[0] = ValorNumero(3.141592653589793);
  C.Constantes[1] = ValorNumero(1.0);
  C.Constantes[2] = ValorNumero(0.0);
  for (;;) {
    const int t = LeToken();
    // Estado is the kind of the last token: 1 start or "(", 2 SE, 3 ENTAO, 4 SENAO, 5 binary
    // operator, 6 operand or ")", 7 function, 8 sign, 9 comma, 10 REPITA, 11 ATE, 12 DECL, 13 ";",
    // 14 FIMSE. A new command may begin where inicioComando holds; completo means that a finished
    // value or block stands to the left.
    const bool inicioComando = Primeiro || Estado == 3 || Estado == 4 || Estado == 10 || Estado == 13;
    const bool completo = Estado == 6 || Estado == 14;
    if (Declarando && !(EhOperando(t) || t == tkVirgula || t == tkPontoVirgula))
      Falha(2);
    // SETVAR has its own steps because its first argument is a variable to write, not a value. It
    // is emitted negated: with A as the first declared variable, SETVAR(A, 2) gives -30000 53 43.
    if (SetVar == 1) {
      if (t != tkAbrePar)
        Falha(2);
      SetVar = 2;
    } else if (SetVar == 2) {
      if (t < 30000)
        Falha(7);
      Emite(-t);
      SetVar = 3;
      Estado = 6;
      Anterior = t;
      Primeiro = false;
      continue;
    } else if (SetVar == 3) {
      if (t != tkVirgula && t != tkFechaPar)
        Falha(7);
      SetVar = 0;
    }
    if (t == tkFim) {
      // This refuses an empty text and also one that ends in ";".
      if (!completo)
        Falha(2);
      Fim();
      break;
    }
    if (EhOperando(t)) {
      if (completo)
        Falha(2);
      if (Declarando) {
        if (t < 30000)
          Falha(2);
      } else {
        Emite(t);
      }
      Estado = 6;
    } else if (EhFuncao(t)) {
      if (completo || Estado == 7)
        Falha(2);
      if (t == tkNao && !(EmCondicaoSe && !ComparacaoPendente))
        Falha(2);
      if (t == tkSetVar)
        SetVar = 1;
      Estado = 7;
      Precedencia(t);
    } else if (t == cfTrocaSinal) {
      if (completo || Estado == 7 || Estado == 8)
        Falha(2);
      Estado = 8;
      Precedencia(t);
    } else if (t >= 1 && t <= 14) {
      if (Estado != 6)
        Falha(2);
      if (t >= 7) {
        if (!(EmCondicaoSe || EmCondicaoAte))
          Falha(2);
        if (t <= 12) {
          if (ComparacaoPendente)
            Falha(2);
          ComparacaoPendente = true;
        } else {
          if (!ComparacaoPendente)
            Falha(2);
          ComparacaoPendente = false;
        }
      }
      Estado = 5;
      Precedencia(t);
    } else {
      switch (t) {
      case tkAbrePar:
        if (completo)
          Falha(2);
        Empilha(tkAbrePar);
        Estado = 1;
        break;
      case tkFechaPar:
        if (Estado != 6)
          Falha(2);
        FechaParenteses();
        break;
      case tkVirgula:
        if (Estado != 6)
          Falha(2);
        Virgula();
        Estado = 9;
        break;
      case tkPontoVirgula:
        if (!completo)
          Falha(2);
        PontoVirgula();
        Estado = 13;
        break;
      case tkSe:
        // SE has to begin a command, so a condition cannot hold another SE and one set of flags is
        // enough however deep the blocks nest.
        if (!inicioComando)
          Falha(2);
        ++SeAbertos;
        Empilha(mkSe);
        EmCondicaoSe = true;
        ComparacaoPendente = false;
        Estado = 2;
        break;
      case tkEntao: {
        if (Estado != 6 || !EmCondicaoSe || !ComparacaoPendente)
          Falha(2);
        EmCondicaoSe = false;
        ComparacaoPendente = false;
        DesempilhaAte(mkSe);
        // Remembers the unit emitted next, a placeholder that SENAO or FIMSE replaces once the
        // jump target is known.
        Empilha(mkDesvio, NumCodigo);
        Emite(0);
        Estado = 3;
        break;
      }
      case tkSenao: {
        if (!completo || SeAbertos == 0 || EmCondicaoSe)
          Falha(2);
        FechaAte();
        const TItem desvio = DesempilhaAte(mkDesvio);
        Empilha(mkSenao, NumCodigo);
        Emite(0);
        // Follows the new placeholder, so the jump lands behind it. With A as the first system
        // variable, "SE A > 1 ENTAO 2 SENAO 3 FIMSE" has placeholders at units 3 and 5: unit 3
        // gets -7, target 6, and FIMSE later sets unit 5 to -20008, target 8.
        C.Codigo[desvio.P] = -(NumCodigo + 1);
        Estado = 4;
        break;
      }
      case tkFimSe: {
        if (!completo || SeAbertos == 0 || EmCondicaoSe)
          Falha(2);
        FechaAte();
        TItem it{0, 0};
        for (;;) {
          if (Topo == 0)
            Falha(2);
          it = Pilha[Topo - 1];
          if (it.T == mkDesvio || it.T == mkSenao)
            break;
          if (!EhOperador(it.T))
            Falha(it.T == tkAbrePar || it.T == tkVirgula ? 1 : 2);
          Emite(it.T);
          --Topo;
        }
        --Topo;
        // Without SENAO the jump lands on the cfResultado, with one it lands behind it, so the two
        // cases emit and patch in opposite order.
        if (it.T == mkDesvio) {
          C.Codigo[it.P] = -(NumCodigo + 1);
          Emite(cfResultado);
        } else {
          Emite(cfResultado);
          C.Codigo[it.P] = -(NumCodigo + 20000);
        }
        --SeAbertos;
        // State 14 counts as complete but not as an operand: a ";" may follow, while "FIMSE + 1"
        // is error 2.
        Estado = 14;
        break;
      }
      case tkRepita:
        if (!inicioComando)
          Falha(2);
        ++RepitaAbertos;
        Empilha(mkRepita, NumCodigo);
        Emite(cfResultado);
        Estado = 10;
        break;
      case tkAte:
        if (!completo || EmCondicaoSe)
          Falha(2);
        FechaAte();
        if (RepitaAbertos == 0)
          Falha(2);
        {
          // Releases the operators of the loop body and makes sure the loop is the innermost open
          // block; the marker goes back for FechaAte to take.
          const TItem laco = DesempilhaAte(mkRepita);
          Empilha(laco.T, laco.P);
        }
        Empilha(mkAte);
        Emite(cfDescarta);
        EmCondicaoAte = true;
        ComparacaoPendente = false;
        Estado = 11;
        break;
      case tkDecl:
        if (!inicioComando)
          Falha(2);
        Declarando = true;
        Estado = 12;
        break;
      default: Falha(2);
      }
    }
    Anterior = t;
    Primeiro = false;
  }
  VerificaPilha();
  C.NumVariaveis = quint8(NumVariaveis);
  return 0;
}

}  // namespace

int CompilaFormula(const QByteArray& Texto, TCodigoFormula& Codigo, const TEntradaVariavelSistema* Variaveis,
                   const TEntradaFuncao* Funcoes)
{
  auto compilador = std::make_unique<TCompilador>(Texto, Codigo, Variaveis, Funcoes);
  Codigo.NumVariaveis = 0;
  try {
    return compilador->Compila();
  } catch (const TFalha& f) {
    const TLugar& l = compilador->UltimoLugar();
    Codigo.Codigo[0] = 50;
    Codigo.Codigo[1] = 0;
    Codigo.Codigo[2] = l.Inicio + 1;
    Codigo.Codigo[3] = l.Linha;
    Codigo.Codigo[4] = l.Inicio + 1 - l.InicioLinha;
    Codigo.Codigo[5] = Codigo.Codigo[4] + qMax(l.Fim - l.Inicio, 0);
    return f.Codigo;
  }
}

// Error positions count bytes of the converted text. That array is a temporary, but it lives until
// the inner call returns, which is as long as the compiler points into it.
int CompilaFormula(const QString& Texto, TCodigoFormula& Codigo, const TEntradaVariavelSistema* Variaveis,
                   const TEntradaFuncao* Funcoes)
{
  return CompilaFormula(ParaWindows1252(Texto), Codigo, Variaveis, Funcoes);
}

TLocalErroFormula LocalErroFormula(const TCodigoFormula& Codigo)
{
  return {Codigo.Codigo[2], Codigo.Codigo[3], Codigo.Codigo[4], Codigo.Codigo[5]};
}

QString MensagemErroSintaxe(int Codigo)
{
  // The index is the error code given to Falha, so the order must hold; the last entry serves
  // codes out of range.
  static const char* const Textos[] = {
      "Nenhum erro",
      "Falta parênteses da direita",
      "Falta operando ou operador",
      "Muitos parênteses à direita",
      "Estouro/underflow de pilha",
      "Número errado de parâmetros",
      "Lista de parâmetros sem função",
      "Atribuição inválida",
      "Formato numérico inválido (muitos @'s)",
      "Variável ou função desconhecida",
      "Formato numérico inválido (muitos .'s)",
      "String ou constante muito longa",
      "Caracter inválido",
      "Delimitador de string sem par",
      "Muitas constantes",
      "Variável já declarada",
      "Variável com nome de função ou variável do sistema",
      "Fim de comentário não encontrado",
      "Código de erro inválido - Contate o suporte",
  };
  if (Codigo < 0 || Codigo > 18)
    Codigo = 18;
  return QString::fromUtf8(Textos[Codigo]);
}
